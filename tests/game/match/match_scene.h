#pragma once
// A match played headless through the frame loop's own input, update and draw: the real event
// player, speech box, loading screen and match, the server's match messages as bytes through the
// receive table, and portraits that fill their 56 x 56 square in white.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_animations.h"
#include "program/frame_loop.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/move_dispatch.h"
#include "game/house/housing.h"
#include "game/match_hooks.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "shared/product.h"
#include "tests/game/messages/message_kit.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/kit/queue_record.h"
#include "tests/kit/world_kit.h"

namespace match_kit {

using namespace server_bytes;

inline constexpr long long own_usci = 41;
inline constexpr int hedgehog = 106, hero = 190;
inline constexpr unsigned short white_portrait[4] = {0, 0, 0, 63999};

// The server's match messages, as the wire tables give them.
inline std::string start(int special) { return keyword(10, 1) + byte(special); }

inline std::string event(int id, int kind, const std::vector<int>& values, const char* text = nullptr) {
  std::string s = keyword(10, 3) + i32(id) + byte(kind) + byte(static_cast<int>(values.size()));
  for (int v : values) s += byte(v);
  if (!text) return s + byte(0);
  return s + byte(static_cast<int>(std::string(text).size())) + server_bytes::text(text);
}

struct fighter {
  long long usci;
  int prod;
  std::string name;
  int effects2 = 0;
  int played = 0;
};
// The player alone against one hedgehog, the sides most tests start a match with.
inline const std::vector<fighter> own_side = {{own_usci, hero, "Hero"}};
inline const std::vector<fighter> others = {{5001, hedgehog, "H"}};
// The bed a story lays the player in.
inline constexpr int bed_usci = 60, bed_product = 15;

inline std::string side(int id, int side_no, const std::vector<fighter>& fighters) {
  std::string s = keyword(10, 4) + i32(id) + byte(side_no) + byte(static_cast<int>(fighters.size()));
  for (const fighter& f : fighters)
    s += i32(f.usci) + i32(f.prod) + text(f.name) + i32(0) + byte(f.effects2) + byte(100) + byte(100) +
         byte(f.played) + byte(0) + byte(0) + colors(0, 0, 0, 63999);
  return s;
}

// The options of the player's turn, (4,9), and the choice the menu sends: (10, number), two bytes.
struct option {
  int id;
  std::string name;
};
inline std::string options_message(const std::vector<option>& options) {
  std::string s = keyword(4, 9) + byte(static_cast<int>(options.size()));
  for (const option& o : options) s += byte(o.id) + byte(0) + text(o.name) + text("") + byte(0);
  return s;
}
inline const std::vector<option> five_options = {{1, "FIGHT"}, {2, "ITEM"}, {3, "PASS"}, {4, "RUN"}, {5, "AIM"}};
inline std::string choice(int number, int first, int second) {
  return hex("03 0A 0" + std::to_string(number) + " 00") + byte(first) + byte(second);
}

// The receive table walks only packets of more than one field: a marker rides along.
inline void deliver(const std::string& bytes) { receive(bytes + marker(1)); }

// What the client has queued to send, and how often a run of bytes stands in a text.
inline std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
inline size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline std::string portrait_path(int prod) {
  const product* p = shared::get_prod(prod);
  return std::string("portrait/") + p->_folder + p->_portrait;
}

class scene : public toolkit::scene {
 protected:
  std::unique_ptr<_core_controller_> core;
  std::unique_ptr<_match_> the_match;
  _player_ own;
  _player_* previous_player = nullptr;
  // A match starts only over a loaded world: a plain map the test owns.
  world_kit::world_session session;
  world_kit::test_map ground{20, 18};

  void SetUp() override {
    toolkit::scene::SetUp();
    events.clear();
    cache._match = match_data();
    tcp_dispatch::init_dataset_ptrs();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    connect_match_hooks();
    register_match_animations();
    previous_player = player;
    player = &own;
    world->_map = world_kit::borrowed(ground.m.get());
    // The box outlives the test's images: it is built again from this test's.
    hub_speech_dialog() = speech_dialog();
    outgoing_packet().clear();
    for (int prod : {hedgehog, hero, 12, 14})
      pixel_kit::write_image(portrait_path(prod).c_str(), 56, 56, std::vector<unsigned char>(56 * 56, 4));
  }

  void TearDown() override {
    events.clear();
    // A start's transition snapshot, whose end was still queued.
    clear_phaser();
    hub_speech_dialog().clear();
    battle_controller = match_controller();
    zav_doll_is_live = false;
    match = nullptr;
    the_match.reset();
    core_controller = nullptr;
    core.reset();
    if (loading_screen) loading_screen->_running = false;
    player = previous_player;
    world->_map.reset();
    match_hooks = default_match_hooks;
    status_pictures = status_picture_entry();
    for (move_animation& m : move_animations) m = nullptr;
    match_learn_move_menu = learn_move_menu_entry();
    outgoing_packet().clear();
    toolkit::scene::TearDown();
  }

  // The local player's entity, as the server made it.
  void give_entity() {
    own._entity = std::make_shared<entity>();
    own._entity->_usci = own_usci;
  }

  // A match already on: the intermission passed, the sides in place.
  void running_match(const std::vector<fighter>& allys, const std::vector<fighter>& others) {
    deliver(side(1, 1, allys) + side(1, 2, others));
    match->_running = true;
  }

  // One frame as the program runs it, keys pressed before it.
  void frame(std::initializer_list<SDL_Scancode> keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    ::input();
    ::update(1);
    ::draw();
    for (SDL_Scancode k : keys) release(k);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames, X and Z in turn in every other one as a player hurries through texts, until the
  // condition holds (at most limit), each_frame run after every frame; whether it held.
  bool hurry_until(const std::function<bool()>& done, int limit, const std::function<void()>& each_frame = {}) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (i % 2)
        frame({i % 4 == 1 ? SDL_SCANCODE_X : SDL_SCANCODE_Z});
      else
        frame();
      if (each_frame) each_frame();
    }
    return done();
  }

  static speech_dialog& box() { return hub_speech_dialog(); }
  static std::vector<std::string> queued() { return queue_record::recorded(); }
  static size_t match_events_left() { return cache._match._queued_events.size(); }
};

// The match's scene over the world with the interface hub, the player's entity and a room editor:
// what a match start meets.
class interface_scene : public scene {
 protected:
  char slots[8][32] = {};
  char* slot_table[8] = {};
  std::unique_ptr<_housing_> editor;

  void SetUp() override {
    scene::SetUp();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    create_gui();
    give_entity();
    editor = std::make_unique<_housing_>();
    housing = editor.get();
  }
  // The next moment starts from nothing: the player's entity alone in the world, nothing queued or
  // sent, no match, a fresh loading screen.
  void start_over() {
    world->_entities.clear();
    world->_entities.push_back(own._entity);
    events.clear();
    core_controller->clear();
    battle_controller = match_controller();
    create_loading_screen_and_fader();
    outgoing_packet().clear();
  }
  void TearDown() override {
    housing = nullptr;
    editor.reset();
    destroy_gui();
    clear_fader();
    scene::TearDown();
  }
};

}  // namespace match_kit
