#include "game/events/core_controller.h"

#include <cstdio>
#include <deque>

#include "platform/audio.h"
#include "game/entities/entity.h"
#include "game/entities/loaded_world.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/match_hooks.h"
#include "game/world/level.h"
#include "game/world/event_player_hooks.h"
#include "game/world/world.h"
#include "shared/map_profile.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"

_core_controller_* core_controller = nullptr;

bool core_controller_running() { return core_controller && core_controller->running(); }

void TEST_CLEAR() {
  if (core_controller) {
    core_controller->clear_graphics();
    core_controller->clear_delays();
  }
  events.clear();
  epq::clear_graphics();
}

void clear_entity_controller() {
  if (core_controller) core_controller->_entity_controller.clear();
}

void reset_event_player() {
  events.clear();
  if (core_controller) core_controller->reset();
}

namespace {

constexpr int doll_slot = 5;

void trace(int count, const char* text) { log_app_event(TRACE, CORE_CONTROLLER, 0, count, text); }

// Of a run of orders only the last matters, since each change of the level empties the entity
// list: a later order takes the place of the one that waits, pending or queued, and with none
// waiting it is queued. So one order waits at most, wherever it waits.
void wait_in_place(level_order order, level_order* pending) {
  if (pending && *pending) {
    *pending = order;
    return;
  }
  for (__event& e : events._q) {
    if (epq::queued_order(e)) {
      epq::reorder(e, order);
      return;
    }
  }
  epq::queue_world(order);
}

// The world's questions go to the one event player, when there is one.
void update_event_player(int frames) {
  if (core_controller) core_controller->update(frames);
}
void color_swap_all(char state) {
  if (!core_controller) return;
  core_controller->_effect_controller.color_swap_all(state);
  core_controller->_icon_controller.color_swap_all(state);
}

// The events that hold the queue whatever their group.
bool waits_by_id(int id) {
  return id == general_ev::wait_for_any_key || id == dialog_ev::wait_for_final_speech_letter ||
         id == entity_ev::wait_for_entity_events || id == vfx_ev::wait_for_video_effects;
}

// The confirm box's question types in the dialogue box: until its last letter shows (or when no text
// types at all) the box takes no key, so an X pressed to hurry the text answers nothing.
bool question_typing() {
  const int state = gui_hooks.speech_state();
  return state != speech_box::idle && state != speech_box::final_letter;
}

// Marks the walk of the queue for its length, so that a handler's own update cannot walk it again.
struct playing_guard {
  bool& flag;
  explicit playing_guard(bool& f) : flag(f) { flag = true; }
  ~playing_guard() { flag = false; }
};

}  // namespace

_core_controller_::_core_controller_() {
  event_player_hooks = {.running = core_controller_running,
                        .update = update_event_player,
                        .color_swap_all = color_swap_all,
                        .order_waiting = [] { return static_cast<bool>(level_order_waiting()); }};
  event_loop(0);
}

_core_controller_::~_core_controller_() { close_confirm_box(); }

int _core_controller_::play(__event* e, int delta_frames) {
  switch (e->_group) {
    case event_packer::SLEEP:
      _sleep -= delta_frames;
      return _sleep > 0 ? KEEP : POP;
    case event_packer::GENERAL: return loop_general(e);
    case event_packer::DIALOG: return loop_dialog(e);
    case event_packer::MATCH: return loop_battle(e);
    case event_packer::PICTURE: return loop_icon(e);
    case event_packer::VFX: return loop_vfx(e);
    case event_packer::WORLD: return switch_world_event(e);
    case event_packer::CAMERA: return loop_camera(e);
    case event_packer::ENTITY: return switch_entity_event(e);
    default:
      std::printf("ERROR\tevent_loop(): group id not found (%i)\n", e->_group);
      return POP;
  }
}

// The front event is moved out while its handler runs, so a handler that empties the queue cannot
// pull the event from under itself. Afterwards the event goes back (kept) or away (popped) only
// when the front is still the one played; otherwise the walk goes on with the queue as it is.
int _core_controller_::event_loop(int delta_frames) {
  if (_playing) return KEEP;
  playing_guard guard(_playing);
  while (!events.empty()) {
    __event current(std::move(events.front()));
    const unsigned long long serial = current._serial;
    const int result = play(&current, delta_frames);
    const bool front_unchanged = !events.empty() && events.front()._serial == serial;
    if (!front_unchanged) continue;
    if (result == KEEP) {
      events.front() = std::move(current);
      return KEEP;
    }
    events.pop_front();
    if (result == POP_AND_STOP) return wait() ? KEEP : POP_AND_STOP;
  }
  return POP;
}

bool _core_controller_::wait() const {
  if (_sleep > 0) return true;
  return !events.empty() && waits_by_id(events._q.front()._id);
}

void _core_controller_::update(int delta_frames) {
  trace(0, "Updating icons...\n");
  _icon_controller.update(delta_frames);
  trace(1, "Updating effects...\n");
  _effect_controller.update(delta_frames);
  if (!match_hooks.controller_empty()) {
    trace(2, "Updating match controller...\n");
    match_hooks.controller_update(delta_frames);
  }
  if (!_camera_controller.empty()) {
    trace(3, "Updating camera controller...\n");
    _camera_controller.update(delta_frames);
  }
  if (!_dialog_controller.empty()) {
    trace(4, "Updating dialog controller...\n");
    _dialog_controller.update(delta_frames);
  }
  if (!_entity_controller.empty()) {
    trace(5, "Updating entity controller...\n");
    _entity_controller.update(delta_frames);
  }
  trace(6, "Updating queue...\n");
  update_queue(delta_frames);
  // A story's appends past the queue's bound are reported once a frame.
  events.report_refused();
}

void _core_controller_::update_queue(int delta_frames) {
  if (!events.empty()) {
    event_loop(delta_frames);
    return;
  }
  // A sleep left behind when the queue was emptied still runs down and keeps input blocked.
  if (_sleep > 0) _sleep -= delta_frames;
}

bool _core_controller_::running() const {
  return !events.empty() || !match_hooks.controller_empty() || !_camera_controller.empty() ||
         !_dialog_controller.empty() || !_entity_controller.empty() || _icon_controller._running ||
         !_effect_controller.empty() || wait() || _cfm_dialog || gui_hooks.hub_running() ||
         gui_hooks.speech_running() || static_cast<bool>(_queue_world);
}

bool _core_controller_::shows_screen_alone() const {
  return events.empty() && match_hooks.controller_empty() && !match_hooks.running() && _camera_controller.empty() &&
         _dialog_controller.empty() && _entity_controller.empty() && !_icon_controller._running &&
         _effect_controller.empty() && !wait() && !_cfm_dialog && !_queue_world &&
         gui_hooks.game_dialog_id() == 0 && !gui_hooks.prompt_running() && _post_fx._pos >= _post_fx._anim.size();
}

// The confirm box reads its keys before the hub, and a key it took reaches nothing under it: the X
// that answers a question must not also act on the screen, menu or text below the box.
void _core_controller_::input() {
  if (nvl::input::any_action_button() && try_skip()) return;
  if (disable_input()) return;
  if (confirm_box_input()) return;
  if (gui_hooks.hub_running()) gui_hooks.hub_input();
}

bool _core_controller_::confirm_box_input() {
  if (!_cfm_dialog || question_typing()) return false;
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    const int answer = gui_hooks.cfm_get_func(_cfm_dialog);
    run_menu_conditions(answer);
    close_confirm_box();
    return true;
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) {
    gui_hooks.cfm_nav(_cfm_dialog, nvn_dir::UP);
    return true;
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) {
    gui_hooks.cfm_nav(_cfm_dialog, nvn_dir::DOWN);
    return true;
  }
  return false;
}

bool _core_controller_::try_skip() {
  int n = -1;
  // The checkpoints are found by id whatever their group: the stories were written against that.
  for (int i = 0; i < events.size() && n < 0; ++i) {
    if (events.at(i)._id == general_ev::unskippable_checkpoint) return false;
    if (events.at(i)._id == general_ev::skippable_checkpoint) n = i;
  }
  if (n < 0) return false;
  for (int i = 0; i < n; ++i) {
    events.pop_front();
    clear();
    audio::clear_sound();
    audio::clear_music();
  }
  return true;
}

void _core_controller_::draw(int x, int y) {
  for (int z = -1; z <= 2; ++z) {
    _icon_controller.draw(x, y, z);
    _effect_controller.draw(x, y, z);
    if (gui_hooks.screen_id() != 0 && gui_hooks.screen_z() == z) gui_hooks.draw_screen();
    if (gui_hooks.game_dialog_id() != 0) {
      if (gui_hooks.game_dialog_z() == z) gui_hooks.draw_game_dialog();
    } else if (gui_hooks.speech_running() && gui_hooks.speech_z() == z) {
      gui_hooks.speech_draw(x, y);
    }
  }
  if (_dialog_controller._text_reel) {
    int sx = 0, sy = 0;
    gui_hooks.shaker_offset(1, &sx, &sy);
    gui_hooks.draw_text_reel(_dialog_controller._text_reel, x + sx, y + sy);
  }
  if (_cfm_dialog) gui_hooks.cfm_draw(_cfm_dialog);
  if (gui_hooks.prompt_running()) gui_hooks.draw_prompt();
}

void _core_controller_::post_fx() { _post_fx.update(); }

void _core_controller_::queue_world() {
  if (_queue_world) take_level_order(_queue_world, order_from::pending);
}

void _core_controller_::take_level_order(level_order order, order_from from) {
  switch (level_order_gate(from)) {
    case order_step::keep:
      // The one waiting order is this one, kept outside the queue.
      std::erase_if(events._q, [](const __event& e) { return static_cast<bool>(epq::queued_order(e)); });
      _queue_world = order;
      return;
    case order_step::queue: wait_in_place(order, &_queue_world); return;
    case order_step::now: change_level(order); return;
  }
}

// The one set of steps of every order, whether it is carried out as its event plays or on a later
// frame, and whether or not it is the level already loaded (only the file read is skipped then).
void _core_controller_::change_level(level_order order) {
  _queue_world = {};
  clear_phaser();
  gui_hooks.level_replaced();
  // What the world holds came with the order, listed while another map was loaded.
  const entity_list came = world ? world->_entities : entity_list{};
  if (order._target == level_order::room) {
    if (world) world->_passage_due = _world_::passage::in_room;
    housing_hooks.start_housing();
    if (world) world->meet_level(came);
    epq::fade_in(0);
    epq::send_entryway_completed();
    return;
  }
  const int id = order._level;
  load_level(id);
  if (world) world->meet_level(came);
  const map_profile* profile = shared::get_map(id);
  if (profile && world) world->set_palettee(profile->_palette);
  // A loading screen let go with nothing running behind it would cut a fade from dark short.
  const bool hidden = gui_hooks.loading_running();
  if (hidden) gui_hooks.loading_unhold();
  // From dark unless a fade from dark runs already; a level ordered where the world stood in full
  // view simply shows.
  const int fade = gui_hooks.fader_velocity();
  if (fade > 0 || (fade == 0 && (hidden || gui_hooks.fader_dark()))) gui_hooks.set_fade_in(0);
}

order_step level_order_gate(order_from from) {
  const bool before_world = world && !world->_map && !gui_hooks.loading_held();
  if (before_world || !match_hooks.controller_empty()) return order_step::keep;
  switch (from) {
    // Under a held loading screen too: nothing that waits for a key is queued there (what the server
    // opens waits until the player is free), so the order is never stuck behind a box.
    case order_from::server: return order_step::queue;
    // A fade from dark runs: the level can show at once.
    case order_from::queue: return gui_hooks.fader_velocity() < 0 ? order_step::now : order_step::keep;
    case order_from::pending: return order_step::now;
  }
  return order_step::keep;
}

void order_level(level_order order) {
  // A report of a passage still queued would open the doors before what was ordered is there.
  drop_passage_reports();
  if (core_controller) {
    core_controller->take_level_order(order, order_from::server);
  } else {
    wait_in_place(order, nullptr);
  }
}

level_order level_order_waiting() {
  if (core_controller && core_controller->_queue_world) return core_controller->_queue_world;
  for (const __event& e : events._q)
    if (const level_order queued = epq::queued_order(e)) return queued;
  return {};
}

void _core_controller_::load_level(int i) {
  if (world) world->load_map_and_init_player(i);
}

void _core_controller_::clear() {
  _entity_controller.clear();
  _camera_controller.clear();
  clear_graphics();
  clear_delays();
}

void _core_controller_::reset() {
  clear();
  close_confirm_box();
  _queue_world = {};
  _dialog_controller._events.clear();
  _dialog_controller._running = false;
  _conditional_events.clear();
  _post_fx = post_fx_controller();
}

void _core_controller_::end_story() {
  const level_order ordered = level_order_waiting();
  give_back_story();
  events.clear();
  _entity_controller.clear();
  _camera_controller.clear();
  _dialog_controller._events.clear();
  _dialog_controller._running = false;
  clear_delays();
  close_confirm_box();
  gui_hooks.speech_clear();
  _queue_world = ordered;
}

void _core_controller_::give_back_story() {
  if (entity* own = local_player_entity()) own->wake();
  // A passage report queued while an order waits is stale: the order's own change reports the
  // passage, so sent now it would go twice.
  const bool level_kept = static_cast<bool>(level_order_waiting());
  std::deque<__event> left;
  left.swap(events._q);
  for (__event& e : left) {
    const bool passage = e._group == event_packer::GENERAL && e._id == general_ev::send_entryway_completed;
    if (outlasts_story(e) && !(passage && level_kept)) play(&e, 0);
  }
}

void _core_controller_::clear_graphics() {
  _effect_controller.clear();
  _icon_controller.clear();
  gui_hooks.speech_clear();
  _dialog_controller.delete_reel();
  match_hooks.destroy_background();
}

// The match keeps its own reference to the doll; the slot only lets it go.
void _core_controller_::remove_doll() { _icon_controller.take_out(doll_slot); }

void _core_controller_::set_battle_background(int bg_id) { match_hooks.set_background(bg_id); }

void _core_controller_::vfx_color_swap(int i) { _effect_controller.color_swap_all(static_cast<char>(i)); }

void _core_controller_::battle_color_swap(int i) {
  _icon_controller.color_swap_all(static_cast<char>(i));
  match_hooks.color_swap_background(i);
}

// The box and its labels are the interface's question's; a number that names none opens nothing.
void _core_controller_::open_confirm_box(int yes, int no, int asked) {
  close_confirm_box();
  _cfm_dialog = gui_hooks.make_question_box(asked, yes, no, {112, 64, 48, 32});
}

void _core_controller_::close_confirm_box() {
  if (_cfm_dialog) gui_hooks.delete_cfm_dialog(_cfm_dialog);
  _cfm_dialog = nullptr;
}
