#include "game/match/match_controller.h"

#include <cstdio>
#include <string>
#include <utility>

#include "game/entities/loaded_world.h"
#include "game/events/screen_transitions.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/gui_hooks.h"
#include "game/match/match.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "norvane/core/palette.h"
#include "norvane/os/fault_log.h"
#include "shared/product.h"

match_controller battle_controller;
bool zav_doll_is_live = false;

namespace {

constexpr int doll_slot = 5;
// Without a world entity the transition's held loading screen still ends the intermission.
constexpr int bare_loading_frames = 60;
constexpr char loading_hold = 2;

struct place {
  int x, y;
};
// By the number of boxers on the other side: one, two, three or more.
constexpr place portrait_places[3][match_controller::portrait_slots] = {
    {{56, 24}},
    {{56, 24}, {104, 24}},
    {{8, 24}, {56, 24}, {104, 24}, {32, 0}, {80, 0}},
};

const place& portrait_place(int count, int pos) { return portrait_places[count <= 1 ? 0 : count == 2 ? 1 : 2][pos]; }

// The transition freezes the world as the start found it, at once: what the server sends after the
// start (a level order, his entity, a snapshot) is for after the match and stays in the world, as
// does what came with an order still waiting (init_phaser). A start kept behind an ended match found
// the world that match had emptied, so what the world holds as it plays came after it, and stays
// too, where it stands: the snapshot's step towards a door he touches is for a passage, and would
// leave him half a cell off the grid in the level to come.
void freeze_world(bool kept) {
  if (!world) return;
  entity_list after_the_start;
  if (kept) after_the_start = world->_entities;
  const entity* own = local_player_entity();
  const __nvn_rect<int> stood = own ? own->get_rect() : __nvn_rect<int>{};
  init_phaser();
  if (!kept) return;
  world->_entities = std::move(after_the_start);
  if (entity* moved = local_player_entity()) moved->set_rect(stood._x, stood._y, stood._w, stood._h);
}

void set_portrait_size(int i, int size) {
  if (!core_controller) return;
  const icon* portrait = core_controller->_icon_controller.at(i);
  if (!portrait || !portrait->_sprite) return;
  portrait->_sprite->_dst_rect._w = size;
  portrait->_sprite->_dst_rect._h = size;
}

}  // namespace

bool match_controller::start_battle(int special) {
  // Before the first level the player stands on a screen no match leaves to.
  if (!world || !world->_map) {
    log_input_warning(STREAM_SOCKET, 6, 7, "(start_battle) no world is loaded; the start is ignored.\n");
    return false;
  }
  if (!empty()) {
    if (!match || !match->_ended) {
      log_input_warning(STREAM_SOCKET, 6, 5, "(start_battle) a match is already on; the start is ignored.\n");
      return false;
    }
    _start_kept = true;
    _kept_special = special;
    _kept = match_data();
    return true;
  }
  // A match's events and sides come after its start: nothing an ended match left is played in it.
  begin(special, match_data(), false);
  return true;
}

void match_controller::play_kept_start() {
  if (!_start_kept) return;
  _start_kept = false;
  match_data next = std::move(_kept);
  _kept = match_data();
  begin(_kept_special, std::move(next), true);
  // Its first sides came before it played: the menu learns their sizes now.
  const match_data& m = cache._match;
  if (!m._allys.empty()) gui_hooks.team_roster(1, static_cast<int>(m._allys.size()));
  if (!m._others.empty()) gui_hooks.team_roster(2, static_cast<int>(m._others.size()));
}

match_data& match_controller::incoming() { return _start_kept ? _kept : cache._match; }

void match_controller::begin(int special, match_data received, bool kept) {
  gui_hooks.match_begins();
  if (core_controller) core_controller->end_story();
  if (match) match->_special = special;
  cache._match = std::move(received);
  match_menu_ops.clear();
  _intermission = true;
  if (entity* own = local_player_entity()) {
    own->reduce_to_final_locomation();
    nvl::input::clear_dpad();
    freeze_world(kept);
    epq::start_phaser();
    if (special != 0)
      challenge_match_transition_graphics();
    else
      match_transition_graphics();
    epq::stop_phaser();
  } else {
    epq::loading_screen(bare_loading_frames, loading_hold);
  }
  // The background follows the start's own loading screen in the queue.
  epq::set_battle_bg(special);
}

void match_controller::set_background(int bg_id) {
  _animated_bg = std::make_unique<animated_bg>(bg_id);
  gui_hooks.set_fade_in(0);
}

void match_controller::update_intermission(int delta) {
  // Until the background is made the holding screen is another's, a door's waiting for its level:
  // released, the start's own screen would come after it and hold for good. From then on the screen
  // is the start's own; a level order that arrived behind the start may have let it go already
  // (its change lets go of any held screen), and nothing else would end the intermission.
  if (_animated_bg && (!gui_hooks.loading_running() || gui_hooks.loading_holding())) {
    if (gui_hooks.loading_running()) gui_hooks.loading_release();
    conclude_intermission();
  }
  if (core_controller) core_controller->update(delta);
  // The opening's speech types and turns its pages as the match's does.
  gui_hooks.speech_update(delta);
}

void match_controller::conclude_intermission() {
  // A story's question queued ahead of the opening is replaced as what stood at the start was.
  gui_hooks.match_begins();
  _intermission = false;
  if (!match) return;
  match->start();
  match->sync_icons();
  match->set_dialog_to_pending();
}

void match_controller::update(int delta) {
  if (_animated_bg) _animated_bg->update(delta);
  if (_v >= 0 && _v <= 60) _v += _velocity;
}

bool match_controller::empty() const { return !_intermission && !_animated_bg && !(match && match->_running); }

void match_controller::add_icon(int count, const boxer_profile& boxer, int pos, bool is_event) const {
  if (pos < 0 || pos >= portrait_slots || !core_controller) return;
  const place& at = portrait_place(count, pos);
  const product* prod = shared::get_prod(boxer._prod);
  const std::string path = std::string("portrait/") + prod->_folder + prod->_portrait;
  icon* portrait = make_icon(path.c_str(), 0, boxer._colors, {0, 0, portrait_size, portrait_size},
                             {at.x, at.y, portrait_size, portrait_size}, 0, false);
  if (is_event)
    epq::add_icon(pos, portrait);
  else
    core_controller->_icon_controller.insert(pos, portrait);
}

void match_controller::hide_icon(int i) const { set_portrait_size(i, 0); }
void match_controller::show_icon(int i) const { set_portrait_size(i, portrait_size); }

void remove_doll() { epq::remove_doll(); }

bool is_doll() { return core_controller && core_controller->_icon_controller.at(doll_slot); }

bool end_of_round_doll() {
  if (!is_doll() || core_controller->_dialog_controller.text_reel_running()) return false;
  const std::vector<match_event>& queue = cache._match._queued_events;
  return queue.empty() || queue.front()._type == 6 || queue.front()._type == 7;
}

boxer_profile* get_boxer(int usci) {
  for (std::vector<boxer_profile>* side : {&cache._match._allys, &cache._match._others})
    for (boxer_profile& b : *side)
      if (b._usci == static_cast<long long>(usci)) return &b;
  return nullptr;
}

void color_swap_battle_background(int k) {
  if (battle_controller._animated_bg) battle_controller._animated_bg->color_swapper(k);
}

unsigned short find_color(int rgb) { return static_cast<unsigned short>(find_colors(&palettes[0], rgb)); }

void start_learn_move(const char* move) {
  if (match) match->open_start_learn_new_move_dialog(move);
}

void create_local_allys(int count) {
  std::vector<boxer_profile>& allys = cache._match._allys;
  allys.clear();
  for (int i = 0; i < count; ++i) {
    boxer_profile b;
    b._usci = 1000 + i;
    std::snprintf(b._name, sizeof b._name, "untitled");
    b._max_sp = 200;
    b._status._sp = 200;
    b._match._played = 1;
    allys.push_back(b);
  }
  match_menu_ops.set_ally_dialog(1);
}

void battle_start_special(int bg_id) {
  if (match) match->start();
  battle_controller.set_background(bg_id);
  create_local_allys(1);
}
