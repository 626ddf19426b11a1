#include "game/match/match.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/draw/icon.h"
#include "game/draw/post_processing.h"
#include "game/entities/loaded_world.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/match/match_controller.h"
#include "game/match/match_dialog.h"
#include "game/match/match_doll.h"
#include "game/match/move_dispatch.h"
#include "game/match_hooks.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/video.h"

_match_* match = nullptr;
learn_move_menu_entry match_learn_move_menu;
match_menu_entry match_menu_ops;
match_event_handler battle_normal[256];

namespace {

constexpr int doll_slot = 5;
// The loading screen after a match: it holds (2) until a level loads, then fades the world in (4).
constexpr int after_match_frames = 120;
constexpr char after_match_mask = 6;
// Portraits are drawn back to front: the upper row behind the lower, the doll in front.
constexpr int portrait_order[] = {4, 3, 2, 1, 0, doll_slot};

// The overlays of the scene's pictures (a stat change on the doll) stop at the scene's last row: the
// speech box and menus drawn below it show none.
void keep_overlays_in_scene() {
  SDL_Surface* mask = video::_post_fx_mask_surface;
  if (!mask) return;
  SDL_Rect below = {0, scene_last_row + 1, picture_width, picture_height - scene_last_row - 1};
  SDL_FillRect(mask, &below, 0);
}

bool front_event_is(int group, int id) {
  return !events.empty() && events._q.front()._group == group && events._q.front()._id == id;
}

// The round's last speech is up: nothing queued is still to open one. A speech left up from before
// the round's pictures is not its last.
bool last_speech_up() {
  return std::none_of(events._q.begin(), events._q.end(), [](const __event& e) {
    return e._group == event_packer::DIALOG && (e._id == dialog_ev::speech_at_top || e._id == dialog_ev::dialog_speech);
  });
}

// The doll waits for the round's last speech to be read; with no speech up or queued nothing would
// ever take it, and the queue and the player's turn would wait behind it: it goes as the speech
// step would take it.
void release_doll_without_speech() {
  if (!core_controller || !front_event_is(event_packer::MATCH, match_ev::remove_doll)) return;
  if (gui_hooks.speech_running() || !last_speech_up() || !end_of_round_doll()) return;
  core_controller->remove_doll();
}

// The last snapshot of the event's id received wins; only it is copied, so a side full of snapshots
// of one id costs a frame of a thousand events one copy an event, not a hundred.
void install_states(std::vector<boxer_profile>& shown, const std::vector<team_stats>& states, int id, int side) {
  for (auto state = states.rbegin(); state != states.rend(); ++state) {
    if (state->_id != id) continue;
    shown = state->_vec;
    match_menu_ops.set_side_size(side, static_cast<int>(shown.size()));
    return;
  }
}

// The player without an entity (id 0) is never the current boxer, even when every boxer has played.
bool is_local_player_usci(int usci) { return player && player->get_usci() != 0 && usci == player->get_usci(); }

// A speech the event player waits on (for its last letter, or the end of a line) that stops at a page
// or line waiting for X takes X, even while more of the server's events wait behind it: nothing else
// passes the match's keys to the box, and its wait would hold the match for good.
bool page_waits_for_x() {
  if (events.empty()) return false;
  const __event& front = events._q.front();
  const bool speech_wait = front._group == event_packer::DIALOG &&
                           (front._id == dialog_ev::wait_for_final_speech_letter ||
                            front._id == dialog_ev::wait_for_end_of_speech_line);
  const int state = gui_hooks.speech_state();
  return speech_wait && (state == speech_box::page_wait || state == speech_box::line_wait);
}

// The doll plays an effect: the match takes no key until it ends.
bool doll_effect_runs() {
  const icon* doll = core_controller ? core_controller->_icon_controller.at(doll_slot) : nullptr;
  return doll && doll->_effect;
}

// The round's last speech is done once its last letter shows, or once it has closed: the doll stands
// through every page and line before.
bool last_speech_done() {
  const int state = gui_hooks.speech_state();
  return last_speech_up() && state != speech_box::typing && state != speech_box::page_wait &&
         state != speech_box::line_wait;
}

}  // namespace

bool options_pending() { return cache._data._option.empty(); }

void match_event_executioner::init_table() {
  for (match_event_handler& h : battle_normal) h = nullfunction;
  fill_speaking_handlers(battle_normal);
  fill_fight_handlers(battle_normal);
  fill_move_handlers(battle_normal);
}

void match_event_executioner::read(const match_event& e) {
  zav_doll_is_live = false;
  battle_normal[static_cast<unsigned char>(e._type)](e);
}

void match_event_executioner::nullfunction(const match_event&) {}

_match_::_match_() { match_event_executioner::init_table(); }

_match_::~_match_() { release_reward_menu(); }

void _match_::release_reward_menu() {
  if (_reward_menu && match_learn_move_menu.release) match_learn_move_menu.release(_reward_menu);
  _reward_menu = nullptr;
}

void _match_::input() {
  if (_reward_menu) {
    match_learn_move_menu.input(_reward_menu);
    if (!match_learn_move_menu.running(_reward_menu)) release_reward_menu();
    return;
  }
  if (block_input()) {
    // The page turns and nothing else: the round's doll waits for the speech's end.
    if (page_waits_for_x() && !doll_effect_runs() && nvl::input::scan_down_events(SDL_SCANCODE_X))
      gui_hooks.speech_advance();
    return;
  }
  if (gui_hooks.speech_running()) {
    if (nvl::input::scan_down_events(SDL_SCANCODE_X)) gui_hooks.speech_advance();
    if (end_of_round_doll() && last_speech_done() && core_controller) core_controller->remove_doll();
    if (!gui_hooks.speech_running()) _timeout_timer = 0;
    return;
  }
  if (_timeout_timer != 0) return;
  // The menu sends the choice itself; the fighter then waits for the server's events.
  const int sent = match_menu_ops.targeting() ? match_menu_ops.enemy_target_input() : match_menu_ops.input();
  if (sent != 1) return;
  _timeout_timer = commit_lock;
  set_client_to_has_played();
  set_dialog_to_pending();
}

void _match_::update(int delta) {
  release_doll_without_speech();
  if (_reward_menu)
    match_learn_move_menu.update(_reward_menu, delta);
  else if (core_controller && !core_controller->wait())
    advance_timeline();
  if (core_controller) core_controller->update(delta);
  gui_hooks.speech_update(delta);
  match_menu_ops.update(delta);
  if (timeout_timer(delta) == 0 && is_local_player_usci(get_current_boxer_usci()) && !match_menu_ops.pending() &&
      !match_menu_ops.options_open())
    open_dialog_menu();
  // The doll stands for the own side while a round shows it; a result that made it and queued no
  // removal after the round's last speech was read would leave it standing on the player's turn,
  // where a mark on it held the match's keys for good.
  if (players_turn() && core_controller) core_controller->remove_doll();
  // A wait for any key goes with the frame's game key, a speech up or not: an exit with no speech
  // before it would otherwise hold the match for good. Not under the loading screen, where the
  // match's picture and its keys are hidden.
  if (front_event_is(event_packer::GENERAL, general_ev::wait_for_any_key) && nvl::input::game_key_down() &&
      !gui_hooks.loading_running())
    events.pop_front();
}

bool _match_::players_turn() const {
  const bool speech = (_mask & pending_dialog) || gui_hooks.speech_running();
  return !speech && is_local_player_usci(get_current_boxer_usci()) && events.empty();
}

void _match_::draw(int x, int y) {
  int sx = 0, sy = 0;
  gui_hooks.shaker_offset(1, &sx, &sy);
  if (battle_controller._animated_bg) battle_controller._animated_bg->draw(x + sx, y + sy);
  if (core_controller) {
    for (int z = -1; z <= 2; ++z) {
      for (int slot : portrait_order) {
        const icon* portrait = core_controller->_icon_controller.at(slot);
        if (portrait && portrait->_z_depth == z) portrait->draw(x + sx, y + sy);
      }
      core_controller->_effect_controller.draw(x, y, z);
    }
  }
  keep_overlays_in_scene();
  draw_dialog(x, y);
}

void _match_::draw_dialog(int x, int y) {
  const bool speech = (_mask & pending_dialog) || gui_hooks.speech_running();
  // On the player's turn the menu stands where the speech box would; while a target is chosen only
  // its ally box shows.
  if (players_turn()) {
    if (match_menu_ops.targeting())
      match_menu_ops.draw_ally_dialog(x, y);
    else
      match_menu_ops.draw(x, y);
  } else {
    gui_hooks.speech_draw(x, y);
  }
  if (speech && front_event_is(event_packer::GENERAL, general_ev::wait_for_any_key))
    gui_hooks.speech_draw_indicator(x, y);
  if (speech) {
    if (dialog_concluded() && !block_input()) gui_hooks.speech_draw_indicator(x, y);
    if (core_controller && core_controller->_dialog_controller._text_reel) {
      int sx = 0, sy = 0;
      gui_hooks.shaker_offset(1, &sx, &sy);
      gui_hooks.draw_text_reel(core_controller->_dialog_controller._text_reel, x + sx, y + sy);
    }
  }
  if (_reward_menu) match_learn_move_menu.draw(_reward_menu);
}

void _match_::clear() {
  _special = 0;
  _ended = false;
  match_menu_ops.clear();
  _running = false;
  outgoing_packet() += NETMSG_I_MATCH_CONCLUDED;
  // Event ids start again with every match: an old snapshot would otherwise be installed.
  cache._match = match_data();
  release_reward_menu();
  if (core_controller) {
    core_controller->clear_graphics();
    // A looping ripple must not reach the world.
    const post_processing_effect identity({0, 0, 160, 144}, {0, 0, 160, 144}, false);
    core_controller->_post_fx.set(&identity);
  }
  // The server orders the level the player stood on: it must load again, so the passage is reported.
  if (world && world->_map) world->_map->_id = 0;
  gui_hooks.set_loading_screen(after_match_frames, after_match_mask, -1);
  battle_controller.play_kept_start();
}

void _match_::start() {
  forget_choice();
  _running = true;
}

void _match_::drop() {
  forget_choice();
  _running = false;
  _special = 0;
  _ended = false;
  match_menu_ops.clear();
  release_reward_menu();
}

void _match_::sync_icons() const {
  if (!core_controller) return;
  icon_controller& icons = core_controller->_icon_controller;
  for (int i = 0; i < match_controller::portrait_slots; ++i) {
    if (icon* old = icons.at(i)) old->kill();
    icons.erase(i);
  }
  const std::vector<boxer_profile>& others = cache._match._others;
  const int count = static_cast<int>(others.size());
  for (int i = 0; i < count && i < match_controller::portrait_slots; ++i) {
    battle_controller.add_icon(count, others[static_cast<size_t>(i)], i, false);
    if (others[static_cast<size_t>(i)]._status._effects2 & 0x12) battle_controller.hide_icon(i);
  }
}

void _match_::set_dialog_to_pending() {
  match_menu_ops.clear();
  _mask |= pending_dialog;
  gui_hooks.speech_empty_frame();
}

void _match_::advance_timeline() {
  std::vector<match_event>& queue = cache._match._queued_events;
  while (!queue.empty()) {
    _mask &= ~pending_dialog;
    // Taken off the queue before its handler runs: what the handler starts may end the match.
    const match_event front = std::move(queue.front());
    queue.erase(queue.begin());
    match_data& m = cache._match;
    install_states(m._others, m._others_states, front._id, 2);
    install_states(m._allys, m._allys_states, front._id, 1);
    sync_icons();
    match_menu_ops.set_ally_dialog(0);
    match_event_executioner::read(front);
    if (!core_controller || core_controller->event_loop(0) == _core_controller_::KEEP) return;
    // A learn-move menu the event opened holds the rest of the match.
    if (_reward_menu) return;
  }
}

// The lock and the pending frame of the last choice. clear() leaves them, so the next match's start
// forgets them, whatever road ended the match before it.
void _match_::forget_choice() {
  _mask = 0;
  _timeout_timer = 0;
}

int _match_::timeout_timer(int delta) {
  _timeout_timer = _timeout_timer - delta > 0 ? _timeout_timer - delta : 0;
  return _timeout_timer;
}

bool _match_::block_input() const {
  if (end_of_round_doll() && dialog_concluded()) return false;
  if (doll_effect_runs()) return true;
  if (!cache._match._queued_events.empty()) return true;
  return !(events.empty() || events._q.front()._id == dialog_ev::wait_for_speech_to_close);
}

bool _match_::dialog_concluded() const {
  const bool reel = core_controller && core_controller->_dialog_controller.text_reel_running();
  return cache._match._queued_events.empty() && !reel && gui_hooks.speech_state() == speech_box::final_letter;
}

int _match_::get_current_boxer_usci() const {
  for (const std::vector<boxer_profile>* side : {&cache._match._allys, &cache._match._others})
    for (const boxer_profile& b : *side)
      if (b._match._played == 0) return static_cast<int>(b._usci);
  return 0;
}

void _match_::set_client_to_has_played() {
  if (!player) return;
  if (boxer_profile* b = get_boxer(static_cast<int>(player->get_usci()))) b->_match._played = 1;
}

void _match_::open_dialog_menu() {
  _mask &= ~pending_dialog;
  match_menu_ops.open_option_dialog();
  match_menu_ops.set_ally_dialog(match_menu_ops.target_pos());
}

void _match_::open_start_learn_new_move_dialog(const char* move) {
  if (!match_learn_move_menu.make) {
    std::printf("ERROR\t_match_::open_start_learn_new_move_dialog(): no learn-move menu is registered (%s)\n", move);
    return;
  }
  release_reward_menu();
  _reward_menu = match_learn_move_menu.make(move);
}

void connect_match_hooks() {
  match_hooks.running = [] { return match && match->_running; };
  match_hooks.clear = [] {
    if (match) match->clear();
  };
  match_hooks.battle_start_special = battle_start_special;
  match_hooks.create_local_allys = create_local_allys;
  match_hooks.start_learn_move = start_learn_move;
  match_hooks.end_of_round_doll = end_of_round_doll;
  match_hooks.controller_empty = [] { return battle_controller.empty(); };
  match_hooks.controller_update = [](int frames) { battle_controller.update(frames); };
  match_hooks.set_background = [](int id) { battle_controller.set_background(id); };
  match_hooks.stop_background = [] {
    if (battle_controller._animated_bg) battle_controller._animated_bg->stop();
  };
  match_hooks.tint_background = [](const float* rgba) {
    if (battle_controller._animated_bg) battle_controller._animated_bg->set_tint(rgba);
  };
  match_hooks.color_background = [](const float* rgba) {
    if (battle_controller._animated_bg) battle_controller._animated_bg->set_color(rgba);
  };
  match_hooks.color_swap_background = color_swap_battle_background;
  match_hooks.destroy_background = [] { battle_controller.destroy_background(); };
  // The fight on the portraits.
  match_hooks.health_counter_event = health_counter_event;
  match_hooks.replace_move_prompt = replace_move_prompt;
}
