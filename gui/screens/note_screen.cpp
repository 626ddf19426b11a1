/*
 * Carries a note from typing to the outgoing packet. When the keyboard reports its end, a box
 * opens over it and takes the keys; SIGN sends and leaves, while BACK or Z returns to the text.
 * _completed goes along with the box: it is set just before the box opens and cleared by
 * close_cfm, and it holds the keyboard's update still in between.
 */
#include "gui/screens/note_screen.h"

#include "game/net/exchange.h"
#include "game/messages/message_openers.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "platform/input.h"

on_screen_keyboard note_screen::_ost;
std::unique_ptr<cfm_dialog> note_screen::_cfm;
bool note_screen::_completed = false;
text_graphic note_screen::_chrsq;

note_screen::note_screen() {
  _gui_::screen::_z = 2;
  gui->_speech_dialog._z = 0;
  set_fade_out(0);
  _ost = on_screen_keyboard(on_screen_keyboard::COUNTER, text_max, "");
  _ost.clear();
  _completed = false;
  _cfm.reset();
  // Has to follow the making of _ost, whose title supplies the box.
  _chrsq = text_graphic(1, 0, 0, 0, "");
  _chrsq.set_box(_ost._title._box);  // the keyboard's ground above its pane
}

// The box takes the keys while it is open; Z leaves only from an empty note, else it erases.
void note_screen::input() {
  using nvl::input;
  if (_cfm) return confirmation_input();
  if (!input_str[0] && input::scan_down_events(SDL_SCANCODE_Z)) return quit();
  if (_ost.input() != on_screen_keyboard::END) return;
  message_completed();
  open_send();
}

void note_screen::confirmation_input() {
  using nvl::input;
  // One key is handled per call. The chain matters because X and Z can free _cfm, and no later
  // branch may then use it.
  if (input::scan_down_events(SDL_SCANCODE_X)) {
    const int answer = _cfm->get_func();
    if (answer == SIGN) {
      // Signing an empty note sends nothing and just leaves.
      if (input_str[0]) send_message();
      quit();
    } else if (answer == BACK) {
      close_cfm();
    }
  } else if (input::scan_down_events(SDL_SCANCODE_Z)) {
    close_cfm();
  } else if (input::scan_down_events(SDL_SCANCODE_UP)) {
    _cfm->nav(nvn_dir::UP);
  } else if (input::scan_down_events(SDL_SCANCODE_DOWN)) {
    _cfm->nav(nvn_dir::DOWN);
  }
}

void note_screen::message_completed() {
  _completed = true;
  _chrsq.set_str("Message sent.");
}

void note_screen::open_send() {
  _cfm.reset(make_question_box(question::sign_note, SIGN, BACK, {88, 24, 72, 32}));
}

void note_screen::close_cfm() {
  // Lets update drive the keyboard again; the typed text is not cleared, so the player goes on
  // where he stopped.
  _completed = false;
  _cfm.reset();
}

void note_screen::send_message() {
  // The message number goes in before its text.
  outgoing_packet() += NETMSG_I_CLIENT_WROTE_RESTROOM_NOTE;
  outgoing_packet() += _ost.get_str();
  open_prompt("Message logged!");
  _gui_::screen::_id = 0;
  // Signing also ends the dialog and speech behind the note; Z on an empty note goes through quit
  // alone and leaves them as they are.
  _gui_::game_dialog::_id = 0;
  gui->_speech_dialog.exit_speech_and_menu();
}

void note_screen::quit() {
  // Also reached with no box open, where resetting the empty pointer does nothing.
  close_cfm();
  _gui_::screen::_id = 0;
  set_fade_in(0);
}

void note_screen::update(int elapsed) {
  if (!_completed) _ost.update(elapsed);
}

void note_screen::draw() {
  _ost.draw();
  if (_cfm) _cfm->draw();
  _chrsq.draw(0, 0, cache._dialog_color);
}
