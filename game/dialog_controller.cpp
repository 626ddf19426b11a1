/*
 * Prepares speech text and passes it to the interface hooks, and looks after the one text reel
 * shown beside a speech. Opening a speech drops the current reel, so a reel that belongs to it has
 * to be opened afterwards. update() then drops the reel once no speech is running.
 */
#include "game/dialog_controller.h"

#include <algorithm>
#include <cstring>

#include "game/gui_hooks.h"
#include "globals.h"

namespace {
constexpr char name_marker = 6;
constexpr int name_limit = 10;
}  // namespace

// The result lives in one static buffer, so the next call overwrites it. Null gives an empty
// string.
const char* dialog_controller::parse_string(const char* str) {
  static char parsed[parsed_size];
  const char* name = cache._data._client_prof._name;
  // Reads at most ten bytes, so a name filling its limit needs no terminator.
  const size_t name_len = strnlen(name, name_limit);
  size_t n = 0;
  // An inserted name is never scanned again, so a name holding the marker cannot grow the text.
  for (const char* p = str ? str : ""; *p && n < parsed_size - 1; ++p) {
    if (*p != name_marker) {
      parsed[n++] = *p;
      continue;
    }
    // A name that does not fit is cut, keeping one byte for the terminator. With the name "Ana",
    // "Hi ", the marker and "!" become "Hi Ana!", n going 3, 6, 7.
    const size_t take = std::min(name_len, parsed_size - 1 - n);
    std::memcpy(parsed + n, name, take);
    n += take;
  }
  parsed[n] = 0;
  return parsed;
}

void dialog_controller::open_speech(int type, const char* src, char bitmask) {
  const char* text = parse_string(src);
  delete_reel();
  gui_hooks.speech_open(text, type == 1 ? nvn_dir::UP : nvn_dir::DOWN, bitmask);
}

bool dialog_controller::empty() const { return !gui_hooks.speech_running() && _events.empty() && !_text_reel; }

void dialog_controller::update(int delta_frames) {
  // The actions press menus that are not here yet; each is let go as it comes to the front.
  if (!_events.empty()) _events.erase(_events.begin());
  // Says only that the queue is drained; empty() also waits for the speech and the reel.
  if (_events.empty()) _running = false;
  if (_text_reel) {
    if (!gui_hooks.speech_running())
      delete_reel();
    else
      gui_hooks.update_text_reel(_text_reel, delta_frames);
  }
  update_reel(delta_frames);
}

void dialog_controller::open_text_reel(int prev_health, int new_health, int max_health) {
  delete_reel();
  _text_reel = gui_hooks.make_text_reel(prev_health, new_health, max_health);
}

void dialog_controller::delete_reel() {
  if (_text_reel) gui_hooks.destroy_text_reel(_text_reel);
  // Nulling the pointer makes a repeated delete harmless.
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

void dialog_controller::exit() {
  _running = false;
  gui_hooks.chat_input_exit();
}

void dialog_controller::clear_chat() const { gui_hooks.chat_clear(); }
