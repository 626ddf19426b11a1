#include "gui/match_start.h"

#include "game/events/core_controller.h"
#include "game/house/meta.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/static_entity_menu.h"
#include "gui/player_free.h"
#include "gui/screens/trade_screen.h"
#include "platform/preferences.h"

namespace {

// The event player's YES/NO goes unanswered; the speech that asked it is cleared with the hub's box.
void close_story_question() {
  if (!core_controller || !core_controller->_cfm_dialog) return;
  core_controller->_cfm_dialog = delete_cfm_dialog(core_controller->_cfm_dialog);
}

// The static screens keep their parts until they open again, which starts them afresh.
void close_screens() {
  end_open_trade();
  if (_gui_::screen::_id == _gui_::screen_id_of(screen_start::option)) write_config_file();
  _gui_::give_back_screen();
  _gui_::screen::_id = 0;
  _gui_::s.reset();
  _gui_::pending_screen = nullptr;
  _gui_::pending_screen_arg = nullptr;
}

// The game dialogue closes, with the speech box its question types in.
void close_game_dialog() {
  _gui_::game_dialog::close_gui();
  _gui_::d.reset();
  gui->_speech_dialog.clear();
}

// An object's question or list: its words and its box are the menu's own, none of them queued, so
// nothing of it plays after it has closed.
bool object_menu_open() { return _gui_::game_dialog::_id != 0 && _gui_::d.as<static_entity_menu>(); }

// Another player's menu, his invitation's question in it or not. The question's YES/NO is the event
// player's box, opened the frame the invitation opened, so nothing of it is left queued.
const interaction_menu* player_menu_open() {
  return _gui_::game_dialog::_id != 0 ? _gui_::d.as<interaction_menu>() : nullptr;
}

}  // namespace

void close_with_level() {
  if (!gui) return;
  const interaction_menu* other = player_menu_open();
  if (other && other->_invitation != interaction_menu::invitation::none) close_story_question();
  if (other || object_menu_open()) close_game_dialog();
}

void close_for_match() {
  stop_editing();
  give_back_open_question();
  close_story_question();
  if (!gui) return;
  close_screens();
  close_game_dialog();
  // A top prompt of the event player's own (a story's), which the waiting place does not give back,
  // closes: no key of the match's reaches it.
  prompt_dialog.exit();
  if (gui->_chat_input_dialog.running()) gui->_chat_input_dialog.exit();
  gui->_pet_dialog.reset();
}
