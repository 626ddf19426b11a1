#pragma once
// Typing on an open on-screen keyboard with its own keys, one frame a key: the arrows walk the
// selector onto a key of the upper-case layout and X takes it; BACKSPACE then X takes END.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/components/on_screen_keyboard.h"

namespace keyboard_typing {

inline constexpr char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// frame(key) runs one frame with that key down.
template <class Frame>
void walk_to(const on_screen_keyboard& kb, int col, int row, Frame frame) {
  if (kb._cursor_idx >= on_screen_keyboard::key_count) frame(SDL_SCANCODE_UP);
  for (int i = 0; i < on_screen_keyboard::rows && kb._cursor_xy._y != row; ++i)
    frame(kb._cursor_xy._y > row ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
  for (int i = 0; i < on_screen_keyboard::columns && kb._cursor_xy._x != col; ++i) frame(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(kb._cursor_idx, col + on_screen_keyboard::columns * row);
}

template <class Frame>
void type(const on_screen_keyboard& kb, const std::string& text, Frame frame) {
  for (char c : text) {
    const char* key = std::strchr(upper, c);
    ASSERT_TRUE(key && c) << c;
    const int k = static_cast<int>(key - upper);
    walk_to(kb, k % on_screen_keyboard::columns, k / on_screen_keyboard::columns, frame);
    frame(SDL_SCANCODE_X);
  }
}

template <class Frame>
void end(const on_screen_keyboard& kb, Frame frame) {
  if (kb._cursor_idx != on_screen_keyboard::END) frame(SDL_SCANCODE_BACKSPACE);
  frame(SDL_SCANCODE_X);
}

}  // namespace keyboard_typing
