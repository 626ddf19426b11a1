/*
 * Appends events to the queue, with overloads for each group by what the event carries. A call
 * checks the func against what its form accepts, then the argument where one is required; push
 * then makes the event at the back, and only after that is it filled. A bad func or argument
 * prints an ERROR line and queues nothing, while a full queue is only counted until report_refused
 * gives the total. An attachment passed in belongs to the append from the call on: it ends up
 * owned by the event or is released.
 */
#include "game/events/event_packer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/events/dialog_controller.h"
#include "game/draw/video_effect.h"
#include "game/events/video_effect_controller.h"
#include "norvane/os/fault_log.h"

event_packer events;

namespace {

using ids = std::initializer_list<int>;

bool in(ids set, char func) { return std::find(set.begin(), set.end(), static_cast<int>(func)) != set.end(); }

// The id ranges the tables give as "a to b".
bool in_range(char func, int from, int to) { return func >= from && func <= to; }

void not_found(const char* form) { std::printf("ERROR\tevent_packer::%s: not found.\n", form); }
void mismatch(const char* form) { std::printf("ERROR\tevent_packer::%s: func mismatch.\n", form); }
// Used once the func itself has been accepted: what fails here is the argument, a null pointer or
// an attachment that does not hold the form's type. A func the form does not take is reported by
// not_found or mismatch.
void wrong_func(const char* form, char func) {
  std::printf("ERROR\tevent_packer::%s: wrong event func (%i)\n", form, static_cast<int>(func));
}

// The accept sets, by form.
const ids general_plain = {general_ev::travel_motion, general_ev::travel_x, general_ev::travel_y,
                           general_ev::clear_graphics, general_ev::inert_17, general_ev::screen_shake_pos,
                           general_ev::inert_28, general_ev::title_screen_menu,
                           general_ev::go_to_character_selection_screen, general_ev::go_to_name_screen,
                           general_ev::send_entryway_completed, general_ev::wait_for_any_key, general_ev::pause_music,
                           general_ev::resume_music, general_ev::start_title_screen, general_ev::clear_effects,
                           general_ev::unskippable_checkpoint, general_ev::queue_level, general_ev::fade_out,
                           general_ev::fade_in, general_ev::skippable_checkpoint, general_ev::clear_music};
// The sets overlap: fade_out is also in general_plain, so it can be queued with or without values.
// Queued plain, it keeps _len 0 and zeroed values.
const ids general_values = {general_ev::travel_motion, general_ev::travel_x, general_ev::travel_y,
                            general_ev::play_sound, general_ev::set_screen_id, general_ev::inert_14,
                            general_ev::screen_shake_pos, general_ev::send_action_token, general_ev::conditional_event,
                            general_ev::tell_server_world_token_was_completed, general_ev::master_volume,
                            general_ev::wallet_screen, general_ev::start_title_screen_from_options,
                            general_ev::set_player_dir, general_ev::set_player_opr, general_ev::play_music,
                            general_ev::fade_out, general_ev::fade_in, general_ev::sleep, general_ev::loading_screen,
                            general_ev::post_proc_overrides, general_ev::clear_music};
const ids general_text = {general_ev::travel_scene, general_ev::inert_15, general_ev::send_action_token,
                          general_ev::free_texture};
const ids dialog_plain = {dialog_ev::clear_dialog, dialog_ev::game_dialog, dialog_ev::learn_move_menu,
                          dialog_ev::replace_move_prompt, dialog_ev::learn_fireball_menu, dialog_ev::send_message,
                          dialog_ev::exit_dialog_controller, dialog_ev::clear_chat, dialog_ev::wait_for_speech_to_close,
                          dialog_ev::wait_for_final_speech_letter, dialog_ev::wait_for_dialog_controller,
                          dialog_ev::wait_for_end_of_speech_line, dialog_ev::wait_for_prompt,
                          dialog_ev::advance_speech};
const ids dialog_values = {dialog_ev::color_swap_dialog, dialog_ev::text_reel, dialog_ev::game_dialog,
                           dialog_ev::confirmation_dialog, dialog_ev::start_pet, dialog_ev::inert_74, dialog_ev::notice_read};
const ids dialog_text = {dialog_ev::speech_at_top, dialog_ev::dialog_speech, dialog_ev::instant_prompt};
const ids dialog_text_mask = {dialog_ev::speech_at_top, dialog_ev::dialog_speech, dialog_ev::trying_to_learn_move};
const ids match_plain = {match_ev::stop_battle_bg, match_ev::exit_battle, match_ev::remove_doll,
                         match_ev::battle_fade_out, match_ev::out_of_battle};
// No append attaches a fighter's profile, so match 8 (a fighter's picture) is not made and has no name.
const ids match_values = {match_ev::set_battle_bg, match_ev::battle_bg_tint, match_ev::exit_battle,
                          match_ev::battle_color_swap, match_ev::battle_bg_color, match_ev::battle_start_special,
                          match_ev::create_local_allys, match_ev::inert_33};
const ids picture_values = {picture_ev::icon_delete, picture_ev::color_swap_icon, picture_ev::icon_src_rect,
                            picture_ev::pulse, picture_ev::hide, picture_ev::icon_effect};
const ids vfx_plain = {vfx_ev::clear_effects, vfx_ev::wait_for_video_effects};
const ids level_values = {world_ev::inert_1, world_ev::set_darken, world_ev::queue_world, world_ev::world_color_swap,
                          world_ev::set_world_palette, world_ev::inert_102, world_ev::inert_103};
const ids world_plain = {world_ev::start_phaser, world_ev::stop_phaser, world_ev::inert_10,
                         world_ev::inert_102, world_ev::inert_103};
const ids camera_plain = {camera_ev::detach, camera_ev::action_snap, camera_ev::snap, camera_ev::wait_for_camera};
const ids entity_plain = {entity_ev::clear_sequences, entity_ev::clear_entities, entity_ev::sync_entity_animations,
                          entity_ev::wait_for_entity_events};

// Takes the listed ids 2, 4, 7, 18, 19 and 20 and the run 10 to 16. That leaves out 17 and 21,
// which carry more than values: picture_overlay goes through the form with a text, add_icon
// through void1.
bool picture_accepts(char func) {
  return in(picture_values, func) || in_range(func, picture_ev::icon_dst_rect, picture_ev::icon_set_colors);
}
// Takes 3, 91 and the run 7 to 26. The ids 1, 5 and 6 are refused here because they come with an
// object and go through the attachment forms.
bool entity_values_accept(char func) {
  return func == entity_ev::clear_entities || func == entity_ev::client_to_entryway ||
         in_range(func, entity_ev::erase_entity, entity_ev::let_go_entity);
}

// The chat line: str1, ":", str2, at most 199 characters.
constexpr int chat_line_limit = 199;

}  // namespace

// Returns null when the queue is at its limit, which depends on _from_server. The caller must then
// release whatever it meant to attach, as no event exists to own it. Callers fill the returned
// event at once, before anything else touches the queue.
__event* event_packer::push(signed char group, char func) {
  const int limit = _from_server ? max_server_events : max_events;
  if (size() >= limit) {
    ++_refused;
    return nullptr;
  }
  _q.emplace_back(group, static_cast<signed char>(func));
  // Reached only by accepted events, so a refused one uses up no serial.
  _q.back()._serial = _next_serial++;
  return &_q.back();
}

// Gives one total for the refusals since the last report, then counts from zero again, so 300
// refusals make one ERROR line and one log entry. With no refusals it writes nothing.
void event_packer::report_refused() {
  if (_refused == 0) return;
  std::printf("ERROR\tevent_packer: queue full; events refused: %d.\n", _refused);
  log_app_event(WARNING, CORE_CONTROLLER, 8, 0, "Event queue full (%i refused)\n", _refused);
  _refused = 0;
}

void event_packer::general(char func) {
  if (!in(general_plain, func) &&
      !in_range(func, general_ev::radio_screen, general_ev::start_title_screen_from_options))
    return mismatch("general(char func)");
  push(GENERAL, func);
}

// The null check comes before push, so a null f leaves no empty event behind. A size of zero or
// less is not refused: set_values returns early and the event is queued with _len 0.
void event_packer::general(char func, const float* f, int size) {
  constexpr const char* form = "general(char func, const float *f, int size)";
  if (!in(general_values, func)) return mismatch(form);
  if (!f) return wrong_func(form, func);
  if (__event* e = push(GENERAL, func)) e->set_values(f, size);
}

void event_packer::general(char func, const char* str) {
  constexpr const char* form = "general(char func, const char *str)";
  if (!in(general_text, func)) return mismatch(form);
  if (!str) return wrong_func(form, func);
  if (__event* e = push(GENERAL, func)) e->set_text(str);
}

// Takes ctrl over whatever the outcome. An attachment has no destructor, so each early return must
// drop it by hand or the object would leak.
void event_packer::general(char func, attachment ctrl) {
  constexpr const char* form = "general(char func, screen_shaker *ctrl)";
  if (func != general_ev::struck_shake) {
    ctrl.drop();
    return mismatch(form);
  }
  if (!ctrl.holds<screen_shaker>()) {
    ctrl.drop();
    return wrong_func(form, func);
  }
  __event* e = push(GENERAL, func);
  if (!e) return ctrl.drop();
  // own must come before u is set, because it calls release, which nulls _void and u; the other
  // way round the event would own the object without naming it. ctrl still has a copy of the
  // pointer afterwards and must not be dropped any more.
  e->own(ctrl);
  e->u._dialog_controller_depr = static_cast<screen_shaker*>(ctrl._p);
}

void event_packer::dialog(char func) {
  if (!in(dialog_plain, func)) return not_found("dialog(char func)");
  __event* e = push(DIALOG, func);
  // The plain form of game_dialog is queued as if called with the single value 48, so its _len is
  // 1. The other plain dialog events keep _len 0.
  if (e && func == dialog_ev::game_dialog) {
    const float answer = 48;
    e->set_values(&answer, 1);
  }
}

void event_packer::dialog(char func, const float* data, int size) {
  constexpr const char* form = "dialog(char func, const float *data, int size)";
  if (!in(dialog_values, func)) return not_found(form);
  if (!data) return wrong_func(form, func);
  if (__event* e = push(DIALOG, func)) e->set_values(data, size);
}

void event_packer::dialog(char func, const char* str) {
  constexpr const char* form = "dialog(char func, const char *str)";
  if (!in(dialog_text, func)) return not_found(form);
  if (!str) return wrong_func(form, func);
  if (__event* e = push(DIALOG, func)) e->set_text(str);
}

void event_packer::dialog(char func, const char* str, char bitmask) {
  constexpr const char* form = "dialog(char func, const char *str, char bitmask)";
  if (!in(dialog_text_mask, func)) return not_found(form);
  if (!str) return wrong_func(form, func);
  __event* e = push(DIALOG, func);
  if (!e) return;
  e->set_text(str);
  // Converted because char may be signed: a mask passed as -1 is stored as 255.
  e->_bitmask = static_cast<unsigned char>(bitmask);
}

void event_packer::dialog(char func, const char* str1, const char* str2, const float* color) {
  if (func != dialog_ev::chat_message)
    return not_found("dialog(char func, const char *str1, const char *str2, const float *color)");
  char line[chat_line_limit + 1];
  // A null part counts as empty, so "ab" and null give "ab:". A longer line is cut at 199
  // characters and still ends in a zero; set_text then copies it whole, as _str has room for 999.
  std::snprintf(line, sizeof line, "%s:%s", str1 ? str1 : "", str2 ? str2 : "");
  __event* e = push(DIALOG, func);
  if (!e) return;
  e->set_text(line);
  const float c = color ? color[0] : 0.0f;
  e->set_values(&c, 1);
}

void event_packer::dialog(char func, dialog_controller* ctrl) {
  // Wrapped first, so that both refusals below delete the controller. The default release calls
  // delete on a dialog_controller, so the type has to be complete in this file.
  attachment a(ctrl);
  if (func != dialog_ev::dialog_controller) {
    a.drop();
    return not_found("dialog(char func, dialog_controller *ctrl)");
  }
  __event* e = push(DIALOG, func);
  if (!e) return a.drop();
  e->own(a);
  e->u._dialog_controller = ctrl;
}

void event_packer::match(char func) {
  if (!in(match_plain, func)) return mismatch("match(char func)");
  push(MATCH, func);
}

void event_packer::match(char func, const float* f, int size) {
  constexpr const char* form = "match(char func, const float *f, int size)";
  if (!in(match_values, func)) return mismatch(form);
  if (!f) return wrong_func(form, func);
  if (__event* e = push(MATCH, func)) e->set_values(f, size);
}

void event_packer::picture(char func, const float* f, int size) {
  constexpr const char* form = "picture(char func, const float *f, int size)";
  if (!picture_accepts(func)) return not_found(form);
  if (!f) return wrong_func(form, func);
  if (__event* e = push(PICTURE, func)) e->set_values(f, size);
}

// The values are required but the text is optional: set_text ignores a null str, and the event
// then keeps an empty text.
void event_packer::picture(char func, const float* f, int size, const char* str) {
  constexpr const char* form = "picture(char func, const float *f, int size, const char *str)";
  if (func != picture_ev::picture_overlay) return not_found(form);
  if (!f) return wrong_func(form, func);
  __event* e = push(PICTURE, func);
  if (!e) return;
  e->set_values(f, size);
  e->set_text(str);
}

void event_packer::vfx(char func) {
  if (!in(vfx_plain, func)) return not_found("vfx(unsigned char)");
  push(VFX, func);
}

void event_packer::vfx(char func, const float* data, int size) {
  constexpr const char* form = "vfx(char func, const float *data, int size)";
  if (func != vfx_ev::vfx_color_swap) return mismatch(form);
  if (!data) return wrong_func(form, func);
  if (__event* e = push(VFX, func)) e->set_values(data, size);
}

// The caller keeps ve; the event gets a copy on the heap. The copy is made after the func check,
// so only a full queue can leave it without an owner, and that path drops it through
// delete_video_effect.
void event_packer::vfx(char func, const video_effect& ve) {
  if (!in_range(func, vfx_ev::effect_at_depth_0, vfx_ev::effect_at_own_depth))
    return not_found("vfx(char func, video_effect &ve)");
  auto* copy = new video_effect(ve);
  attachment a(copy, delete_video_effect);
  __event* e = push(VFX, func);
  if (!e) return a.drop();
  e->own(a);
  e->u._vfx = copy;
}

void event_packer::level(char func, const float* data, int size) {
  constexpr const char* form = "level(char func, const float *data, int size)";
  if (!in(level_values, func)) return not_found(form);
  if (!data) return wrong_func(form, func);
  if (__event* e = push(WORLD, func)) e->set_values(data, size);
}

void event_packer::world(char func) {
  if (!in(world_plain, func)) return not_found("world(char func)");
  push(WORLD, func);
}

void event_packer::camera(char func) {
  if (!in(camera_plain, func)) return not_found("camera(char func)");
  push(CAMERA, func);
}

void event_packer::camera(char func, attachment a) {
  constexpr const char* form = "camera(char func, camera_controller *ce)";
  if (func != camera_ev::cam_controller) {
    a.drop();
    return not_found(form);
  }
  // The kind is compared before the cast at the end, so an object attached as another type is
  // released rather than read as a camera_controller.
  if (!a.holds<camera_controller>()) {
    a.drop();
    return wrong_func(form, func);
  }
  __event* e = push(CAMERA, func);
  if (!e) return a.drop();
  e->own(a);
  e->u._camera_controller = static_cast<camera_controller*>(a._p);
}

void event_packer::camera(char func, const float* f, int size) {
  constexpr const char* form = "camera(char func, const float *f, int size)";
  if (func != camera_ev::init_mode) return not_found(form);
  if (!f) return wrong_func(form, func);
  if (__event* e = push(CAMERA, func)) e->set_values(f, size);
}

void event_packer::fentity(char func) {
  if (!in(entity_plain, func)) return mismatch("fentity(char func)");
  push(ENTITY, func);
}

void event_packer::fentity(char func, const float* f, int size) {
  constexpr const char* form = "fentity(char func, const float *f, int size)";
  if (!entity_values_accept(func)) return mismatch(form);
  if (!f) return wrong_func(form, func);
  if (__event* e = push(ENTITY, func)) e->set_values(f, size);
}

void event_packer::fentity(char func, attachment a) {
  // made_as is also true for a null sequence, so that case is reported under the sequence form
  // rather than as a missing entity. Everything else, an attachment of an unrelated type included,
  // falls through to the entity branch.
  if (a.made_as<entity_sequence>()) {
    constexpr const char* form = "fentity(char func, entity_sequence *p)";
    if (func != entity_ev::entity_movement) {
      a.drop();
      return not_found(form);
    }
    // No drop is needed: the kind already matched, so holds can fail only on a null pointer.
    if (!a.holds<entity_sequence>()) return wrong_func(form, func);
    __event* e = push(ENTITY, func);
    if (!e) return a.drop();
    e->own(a);
    e->u._entity_controller = static_cast<entity_sequence*>(a._p);
    return;
  }
  constexpr const char* form = "fentity(char func, entity *p)";
  if (func != entity_ev::add_computer_entity) {
    a.drop();
    return mismatch(form);
  }
  if (!a.holds<entity>()) {
    a.drop();
    return wrong_func(form, func);
  }
  __event* e = push(ENTITY, func);
  if (!e) return a.drop();
  e->own(a);
  e->u._entity = static_cast<entity*>(a._p);
}

void event_packer::fentity(char func, const float* data, int size, attachment a) {
  constexpr const char* form = "fentity(char func, const float *data, int size, entity *p)";
  if (func != entity_ev::add_computer_entity_relative) {
    a.drop();
    return mismatch(form);
  }
  if (!a.holds<entity>()) {
    a.drop();
    return wrong_func(form, func);
  }
  __event* e = push(ENTITY, func);
  if (!e) return a.drop();
  // Unlike the forms with values alone, this one does not refuse a null data: set_values stores
  // nothing and the entity is queued with _len 0.
  e->set_values(data, size);
  e->own(a);
  e->u._entity = static_cast<entity*>(a._p);
}

void event_packer::void1(char group, char func, const float* f, int size, attachment v) {
  if (group != PICTURE || func != picture_ev::add_icon) {
    v.drop();
    return not_found("void1(char group, char func, const float *f, int size, void *v)");
  }
  __event* e = push(group, func);
  if (!e) return v.drop();
  e->set_values(f, size);
  // The values stay in _value while _len goes back to 0: with a size of 3, the first three entries
  // are filled and _len still reads 0. Code handling this event cannot find them by _len, which is
  // the same here as in the form without values.
  e->_len = 0;
  e->own(v);
  e->_void = v._p;
}

void event_packer::void1(char group, char func, attachment v) {
  // The group and func are tested as a pair, since an id has a meaning only within its group. The
  // kind of v is not compared here; it stays with the attachment, so take_as can check it when a
  // handler asks for the object.
  const bool accepted =
      (group == GENERAL && (func == general_ev::post_processing_frame || func == general_ev::post_proc_animation)) ||
      (group == PICTURE && func == picture_ev::add_icon) || (group == VFX && func == vfx_ev::add_video_effect);
  if (!accepted) {
    v.drop();
    return mismatch("void1(char group, char func, void *v)");
  }
  __event* e = push(group, func);
  if (!e) return v.drop();
  e->own(v);
  e->_void = v._p;
}
