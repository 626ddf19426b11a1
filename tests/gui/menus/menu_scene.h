#pragma once
// The in-world menus' scene: a world with the player's entity at (32, 32), the event player, the
// hub with its dialogue box, server bytes through the real dispatcher, and frames as the loop runs
// them: the keys to their owner (the event player while it runs, which hands them to the hub, else
// the player's controller), the event player's and the hub's update, and the picture drawn on
// black through the event player's layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/frame_loop.h"
#include "game/world/player.h"
#include "gui/components/dialog_matrix.h"
#include "gui/components/speech_dialog.h"
#include "norvane/core/packet.h"
#include "tests/gui/menus/world_scene.h"
#include "tests/gui/server_bytes.h"

namespace toolkit {

class menu_scene : public world_scene {
 public:
  void SetUp() override {
    screen_scene::SetUp();
    enter_world(1);
    own->update_dir(nvn_dir::RIGHT);
    start_hub();
    // The hub's box lives for the run: it takes this test's font.
    gui->_speech_dialog = speech_dialog();
  }

  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

  // One frame as the loop runs it.
  void frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    ::input();
    for (SDL_Scancode k : keys) release(k);
    // The pending change of level, as the frame loop carries it out before the event player's turn.
    if (core->_queue_world) core->queue_world();
    core->update(1);
    gui->update(1);
    fill_picture({0, 0, 0});
    draw();
  }
  // The event player's layers, the game dialogue on its own.
  virtual void draw() { core->draw(0, 0); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the queue has played and the box has typed its text.
  void settle() {
    for (int i = 0; i < 600 && (!events.empty() || core->_queue_world || gui->_speech_dialog.printing()); ++i) frame();
  }
  static void receive(const std::string& bytes) {
    static char* fields[NVN_MAX_FRAGMENTS];
    const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
    if (count > 0) tcp_dispatch::handle_packets(fields, count);
    free_packet(fields, count);
  }
  // The titles of a list's rows as the picture shows them in the dialogue colour ("" for a dark row).
  static std::vector<std::string> shown_rows(const dialog_matrix& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list._rows_size; ++i)
      rows.push_back(line_at(list._rows[i]._title._rect._x, list._rows[i]._title._rect._y));
    return rows;
  }
  // The dialogue box's two lines as the picture shows them.
  static std::string shown_page() { return line_at(8, 112) + "/" + line_at(8, 128); }
};

}  // namespace toolkit
