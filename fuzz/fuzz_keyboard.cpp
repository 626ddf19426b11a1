// The on-screen keyboard built from any mode, maximum and starting text (up to 60 bytes), copied
// into a kept keyboard as a screen's static member is and the original freed, then driven by any
// keys and drawn every frame: the typed text stays within its buffer and the maximum, and the
// selector on a key or a special key.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "fuzz/fuzz_video.h"
#include "gui/components/on_screen_keyboard.h"
#include "platform/input.h"

namespace {

constexpr int max_frames = 8;
constexpr size_t max_text = 60;

const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,         SDL_SCANCODE_Q,    SDL_SCANCODE_W,
                             SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN,      SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                             SDL_SCANCODE_A,    SDL_SCANCODE_BACKSPACE};

on_screen_keyboard kept;

bool selector_valid(const on_screen_keyboard& k) {
  const int idx = k._cursor_idx;
  const bool grid = idx >= 0 && idx < on_screen_keyboard::key_count;
  const bool special = idx == on_screen_keyboard::SHIFT || idx == on_screen_keyboard::SPACE ||
                       idx == on_screen_keyboard::END;
  return (grid || special) && k._cursor_xy._x >= 0 && k._cursor_xy._x < on_screen_keyboard::columns &&
         k._cursor_xy._y >= 0 && k._cursor_xy._y < on_screen_keyboard::rows;
}

void check(const on_screen_keyboard& k) {
  const char* end = static_cast<const char*>(std::memchr(input_str, 0, sizeof input_str));
  if (!end || end - input_str > k._char_max) __builtin_trap();
  if (k._char_max < 1 || k._char_max > input_str_capacity || k._mode < 0 || k._mode > 3) __builtin_trap();
  if (!selector_valid(k) || k._row_count < 0 || k._row_count >= on_screen_keyboard::input_rows) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  if (!fuzz_video_ready()) return 1;
  fuzz_box_images();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const int mode = static_cast<int8_t>(in.byte());
  const int max = in.word();
  char text[max_text + 1] = {};
  const size_t text_len = in.byte() % (max_text + 1);
  for (size_t i = 0; i < text_len; ++i) text[i] = static_cast<char>(in.byte());
  {
    auto made = std::make_unique<on_screen_keyboard>(mode, max, in.byte() & 1 ? text : nullptr);
    kept = *made;
  }
  check(kept);
  for (int frame = 0; frame < max_frames && in.size; ++frame) {
    nvl::input::clear();
    const uint8_t op = in.byte();
    const SDL_Scancode first = keys[op % std::size(keys)], second = keys[(op >> 4) % std::size(keys)];
    fuzz_key(first, true);
    if (op & 0x80) fuzz_key(second, true);
    kept.input();
    if (op == 0x7F) kept.snap_to_last_key();
    fuzz_key(first, false);
    if (op & 0x80) fuzz_key(second, false);
    kept.update(1);
    kept.draw();
    check(kept);
  }
  return 0;
}
