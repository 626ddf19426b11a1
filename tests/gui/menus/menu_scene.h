#pragma once
// The in-world menus' scene: a world with the player's entity at (32, 32), the event player, the
// hub with its dialogue box, server bytes through the real dispatcher, and frames as the loop runs
// them: the keys to their owner (the event player while it runs, which hands them to the hub, else
// the player's controller), the event player's and the hub's update, and the picture drawn on
// black through the event player's layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame_loop.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/net/receive_table.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/components/dialog_matrix.h"
#include "gui/components/speech_dialog.h"
#include "norvane/include/packet.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/entity_kit.h"

namespace toolkit {

class menu_scene : public screen_scene {
 public:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core;
  std::shared_ptr<entity> own;

  void SetUp() override {
    screen_scene::SetUp();
    fixture = std::make_unique<entity_kit::entity_world>();
    lent = std::make_unique<world_kit::lent_map>(fixture->layout);
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    own = fixture->place(1, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;
    own->update_dir(nvn_dir::RIGHT);
    fixture->own._entity = own;
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
    // The hub's box lives for the run: it takes this test's font.
    gui->_speech_dialog = speech_dialog();
  }
  void TearDown() override {
    screen_scene::TearDown();
    core_controller = nullptr;
    core.reset();
    own.reset();
    lent.reset();
    fixture.reset();
    cache = _cache_();
  }

  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

  // One frame as the loop runs it.
  void frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    ::input();
    for (SDL_Scancode k : keys) release(k);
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
    for (int i = 0; i < 600 && (!events.empty() || gui->_speech_dialog.printing()); ++i) frame();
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
