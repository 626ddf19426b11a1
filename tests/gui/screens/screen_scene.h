#pragma once
// A headless scene for one screen through the hub: the scratch slots the screens read and write,
// the loading screen and fader, the toolkit's hooks and the hub itself (started once the test has
// written its images, which the hub's parts load), and frames of the screen stepped one tick each
// with its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "program/frame_loop.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/screens/screen_hub.h"

namespace toolkit {

class screen_scene : public scene {
 protected:
  static constexpr auto& slots = screen_hub::slots;
  static constexpr auto& slot_table = screen_hub::slot_table;

  // The screens open in a session: the server's messages to them come after the log-in's acceptance.
  void SetUp() override {
    scene::SetUp();
    screen_hub::clear_slots();
    cache._logged_in = true;
  }
  void start_hub() {
    screen_hub::start();
    outgoing_packet().clear();
    events.clear();
  }
  void TearDown() override {
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    screen_fader->_running = false;
    text_hooks = text_graphic_hooks();
    events.clear();
    outgoing_packet().clear();
    cache._logged_in = false;
    scene::TearDown();
  }

  // One turn of the program's loop without its sleep and exchange: the keys go down, the input, the
  // keys come up, the update and the drawing.
  void loop_frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    ::input();
    for (SDL_Scancode k : keys) release(k);
    ::update(1);
    ::draw();
  }
  // A turn of the loop for each key.
  void keys(const std::vector<SDL_Scancode>& each) {
    for (SDL_Scancode k : each) loop_frame({k});
  }
  // Turns until the loading screen, the fader and the queue are done and the box has typed.
  void settle_loop() {
    int f = 0;
    do loop_frame();
    while (++f < 900 && (loading_screen->_running || screen_fader->_running || !events.empty() ||
                         gui->_speech_dialog.printing()));
  }

  // The n glyphs of a text at (x, y), where a line runs on into its neighbours or a picture.
  static std::string text_at(int x, int y, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(glyph_at(x + 8 * i, y));
    return text;
  }

  // One frame of the screen with this id, while it is open: the keys go down, its input, the keys
  // come up, its update, and it is drawn on black.
  void screen_frame(int id, const std::vector<SDL_Scancode>& keys) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    if (_gui_::screen::_id == id) _gui_::screen::input();
    for (SDL_Scancode k : keys) release(k);
    if (_gui_::screen::_id == id) _gui_::screen::update(1);
    fill_picture({0, 0, 0});
    if (_gui_::screen::_id == id) _gui_::screen::draw();
    record_sounds();
  }
};

}  // namespace toolkit
