#include "program/session.h"

#include <memory>

#include "game/draw/screen_shaker.h"
#include "game/entities/entity_hold.h"
#include "game/events/core_controller.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/message_hooks.h"
#include "game/messages/receive_table.h"
#include "game/world/camera.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/story_table.h"
#include "game/world/world.h"
#include "game/world/world_tokens.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/options_screen.h"
#include "platform/audio.h"
#include "platform/globals.h"

namespace {

// Nothing goes to the server: it ended the session, or the connection is gone.
void drop_match() {
  if (match) match->drop();
  battle_controller = match_controller();
  cache._match = match_data();
  zav_doll_is_live = false;
}

// The hub's slots are emptied without the screens' and menus' own exits, which send, fade and open
// what comes after them.
void drop_interface() {
  drop_waiting_questions();
  if (!gui) return;
  _gui_::give_back_screen();
  _gui_::pending_screen = nullptr;
  _gui_::pending_screen_arg = nullptr;
  _gui_::screen::_id = 0;
  _gui_::screen::input = nullptr;
  _gui_::screen::update = nullptr;
  _gui_::screen::draw = nullptr;
  _gui_::screen::unchanged = nullptr;
  _gui_::s.reset();
  _gui_::game_dialog::_id = 0;
  _gui_::d.reset();
  gui->_pet_dialog.reset();
  prompt_dialog.exit();
  gui->_chat_dialog.clear();
  gui->_chat_input_dialog.exit();
}

// A hold waits for a level load or an intermission that will not come; its music and fade-in go
// with it.
void drop_loading_screen_and_fader() {
  if (loading_screen) {
    loading_screen->_timer = 0;
    loading_screen->_mask = 0;
    loading_screen->_load_midi = -1;
    loading_screen->_running = false;
  }
  if (screen_fader) screen_fader->_mask = 0;
  clear_fader();
}

void drop_room() {
  meta = _meta_();
  housing_data = _housing_data_();
  housing_items.clear();
  if (housing) {
    housing->drop();
    housing->exit();
  }
}

// The world is made again where it is: the pointer start-up set stays valid, and nothing of the
// old map, entities, clock or palette is left, nor the shakers' offsets that moved it.
void drop_world() {
  clear_phaser();
  for (screen_shaker& shaker : screen_offset) shaker.reset();
  // A copy of him may outlive the session in a queued event: it is let go of as he is.
  if (player && player->_entity) end_hold(*player->_entity);
  if (player) *player = _player_();
  if (world) {
    std::destroy_at(world);
    std::construct_at(world);
  }
  camera = _camera_();
}

// The player's data sets go, the token list and its triggers with them; the outgoing queue stays,
// as it may already carry the log-out.
void drop_player_data() {
  const auto queued = std::make_unique<nvn_packet>(cache._data._packet);
  cache._data = player_data();
  cache._data._packet = *queued;
}

// The rest of the story's progress: the statuses the token list wrote into the token table, and
// the side characters' steps.
void drop_story_progress() {
  world_tokens_content::reset_statuses();
  _do_once = 0;
  radio_guy_first = false;
}

// What the session asked to hear stops, and the volume is back at rest, the setting, as start-up
// opens it: the next session's first piece starts at the volume the first session's did.
void drop_music() {
  audio::clear_music();
  audio::_music_mask = 0;  // silence asked for by a level keeps its mask
  audio::clear_sound();
  audio::reset_volume();
  paused_music = 0;
  paused_mask = 0;
}

}  // namespace

void end_session() {
  cache._logged_in = false;  // every answer carries the version message again until the next log-in
  options_screen::write_unwritten_settings();
  drop_match();
  drop_interface();
  reset_event_player();
  drop_loading_screen_and_fader();
  drop_room();
  drop_world();
  drop_music();
  drop_player_data();
  drop_story_progress();
  tcp_dispatch::session_ended();
}

void connect_session_hooks() { msg_hooks.end_session = end_session; }
