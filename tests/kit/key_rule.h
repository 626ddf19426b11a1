#pragma once
// The rule the frame loop keeps: nothing waits for a key that no one can press. Whatever waits for a
// key (a speech page, a YES/NO, the prompt, a menu, a screen, an event waiting for one of them)
// either belongs to the owner keys_owner() names, or waits behind something that ends without the
// player: a fade or loading screen, a match the server ends, a speech page ahead of it that is itself
// reachable, a level the server owes. unreachable() names what breaks it at this frame.
#include <string>

#include "game/events/core_controller.h"
#include "game/events/event_ids.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "gui/components/prompt_dialog.h"
#include "gui/gui.h"
#include "gui/key_owner.h"
#include "gui/screens/loading_screen.h"

namespace key_rule {

inline const char* name(key_owner owner) {
  switch (owner) {
    case key_owner::nobody: return "nobody";
    case key_owner::chat_input: return "the chat input box";
    case key_owner::fade_or_loading: return "the fader or the loading screen";
    case key_owner::match: return "the match";
    case key_owner::opening: return "the match's opening";
    case key_owner::top_prompt: return "the top prompt";
    case key_owner::event_player: return "the event player";
    case key_owner::room_editor: return "the room editor";
    case key_owner::player: return "the player";
  }
  return "?";
}

// An event that holds the queue until a key has been pressed for a box.
inline const char* key_wait(const __event& e) {
  if (e._group == event_packer::GENERAL && e._id == general_ev::wait_for_any_key) return "a wait for any key";
  if (e._group != event_packer::DIALOG) return nullptr;
  switch (e._id) {
    case dialog_ev::wait_for_speech_to_close: return "a speech page's wait";
    case dialog_ev::wait_for_final_speech_letter: return "a speech's wait for its last letter";
    case dialog_ev::wait_for_end_of_speech_line: return "a speech line's wait";
    case dialog_ev::wait_for_prompt: return "the prompt's wait";
    default: return nullptr;
  }
}

inline bool level_event(const __event& e) { return e._group == event_packer::WORLD && e._id == world_ev::queue_world; }

// The first wait for a key queued ahead of a level order; null when none is.
inline const char* wait_ahead_of_a_level() {
  const char* wait = nullptr;
  for (int i = 0; i < events.size(); ++i) {
    if (level_event(events.at(i))) return wait;
    if (!wait) wait = key_wait(events.at(i));
  }
  return nullptr;
}

inline std::string unreachable() {
  const key_owner owner = keys_owner();
  const bool match_on = !battle_controller.empty();
  const bool held = loading_screen && loading_screen->_running && (loading_screen->_mask & _loading_screen_::hold_bit);
  if (held && (!core_controller || core_controller->_queue_world == 0))
    if (const char* wait = wait_ahead_of_a_level())
      return std::string("the level the loading screen holds for waits behind ") + wait;
  if (match_on && !events.empty())
    if (const char* wait = key_wait(events.front()); wait && events.front()._id == dialog_ev::wait_for_prompt)
      return std::string(wait) + " in a match, where nothing steps or keys the prompt";
  if (match_on && !(match && match->_running)) {
    if (_gui_::screen::_id != 0) return "a screen in the match's opening, under " + std::string(name(owner));
    if (_gui_::game_dialog::_id != 0) return "a menu in the match's opening, under " + std::string(name(owner));
  }
  return "";
}

}  // namespace key_rule
