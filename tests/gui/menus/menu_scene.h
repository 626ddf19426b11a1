#pragma once
// The in-world menus' tests: server bytes as the dispatcher reads them, and a world with the
// player's own entity, the event player and the hub, stepped one frame at a time as the frame loop
// steps it (the player's keys while the hub is idle, else the hub's; the hub, then the pet box),
// with the picture drawn on black.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/net/receive_table.h"
#include "game/world/world.h"
#include "hd_timer.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "norvane/include/packet.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/kit/entity_kit.h"
#include "tests/shell/audio_fixtures.h"

namespace server_bytes {

// Every field is a length byte and its bytes.
inline std::string field(const std::string& payload) {
  return std::string(1, static_cast<char>(payload.size())) + payload;
}
inline std::string keyword(int group, int number) {
  return field({static_cast<char>(group), static_cast<char>(number), 0});
}
inline std::string i32(int v) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return field(b);
}
inline std::string text(const std::string& s) { return field(s + std::string(1, '\0')); }
inline std::string byte(int v) { return field(std::string(1, static_cast<char>(v))); }

// "03 04 04 00" as bytes; spaces are skipped.
inline std::string hex(const std::string& pairs) {
  std::string out;
  for (size_t i = 0; i + 1 < pairs.size();) {
    if (pairs[i] == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(std::stoi(pairs.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// The bytes through the real dispatcher.
inline void receive(const std::string& bytes) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

inline std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

}  // namespace server_bytes

namespace toolkit {

class menu_scene : public screen_scene {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core;
  std::shared_ptr<entity> own;

  void SetUp() override {
    screen_scene::SetUp();
    sounds.clear();
    for (int id : {16, 20}) write_file(audio_file_paths[id], wav_file(20));
    fixture = std::make_unique<entity_kit::entity_world>();
    lent = std::make_unique<world_kit::lent_map>(fixture->layout);
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    own = fixture->place(7, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture->own._entity = own;
    tcp_dispatch::init_dataset_ptrs();
  }
  // The hub, once the test has written its images; its shared box takes this test's font.
  void open_hub() {
    start_hub();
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

  void frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    syncronizer::_24 = frame_no % 24 == 0;
    for (SDL_Scancode k : keys) press(k);
    const bool held = gui_hooks.fader_running() || gui_hooks.loading_running();
    if (!held && gui->running())
      gui->input(player);
    else if (!held)
      player->input();
    for (SDL_Scancode k : keys) release(k);
    update_loading_screen_or_fader(1);
    core->update(1);
    if (gui->running()) gui->update(1);
    if (gui->_pet_dialog.get()) gui->update_pet_dialog(1);
    fill_picture({0, 0, 0});
    gui->draw_pet_dialog();
    _gui_::game_dialog::draw();
    record_sounds();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

}  // namespace toolkit
