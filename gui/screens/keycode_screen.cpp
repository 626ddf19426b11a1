/*
 * Takes the serial number and access code typed on the keypad, sends them enciphered as one log-in
 * message and shows the answers in the box. Keys go from input through A_button_down or
 * B_button_down to the two text buffers, then update_input_type picks the prompt. OK sends and
 * sets WAITING, which shuts input until error_message_received brings a code that opens it. _errno
 * is thus both the message shown and the state. Edits reach the two text graphics in
 * update_blinking_letter, every third update, and changed() keeps unchanged() false until the next
 * draw.
 */
#include "gui/screens/keycode_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "animation/boot_sequence.h"
#include "platform/audio.h"
#include "platform/connection_error.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "platform/input.h"
#include "norvane/file_formats/ciphers.h"
#include "platform/video.h"

int keycode_screen::_errno = 0;
int keycode_screen::_timer = 0;
char keycode_screen::_serial_no[serial_len + 1] = {};
char keycode_screen::_access_code[access_len + 1] = {};
int keycode_screen::_max_input_len = access_len;
text_graphic keycode_screen::_product_key_text;
text_graphic keycode_screen::_code_text;
std::unique_ptr<text_graphic> keycode_screen::_dialog_text[2];
sprite keycode_screen::_background;
std::unique_ptr<keypad> keycode_screen::_keypad;
std::unique_ptr<dialog_rect> keycode_screen::_dialog_rect;
unsigned keycode_screen::_revision = 0;
// Starts unequal to _revision, so unchanged() is false until something has been drawn.
unsigned keycode_screen::_drawn_revision = ~0u;
char keycode_screen::_swap_level = 0;

namespace {

const __nvn_rect<int> box{0, 112, 160, 32};
constexpr char box_style = 2;
constexpr unsigned short dim = 31145, mid = 43938, bright = 63999;
constexpr char serial_template[] = "0000-0000-0000";
constexpr char access_template[] = "00000000";
// Must match the first line get_connection_error writes for a code it has no text for:
// set_dialog_message compares the two with strcmp before putting in its own "Error:" lines.
constexpr char unknown_code_line[] = "Connection error:";
constexpr unsigned short text_colors[4] = {0, 0, 0, bright};

// The serial number's n-th character sits after a dash for every full group of four before it.
int serial_column(int n) { return n + n / 4; }

int serial_length() { return static_cast<int>(std::strlen(keycode_screen::_serial_no)); }
int access_length() { return static_cast<int>(std::strlen(keycode_screen::_access_code)); }
bool serial_complete() { return serial_length() == keycode_screen::serial_len; }

// The block of one typed text, zero-padded, enciphered under the connection id.
void append_enciphered(nvn_packet& out, const char* text) {
  unsigned char plain[password_size] = {}, block[password_size];
  std::memcpy(plain, text, std::min<size_t>(std::strlen(text), password_size));
  encrypt_password(plain, cache._cid, block);
  // The length is passed because an enciphered block can hold zero bytes, which would otherwise
  // look like the end of the text.
  out.append_str(reinterpret_cast<const char*>(block), password_size);
}

}  // namespace

keycode_screen::keycode_screen(char** args) {
  // Silent; the volume stays at rest, where start-up and a session's end leave it, so the first piece
  // of every session starts alike.
  audio::clear_music();
  audio::clear_sound();
  _gui_::screen::_z = 2;
  _gui_::game_dialog::_z = 0;
  // Zero matches no message, so set_dialog_message(ENTER_SERIAL) in init_keypad builds a new box.
  // An _errno still at ENTER_SERIAL from an earlier opening would make it return early, with the
  // old box already freed.
  _errno = 0;
  _timer = 0;
  init_keypad();
  color_swap(7);
  _product_key_text.set_color(dim);
  if (!args || !args[0] || !args[0][0]) return;
  set_dialog(box, args[0], "");
  // init_keypad left ENTER_SERIAL here. With 0 the first update that finds a connection id
  // replaces the opening text with the serial prompt.
  _errno = 0;
}

void keycode_screen::init_keypad() {
  changed();
  epq::clear_graphics();
  free_dialog();
  clear_serial_no();
  clear_access_code();
  _max_input_len = access_len;
  _product_key_text = text_graphic(1, 0, text_colors, 24, 8, 0, "");
  _code_text = text_graphic(1, 0, text_colors, 24, 24, 0, "");
  _background = make_sprite("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {0, 0, picture_width, picture_height});
  _keypad = std::make_unique<keypad>();
  update_key_tgfx();
  update_code_tgfx();
  set_dialog_message(ENTER_SERIAL);
  color_swap(0);
}

void keycode_screen::set_dialog(__nvn_rect<int> rect, const char* line1, const char* line2) {
  changed();
  _dialog_rect = std::make_unique<dialog_rect>(box_style, rect);
  const char* lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    _dialog_text[i] =
        std::make_unique<text_graphic>(1, 0, text_colors, connection_error_line_x(lines[i]), 120 + 8 * i, 0, lines[i]);
    _dialog_text[i]->set_box(_dialog_rect->inside());
  }
}

void keycode_screen::set_dialog_message(int code) {
  // Besides saving a rebuild, this keeps the switch below from running again: each letter typed
  // while _errno is NEW_PIN calls in with NEW_PIN, and without the return it would wipe the code
  // typed so far.
  if (code == _errno) return;
  char line1[connection_error_line_size], line2[connection_error_line_size];
  char* lines[2] = {line1, line2};
  get_connection_error(lines, code);
  // A code without a text of its own shows as "Error:" and the code, three digits when it has no more.
  if (std::strcmp(line1, unknown_code_line) == 0) {
    std::snprintf(line1, sizeof line1, "Error:");
    std::snprintf(line2, sizeof line2, code >= 0 && code <= 999 ? "%03d" : "%d", code);
  }
  set_dialog(box, line1, line2);
  _errno = code;
  switch (code) {
    case ENTER_SERIAL: color_swap(0); break;
    case LOGIN_NOT_FOUND:
      // With the serial number empty, the next letter leads update_input_type back to
      // ENTER_SERIAL. The PIN cases below keep the number, so only the code is typed again.
      clear_serial_no();
      clear_access_code();
      break;
    case NEW_PIN:
    case PIN_TOO_WEAK:
    case PIN_SET:
    case INVALID_PIN: clear_access_code(); break;
    default: break;
  }
}

void keycode_screen::input() {
  if (_errno == BUSY || _errno == WAITING || _errno == BLOCKED || !_keypad) return;
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    A_button_down();
  } else if (nvl::input::scan_down_events(SDL_SCANCODE_BACKSPACE)) {
    _keypad->to_OK();
  } else if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) {
    B_button_down();
  } else if (const nvn_dir dir = nvl::input::get_dpad_down_dir(); dir != nvn_dir::NONE) {
    _keypad->nav(dir);
    update_input_type();
  } else {
    return;
  }
  changed();
}

void keycode_screen::A_button_down() {
  const char symbol = _keypad->get_char();
  switch (symbol) {
    case keypad_key::blank: return;
    // Returns past update_input_type, which would swap WAITING or an INVALID_ message for a prompt
    // at once, and with WAITING gone input would open before the answer.
    case keypad_key::ok: return OK();
    case keypad_key::next: _keypad->next_layout(); break;
    default: append_letter(symbol); break;
  }
  update_input_type();
}

void keycode_screen::B_button_down() {
  // The access code is erased first, the serial number only once the code is empty. So the code
  // holds letters only behind a full serial number, as update_blinking_letter assumes.
  if (char* text = _access_code[0] ? _access_code : _serial_no; text[0]) text[std::strlen(text) - 1] = 0;
  if (_errno == NEW_PIN) outgoing_packet() += NETMSG_I_CANCEL_CHANGE_LOGIN;
  update_input_type();
}

// The limit can be 12 while the serial number is incomplete; the buffer bounds it as well.
void keycode_screen::append_letter(char c) {
  const int n = serial_length();
  if (n < serial_len) {
    // With 11 characters in, the twelfth goes to index 11 and the terminator to index 12, the
    // buffer's last place; the next letter starts the access code.
    _serial_no[n] = c;
    _serial_no[n + 1] = 0;
    return;
  }
  const int limit = std::min(_max_input_len, access_len);
  const int len = access_length();
  if (len >= limit) return;
  _access_code[len] = c;
  _access_code[len + 1] = 0;
  if (len + 1 == limit) _keypad->to_OK();
}

void keycode_screen::update_input_type() {
  if (!serial_complete()) {
    _max_input_len = serial_len;
    return set_dialog_message(ENTER_SERIAL);
  }
  if (pin_entry()) return set_dialog_message(NEW_PIN);
  _max_input_len = access_len;
  set_dialog_message(ENTER_ACCESS);
}

// Nothing is sent before the connection id arrives: a block enciphered under key 0 would be wasted.
void keycode_screen::OK() {
  if (cache._cid == 0) return;
  if (!serial_complete()) return set_dialog_message(INVALID_SERIAL);
  if (!_access_code[0]) return set_dialog_message(INVALID_ACCESS);
  send_log_in();
  set_dialog_message(WAITING);
}

void keycode_screen::send_log_in() {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_LOGIN_USING_SERIAL_NO;
  append_enciphered(out, _serial_no);
  append_enciphered(out, _access_code);
}

void keycode_screen::update(int) {
  if (cache._cid == 0 || !_keypad) return;
  if (_errno == 0) set_dialog_message(ENTER_SERIAL);
  color_swap(0);
  _keypad->update();
  update_blinking_letter();
}

void keycode_screen::update_key_tgfx() {
  char shown[sizeof serial_template];
  std::memcpy(shown, serial_template, sizeof shown);
  const int n = serial_length();
  for (int i = 0; i < n; ++i) shown[serial_column(i)] = _serial_no[i];
  _product_key_text.set_str(shown);
  _product_key_text.set_color(mid);
  // Lights the typed part and the next free place: "ABCDE" shows as "ABCD-E000-0000" with columns
  // 0 to 6 bright. A full number ends at column 13, because serial_column(12) is 15, past the 14
  // characters.
  _product_key_text.set_color_range(bright, 0, n < serial_len ? serial_column(n) : serial_column(n - 1));
}

void keycode_screen::update_code_tgfx() {
  char shown[sizeof access_template];
  std::memcpy(shown, access_template, sizeof shown);
  const int n = access_length();
  std::memcpy(shown, _access_code, static_cast<size_t>(n));
  _code_text.set_str(shown);
  _code_text.set_color(dim);
  // Every untyped place of the eight is lit: a code of 1 to 8 characters is taken.
  if (serial_complete()) _code_text.set_color_range(mid, n, access_len - 1);
  _code_text.set_color_range(bright, 0, n - 1);
}

void keycode_screen::update_blinking_letter() {
  ++_timer;
  // The next place to type changes colour at every multiple of 3 and is bright at multiples of 6,
  // so it spends three updates bright and three dimmer.
  if (_timer % 3 != 0) return;
  changed();
  // Both texts are rebuilt before the blink, which also resets the colour of a place that blinked
  // earlier and has been filled or left since.
  update_key_tgfx();
  update_code_tgfx();
  if (access_length() == access_len) return;
  const bool lit = _timer % 6 == 0;
  if (serial_complete()) {
    const int at = access_length();
    _code_text.set_color_range(lit ? bright : mid, at, at);
  } else {
    const int at = serial_column(serial_length());
    _product_key_text.set_color_range(lit ? bright : dim, at, at);
  }
}

void keycode_screen::draw() {
  _drawn_revision = _revision;
  if (_errno != BLOCKED) {
    _background.draw(video::_color_surface);
    _product_key_text.draw();
    _code_text.draw();
    if (_keypad) _keypad->draw();
  }
  if (_dialog_rect) _dialog_rect->draw(0, 0, colors);
  for (const auto& line : _dialog_text)
    if (line) line->draw();
}

void keycode_screen::error_message_received(int code) {
  // The rebuild queues the clearing of the pictures itself.
  if (_errno == BLOCKED) {
    _errno = 0;
    init_keypad();
  }
  set_dialog_message(code);
}

void keycode_screen::exit_screen() {
  _gui_::screen::_id = 0;
  free_dialog();
  _keypad.reset();
  // The buffers are static and outlive the screen, so the typed log-in would stay in memory if it
  // were not wiped here.
  clear_serial_no();
  clear_access_code();
  if (core_controller) core_controller->clear_graphics();
  events.clear();
  boot_sequence();
  if (core_controller) core_controller->update(0);
}

void keycode_screen::clear_serial_no() { std::memset(_serial_no, 0, sizeof _serial_no); }

void keycode_screen::clear_access_code() { std::memset(_access_code, 0, sizeof _access_code); }

void keycode_screen::free_dialog() {
  changed();
  _dialog_rect.reset();
  for (auto& line : _dialog_text) line.reset();
}

void keycode_screen::color_swap(char level) {
  // Only a new level calls for a redraw, so update can pass 0 each time. The parts are told
  // regardless, because a box made since the last call has not had the level yet.
  if (level != _swap_level) changed();
  _swap_level = level;
  if (_keypad) _keypad->color_swap(level);
  if (_dialog_rect) _dialog_rect->color_swap(level);
  _product_key_text.color_swap(level);
  _code_text.color_swap(level);
  for (const auto& line : _dialog_text)
    if (line) line->color_swap(level);
}
