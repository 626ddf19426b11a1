#include "gui/key_owner.h"

#include "game/events/core_controller.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "gui/toolkit.h"

key_owner keys_owner() {
  if (gui && gui->_chat_input_dialog.running()) return key_owner::chat_input;
  if (fader_running() || loading_screen_running()) return key_owner::fade_or_loading;
  if (!battle_controller.empty()) {
    if (match && match->_running) return key_owner::match;
    return core_controller ? key_owner::opening : key_owner::nobody;
  }
  if (gui && prompt_dialog._running) return key_owner::top_prompt;
  return keys_owner_under_prompt();
}

key_owner keys_owner_under_prompt() {
  if (core_controller_running()) return key_owner::event_player;
  if (room_editor_running()) return key_owner::room_editor;
  // Whatever else the hub holds up (a screen, dialogue or speech with no event player, or the prompt
  // this owner stands under) holds the player too.
  if (!world_loaded() || (gui && gui->running())) return key_owner::nobody;
  return key_owner::player;
}
