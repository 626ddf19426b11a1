#pragma once
// The checks the meetings table and its flood both run as they drive the program, one piece of code
// for the two: an answer only to a question the picture showed, the rule that nothing waits for a
// key no one can press, what the server opened showing only once he is free, and the log-in screen
// taking his keys after a session's end. Each gives the line that names what broke, or "".
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/components/speech_dialog.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/player_free.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/keycode_screen.h"
#include "tests/kit/key_rule.h"
#include "tests/kit/meetings_kit.h"

namespace meetings_kit {

// 1. Nothing is chosen for him: the answer keyword went out on a key, so the question's text (any one
// of its parts, between '|') must have been on the picture before that key.
inline std::string answered_unseen(const std::string& keyword, const std::string& question, const picture& before_key) {
  const std::string seen = before_key.text();
  if (shows_one_of(seen, question)) return "";
  return "1. nothing is chosen for him: " + name_of(keyword) + " answered \"" + question +
         "\", which the picture did not show before the key (it showed \"" + seen.substr(0, 160) + "\")";
}

// The rule at this frame.
inline std::string rule_broken() {
  const std::string broken = key_rule::unreachable();
  return broken.empty() ? broken : "the rule: nothing waits for a key that no one can press: " + broken;
}

// 4. What the server opens on its own (a question, a notice, a prompt) shows only once he is free.
// What held him when it came: the screen or game dialogue open, a match, a loading screen, the room
// editor, the chat's keyboard, the pet's portrait, a story's YES/NO. Its text showing or typing in
// the speech box, or one of the server's question boxes opening without a key, while that still
// holds means it did not wait for him; once that has let him go (something ending on its own, a
// fade, may be all that holds him then), it may show.
struct holds {
  int screen = 0, dialogue = 0;
  bool match = false, loading = false, editor = false, chat = false, pet = false, story_question = false;
  // The player menu's box asking an invitation's question: his own menu no longer holds him.
  bool invitation = false;
  static holds now() {
    return {_gui_::screen::_id,
            _gui_::game_dialog::_id,
            in_match(),
            loading_screen_running(),
            room_editor_running(),
            _gui_::screen::_id == chat_screen::id,
            gui && gui->_pet_dialog.get() != nullptr,
            core_controller && core_controller->_cfm_dialog,
            invitation_asked()};
  }
  static bool invitation_asked() {
    const interaction_menu* menu =
        _gui_::game_dialog::_id == interaction_menu::menu_id ? _gui_::d.as<interaction_menu>() : nullptr;
    return menu && menu->_invitation != interaction_menu::invitation::none;
  }
  std::string named() const {
    return "screen " + std::to_string(screen) + ", game dialogue " + std::to_string(dialogue) +
           (match ? ", a match" : "") + (loading ? ", the loading screen" : "") + (editor ? ", the room editor" : "") +
           (chat ? ", the chat's keyboard" : "") + (pet ? ", the pet's portrait" : "") +
           (story_question ? ", a story's YES/NO" : "");
  }
  // A screen or game dialogue that another took the place of on a frame without a key was not left
  // by the player: what took its place holds him on.
  bool still(const holds& n, bool keyed) const {
    const auto kept = [keyed](int then, int now) { return then && now && (then == now || !keyed); };
    return kept(screen, n.screen) || (kept(dialogue, n.dialogue) && invitation == n.invitation) ||
           (match && n.match) || (loading && n.loading) || (editor && n.editor) || (chat && n.chat) || (pet && n.pet) ||
           (story_question && n.story_question);
  }
  // What holds him on once n has taken, without a key, the place of what held him.
  void follow(const holds& n) {
    if (screen && n.screen) screen = n.screen;
    if (dialogue && n.dialogue) dialogue = n.dialogue;
  }
};

class held_back {
 public:
  // The server sent, now, what opens showing `shows`: while he is not free it must wait. Where one
  // of the server's questions is open, its box may be the one the text types in, and where the text
  // already shows it is another's: neither is watched.
  void sent(const std::string& shows) {
    if (shows.empty() || player_is_free() || server_question_open() || text_now().find(shows) != std::string::npos)
      return;
    last = holds::now();
    waiting.emplace_back(shows, last);
  }
  // At every frame, after it: whether this frame's key let him go, and the frame's number.
  std::string check(bool keyed, int frame_no) {
    const holds now = holds::now();
    std::erase_if(waiting, [&](const auto& w) { return !w.second.still(now, keyed); });
    const bool box_opened = !keyed && now.dialogue != last.dialogue && server_question_box(now.dialogue);
    last = now;
    for (auto& [text, then] : waiting) {
      if (box_opened)
        return "4. what the server opened shows only once he is free: a question's box (game dialogue " +
               std::to_string(now.dialogue) + ") opened, with \"" + text + "\" waiting, while " + then.named() +
               " still held him";
      if (!keyed) then.follow(now);
    }
    // Typed in the speech box, drawn or not: under a screen or menu a box types on unseen, and the X
    // that would turn its page goes to what holds him. A question of the server's types its own.
    const bool typing_shown = gui && gui->_speech_dialog.busy() && !server_question_open();
    const char* typing = typing_shown ? gui->_speech_dialog._str : "";
    for (const auto& [text, then] : waiting)
      if (std::strstr(typing, text.c_str()))
        return "4. what the server opened shows only once he is free: \"" + text +
               "\" typed in the speech box while " + then.named() + " still held him (now " + now.named() + ")";
    // Read every fourth frame: a question's text, once typed, stands for many more.
    if (waiting.empty() || frame_no % 4 != 0) return "";
    const std::string& seen = text_now();
    for (const auto& [text, then] : waiting)
      if (seen.find(text) != std::string::npos)
        return "4. what the server opened shows only once he is free: \"" + text + "\" showed while " + then.named() +
               " still held him (now " + now.named() + "; the picture shows \"" + seen.substr(0, 160) + "\")";
    return "";
  }
  // The picture's text, read again only when the picture has changed.
  const std::string& text_now() {
    const SDL_Surface* s = video::_color_surface;
    const size_t size = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    if (last_picture.bytes.size() != size || std::memcmp(last_picture.bytes.data(), s->pixels, size) != 0) {
      last_picture = picture::now();
      last_text = last_picture.text();
    }
    return last_text;
  }
  // A question of the server's open, an invitation's or a move offer's (or the player menu, which
  // shares the invitation's box).
  static bool server_question_box(int dialogue) {
    return dialogue == interaction_menu::menu_id || dialogue == menu_reward::id;
  }
  // The player menu shares the invitation's box but is his own: a text typing under it is watched.
  static bool server_question_open() {
    const int id = _gui_::game_dialog::_id;
    return server_question_box(id) && (id != interaction_menu::menu_id || holds::invitation_asked());
  }

 private:
  std::vector<std::pair<std::string, holds>> waiting;
  holds last;  // at the frame before
  picture last_picture;
  std::string last_text;
};

// On the log-in screen a session's end left him on, before any other key, the screen takes his keys
// and nothing else does: X types a letter of the code, an arrow moves the keypad's cursor (Down, or
// Up from its bottom row) and the other arrow moves it back, Z erases the letter, and nothing goes to
// the server. p drives the program (frame(key), frames(n), and its driver d). What broke, or "".
template <class Play>
std::string login_screen_keyed(Play& p) {
  const auto typed = [] { return std::strlen(keycode_screen::_serial_no) + std::strlen(keycode_screen::_access_code); };
  const auto cursor = [] {
    return keycode_screen::_keypad ? std::make_pair(keycode_screen::_keypad->_x, keycode_screen::_keypad->_y)
                                   : std::make_pair(-1, -1);
  };
  std::string sent_by_keys;
  // A key, then frames until took() holds, at most ten; whether it did.
  const auto key = [&](SDL_Scancode k, const auto& took) {
    p.frame(k);
    sent_by_keys += p.d.last_sent;
    for (int f = 0; f < 10 && !took(); ++f) p.frame();
    return took();
  };
  p.frames(10);
  const size_t letters = typed();
  const auto at = cursor();
  const bool took_x = key(SDL_SCANCODE_X, [&] { return typed() == letters + 1; });
  const bool bottom = at.second == keypad::rows - 1;
  const bool took_arrow = key(bottom ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, [&] { return cursor() != at; });
  key(bottom ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP, [&] { return cursor() == at; });
  key(SDL_SCANCODE_Z, [&] { return typed() == letters; });
  if (!on_login()) return "";
  if (!took_x || !took_arrow || typed() != letters || cursor() != at)
    return "after the session's end the log-in screen does not take his keys: X, two arrows and Z left " +
           std::to_string(typed()) + " letters of " + std::to_string(letters) +
           (took_arrow ? "" : ", no arrow moved its cursor") + ", held by " + what_holds_him();
  if (!sent_by_keys.empty())
    return "after the session's end his keys on the log-in screen answered something else: " +
           name_of(keywords_of(sent_by_keys).empty() ? sent_by_keys : keywords_of(sent_by_keys).front());
  return "";
}

}  // namespace meetings_kit
