#pragma once
// The rule the frame loop keeps: nothing waits for a key that no one can press. At every frame the
// program's own state lists what waits for a key (the queue's first wait, the speech box's page, the
// confirm box, the game dialogue, the screen, the prompt, the room editor), each with the owners whose
// keys reach it; each must be reached by the owner keys_owner() names, by the owner it hands keys down
// to, or by the owner past something that ends without the player (a fade, a loading screen that runs
// out or whose level the server owes). unreachable() names the first wait that breaks it.
#include <string>
#include <utility>
#include <vector>

#include "game/events/core_controller.h"
#include "game/events/event_ids.h"
#include "game/events/event_packer.h"
#include "game/house/meta.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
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

// The owners whose keys reach a wait, one bit each.
constexpr unsigned bit(key_owner owner) { return 1u << static_cast<unsigned>(owner); }
// The speech box takes X from the event player, in a match's opening too, and from the match.
constexpr unsigned speech_takers = bit(key_owner::event_player) | bit(key_owner::opening) | bit(key_owner::match);

// What a queued wait waits on: the prompt's X or Z, the match's key (its input pops the wait for any
// key), or the speech box's X.
inline unsigned takers_of(const __event& e) {
  if (e._group == event_packer::GENERAL) return bit(key_owner::match);
  if (e._id == dialog_ev::wait_for_prompt) return bit(key_owner::top_prompt);
  return speech_takers;
}

// Something that waits for a key at this frame, and the owners whose keys reach it.
struct wait {
  std::string what;
  unsigned takers;
};

// Every wait for a key, from the program's own state. Of the queue's waits only the first: the
// others stand behind it, and reach their keys once it has.
inline std::vector<wait> waits_now() {
  std::vector<wait> waits;
  for (int i = 0; i < events.size(); ++i)
    if (const char* w = key_wait(events.at(i))) {
      waits.push_back({std::string(w) + " in the event queue", takers_of(events.at(i))});
      break;
    }
  if (gui && gui->_speech_dialog._state >= speech_dialog::PAGE_WAIT)
    waits.push_back({"the speech box's page", speech_takers});
  if (core_controller && core_controller->_cfm_dialog)
    waits.push_back({"the confirm box", bit(key_owner::event_player) | bit(key_owner::opening)});
  // The hub's menu and screen take their keys from the event player alone: the opening leaves them.
  if (_gui_::game_dialog::_id != 0)
    waits.push_back({"game dialogue " + std::to_string(_gui_::game_dialog::_id), bit(key_owner::event_player)});
  if (_gui_::screen::_id != 0 || _gui_::pending_screen)
    waits.push_back({"screen " + std::to_string(_gui_::screen::_id), bit(key_owner::event_player)});
  if (prompt_dialog._running) waits.push_back({"the top prompt", bit(key_owner::top_prompt)});
  if (room_editor_running()) waits.push_back({"the room editor", bit(key_owner::room_editor)});
  return waits;
}

// A held loading screen ends when its level loads: the server owes it, or it is queued with no wait
// for a key ahead of it. The fader and an unheld loading screen run out.
inline std::string fade_or_loading_kept() {
  const bool held = loading_screen && loading_screen->_running && (loading_screen->_mask & _loading_screen_::hold_bit);
  if (!held || (core_controller && core_controller->_queue_world)) return "";
  const char* wait = wait_ahead_of_a_level();
  return wait ? std::string(", whose held level waits behind ") + wait : "";
}

// The owners the keys reach now: keys_owner(), the owner under the top prompt or under the event
// player's boxes, and, past what ends without the player (a fade, a loading screen) or what he closes
// himself (the chat input box), the owner that takes them then. Each is asked of keys_owner() with
// what it passes lifted for the question, and put back.
struct reach {
  unsigned owners = 0;
  std::string path;
};
inline reach reached() {
  reach r;
  std::vector<std::pair<bool*, bool>> lifted;
  const auto lift = [&lifted](bool* running) {
    if (running && *running) lifted.emplace_back(running, std::exchange(*running, false));
  };
  for (key_owner owner = keys_owner();;) {
    r.owners |= bit(owner);
    r.path += (r.path.empty() ? "" : ", then ") + std::string(name(owner));
    if (owner == key_owner::top_prompt) {
      owner = keys_owner_under_prompt();
      r.owners |= bit(owner);
      r.path += std::string(" and under it ") + name(owner);
      break;
    }
    if (owner == key_owner::chat_input) {
      lift(&gui->_chat_input_dialog._running);
    } else if (owner == key_owner::fade_or_loading) {
      if (const std::string kept = fade_or_loading_kept(); !kept.empty()) {
        r.path += kept;
        break;
      }
      lift(screen_fader ? &screen_fader->_running : nullptr);
      lift(loading_screen ? &loading_screen->_running : nullptr);
    } else {
      break;
    }
    owner = keys_owner();
  }
  for (auto it = lifted.rbegin(); it != lifted.rend(); ++it) *it->first = it->second;
  // The event player's boxes stand over the room editor, which takes the keys again once they close.
  if ((r.owners & bit(key_owner::event_player)) && room_editor_running()) {
    r.owners |= bit(key_owner::room_editor);
    r.path += ", over the room editor";
  }
  return r;
}

// The rule at this frame: each wait is reached by an owner of the keys, or the first that is not.
inline std::string unreachable() {
  const std::vector<wait> waits = waits_now();
  if (waits.empty()) return "";
  const reach r = reached();
  for (const wait& w : waits)
    if (!(w.takers & r.owners)) return w.what + " waits, and the keys reach " + r.path;
  return "";
}

}  // namespace key_rule
