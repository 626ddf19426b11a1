/*
 * Plays scripted interface actions from a queue and looks after the speech box and its text reel.
 * Each update offers the front event to event_switch and erases it once that reports it finished,
 * so an unfinished action keeps its place and holds back those behind it. Typing is the action
 * that spans several updates; its progress lives in _str_index and _timer, which start resets for
 * each new text. What the player sees is done through gui_hooks, while parse_string prepares
 * speech texts in one shared static buffer.
 */
#include "game/events/dialog_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "game/gui_hooks.h"
#include "platform/globals.h"

namespace {
constexpr char name_marker = 6;
// A name is read up to this many bytes, so one without an ending zero is still cut at 10.
constexpr int name_limit = 10;
}  // namespace

const char* dialog_controller::parse_string(const char* str) {
  static char parsed[parsed_size];
  const char* name = cache._data._client_prof._name;
  const size_t name_len = strnlen(name, name_limit);
  size_t n = 0;
  // An inserted name is never scanned again, so a name holding the marker cannot grow the text.
  for (const char* p = str ? str : ""; *p && n < parsed_size - 1; ++p) {
    if (*p != name_marker) {
      parsed[n++] = *p;
      continue;
    }
    // Copies just the part of the name that fits before the ending zero: with n at 1995, 1999 -
    // 1995 leaves 4 bytes of a 10-letter name, and the loop then stops at 1999.
    const size_t take = std::min(name_len, parsed_size - 1 - n);
    std::memcpy(parsed + n, name, take);
    n += take;
  }
  parsed[n] = 0;
  return parsed;
}

// A reel left from an earlier speech is dropped first, so it does not run on under the new one.
void dialog_controller::open_speech(int type, const char* src, char bitmask) {
  const char* text = parse_string(src);
  delete_reel();
  gui_hooks.speech_open(text, type == 1 ? nvn_dir::UP : nvn_dir::DOWN, bitmask);
}

bool dialog_controller::empty() const { return !gui_hooks.speech_running() && _events.empty() && !_text_reel; }

void dialog_controller::update(int delta_frames) {
  // The handler holds a reference into the vector, so nothing it calls may append to _events: a
  // reallocation would leave that reference dangling.
  if (!_events.empty() && event_switch(_events.front())) _events.erase(_events.begin());
  if (_events.empty()) _running = false;
  if (_text_reel) {
    if (!gui_hooks.speech_running())
      delete_reel();
    else
      update_reel(delta_frames);
  }
  update_reel(delta_frames);
}

bool dialog_controller::event_switch(dialog_event& event) {
  switch (event._type) {
    case NAV: nav_menu(event._dir); return true;
    case PRESS_A: menu_func(1); return true;
    case PRESS_B: b_down(1); return true;
    case CLOSE: close_dialog(); return true;
    case OPEN: open_dialog(event._value); return true;
    case TYPE: {
      // The flag sits in the event itself, so the counters are reset once per text and a second
      // text starts at letter 0.
      if (!event._running) start(event);
      update_typing_event(event._str);
      const char* text = event._str ? event._str : "";
      // A null or empty text has length 0 and finishes on its first update.
      return _str_index >= static_cast<int>(strnlen(text, typed_limit));
    }
    default:
      // No builder makes one; kept, it would hold the front for good.
      std::printf("ERROR\tdialog_controller::event_switch(): unknown action type (%i)\n", event._type);
      return true;
  }
}

namespace {
bool item_screen_active() { return gui_hooks.screen_id() == dialog_controller::item_screen_id; }
}  // namespace

void dialog_controller::nav_menu(int dir) const {
  if (gui_hooks.hub_running()) gui_hooks.hub_input();
  if (!item_screen_active()) return;
  if (dir == 2)
    gui_hooks.item_screen_nav(nvn_dir::DOWN);
  else if (dir == 1)
    gui_hooks.item_screen_nav(nvn_dir::UP);
}

void dialog_controller::menu_func(int) const {
  if (!item_screen_active()) gui_hooks.game_menu_open_item_screen();
}

// As the player's Z: the item screen leaves first, then the game menu under it closes with its
// sound; with neither open only the sound plays.
void dialog_controller::b_down(int) const {
  if (item_screen_active()) return gui_hooks.item_screen_back();
  if (!gui_hooks.game_menu_back()) audio::play_sound(0, 16, 8);
}

// Any value but game_menu opens nothing, yet the event still counts as finished and leaves the
// queue.
void dialog_controller::open_dialog(int f) const {
  if (f == game_menu) gui_hooks.open_game_menu_dialog();
}

void dialog_controller::start(dialog_event& e) {
  e._running = true;
  _str_index = 0;
  _timer = 0;
  gui_hooks.chat_input_start("");
}

void dialog_controller::update_typing_event(const char* src) {
  // Eleven calls return here and the twelfth adds a letter, so a 5-letter text is complete on call
  // 60.
  if (_timer++ < typing_frames - 1) return;
  _timer = 0;
  const char* text = src ? src : "";
  // The index stops at 199 at most, which leaves the last of the 200 zeroed bytes below as the end
  // of the text.
  _str_index = std::min<int>(_str_index + 1, static_cast<int>(strnlen(text, typed_limit)));
  char typed[typed_limit + 1] = {};
  std::memcpy(typed, text, _str_index);
  gui_hooks.chat_input_set_text(typed);
}

void dialog_controller::open_text_reel(int prev_health, int new_health, int max_health) {
  delete_reel();
  _text_reel = gui_hooks.make_text_reel(prev_health, new_health, max_health);
}

// Clearing the pointer makes a repeated call harmless, as when the destructor follows an earlier
// delete.
void dialog_controller::delete_reel() {
  if (_text_reel) gui_hooks.destroy_text_reel(_text_reel);
  _text_reel = nullptr;
}

bool dialog_controller::text_reel_running() const { return _text_reel && gui_hooks.text_reel_running(_text_reel); }

void dialog_controller::update_reel(int delta_frames) {
  if (_text_reel) gui_hooks.update_text_reel(_text_reel, delta_frames);
}

void dialog_controller::move_speech_forward() const { gui_hooks.speech_advance(); }

void dialog_controller::send_message() const {
  gui_hooks.chat_send_message();
  gui_hooks.chat_input_exit();
}

// Queued events and the reel stay: update does not look at _running, so a later update still plays
// what is left.
void dialog_controller::exit() {
  _running = false;
  gui_hooks.chat_input_exit();
}

void dialog_controller::clear_chat() const { gui_hooks.chat_clear(); }
