// The event table: what each event does when it reaches the front of the queue.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/audio.h"
#include "game/world/camera.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/match_hooks.h"
#include "game/net/netmsg.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/world/world.h"
#include "platform/globals.h"

namespace {

// The boot presentation's images, given back by path when the title screen starts: the show is over,
// and their layers are freed until it plays again.
void clear_title_sequence_textures() {
  // Each path has to be the one the image was loaded under, since free_iif_from_video is given
  // nothing else to find it by. An image added to the presentation needs a line here too, or this
  // function will not hand it back.
  static const char* const images[] = {
      "video/copyright/tessaly_large.bmp",        "animation/norvane_animation/growth_sheet.bmp",
      "animation/norvane_animation/logotype.bmp", "animation/norvane_animation/formation.bmp",
      "animation/intro_movie/stars_1.bmp",        "animation/intro_movie/stars_2.bmp",
      "animation/intro_movie/planet.bmp",         "animation/intro_movie/saucer.bmp",
      "animation/intro_movie/clouds.bmp",         "animation/intro_movie/saucer_animated.bmp",
      "animation/intro_movie/gradient.bmp",       "animation/intro_movie/skyscrapers.bmp",
      "animation/intro_movie/grass.bmp",          "animation/intro_movie/guy.bmp",
      "animation/intro_movie/guy_look_up.bmp"};
  for (const char* image : images) free_iif_from_video(image);
}

using core = _core_controller_;

// Product numbers of the two kinds of entity that events search for: client_to_entryway looks for
// the first, entity_sleep compares _prod with the second.
constexpr int entryway_product = 12;
constexpr int bed_product = 15;
// Goes last in the four colours that set_entity_color receives.
constexpr unsigned short chroma_key = 64001;

// Value i of the event, read as an int or as a signed byte.
int int_value(const __event* e, int i) { return event_int(e->_value[i]); }
signed char char_value(const __event* e, int i) { return event_char(e->_value[i]); }

// An id the table has no case for: its line, and the event goes so that nothing stalls.
int no_case(const char* line, const __event* e) {
  // The line serves as the printf format, so a caller must pass text with exactly one %i, which
  // the event's id fills.
  std::printf(line, static_cast<int>(e->_id));
  return core::POP;
}

// The wait events end through this. KEEP leaves the event where it is, so its condition is asked
// again on the next walk; the first walk that finds it false lets the queue go on.
int keep_while(bool condition) { return condition ? core::KEEP : core::POP; }

// The action token: an int field with the token, then the carried bytes up to the first zero.
void send_action_token(const __event* e) {
  // The buffer starts all zero and is as long as the event's value list, while the characters
  // start at value 2. At most value_count - 2 of them are copied, so the text ends in a zero even
  // when the event carries none.
  char text[__event::value_count] = {};
  // Value i lands at place i - 2: values 2, 3 and 4 holding 'o', 'k' and 0 give "ok", and the loop
  // stops at the 0. Value 1 is not read here.
  for (int i = 2, n = 0; i < __event::value_count; ++i, ++n) {
    text[n] = static_cast<char>(event_int(e->_value[i]));
    if (!text[n]) break;
  }
  // The fields are appended to the shared outgoing packet in the order they are read back: message
  // number, token, text. Changing the order or a type here changes the message.
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_ACTION_TOKEN;
  out += int_value(e, 0);
  out += text;
}

// Reports the token and then forgets its triggers in the cache, so the same condition is no longer
// there to be met a second time.
void world_token_completed(int id) {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_TRIGGER_WORLD_TOKEN;
  out += id;
  std::vector<world_token_condition*>& triggers = cache._data._token_triggers;
  // Every trigger with this id goes, not just the first: ids 4, 7, 4 with id 4 leave 7. The
  // pointer is tested before its id is read, so a null entry is passed over and stays in the list.
  triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                [id](const world_token_condition* t) { return t && t->_id == id; }),
                 triggers.end());
}

void open_title_screen_menu() {
  // Slot 0 is wiped so that the menu does not start from what an earlier screen wrote there. The
  // other slots keep their contents.
  if (cache._scratch_pad) std::memset(cache._scratch_pad[0], 0, scratch_slot_size);
  gui_hooks.start_screen(hub_screen::TITLE_MENU, cache._scratch_pad);
}

// The screens the general events radio_screen to contact_screen open.
bool open_screen(int id) {
  // One row per screen that opens without further data; adding such a screen takes a new row and
  // no new case. loop_general asks this table after its own cases, so an id that has a case there
  // never gets here.
  static constexpr struct {
    int id;
    hub_screen screen;
  } screens[] = {{general_ev::radio_screen, hub_screen::RADIO},    {general_ev::item_screen, hub_screen::ITEM},
                 {general_ev::trivia_screen, hub_screen::TRIVIA},  {general_ev::wallet_screen, hub_screen::WALLET},
                 {general_ev::option_screen, hub_screen::OPTION},  {general_ev::mail_screen, hub_screen::MAIL},
                 {general_ev::contact_screen, hub_screen::CONTACT}};
  for (const auto& s : screens)
    if (s.id == id) {
      gui_hooks.start_screen(s.screen, nullptr);
      return true;
    }
  // False tells loop_general that the id is unknown to the table as well, and it then prints its
  // error line.
  return false;
}

// The player onto the entryway under it when (0, 0) is asked for, else onto (x, y).
void client_to_entryway(int x, int y) {
  // Null when there is no player or the player has no entity yet. The search below needs its
  // rectangle, so without it the coordinates are used as they came.
  entity* own = player ? player->_entity.get() : nullptr;
  if (x == 0 && y == 0 && own) {
    // The second search runs only when the first finds nothing, so an entryway found by
    // get_products wins. When several are found, the first in the list is taken.
    entity_list found = get_products(own->get_rect(), entryway_product);
    if (found.empty()) found = get_products2(own->get_rect(), entryway_product);
    if (!found.empty()) {
      x = found.front()->_target_rect._x;
      y = found.front()->_target_rect._y;
    }
  }
  // Reached with the entryway's position, with the coordinates asked for, or with (0, 0) itself
  // when neither search found an entryway.
  if (player) player->set_pos(x, y);
}

void match_concluded() { outgoing_packet() += NETMSG_I_MATCH_CONCLUDED; }

}  // namespace

// The group picks the table before the id is compared, because an id has a meaning only within its
// group. A general sleep event that has already started carries the group SLEEP (see
// loop_general), so it takes the default and does not outlast its story.
bool outlasts_story(const __event& e) {
  // Generic because each group has a table of its own; the table is taken by reference, so that
  // std::begin and std::end see the whole of it.
  const auto lasts = [&e](const auto& kinds) {
    // Both tests must hold for the same row. An id with no row gives false, the same answer as a
    // kind whose span ends with the story.
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&e](const event_kind& k) { return k.id == e._id && k.story == story_span::lasts; });
  };
  switch (e._group) {
    case event_packer::GENERAL: return lasts(general_ev::kinds);
    case event_packer::DIALOG: return lasts(dialog_ev::kinds);
    case event_packer::MATCH: return lasts(match_ev::kinds);
    case event_packer::PICTURE: return lasts(picture_ev::kinds);
    case event_packer::VFX: return lasts(vfx_ev::kinds);
    case event_packer::WORLD: return lasts(world_ev::kinds);
    case event_packer::CAMERA: return lasts(camera_ev::kinds);
    case event_packer::ENTITY: return lasts(entity_ev::kinds);
    default: return false;
  }
}

void start_title_screen() {
  clear_title_sequence_textures();
  epq::clear_graphics();
  epq::play_music(3, music_loop);
  epq::start_title_screen(0.0f);
}

// Takes ownership of e, which serves as a description only: the world is given its fields, not the
// object. The unique_ptr frees it on return, also when there is no world to add to.
void add_event_entity(entity* e) {
  std::unique_ptr<entity> description(e);
  if (world && e) world->add_entity(e->_usci, e->_prod, e->_name, e->_target_rect._x, e->_target_rect._y);
}

// Puts the entity to sleep in the bed that lies lowest on the map, the one with the greatest y.
// Without the entity, a world or a bed, nothing happens.
void entity_sleep(int temp_id) {
  entity* sleeper = get_entity(temp_id);
  if (!sleeper || !world) return;
  entity* bed = nullptr;
  // Beds at y 40, 96 and 96 give the second: 96 beats 40, and the strict comparison keeps the
  // earlier of two equals. The raw pointer is used right after the loop, while the world's list
  // still holds the bed.
  for (const std::shared_ptr<entity>& e : world->_entities)
    if (e->_prod == bed_product && (!bed || e->_target_rect._y > bed->_target_rect._y)) bed = e.get();
  if (bed) sleeper->start_sleep(bed);
}

// Each case acts at once and answers whether the event leaves the queue. Only the wait for a key
// and the sleep answer KEEP; the rest are over in the step that plays them.
int core::loop_general(__event* e) {
  switch (e->_id) {
    // These do nothing when reached, but need their cases, or they would fall to the default and
    // print an error line. The two checkpoints matter by their place in the queue.
    case general_ev::travel_scene:
    case general_ev::travel_motion:
    case general_ev::travel_x:
    case general_ev::travel_y:
    case general_ev::inert_14:
    case general_ev::inert_15:
    case general_ev::inert_17:
    case general_ev::inert_28:
    case general_ev::inert_71:
    case general_ev::unskippable_checkpoint:
    case general_ev::skippable_checkpoint: return POP;
    case general_ev::play_sound: audio::play_sound(int_value(e, 0), int_value(e, 1), char_value(e, 2)); return POP;
    case general_ev::clear_graphics: clear_graphics(); return POP;
    case general_ev::set_screen_id: gui_hooks.set_screen_id(int_value(e, 0)); return POP;
    case general_ev::screen_shake_pos: gui_hooks.set_shaker_offset(2, int_value(e, 0), int_value(e, 1)); return POP;
    case general_ev::send_action_token: send_action_token(e); return POP;
    case general_ev::conditional_event: _conditional_events.push_back(int_value(e, 0)); return POP;
    case general_ev::struck_shake:
      // attached lends the payload, which stays with the event, so the shaker is copied. take_as,
      // used further down, hands the payload over and the receiver has to see to its release.
      if (const screen_shaker* s = e->attached<screen_shaker>()) gui_hooks.copy_shaker(1, s);
      return POP;
    case general_ev::title_screen_menu:
    case general_ev::start_title_screen_from_options: open_title_screen_menu(); return POP;
    case general_ev::go_to_character_selection_screen:
      gui_hooks.start_screen(hub_screen::NEW_PLAYER, nullptr);
      return POP;
    case general_ev::go_to_name_screen: gui_hooks.start_screen(hub_screen::NAME, nullptr); return POP;
    case general_ev::send_entryway_completed: door_completed(); return POP;
    case general_ev::tell_server_world_token_was_completed: world_token_completed(int_value(e, 0)); return POP;
    case general_ev::master_volume: audio::set_volume(int_value(e, 0), int_value(e, 1)); return POP;
    // The match's update takes it away when a key goes down.
    case general_ev::wait_for_any_key: return KEEP;
    case general_ev::pause_music: audio::pause_music(); return POP;
    case general_ev::resume_music: audio::resume_music(); return POP;
    case general_ev::start_title_screen: start_title_screen(); return POP;
    case general_ev::set_player_dir:
      if (player) player->set_dir(nvn_dir(char_value(e, 0)));
      return POP;
    case general_ev::set_player_opr:
      if (entity* own = local_player_entity()) own->set_opr(char_value(e, 0));
      return POP;
    case general_ev::clear_effects: _effect_controller.clear(); return POP;
    case general_ev::queue_level: {
      // Read before queue_world(), which may carry out a pending level change and with it alter
      // the queue; after that call the event is no longer needed. The pending change thus comes
      // before the new level number is set.
      const int level = int_value(e, 0);
      queue_world();
      set_game_state_level(level);
      return POP;
    }
    case general_ev::play_music: audio::play_music(int_value(e, 0), char_value(e, 1)); return POP;
    case general_ev::fade_out: gui_hooks.set_fade_out(char_value(e, 0)); return POP;
    case general_ev::fade_in: gui_hooks.set_fade_in(char_value(e, 0)); return POP;
    case general_ev::sleep:
      // Runs once per sleep. The new group keeps the held event from coming back to this case on
      // the next walk, where it would set the count to its full length again: a sleep of 30 would
      // start over at 30 each time. While _sleep is above 0, disable_input() is true.
      _sleep = int_value(e, 0);
      e->_group = event_packer::SLEEP;
      return KEEP;
    case general_ev::free_texture: free_iif_from_video(e->_str); return POP;
    case general_ev::loading_screen: gui_hooks.set_loading_screen(int_value(e, 0), char_value(e, 1), -1); return POP;
    case general_ev::post_proc_overrides:
      // Values 0 to 3 form the first set and 4 to 7 the second; value 8 is a switch, on for
      // anything but 0.
      _post_fx.overrides({int_value(e, 0), int_value(e, 1), int_value(e, 2), int_value(e, 3)},
                         {int_value(e, 4), int_value(e, 5), int_value(e, 6), int_value(e, 7)}, int_value(e, 8) != 0,
                         999);
      return POP;
    case general_ev::post_processing_frame: {
      // The effect is taken from the event and freed at the end of this block, so the pointer
      // given to set() is good only during that call.
      std::unique_ptr<post_processing_effect> effect(e->take_as<post_processing_effect>());
      if (effect) _post_fx.set(effect.get());
      return POP;
    }
    case general_ev::post_proc_animation: {
      // Owned for this block only, as the single frame above.
      std::unique_ptr<post_processing_animation> animation(e->take_as<post_processing_animation>());
      if (animation) _post_fx.seq(animation.get());
      return POP;
    }
    case general_ev::clear_music: audio::clear_music(); return POP;
    default:
      // The plain screens have no case of their own, so they are looked up here before the id
      // counts as unknown.
      if (open_screen(e->_id)) return POP;
      return no_case("ERROR\tevent_player::loop_general(event *): case not found (%i)\n", e);
  }
}

// Besides opening and closing dialogue, this holds the queue for it: the wait events ask the
// interface or the dialogue controller on each walk and pop once it is done.
int core::loop_dialog(__event* e) {
  switch (e->_id) {
    case dialog_ev::speech_at_top:
    case dialog_ev::dialog_speech:
      // Both speech events share this call; the id goes along so that open_speech can tell them
      // apart.
      _dialog_controller.open_speech(e->_id, e->_str, static_cast<char>(e->_bitmask));
      return POP;
    case dialog_ev::clear_dialog: gui_hooks.speech_clear(); return POP;
    case dialog_ev::color_swap_dialog: color_swap_dialog(int_value(e, 0)); return POP;
    case dialog_ev::text_reel:
      _dialog_controller.open_text_reel(int_value(e, 0), int_value(e, 1), int_value(e, 2));
      return POP;
    case dialog_ev::game_dialog: gui_hooks.game_dialog(int_value(e, 0)); return POP;
    case dialog_ev::confirmation_dialog:
      open_confirm_box(int_value(e, 0), int_value(e, 1), int_value(e, 2));
      return POP;
    case dialog_ev::instant_prompt: gui_hooks.open_blinking_prompt(e->_str); return POP;
    case dialog_ev::learn_move_menu: gui_hooks.start_learn_move_menu("untitled"); return POP;
    case dialog_ev::replace_move_prompt: match_hooks.replace_move_prompt(); return POP;
    case dialog_ev::learn_fireball_menu: gui_hooks.start_learn_move_menu("fireball"); return POP;
    case dialog_ev::chat_message: gui_hooks.chat_filter_message(e->_str, event_color(e->_value[0])); return POP;
    case dialog_ev::dialog_controller:
      // Only the first event of the attached controller is added, and what is already in the list
      // stays ahead of it. An absent or empty controller changes nothing, so it does not set
      // _running with no work to do.
      if (const dialog_controller* d = e->attached<dialog_controller>(); d && !d->_events.empty()) {
        _dialog_controller.emplace_back(d->_events.front());
        _dialog_controller._running = true;
      }
      return POP;
    case dialog_ev::send_message: _dialog_controller.send_message(); return POP;
    case dialog_ev::exit_dialog_controller: _dialog_controller.exit(); return POP;
    case dialog_ev::clear_chat: _dialog_controller.clear_chat(); return POP;
    case dialog_ev::wait_for_speech_to_close: return keep_while(gui_hooks.speech_running());
    case dialog_ev::wait_for_final_speech_letter:
    case dialog_ev::wait_for_end_of_speech_line: {
      const int state = gui_hooks.speech_state();
      // Both waits end at the last letter or when the box is idle, so an idle box cannot hold the
      // queue. A box waiting at the end of a page releases only wait_for_end_of_speech_line;
      // wait_for_final_speech_letter goes on holding.
      const bool released = state == speech_box::final_letter || state == speech_box::idle ||
                            (e->_id == dialog_ev::wait_for_end_of_speech_line && state == speech_box::page_wait);
      // A running text reel holds either wait, whatever the state of the speech box.
      return keep_while(!released || _dialog_controller.text_reel_running());
    }
    // Pairs with the dialog_controller event above: the queue stands still until the list that
    // event adds to is empty.
    case dialog_ev::wait_for_dialog_controller: return keep_while(!_dialog_controller._events.empty());
    case dialog_ev::start_pet:
      if (entity* own = local_player_entity()) gui_hooks.start_pet_dialog(own->get_other(), int_value(e, 0));
      return POP;
    case dialog_ev::wait_for_prompt: return keep_while(gui_hooks.prompt_running());
    case dialog_ev::inert_74: return POP;
    case dialog_ev::advance_speech: _dialog_controller.move_speech_forward(); return POP;
    case dialog_ev::notice_read: gui_hooks.notice_read(int_value(e, 0)); return POP;
    case dialog_ev::trying_to_learn_move: match_hooks.start_learn_move(e->_str); return POP;
    default: return no_case("ERROR\tdialogue_event(): case not found (%i)\n", e);
  }
}

int core::loop_battle(__event* e) {
  switch (e->_id) {
    case match_ev::set_battle_bg: set_battle_background(int_value(e, 0)); return POP;
    case match_ev::stop_battle_bg: match_hooks.stop_background(); return POP;
    case match_ev::battle_bg_tint: match_hooks.tint_background(e->_value); return POP;
    case match_ev::exit_battle: match_hooks.clear(); return POP;
    case match_ev::battle_color_swap: battle_color_swap(int_value(e, 0)); return POP;
    case match_ev::battle_bg_color: match_hooks.color_background(e->_value); return POP;
    case match_ev::remove_doll:
      // Asked again on each walk, so the doll is removed once, on the first walk that finds
      // neither the end-of-round doll nor a text reel still busy.
      if (match_hooks.end_of_round_doll() || _dialog_controller.text_reel_running()) return KEEP;
      remove_doll();
      return POP;
    case match_ev::battle_start_special: match_hooks.battle_start_special(int_value(e, 0)); return POP;
    case match_ev::battle_fade_out:
      // The fade is only started here; the end of the match is reported in the same step, without
      // waiting for the picture to go dark. out_of_battle sends the same report with no fade.
      gui_hooks.set_fade_out(14);
      match_concluded();
      return POP;
    case match_ev::out_of_battle: match_concluded(); return POP;
    case match_ev::create_local_allys: match_hooks.create_local_allys(int_value(e, 0)); return POP;
    case match_ev::inert_33: return POP;
    default: return no_case("ERROR\tevent_player::loop_battle(): case not found (%i)\n", e);
  }
}

int core::loop_icon(__event* e) {
  // Value 0 is the picture's index in every case below, so the arguments of an event start at
  // value 1.
  const int index = int_value(e, 0);
  switch (e->_id) {
    case picture_ev::icon_delete: _icon_controller.erase(index); return POP;
    case picture_ev::color_swap_icon: _icon_controller.color_swap(index, char_value(e, 1)); return POP;
    case picture_ev::icon_src_rect:
      _icon_controller.src_rect(index, int_value(e, 1), int_value(e, 2), int_value(e, 3), int_value(e, 4));
      return POP;
    case picture_ev::icon_dst_rect:
      _icon_controller.dst_rect(index, int_value(e, 1), int_value(e, 2), int_value(e, 3), int_value(e, 4));
      return POP;
    case picture_ev::blink: _icon_controller.add_effect(index, icon::BLINK); return POP;
    case picture_ev::icon_reset: _icon_controller.reset(index); return POP;
    case picture_ev::flash: _icon_controller.add_effect(index, icon::FLASH); return POP;
    case picture_ev::struck: _icon_controller.add_effect(index, icon::STRUCK); return POP;
    case picture_ev::wash: _icon_controller.add_effect(index, icon::WASH); return POP;
    // Passes a pointer into the event's own values, just past the index, so the colours must stand
    // there in a row.
    case picture_ev::icon_set_colors: _icon_controller.set_color(index, e->_value + 1); return POP;
    case picture_ev::picture_overlay:
      _icon_controller.add_overlay_effect(index, e->_str, event_color(e->_value[1]), e->_value[2], e->_value[3]);
      return POP;
    case picture_ev::pulse: _icon_controller.add_effect(index, icon::PULSE); return POP;
    case picture_ev::hide: _icon_controller.add_effect(index, icon::HIDE); return POP;
    // The general form of the effect events: the effect's number comes from value 1, where blink,
    // flash and the others name a fixed one.
    case picture_ev::icon_effect: _icon_controller.add_effect(index, int_value(e, 1)); return POP;
    case picture_ev::add_icon:
      // The picture passes from the event to the icon controller. An event with no picture
      // attached leaves the index as it was.
      if (icon* i = e->take_as<icon>()) _icon_controller.insert(index, i);
      return POP;
    default: return no_case("ERROR\tevent_player::loop_icon(event *): case not found (%i)\n", e);
  }
}

int core::loop_vfx(__event* e) {
  switch (e->_id) {
    case vfx_ev::effect_at_depth_0:
    case vfx_ev::effect_at_depth_1:
    case vfx_ev::effect_at_own_depth: {
      auto* effect = e->take_as<video_effect>();
      // The depth is written before the effect is handed over, so the controller gets it with its
      // final depth. effect_at_own_depth leaves the depth the effect came with, as
      // add_video_effect does.
      if (effect && e->_id != vfx_ev::effect_at_own_depth)
        effect->_z_depth = e->_id == vfx_ev::effect_at_depth_0 ? 0 : 1;
      _effect_controller.add(effect);
      return POP;
    }
    case vfx_ev::clear_effects: _effect_controller.clear(); return POP;
    case vfx_ev::vfx_color_swap: vfx_color_swap(int_value(e, 0)); return POP;
    case vfx_ev::add_video_effect: _effect_controller.add(e->take_as<video_effect>()); return POP;
    case vfx_ev::wait_for_video_effects: return keep_while(_effect_controller.running());
    default: return no_case("ERROR\tvfx_event(): case not found (%i)\n", e);
  }
}

int core::switch_world_event(__event* e) {
  switch (e->_id) {
    // Accepted without effect, set_world_palette among them; with no case they would print the
    // error line.
    case world_ev::inert_1:
    case world_ev::inert_10:
    case world_ev::set_world_palette:
    case world_ev::inert_102:
    case world_ev::inert_103: return POP;
    case world_ev::set_darken:
      if (world) world->set_darken(int_value(e, 0));
      return POP;
    case world_ev::start_phaser: init_phaser(); return POP;
    case world_ev::stop_phaser: clear_phaser(); return POP;
    case world_ev::queue_world: {
      // The level event leaves the queue first, or the level change takes it for a story and never
      // reports the passage.
      const level_order order = epq::queued_order(*e);
      // The order has been copied out by now, since popping may end the event's life. The serial
      // makes sure that only this event is removed: when it is played while another stands in
      // front, that other one stays.
      if (!events.empty() && events.front()._serial == e->_serial) events.pop_front();
      take_level_order(order, order_from::queue);
      // The event may already have left the queue, so the caller must not take POP to mean that it
      // is still in front.
      return POP;
    }
    case world_ev::world_color_swap:
      if (world) world->color_swap(int_value(e, 0));
      return POP;
    default: return no_case("ERROR\tevent_player::switch_world_event(event *): case not found (%i)\n", e);
  }
}

int core::loop_camera(__event* e) {
  // The two snaps need the player's entity. Without one they do nothing but still pop, so a scene
  // played with no player does not stall.
  entity* own = player ? player->_entity.get() : nullptr;
  switch (e->_id) {
    case camera_ev::detach: camera.detach(); return POP;
    case camera_ev::action_snap:
      if (own) camera.action_snap(own, own->_dir);
      return POP;
    case camera_ev::snap:
      if (own) camera.snap(own);
      return POP;
    case camera_ev::cam_controller:
      if (const camera_controller* move = e->attached<camera_controller>()) {
        // The new move overwrites the running one instead of queuing behind it, and it is the copy
        // that is started. wait_for_camera looks at this same copy, so it must come after this
        // event to wait for its move.
        _camera_controller = *move;
        _camera_controller.start();
      }
      return POP;
    case camera_ev::init_mode: camera.init_mode(int_value(e, 0)); return POP;
    case camera_ev::wait_for_camera: return keep_while(!_camera_controller.empty());
    default: return no_case("ERROR\tevent_player::loop_camera(event *evt): case not found (%i)\n", e);
  }
}

int core::switch_entity_event(__event* e) {
  // Read for all cases alike, though value 0 is an entity's id only for some: for erase_products
  // it is a product, for client_to_entryway the x coordinate, and the clear and wait events ignore
  // it.
  const int id = int_value(e, 0);
  switch (e->_id) {
    case entity_ev::entity_movement:
      // Sequences are added to those already running, unlike a camera move, which replaces the one
      // before. wait_for_entity_events holds the queue until none is left.
      if (const entity_sequence* s = e->attached<entity_sequence>()) _entity_controller.add_sequence(*s);
      return POP;
    case entity_ev::clear_sequences: _entity_controller.clear(); return POP;
    case entity_ev::clear_entities:
      if (world) world->_entities.clear();
      return POP;
    case entity_ev::sync_entity_animations: senc_entity_animations(); return POP;
    case entity_ev::add_computer_entity: add_event_entity(e->take_as<entity>()); return POP;
    case entity_ev::add_computer_entity_relative:
      // Here the attached object itself is passed on under shared ownership, while
      // add_computer_entity reads its fields and frees it.
      if (entity* description = e->take_as<entity>()) add_entity_relative(std::shared_ptr<entity>(description), id);
      return POP;
    case entity_ev::erase_entity: erase_entity(id); return POP;
    case entity_ev::erase_products: erase_products(id); return POP;
    case entity_ev::set_entity_mask: set_entity_mask(id, int_value(e, 1), char_value(e, 2)); return POP;
    case entity_ev::hold_entity: hold_entity(id); return POP;
    case entity_ev::let_go_entity: let_go_entity(id, static_cast<holder>(int_value(e, 1))); return POP;
    case entity_ev::entity_set_master: set_entity_master(id, int_value(e, 1)); return POP;
    case entity_ev::entity_release_slave: release_entity_slave(id); return POP;
    case entity_ev::set_entity_color: {
      // The first and last colours are fixed and the event supplies the middle two, from values 1
      // and 2. The array lives only as long as this block.
      const unsigned short colors[4] = {0, event_color(e->_value[1]), event_color(e->_value[2]), chroma_key};
      set_entity_color(id, colors);
      return POP;
    }
    case entity_ev::color_swap: color_swap(id, int_value(e, 1)); return POP;
    case entity_ev::set_entity_dir: set_entity_dir(id, nvn_dir(char_value(e, 1))); return POP;
    case entity_ev::set_entity_pos: position(id, int_value(e, 1), int_value(e, 2)); return POP;
    case entity_ev::set_entity_expr: set_entity_expr(id, char_value(e, 1)); return POP;
    case entity_ev::set_entity_opr: set_entity_opr(id, char_value(e, 1)); return POP;
    case entity_ev::jump_ledge: entity_jump_ledge(id, nvn_dir(char_value(e, 1))); return POP;
    case entity_ev::use_fishing_rod: entity_use_fishing_rod(id, nvn_dir(char_value(e, 1))); return POP;
    case entity_ev::entity_propel: entity_propel(id, nvn_dir(char_value(e, 1))); return POP;
    case entity_ev::entity_level_up: entity_level_up(id, event_color(e->_value[1])); return POP;
    case entity_ev::use_bug_net: entity_use_bug_net(id, nvn_dir(char_value(e, 1))); return POP;
    case entity_ev::sleep: entity_sleep(id); return POP;
    case entity_ev::wait_for_entity_events: return keep_while(!_entity_controller.empty());
    // Values of 0 and 0 ask for the entryway under the player, so this event cannot name the map's
    // corner as an exact target while an entryway is found there.
    case entity_ev::client_to_entryway: client_to_entryway(int_value(e, 0), int_value(e, 1)); return POP;
    default: return no_case("ERROR\tswitching to entity event (%i) failed!\n", e);
  }
}
