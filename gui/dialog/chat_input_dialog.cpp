/*
 * Edits one line of chat in a framed box and sends it. other_input() changes _text_input, and
 * update_rows() cuts that text into rows with a byte counter and sets _rows, from which
 * update_winrect() takes the frame's height and draw() its place. update() also blinks the beam.
 * Return logs and sends the text, then closes the box; Escape closes it without sending.
 */
#include "gui/dialog/chat_input_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/entities/entity.h"
#include "game/entities/loaded_world.h"
#include "game/messages/interface_messages.h"
#include "game/world/player.h"
#include "game/draw/utf8_cut.h"
#include "platform/globals.h"
#include "gui/components/chat_dialog.h"
#include "norvane/core/nvl_str.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr int row_font = 1;
constexpr int beam_width = 6, beam_height = 2;

// The one-byte code (170 to 175) of the six Swedish letters typed as C3 xx, 0 for any other pair.
unsigned char swedish_byte(unsigned char lead, unsigned char next) {
  switch (swedish_latin1(lead, next)) {
    case 0xE5: return 170;  // å
    case 0xC5: return 171;  // Å
    case 0xE4: return 172;  // ä
    case 0xC4: return 173;  // Ä
    case 0xF6: return 174;  // ö
    case 0xD6: return 175;  // Ö
    default: return 0;
  }
}

// The byte length of the UTF-8 character at text (1 for a byte that leads nothing), never past its end.
int char_len(const char* text) {
  const auto b = static_cast<unsigned char>(text[0]);
  const int want = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  // Starting at 1 means a caller stepping by the result moves on even at a broken character. A
  // three-byte lead followed by the end of the text gives 1.
  int n = 1;
  while (n < want && text[n]) ++n;
  return n;
}

// "/seq ..." and "/setcolor ..." are commands of the client itself, never chat.
bool read_command(const std::string& text) {
  if (text.empty() || text[0] != '/') return false;
  // The length leaves out the slash: in "/seq 3" the space is at 4, so 3 letters are taken. With
  // no space the whole rest is the word.
  const std::string word = text.substr(1, text.find(' ') == std::string::npos ? std::string::npos : text.find(' ') - 1);
  return word == "seq" || word == "setcolor";
}

// The whole text must match, so "/lab 1" is sent as ordinary chat.
bool check_local_commands(const std::string& text) { return text == "/lab" || text == "/match"; }

unsigned short own_line_color() {
  entity* self = local_player_entity();
  return self ? self->_sprite._root_colors[1] : cache._dialog_color[1];
}

}  // namespace

chat_input_dialog::chat_input_dialog(chat_dialog* log) : _log(log) {
  for (int i = 0; i < row_count; ++i) _row[i] = text_graphic(row_font, 0, cache._dialog_color, 16, 16 + 16 * i, 0, "");
  _input_box_indicator_sprite =
      make_sprite("pixels.bmp", 0, cache._dialog_color, {0, 0, 1, 1}, {0, 0, beam_width, 0});
  update_rows();
  update_winrect();
}

void chat_input_dialog::start(const char* text) {
  clear_input();
  _running = true;
  update_winrect();
  _text_input = text ? text : "";
  if (static_cast<int>(_text_input.size()) > max_len) _text_input.resize(static_cast<size_t>(utf8_cut(_text_input.c_str(), max_len)));
}

// Replaces the text without opening the box or clearing _rows first. Null counts as empty, and a
// text over max_len bytes is cut and logged.
void chat_input_dialog::set_text(const char* text) {
  _text_input = text ? text : "";
  if (static_cast<int>(_text_input.size()) > max_len) {
    _text_input.resize(static_cast<size_t>(utf8_cut(_text_input.c_str(), max_len)));
    std::printf("ERROR\tchat box text cut to %d bytes.\n", max_len);
    log_app_event(WARNING, API, 9, 2, "chat box text cut\n");
  }
  update_rows();
}

int chat_input_dialog::other_input(const SDL_Event& event) {
  const bool key_down = event.type == SDL_KEYDOWN;
  // event.key holds key data only in a key event, so other events get 0 and match none of the keys
  // below.
  const SDL_Keycode k = key_down ? event.key.keysym.sym : 0;
  // The Escape that closes the box is used up here, so the world does not also take it.
  if (k == SDLK_ESCAPE) {
    exit();
    return 1;
  }
  if (k == SDLK_BACKSPACE) {
    remove_last_char();
    update_rows();
    return 1;
  }
  if (k == SDLK_RETURN) {
    return_pressed();
    return 1;
  }
  // A full box refuses typed text alone (append_typed adds nothing); every other event goes on to
  // the frame, a close request among them.
  if (event.type == SDL_TEXTINPUT) {
    append_typed(event.text.text);
    update_rows();
    return 1;
  }
  // The return value tells the caller whether the event was used up. The key press of an ordinary
  // letter ends here with 0; its text arrives separately as SDL_TEXTINPUT.
  update_rows();
  return 0;
}

void chat_input_dialog::return_pressed() {
  if (read_command(_text_input)) {
    clear_input();
  } else if (!_text_input.empty()) {
    // Logged before sending, because send_message() empties _text_input through submit().
    if (_log) _log->add_message(cache._data._client_prof._name, _text_input.c_str(), own_line_color());
    send_message();
  }
  exit();
}

// Whole characters only, while they fit; the six Swedish letters become their one-byte codes.
void chat_input_dialog::append_typed(const char* text) {
  const size_t size = strnlen(text, sizeof(SDL_TextInputEvent::text));
  std::string typed(text, size);
  for (size_t i = 0; i < typed.size();) {
    const int n = char_len(typed.c_str() + i);
    const unsigned char one = n == 2 ? swedish_byte(static_cast<unsigned char>(typed[i]), static_cast<unsigned char>(typed[i + 1])) : 0;
    const size_t add = one ? 1 : static_cast<size_t>(n);
    // Stops at the first character that does not fit, so no shorter one after it slips in. With
    // one byte free, a typed å still fits as its single code, while é needs two bytes and ends the
    // loop.
    if (_text_input.size() + add > static_cast<size_t>(max_len)) break;
    if (one)
      _text_input += static_cast<char>(one);
    else
      _text_input.append(typed, i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
  }
}

void chat_input_dialog::remove_last_char() {
  if (_text_input.empty()) return;
  _text_input.resize(static_cast<size_t>(utf8_last_char(_text_input.c_str(), static_cast<int>(_text_input.size()))));
}

void chat_input_dialog::update_rows() {
  for (text_graphic& row : _row) row.set_str("");
  const int n = static_cast<int>(_text_input.size());
  char counter[16];
  std::snprintf(counter, sizeof counter, "%d/%d", n, max_len);
  char line[row_len + 1];
  if (n == 0) {
    std::snprintf(line, sizeof line, "%*s", row_len, counter);
    _row[1].set_str(line);
    return;
  }
  // n - 1 keeps an exactly full row from opening an empty one after it.
  const int last = (n - 1) / row_len;
  for (int r = 0; r <= last; ++r) {
    const std::string part = _text_input.substr(static_cast<size_t>(r * row_len), row_len);
    _row[r].set_str(part.c_str());
  }
  _rows = n / row_len;
  _str_len = n - last * row_len;
  // The counter gets a row of its own below a first row or a last row of over 10 letters;
  // otherwise it shares the last row, right-aligned. With a row_len of 16, 20 letters leave 4 in
  // row 1 beside the counter, while 30 leave 14 and push it to row 2. _row must have a place for
  // that extra row.
  if (last == 0 || _str_len > 10) {
    std::snprintf(line, sizeof line, "%*s", row_len, counter);
    _row[last + 1].set_str(line);
    _rows = last + 1;
  } else {
    std::snprintf(line, sizeof line, "%s%*s", _text_input.substr(static_cast<size_t>(last * row_len)).c_str(),
                  row_len - _str_len, counter);
    _row[last].set_str(line);
  }
}

void chat_input_dialog::update(unsigned short) {
  update_winrect();
  update_beam();
}

// The frame is cut anew only when its height changes: a build makes a sprite for every tile, and
// the box is updated every frame while it is open.
void chat_input_dialog::update_winrect() {
  _rows = std::max(_rows, 1);
  // _rows is the index of the lowest row in use, not a count: 1 gives a height of 48 and 2 gives
  // 64.
  const __nvn_rect<int> rect{0, 0, 160, (_rows + 2) * 16};
  if (_winrect.size() == 0 || !(_winrect._rect == rect)) {
    _winrect.build(rect);
    // The rows take their box from the frame just built, so this must follow build().
    for (text_graphic& row : _row) row.set_box(_winrect.inside());
  }
  for (int i = 0; i < row_count; ++i) _row[i].set_xy(16, 16 + 16 * i);
}

void chat_input_dialog::update_beam() {
  // The beam flips on every third update; its off state is a height of 0, which draw() skips.
  if (++_beam_timer > 2) {
    _beam_timer = 0;
    _beam_on = !_beam_on;
  }
  const int n = static_cast<int>(_text_input.size());
  const int row = n / row_len;
  __nvn_rect<int>& r = _input_box_indicator_sprite._dst_rect;
  // Each byte takes 8 pixels. With a row_len of 16, 20 bytes put the beam at x 48 in row 1, and a
  // full row moves it to the start of the next.
  r = {16 + 8 * (n % row_len), 16 + 16 * row + 2, beam_width, _beam_on ? beam_height : 0};
}

void chat_input_dialog::draw() {
  // Keeps the bottom edge at y 144 for both heights: 96 + 48 and 80 + 64.
  const int d = _rows == 2 ? 80 : 96;
  _winrect.draw(0, d, cache._dialog_color);
  for (const text_graphic& row : _row) row.draw(0, d, cache._dialog_color);
  if (static_cast<int>(_text_input.size()) >= max_len) return;
  // A copy is shifted, so drawing twice between updates does not move the beam further down.
  sprite beam = _input_box_indicator_sprite;
  beam._dst_rect._y += d + 6;
  beam.set_colors(cache._dialog_color[0], cache._dialog_color[1], cache._dialog_color[2], cache._dialog_color[3]);
  if (beam._dst_rect._h > 0) beam.draw(video::_color_surface);
}

void chat_input_dialog::send_message() { send_chat_message(submit()); }

const char* chat_input_dialog::submit() {
  const bool local = check_local_commands(_text_input);
  // Copied out before clear_input() empties the text. The returned pointer refers to _submitted,
  // whose content lasts until the next submit(). "/lab" and "/match" yield an empty string.
  nvl::str::strcpy(_submitted, local ? "" : _text_input.substr(0, max_len).c_str());
  clear_input();
  return _submitted;
}

void chat_input_dialog::exit() {
  clear_input();
  _running = false;
}

void chat_input_dialog::clear_input() {
  // update_winrect() raises this 0 to 1, so an emptied box goes back to its smallest frame.
  _rows = 0;
  _text_input.clear();
  for (text_graphic& row : _row) row.set_str("");
}
