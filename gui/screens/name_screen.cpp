/*
 * Takes the player's name from keyboard to profile and event queue. The keyboard's end leads to a
 * refusal check, then to a yes/no box; only YES reaches complete, which stores the name, queues
 * the result and frees the keyboard. _cfm_dialog doubles as the state: while it exists it gets the
 * keys and the keyboard's input is not called. The text stays in the shared input_str until
 * complete reads it, so nothing may overwrite it while the box is open.
 */
#include "gui/screens/name_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "game/events/epq.h"
#include "platform/globals.h"
#include "gui/components/word_filter.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"
#include "sequences/introduction.h"

std::unique_ptr<on_screen_keyboard> name_screen::_on_screen_keyboard;
std::unique_ptr<qck_dialog> name_screen::_qck_dialog;
std::unique_ptr<cfm_dialog> name_screen::_cfm_dialog;

namespace {

constexpr char restart = 8;
constexpr int personas = 6, skins = 3;
constexpr char introduction_token[] = "\x01";

// Byte i of scratch slot 0, where the new-character screen leaves its choice.
int scratch_byte(int i) {
  // A missing pad or slot reads as 0, which lies outside both ranges and so ends up sent as 1.
  if (!cache._scratch_pad || !cache._scratch_pad[0]) return 0;
  return static_cast<unsigned char>(cache._scratch_pad[0][i]);
}

bool in_range(int value, int last) { return value >= 1 && value <= last; }

}  // namespace

name_screen::name_screen() {
  // The boxes are static and outlive any one opening; one left over would take the keys before a
  // letter is typed.
  close_cfm();
  _on_screen_keyboard = std::make_unique<on_screen_keyboard>(on_screen_keyboard::TITLE, name_max, nullptr);
}

void name_screen::input() {
  if (_cfm_dialog) return confirmation_input();
  if (!_on_screen_keyboard || _on_screen_keyboard->input() != on_screen_keyboard::END) return;
  // A refused name gets no box and no sound: the player changes it.
  if (!input_str[0] || has_bad_word(input_str)) return;
  open_cfm();
}

void name_screen::open_cfm() {
  // The two extra bytes leave room for the question mark and the closing zero.
  char words[input_str_capacity + 2];
  std::snprintf(words, sizeof words, "%s?", input_str);
  _qck_dialog.reset(make_qck_dialog({0, 96, 160, 48}, "Is your name", words));
  _cfm_dialog.reset(make_question_box(question::confirm_name, YES, NO, {112, 64, 48, 32}));
  audio::play_sound(0, 20, restart);
}

void name_screen::confirmation_input() {
  // UP and DOWN come before X because X can free the box they use. A Z in the same frame as X only
  // resets pointers that are already empty.
  if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) _cfm_dialog->nav(nvn_dir::UP);
  if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) _cfm_dialog->nav(nvn_dir::DOWN);
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    audio::play_sound(0, 16, restart);
    if (_cfm_dialog->get_func() == YES) return complete();
    close_cfm();
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) close_cfm();
}

void name_screen::close_cfm() {
  _cfm_dialog.reset();
  _qck_dialog.reset();
}

void name_screen::complete() {
  char name[name_max + 1];
  // Cuts at name_max characters: "ABCDEFGHI" becomes "ABCDEFG".
  std::snprintf(name, sizeof name, "%.*s", name_max, input_str);
  std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "%s", name);
  send_introduction_result(name);
  event_sequence_part_two();
  _gui_::screen::_id = 0;
  close_cfm();
  // exit needs the live keyboard, so it precedes the reset. Afterwards input, update and draw find
  // null pointers and do nothing.
  _on_screen_keyboard->exit();
  _on_screen_keyboard.reset();
}

// The token's text ends at its first zero, so a persona or skin outside its range, which could be
// 0, goes as 1 and the name still arrives.
void name_screen::send_introduction_result(const char* name) {
  const int persona = scratch_byte(0), skin = scratch_byte(1);
  if (!in_range(persona, personas) || !in_range(skin, skins)) {
    char choice[32];
    std::snprintf(choice, sizeof choice, "persona %d, skin %d", persona, skin);
    std::printf("ERROR\tintroduction result: %s; a persona outside 1-%d or a skin outside 1-%d is sent as 1\n",
                choice, personas, skins);
    log_app_event(WARNING, API, 11, 0, "Introduction choice out of range (%s)\n", choice);
  }
  int n = 0;
  while (name && n < name_max && name[n]) ++n;
  // Layout: persona, skin, length, then the name without a closing zero. Persona 2, skin 3 and
  // "ABC" give 2, 3, 3, 'A', 'B', 'C', six bytes. The length byte is not zero on the way from
  // input, which refuses an empty name.
  char block[3 + name_max];
  block[0] = static_cast<char>(in_range(persona, personas) ? persona : 1);
  block[1] = static_cast<char>(in_range(skin, skins) ? skin : 1);
  block[2] = static_cast<char>(n);
  if (n) std::memcpy(block + 3, name, static_cast<size_t>(n));
  epq::send_action_token(introduction_token, block, n + 3);
}

void name_screen::update(int elapsed) {
  if (_on_screen_keyboard) _on_screen_keyboard->update(elapsed);
}

void name_screen::draw() {
  if (_on_screen_keyboard) _on_screen_keyboard->draw();
  if (_qck_dialog) _qck_dialog->draw();
  if (_cfm_dialog) _cfm_dialog->draw();
}
