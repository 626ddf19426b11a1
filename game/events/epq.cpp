/*
 * Turns plain calls into queued events: each builder packs its arguments and appends them to the
 * global events queue, and the effect comes later, when the event is played. Small arguments
 * travel as floats whose meaning is set by their position, so a builder and the code that plays
 * its event must agree on the order. Larger things, such as a walk, a camera move, an entity or a
 * picture, are heap objects wrapped in an attachment that goes with the event. Level orders are
 * the exception to plain appending: queue_world, reorder and queued_order share one layout, so
 * that a waiting order can be read back or replaced in place.
 */
#include "game/events/epq.h"

#include <cstdio>
#include <initializer_list>

#include "game/world/camera.h"
#include "game/events/dialog_controller.h"
#include "game/entities/entity_computer.h"
#include "game/events/entity_sequence.h"
#include "game/events/event_packer.h"
#include "game/draw/icon.h"
#include "game/match_hooks.h"
#include "game/draw/post_processing.h"
#include "game/events/video_effect_controller.h"
#include "norvane/core/nvl_coord.h"

namespace {

// The played event reads the byte after the text as its end: 17 bytes fill the 20 values.
constexpr int action_token_limit = __event::value_count - 3;

using nvl::coord;

// This helper and the five after it let a builder write its values as a braced list. The list's
// array lives only until the call ends, so the append has to copy the values, not keep the
// pointer.
void general(char func, std::initializer_list<float> v) { events.general(func, v.begin(), static_cast<int>(v.size())); }
void dialog(char func, std::initializer_list<float> v) { events.dialog(func, v.begin(), static_cast<int>(v.size())); }
void match(char func, std::initializer_list<float> v) { events.match(func, v.begin(), static_cast<int>(v.size())); }
void picture(char func, std::initializer_list<float> v) { events.picture(func, v.begin(), static_cast<int>(v.size())); }
void level(char func, std::initializer_list<float> v) { events.level(func, v.begin(), static_cast<int>(v.size())); }
void fentity(char func, std::initializer_list<float> v) { events.fentity(func, v.begin(), static_cast<int>(v.size())); }

// Wraps a single action in a dialog_controller of its own, which starts with _running set and that
// action as its whole queue. The new object belongs to the event from here on.
void dialog_action(dialog_event action) { events.dialog(dialog_ev::dialog_controller, new dialog_controller(action)); }

// Builds a sequence of one step. The ids stay long long inside the entity_event and do not pass
// through a float, so large ones keep their exact value; a float is exact for whole numbers only
// up to 16,777,216. The cast of opr fixes its sign, since plain char may be signed or unsigned
// depending on the platform.
void movement(long long this_id, long long other_id, char opr, int tense, int x, int y) {
  entity_event e;
  e._this_temp_id = this_id;
  e._other_temp_id = other_id;
  e._opr = static_cast<signed char>(opr);
  e._tense = tense;
  e._coord = {x, y};
  events.fentity(entity_ev::entity_movement, attachment(new entity_sequence(e)));
}

// An integer as the float an event value is stored in.
float as_value(long long v) { return static_cast<float>(v); }

// A level event's values: the order's level, then its target.
void put_order(float* values, level_order order) {
  // queue_world and reorder both write through here and queued_order reads the same two slots, so
  // a change of layout must be made in both places. The caller's array needs room for two values.
  values[0] = as_value(order._level);
  values[1] = as_value(order._target);
}

}  // namespace

void epq::sleep(int duration) { general(general_ev::sleep, {as_value(duration)}); }
void epq::wait_for_any_key() { events.general(general_ev::wait_for_any_key); }
void epq::play_music(int sound_id, char mask) { general(general_ev::play_music, {as_value(sound_id), as_value(mask)}); }
void epq::play_sound(int channel, int id, char mask) {
  general(general_ev::play_sound, {as_value(channel), as_value(id), as_value(mask)});
}
void epq::master_volume(int volume, int target) {
  general(general_ev::master_volume, {as_value(volume), as_value(target)});
}
void epq::pause_music() { events.general(general_ev::pause_music); }
void epq::resume_music() { events.general(general_ev::resume_music); }
void epq::fade_out(char mask) { general(general_ev::fade_out, {as_value(mask)}); }
void epq::fade_in(char mask) { general(general_ev::fade_in, {as_value(mask)}); }
void epq::loading_screen(int time, char mask) { general(general_ev::loading_screen, {as_value(time), as_value(mask)}); }
void epq::screen_shake_pos(int x, int y) { general(general_ev::screen_shake_pos, {as_value(x), as_value(y)}); }
void epq::clear_graphics() { events.general(general_ev::clear_graphics); }
void epq::clear_effects() { events.general(general_ev::clear_effects); }
void epq::free_texture(const char* filepath) { events.general(general_ev::free_texture, filepath); }
void epq::unskippable_checkpoint() { events.general(general_ev::unskippable_checkpoint); }
void epq::skippable_checkpoint() { events.general(general_ev::skippable_checkpoint); }
void epq::start_title_screen() { events.general(general_ev::start_title_screen); }
void epq::start_title_screen(float from_options) {
  general(general_ev::start_title_screen_from_options, {from_options});
}
void epq::go_to_name_screen() { events.general(general_ev::go_to_name_screen); }
void epq::go_to_character_selection_screen() { events.general(general_ev::go_to_character_selection_screen); }
void epq::send_entryway_completed() { events.general(general_ev::send_entryway_completed); }
void epq::tell_server_world_token_was_completed(int id) {
  general(general_ev::tell_server_world_token_was_completed, {as_value(id)});
}

// Value 0 holds the keyword's first byte, value 1 the length and the text follows from value 2.
// Keyword "K" with text "AB" and length 2 gives 75, 2, 65, 66, and four values are passed on.
void epq::send_action_token(const char* keyword, const char* str, int len) {
  // A negative length, or a null text with a length, becomes an empty text; the event is still
  // queued with its keyword byte.
  if (len < 0 || (!str && len > 0)) len = 0;
  if (len > action_token_limit) {
    std::printf("ERROR\tsend_action_token: %d bytes, the first %d are sent\n", len, action_token_limit);
    len = action_token_limit;
  }
  // The zero fill provides the end after the text: 17 bytes take slots 2 to 18 and slot 19 stays
  // 0.
  float v[__event::value_count] = {};
  // The unsigned cast keeps bytes above 127 positive: 200 is stored as 200, not as -56 where char
  // is signed. The text bytes below need the same.
  v[0] = keyword ? static_cast<unsigned char>(keyword[0]) : 0;
  v[1] = as_value(len);
  for (int i = 0; i < len; ++i) v[2 + i] = static_cast<unsigned char>(str[i]);
  // The count covers the two leading values and the text, not the zero that ends it.
  events.general(general_ev::send_action_token, v, len + 2);
}

// The short form passes false for invert; both forms then build a temporary effect and go through
// post_processing_frame.
void epq::post_proc(SDL_Rect src, SDL_Rect dst) { post_proc(src, dst, false); }
void epq::post_proc(SDL_Rect src, SDL_Rect dst, bool invert) {
  post_processing_frame(post_processing_effect(src, dst, invert));
}
// The effect is copied to the heap because the caller's may be gone before the event plays, as the
// temporary made in post_proc is.
void epq::post_processing_frame(const post_processing_effect& split) {
  events.void1(event_packer::GENERAL, general_ev::post_processing_frame, attachment(new post_processing_effect(split)));
}
void epq::post_proc_animation(const post_processing_animation& seq) {
  events.void1(event_packer::GENERAL, general_ev::post_proc_animation, attachment(new post_processing_animation(seq)));
}

void epq::dialog_speech(const char* str) { events.dialog(dialog_ev::dialog_speech, str); }
void epq::dialog_speech(const char* str, char bitmask) { events.dialog(dialog_ev::dialog_speech, str, bitmask); }
void epq::dialog_top(const char* str, char bitmask) { events.dialog(dialog_ev::dialog_speech, str, bitmask); }
void epq::clear_dialog() { events.dialog(dialog_ev::clear_dialog); }
void epq::advance_speech() { events.dialog(dialog_ev::advance_speech); }
void epq::wait_for_speech_to_close() { events.dialog(dialog_ev::wait_for_speech_to_close); }
void epq::wait_for_final_speech_letter() { events.dialog(dialog_ev::wait_for_final_speech_letter); }
void epq::wait_for_end_of_speech_line() { events.dialog(dialog_ev::wait_for_end_of_speech_line); }
void epq::clear_chat() { events.dialog(dialog_ev::clear_chat); }
void epq::confirmation_dialog(int a, int b, int asked) {
  dialog(dialog_ev::confirmation_dialog, {as_value(a), as_value(b), as_value(asked)});
}
void epq::start_pet(int pet) { dialog(dialog_ev::start_pet, {as_value(pet)}); }
// The first argument is not stored; the event carries the text and a mask of 0.
void epq::trying_to_learn_move(int, const char* str) { events.dialog(dialog_ev::trying_to_learn_move, str, 0); }
// The type numbers here and in the next three builders are those of dialog_controller's enum: 6 is
// OPEN, 1 NAV, 3 PRESS_A and 4 PRESS_B. Renumbering the enum means changing them too. Of the menu
// values, open_dialog acts on 3 alone.
void epq::open_menu(int menu) { dialog_action({._type = 6, ._value = menu}); }
// nav_menu reads 1 as up and 2 as down; another value moves nothing on the item screen.
void epq::dialog_controller_nav(int dir) { dialog_action({._type = 1, ._dir = dir}); }
void epq::dialog_controller_a() { dialog_action({._type = 3}); }
void epq::dialog_controller_button_b() { dialog_action({._type = 4}); }
// The dialog group has no id 4: the append refuses it, and always has.
void epq::clear_match() { events.dialog(4); }
// Goes straight to the match hook and appends nothing to events itself, unlike the builders around
// it.
void epq::hp_counter(int prev_hp, int new_hp, int max_hp) { match_hooks.health_counter_event(prev_hp, new_hp, max_hp); }

void epq::set_battle_bg(int id) { match(match_ev::set_battle_bg, {as_value(id)}); }
void epq::stop_battle_bg() { events.match(match_ev::stop_battle_bg); }
void epq::battle_bg_tint(float r, float g, float b, float a) { match(match_ev::battle_bg_tint, {r, g, b, a}); }
void epq::exit_battle() { events.match(match_ev::exit_battle); }
void epq::battle_color_swap(int x) { match(match_ev::battle_color_swap, {as_value(x)}); }
void epq::remove_doll() { events.match(match_ev::remove_doll); }
void epq::battle_fade_out() { events.match(match_ev::battle_fade_out); }
void epq::out_of_battle() { events.match(match_ev::out_of_battle); }

// The slot travels as a value and the icon as an attachment. Once this returns the caller must not
// delete the icon, because the event owns it.
void epq::add_icon(int index, icon* i) {
  const float slot = as_value(index);
  events.void1(event_packer::PICTURE, picture_ev::add_icon, &slot, 1, attachment(i));
}
// The slot comes first in the values of each picture event, and its range is not checked in these
// builders.
void epq::icon_delete(int index) { picture(picture_ev::icon_delete, {as_value(index)}); }
void epq::icon_reset(int index) { picture(picture_ev::icon_reset, {as_value(index)}); }
void epq::icon_effect(int index, int effect) { picture(picture_ev::icon_effect, {as_value(index), as_value(effect)}); }
void epq::color_swap_icon(int index, int i) { picture(picture_ev::color_swap_icon, {as_value(index), as_value(i)}); }
void epq::icon_set_colors(int index, int a, int b, int c, int d) {
  picture(picture_ev::icon_set_colors, {as_value(index), as_value(a), as_value(b), as_value(c), as_value(d)});
}
void epq::icon_src_rect(int index, int x, int y, int w, int h) {
  picture(picture_ev::icon_src_rect, {as_value(index), as_value(x), as_value(y), as_value(w), as_value(h)});
}
void epq::icon_dst_rect(int index, int x, int y, int w, int h) {
  picture(picture_ev::icon_dst_rect, {as_value(index), as_value(x), as_value(y), as_value(w), as_value(h)});
}
// The stored order differs from the parameters, as the text travels apart from the numbers: index
// 2, colour 5, vx 0.5 and vy 1 are stored as 2, 5, 0.5, 1.
void epq::picture_overlay(int index, const char* src, int color, float vx, float vy) {
  const float v[] = {as_value(index), as_value(color), vx, vy};
  events.picture(picture_ev::picture_overlay, v, 4, src);
}
// The attachment is given delete_video_effect, so an effect that the queue has to discard is
// released through that function.
void epq::add_video_effect(video_effect* ve) {
  events.void1(event_packer::VFX, vfx_ev::add_video_effect, attachment(ve, delete_video_effect));
}
void epq::vfx_color_swap(int i) {
  const float v = as_value(i);
  events.vfx(vfx_ev::vfx_color_swap, &v, 1);
}
void epq::wait_for_video_effects() { events.vfx(vfx_ev::wait_for_video_effects); }

void epq::queue_world(level_order order) {
  float values[2];
  put_order(values, order);
  // The change has already been ordered: it must follow even when notices have filled the server's
  // room. The one who queues it keeps one level event queued at most, so this stays bounded.
  const bool from_server = events._from_server;
  // The flag is cleared for this one append. Code added before it is restored must not return
  // early, or later server events would be queued as if they were local.
  events._from_server = false;
  events.level(world_ev::queue_world, values, 2);
  // Puts back the saved value, not true, since the builder can also be called while the flag is
  // off.
  events._from_server = from_server;
}
// Only the two order values change; the event keeps its place, group and id. The event's kind is
// not checked here, so the caller must pass a queued level event.
void epq::reorder(__event& e, level_order order) { put_order(e._value, order); }
level_order epq::queued_order(const __event& e) {
  // Group and id are compared together, as an id has its meaning only within its group.
  if (e._group != event_packer::WORLD || e._id != world_ev::queue_world) return {};
  // The target is tested first: for a room order the level slot is not read. Any other target
  // gives an order for the stored level, so a stored level of 7 comes back as of_level(7).
  return event_int(e._value[1]) == level_order::room ? level_order::of_room() : level_order::of_level(event_int(e._value[0]));
}
void epq::world_color_swap(int cs) { level(world_ev::world_color_swap, {as_value(cs)}); }
void epq::set_world_palette(int chart) { level(world_ev::set_world_palette, {as_value(chart)}); }
void epq::start_phaser() { events.world(world_ev::start_phaser); }
void epq::stop_phaser() { events.world(world_ev::stop_phaser); }
void epq::world_mask(int) {}
void epq::cam_controller(unsigned char opr, int start_x, int start_y, int end_x, int end_y) {
  events.camera(camera_ev::cam_controller, attachment(new camera_controller(opr, start_x, start_y, end_x, end_y)));
}
// Start and end are the same point, so the move covers no distance: (10, 20) becomes the
// controller arguments 3, 10, 20, 10, 20.
void epq::cam_pos(int x, int y) { cam_controller(3, x, y, x, y); }

// The other id is 0 because get_dest returns an absolute goal without looking up a second entity.
void epq::entity_movement_event_absolute(long long temp_id, char opr, int x, int y) {
  movement(temp_id, 0, opr, entity_event::ABSOLUTE, coord::floor16(x), coord::floor16(y));
}
// The offset is passed on as given. get_dest adds it to the other entity's position when the walk
// begins and applies floor16 to the sum. If that entity cannot be found, the goal is the walker's
// own position and the walk ends at once.
void epq::entity_movement_event_relative(long long this_id, long long other_id, char opr, int x, int y) {
  movement(this_id, other_id, opr, entity_event::RELATIVE, x, y);
}
void epq::sync_entity_animations() { events.fentity(entity_ev::sync_entity_animations); }
void epq::wait_for_entity_events() { events.fentity(entity_ev::wait_for_entity_events); }
// The entity is constructed now, not when the event plays, and until then it belongs to the event.
void epq::add_computer_entity(int temp_id, int prod, int x, int y) {
  entity* e = new entity_computer(temp_id, prod, coord::floor16(x), coord::floor16(y));
  events.fentity(entity_ev::add_computer_entity, attachment(e));
}
// Here x and y go through floor16 before the other entity's position is known, unlike the offset
// of a relative walk. The other id travels as the event's one value, beside the entity.
void epq::add_computer_entity_relative(int this_id, int prod, int x, int y, int other_id) {
  entity* e = new entity_computer(this_id, prod, coord::floor16(x), coord::floor16(y));
  const float other = as_value(other_id);
  events.fentity(entity_ev::add_computer_entity_relative, &other, 1, attachment(e));
}
void epq::erase_entity(int temp_id) { fentity(entity_ev::erase_entity, {as_value(temp_id)}); }
void epq::set_entity_mask(int temp_id, int index, int mask) {
  fentity(entity_ev::set_entity_mask, {as_value(temp_id), as_value(index), as_value(mask)});
}
void epq::set_entity_local_override_on(int id) { fentity(entity_ev::hold_entity, {as_value(id)}); }
// Names the story as holder, so this ends a hold made by the story and leaves another holder's in
// place.
void epq::set_entity_local_override_off(int id) { let_go_entity(id, holder::story); }
// holder is a scoped enum with no implicit conversion to a number, hence the cast before it is
// stored.
void epq::let_go_entity(int temp_id, holder by) {
  fentity(entity_ev::let_go_entity, {as_value(temp_id), as_value(static_cast<int>(by))});
}
void epq::entity_set_master(int this_id, int other_id) {
  fentity(entity_ev::entity_set_master, {as_value(this_id), as_value(other_id)});
}
void epq::entity_release_slave(int temp_id) { fentity(entity_ev::entity_release_slave, {as_value(temp_id)}); }
void epq::set_entity_color(int temp_id, int primary, int secondary) {
  fentity(entity_ev::set_entity_color, {as_value(temp_id), as_value(primary), as_value(secondary)});
}
// The direction travels as the character code from get_char, and entity_propel stores it the same
// way, so whoever plays either event has to turn the number back into a direction.
void epq::set_entity_dir(int temp_id, nvn_dir direction) {
  fentity(entity_ev::set_entity_dir, {as_value(temp_id), as_value(direction.get_char())});
}
void epq::set_entity_pos(int temp_id, int x, int y) {
  fentity(entity_ev::set_entity_pos, {as_value(temp_id), as_value(coord::floor16(x)), as_value(coord::floor16(y))});
}
void epq::set_entity_expr(int temp_id, int expr) {
  fentity(entity_ev::set_entity_expr, {as_value(temp_id), as_value(expr)});
}
void epq::set_entity_opr(int temp_id, int opr) {
  fentity(entity_ev::set_entity_opr, {as_value(temp_id), as_value(opr)});
}
void epq::entity_propel(int temp_id, nvn_dir direction) {
  fentity(entity_ev::entity_propel, {as_value(temp_id), as_value(direction.get_char())});
}
// Any unsigned short fits a float exactly, so the colour arrives unchanged.
void epq::entity_level_up(int temp_id, unsigned short new_color) {
  fentity(entity_ev::entity_level_up, {as_value(temp_id), as_value(new_color)});
}
// floor16 is applied before storing, so a pair that it brings to (0, 0) asks for the same thing as
// passing (0, 0).
void epq::client_to_entryway(int x, int y) {
  fentity(entity_ev::client_to_entryway, {as_value(coord::floor16(x)), as_value(coord::floor16(y))});
}
