#pragma once
// A screen of the player's records (the sheet, the wallet card, the radio) through its starter: the
// test's pictures written first, the server's bytes through the real dispatcher, frames of the screen
// one tick each with its keys, and a fresh settings record after each test.
#include <string>
#include <vector>

#include "platform/globals.h"
#include "platform/preferences.h"
#include "tests/gui/screens/profile_bytes.h"
#include "tests/gui/screens/screen_scene.h"

template <class screen, void (*start)(bool, char**)>
class record_screen_scene : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    screen_scene::SetUp();
    write_images();
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
  }
  void TearDown() override {
    screen_scene::TearDown();
    cache = _cache_();
  }
  virtual void write_images() = 0;

  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(screen::id, keys); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Opens the screen and lets its opening countdown run out.
  void open() {
    start(false, nullptr);
    frames(screen::open_frames);
  }
  static std::string shown(const text_graphic& t) { return std::string(t._symbols, static_cast<size_t>(t._len)); }
};
