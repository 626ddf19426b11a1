/*
 * Feeds key presses to one static on-screen keyboard and turns its finished text into a chat
 * message or a local command. When the keyboard reports END, input either leaves on an empty text
 * or runs send_message, which takes the text through submit. There check_local_commands gets the
 * text first; any other text is copied out and the keyboard is cleared for the next message.
 */
#include "gui/screens/chat_screen.h"

#include <cstdio>
#include <cstring>

#include "game/messages/interface_messages.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "platform/preferences.h"

on_screen_keyboard chat_screen::_osk;

namespace {

constexpr int loading_frames = 14;
// Static because submit returns a pointer to it: the text must outlive clear_input, and the next
// submitted message overwrites it.
char submitted[chat_screen::text_max + 1];

}  // namespace

chat_screen::chat_screen(char** arg) {
  color_swap_dialog(0);
  // The slot is read no further than its size, whoever wrote it.
  char start[scratch_slot_size] = {};
  if (arg && arg[0]) std::snprintf(start, sizeof start, "%.*s", scratch_slot_size - 1, arg[0]);
  _osk = on_screen_keyboard(on_screen_keyboard::COUNTER, text_max, start);
}

void chat_screen::input() {
  if (nvl::input::scan_down_events(SDL_SCANCODE_ESCAPE)) return exit_screen();
  // Taken before the keys are handled, so the two lengths show what this call changed: from 0 to 1
  // is a first letter, after which the keyboard goes to lower case.
  const int before = _osk.str_len();
  if (_osk.input() == on_screen_keyboard::END) {
    if (!input_str[0]) return exit_screen();
    send_message();
    _osk.to_uppercase();
    return;
  }
  const int now = _osk.str_len();
  if (before == 0 && now == 1)
    _osk.to_lowercase();
  else if (before != 0 && now == 0 && nvl::input::get_last_key_down() == SDL_SCANCODE_Z)
    _osk.to_uppercase();
}

void chat_screen::send_message() { send_chat_message(submit()); }

const char* chat_screen::submit() {
  if (check_local_commands()) return "";
  std::snprintf(submitted, sizeof submitted, "%.*s", text_max, input_str);
  clear_input();
  return submitted;
}

bool chat_screen::check_local_commands() {
  // The match is exact: "/lab 2" is not caught here and goes out as chat.
  if (std::strcmp(input_str, "/lab") != 0 && std::strcmp(input_str, "/match") != 0) return false;
  clear_input();
  return true;
}

void chat_screen::clear_input() { _osk.clear(); }

void chat_screen::exit_screen() {
  gui->_chat_dialog._new_message = false;
  _gui_::screen::_id = 0;
  set_loading_screen(loading_frames, _loading_screen_::fade_in_bit, -1);
}

void chat_screen::update(int delta_frames) { _osk.update(delta_frames); }

// The keyboard's fill, the chat log's rows over it, then the pane and the typed rows with their
// beam; no counter and no title.
void chat_screen::draw() {
  _osk.draw_background();
  gui->_chat_dialog.draw_chat();
  _osk.draw_pane();
  for (const text_graphic& row : _osk._user_input) row.draw(0, 0, cache._dialog_color);
  _osk.draw_symbol_counter_mode();
}
