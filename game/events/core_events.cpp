// The event table: what each event does when it reaches the front of the queue.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/audio.h"
#include "game/world/camera.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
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

constexpr int entryway_product = 12;
constexpr int bed_product = 15;
constexpr unsigned short chroma_key = 64001;

// Value i of the event, read as an int or as a signed byte.
int int_value(const __event* e, int i) { return event_int(e->_value[i]); }
signed char char_value(const __event* e, int i) { return event_char(e->_value[i]); }

// An id the table has no case for: its line, and the event goes so that nothing stalls.
int no_case(const char* line, const __event* e) {
  std::printf(line, static_cast<int>(e->_id));
  return core::POP;
}

int keep_while(bool condition) { return condition ? core::KEEP : core::POP; }

// The action token: an int field with the token, then the carried bytes up to the first zero.
void send_action_token(const __event* e) {
  char text[__event::value_count] = {};
  for (int i = 2, n = 0; i < __event::value_count; ++i, ++n) {
    text[n] = static_cast<char>(event_int(e->_value[i]));
    if (!text[n]) break;
  }
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_ACTION_TOKEN;
  out += int_value(e, 0);
  out += text;
}

void world_token_completed(int id) {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_TRIGGER_WORLD_TOKEN;
  out += id;
  std::vector<world_token_condition*>& triggers = cache._data._token_triggers;
  triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                [id](const world_token_condition* t) { return t && t->_id == id; }),
                 triggers.end());
}

void open_title_screen_menu() {
  if (cache._scratch_pad) std::memset(cache._scratch_pad[0], 0, scratch_slot_size);
  gui_hooks.start_screen(hub_screen::TITLE_MENU, cache._scratch_pad);
}

// The screens general 66 to 73 open.
bool open_screen(int id) {
  static constexpr struct {
    int id;
    hub_screen screen;
  } screens[] = {{66, hub_screen::RADIO},  {67, hub_screen::ITEM},   {68, hub_screen::TRIVIA}, {69, hub_screen::WALLET},
                 {70, hub_screen::OPTION}, {72, hub_screen::MAIL}, {73, hub_screen::CONTACT}};
  for (const auto& s : screens)
    if (s.id == id) {
      gui_hooks.start_screen(s.screen, nullptr);
      return true;
    }
  return false;
}

// The player onto the entryway under it when (0, 0) is asked for, else onto (x, y).
void client_to_entryway(int x, int y) {
  entity* own = player ? player->_entity.get() : nullptr;
  if (x == 0 && y == 0 && own) {
    entity_list found = get_products(own->get_rect(), entryway_product);
    if (found.empty()) found = get_products2(own->get_rect(), entryway_product);
    if (!found.empty()) {
      x = found.front()->_target_rect._x;
      y = found.front()->_target_rect._y;
    }
  }
  if (player) player->set_pos(x, y);
}

void match_concluded() { outgoing_packet() += NETMSG_I_MATCH_CONCLUDED; }

}  // namespace

void start_title_screen() {
  clear_title_sequence_textures();
  epq::clear_graphics();
  epq::play_music(3, music_loop);
  epq::start_title_screen(0.0f);
}

void add_event_entity(entity* e) {
  std::unique_ptr<entity> description(e);
  if (world && e) world->add_entity(e->_usci, e->_prod, e->_name, e->_target_rect._x, e->_target_rect._y);
}

void entity_sleep(int temp_id) {
  entity* sleeper = get_entity(temp_id);
  if (!sleeper || !world) return;
  entity* bed = nullptr;
  for (const std::shared_ptr<entity>& e : world->_entities)
    if (e->_prod == bed_product && (!bed || e->_target_rect._y > bed->_target_rect._y)) bed = e.get();
  if (bed) sleeper->start_sleep(bed);
}

int core::loop_general(__event* e) {
  switch (e->_id) {
    case 1: case 2: case 3: case 4: case 14: case 15: case 17: case 28: case 71: case 99: case 117: return POP;
    case 9: audio::play_sound(int_value(e, 0), int_value(e, 1), char_value(e, 2)); return POP;
    case 11: clear_graphics(); return POP;
    case 12: gui_hooks.set_screen_id(int_value(e, 0)); return POP;
    case 18: gui_hooks.set_shaker_offset(2, int_value(e, 0), int_value(e, 1)); return POP;
    case 21: send_action_token(e); return POP;
    case 22: _conditional_events.push_back(int_value(e, 0)); return POP;
    case 23:
      if (const screen_shaker* s = e->attached<screen_shaker>()) gui_hooks.copy_shaker(1, s);
      return POP;
    case 29: case 74: open_title_screen_menu(); return POP;
    case 30: gui_hooks.start_screen(hub_screen::NEW_PLAYER, nullptr); return POP;
    case 31: gui_hooks.start_screen(hub_screen::NAME, nullptr); return POP;
    case 32: door_completed(); return POP;
    case 33: world_token_completed(int_value(e, 0)); return POP;
    case 41: audio::set_volume(int_value(e, 0), int_value(e, 1)); return POP;
    // The match's dialogue drawing takes it away when a key goes down.
    case 50: return KEEP;
    case 62: audio::pause_music(); return POP;
    case 63: audio::resume_music(); return POP;
    case 76: start_title_screen(); return POP;
    case 92:
      if (player) player->set_dir(nvn_dir(char_value(e, 0)));
      return POP;
    case 93:
      if (entity* own = local_player_entity()) own->set_opr(char_value(e, 0));
      return POP;
    case 98: _effect_controller.clear(); return POP;
    case 100: {
      const int level = int_value(e, 0);
      queue_world();
      set_game_state_level(level);
      return POP;
    }
    case 101: audio::play_music(int_value(e, 0), char_value(e, 1)); return POP;
    case 102: gui_hooks.set_fade_out(char_value(e, 0)); return POP;
    case 103: gui_hooks.set_fade_in(char_value(e, 0)); return POP;
    case 105:
      _sleep = int_value(e, 0);
      e->_group = event_packer::SLEEP;
      return KEEP;
    case 111: free_iif_from_video(e->_str); return POP;
    case 113: gui_hooks.set_loading_screen(int_value(e, 0), char_value(e, 1), -1); return POP;
    case 118:
      _post_fx.overrides({int_value(e, 0), int_value(e, 1), int_value(e, 2), int_value(e, 3)},
                         {int_value(e, 4), int_value(e, 5), int_value(e, 6), int_value(e, 7)}, int_value(e, 8) != 0,
                         999);
      return POP;
    case 119: {
      std::unique_ptr<post_processing_effect> effect(e->take_as<post_processing_effect>());
      if (effect) _post_fx.set(effect.get());
      return POP;
    }
    case 120: {
      std::unique_ptr<post_processing_animation> animation(e->take_as<post_processing_animation>());
      if (animation) _post_fx.seq(animation.get());
      return POP;
    }
    case 126: audio::clear_music(); return POP;
    default:
      if (open_screen(e->_id)) return POP;
      return no_case("ERROR\tevent_player::loop_general(event *): case not found (%i)\n", e);
  }
}

int core::loop_dialog(__event* e) {
  switch (e->_id) {
    case 1: case 2: _dialog_controller.open_speech(e->_id, e->_str, static_cast<char>(e->_bitmask)); return POP;
    case 3: gui_hooks.speech_clear(); return POP;
    case 6: color_swap_dialog(int_value(e, 0)); return POP;
    case 7: _dialog_controller.open_text_reel(int_value(e, 0), int_value(e, 1), int_value(e, 2)); return POP;
    case 10: gui_hooks.game_dialog(int_value(e, 0)); return POP;
    case 11: open_confirm_box(int_value(e, 0), int_value(e, 1)); return POP;
    case 15: gui_hooks.open_blinking_prompt(e->_str); return POP;
    case 17: gui_hooks.start_learn_move_menu("untitled"); return POP;
    case 18: match_hooks.replace_move_prompt(); return POP;
    case 19: gui_hooks.start_learn_move_menu("fireball"); return POP;
    case 47: gui_hooks.chat_filter_message(e->_str, event_color(e->_value[0])); return POP;
    case 49:
      if (const dialog_controller* d = e->attached<dialog_controller>(); d && !d->_events.empty()) {
        _dialog_controller.emplace_back(d->_events.front());
        _dialog_controller._running = true;
      }
      return POP;
    case 50: _dialog_controller.send_message(); return POP;
    case 51: _dialog_controller.exit(); return POP;
    case 52: _dialog_controller.clear_chat(); return POP;
    case 53: return keep_while(gui_hooks.speech_running());
    case 54: case 59: {
      const int state = gui_hooks.speech_state();
      const bool released = state == 4 || state == 0 || (e->_id == 59 && state == 2);
      return keep_while(!released || _dialog_controller.text_reel_running());
    }
    case 55: return keep_while(!_dialog_controller._events.empty());
    case 66:
      if (entity* own = local_player_entity()) gui_hooks.start_pet_dialog(own->get_other(), int_value(e, 0));
      return POP;
    case 71: return keep_while(gui_hooks.prompt_running());
    case 74: return POP;
    case 77: _dialog_controller.move_speech_forward(); return POP;
    case 127: match_hooks.start_learn_move(e->_str); return POP;
    default: return no_case("ERROR\tdialogue_event(): case not found (%i)\n", e);
  }
}

int core::loop_battle(__event* e) {
  switch (e->_id) {
    case 1: set_battle_background(int_value(e, 0)); return POP;
    case 2: match_hooks.stop_background(); return POP;
    case 3: match_hooks.tint_background(e->_value); return POP;
    case 4: match_hooks.clear(); return POP;
    case 5: battle_color_swap(int_value(e, 0)); return POP;
    case 6: match_hooks.color_background(e->_value); return POP;
    case 7:
      if (match_hooks.end_of_round_doll() || _dialog_controller.text_reel_running()) return KEEP;
      remove_doll();
      return POP;
    case 9: match_hooks.battle_start_special(int_value(e, 0)); return POP;
    case 16:
      gui_hooks.set_fade_out(14);
      match_concluded();
      return POP;
    case 27: match_concluded(); return POP;
    case 32: match_hooks.create_local_allys(int_value(e, 0)); return POP;
    case 33: return POP;
    default: return no_case("ERROR\tevent_player::loop_battle(): case not found (%i)\n", e);
  }
}

int core::loop_icon(__event* e) {
  const int index = int_value(e, 0);
  switch (e->_id) {
    case 2: _icon_controller.erase(index); return POP;
    case 4: _icon_controller.color_swap(index, char_value(e, 1)); return POP;
    case 7:
      _icon_controller.src_rect(index, int_value(e, 1), int_value(e, 2), int_value(e, 3), int_value(e, 4));
      return POP;
    case 10:
      _icon_controller.dst_rect(index, int_value(e, 1), int_value(e, 2), int_value(e, 3), int_value(e, 4));
      return POP;
    case 11: _icon_controller.add_effect(index, icon::BLINK); return POP;
    case 12: _icon_controller.reset(index); return POP;
    case 13: _icon_controller.add_effect(index, icon::FLASH); return POP;
    case 14: _icon_controller.add_effect(index, icon::STRUCK); return POP;
    case 15: _icon_controller.add_effect(index, icon::WASH); return POP;
    case 16: _icon_controller.set_color(index, e->_value + 1); return POP;
    case 17:
      _icon_controller.add_overlay_effect(index, e->_str, event_color(e->_value[1]), e->_value[2], e->_value[3]);
      return POP;
    case 18: _icon_controller.add_effect(index, icon::PULSE); return POP;
    case 19: _icon_controller.add_effect(index, icon::HIDE); return POP;
    case 20: _icon_controller.add_effect(index, int_value(e, 1)); return POP;
    case 21:
      if (icon* i = e->take_as<icon>()) _icon_controller.insert(index, i);
      return POP;
    default: return no_case("ERROR\tevent_player::loop_icon(event *): case not found (%i)\n", e);
  }
}

int core::loop_vfx(__event* e) {
  switch (e->_id) {
    case 1: case 2: case 3: {
      auto* effect = e->take_as<video_effect>();
      if (effect && e->_id != 3) effect->_z_depth = e->_id == 1 ? 0 : 1;
      _effect_controller.add(effect);
      return POP;
    }
    case 4: _effect_controller.clear(); return POP;
    case 5: vfx_color_swap(int_value(e, 0)); return POP;
    case 14: _effect_controller.add(e->take_as<video_effect>()); return POP;
    case 58: return keep_while(_effect_controller.running());
    default: return no_case("ERROR\tvfx_event(): case not found (%i)\n", e);
  }
}

int core::switch_world_event(__event* e) {
  switch (e->_id) {
    case 1: case 10: case 44: case 102: case 103: return POP;
    case 2:
      if (world) world->set_darken(int_value(e, 0));
      return POP;
    case 4: init_phaser(); return POP;
    case 5: clear_phaser(); return POP;
    case 6:
      // A fade from dark already began: the level can show at once. The level event leaves the
      // queue first, or the level change takes it for a story and never reports the passage.
      if (gui_hooks.fader_velocity() < 0) {
        if (!events.empty() && events.front()._serial == e->_serial) events.pop_front();
        load_level(int_value(e, 0));
      } else {
        _queue_world = int_value(e, 0);
      }
      return POP;
    case 13:
      housing_hooks.start_housing();
      epq::fade_in(0);
      return POP;
    case 32:
      if (world) world->color_swap(int_value(e, 0));
      return POP;
    default: return no_case("ERROR\tevent_player::switch_world_event(event *): case not found (%i)\n", e);
  }
}

int core::loop_camera(__event* e) {
  entity* own = player ? player->_entity.get() : nullptr;
  switch (e->_id) {
    case 1: camera.detach(); return POP;
    case 2:
      if (own) camera.action_snap(own, own->_dir);
      return POP;
    case 4:
      if (own) camera.snap(own);
      return POP;
    case 6:
      if (const camera_controller* move = e->attached<camera_controller>()) {
        _camera_controller = *move;
        _camera_controller.start();
      }
      return POP;
    case 7: camera.init_mode(int_value(e, 0)); return POP;
    case 56: return keep_while(!_camera_controller.empty());
    default: return no_case("ERROR\tevent_player::loop_camera(event *evt): case not found (%i)\n", e);
  }
}

int core::switch_entity_event(__event* e) {
  const int id = int_value(e, 0);
  switch (e->_id) {
    case 1:
      if (const entity_sequence* s = e->attached<entity_sequence>()) _entity_controller.add_sequence(*s);
      return POP;
    case 2: _entity_controller.clear(); return POP;
    case 3:
      if (world) world->_entities.clear();
      return POP;
    case 4: senc_entity_animations(); return POP;
    case 5: add_event_entity(e->take_as<entity>()); return POP;
    case 6:
      if (entity* description = e->take_as<entity>()) add_entity_relative(std::shared_ptr<entity>(description), id);
      return POP;
    case 7: erase_entity(id); return POP;
    case 8: erase_products(id); return POP;
    case 9: set_entity_mask(id, int_value(e, 1), char_value(e, 2)); return POP;
    case 10: set_entity_master(id, int_value(e, 1)); return POP;
    case 11: release_entity_slave(id); return POP;
    case 12: {
      const unsigned short colors[4] = {0, event_color(e->_value[1]), event_color(e->_value[2]), chroma_key};
      set_entity_color(id, colors);
      return POP;
    }
    case 13: color_swap(id, int_value(e, 1)); return POP;
    case 14: set_entity_dir(id, nvn_dir(char_value(e, 1))); return POP;
    case 15: position(id, int_value(e, 1), int_value(e, 2)); return POP;
    case 16: set_entity_expr(id, char_value(e, 1)); return POP;
    case 17: set_entity_opr(id, char_value(e, 1)); return POP;
    case 18: entity_jump_ledge(id, nvn_dir(char_value(e, 1))); return POP;
    case 19: entity_use_fishing_rod(id, nvn_dir(char_value(e, 1))); return POP;
    case 20: entity_propel(id, nvn_dir(char_value(e, 1))); return POP;
    case 21: entity_level_up(id, event_color(e->_value[1])); return POP;
    case 22: entity_use_bug_net(id, nvn_dir(char_value(e, 1))); return POP;
    case 23: entity_sleep(id); return POP;
    case 57: return keep_while(!_entity_controller.empty());
    case 91: client_to_entryway(int_value(e, 0), int_value(e, 1)); return POP;
    default: return no_case("ERROR\tswitching to entity event (%i) failed!\n", e);
  }
}
