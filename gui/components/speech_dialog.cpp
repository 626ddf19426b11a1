#include "gui/components/speech_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "content/trivia_content.h"
#include "platform/globals.h"
#include "game/world/player.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"

const char client_pronouns[7][7] = {"NULL", "kiddo", "buddy", "champ", "kiddo", "miss", "dear"};
const char client_pronouns_acronyms[7][6] = {"NU", "JR", "MR", "SR", "JR", "MS", "EM"};

namespace {

const __nvn_rect<int> box_rect{0, 96, 160, 48};
constexpr int text_inset = 8;
constexpr int page_pause = 20;
constexpr int max_name = 10;

// Appends what fits of len bytes to the prepared text; false when something had to be left out.
bool append(char* out, int& n, const char* bytes, size_t len) {
  const size_t room = static_cast<size_t>(speech_dialog::text_limit - n);
  const size_t taken = std::min(len, room);
  std::memcpy(out + n, bytes, taken);
  n += static_cast<int>(taken);
  return taken == len;
}

const char* persona_word() { return client_pronouns[player ? player->get_persona() : 0]; }

}  // namespace

speech_dialog::speech_dialog() {
  for (text_graphic& line : _chrsq) line = text_graphic(1, 0, 0, 0, "");
  _indicator = animatron("dialog/dialog_indicator.bmp", 0, cache._dialog_color[0], cache._dialog_color[1],
                         cache._dialog_color[2], cache._dialog_color[3], {0, 0, 8, 8}, {144, 136, 8, 8});
  make_dialogue_rectangle(nvn_dir(1));
}

void speech_dialog::make_dialogue_rectangle(nvn_dir) {
  _window_rect.build(box_rect);
  for (text_graphic& line : _chrsq) line.set_box(_window_rect.inside());
  _chrsq[0].set_xy(box_rect._x + 2 * text_inset, box_rect._y + 16);
  _chrsq[1].set_xy(box_rect._x + 2 * text_inset, box_rect._y + 32);
  _indicator.set_rect_xy(144, 136);
}

// One pass over the text: inserted values are not scanned again, so a name made of control bytes
// stays as it is.
void speech_dialog::set_string(const char* text) {
  int n = 0;
  bool whole = true;
  for (const char* p = text ? text : ""; *p && whole; ++p) {
    switch (*p) {
      case page_break_alt: whole = append(_str, n, &page_break, 1); break;
      case name_mark: {
        const char* name = cache._data._client_prof._name;
        whole = append(_str, n, name, strnlen(name, max_name));
        break;
      }
      case trivia_mark: {
        char count[16];
        const int len = std::snprintf(count, sizeof count, "%zu", get_trivia_entries(cache._data._tokens).size());
        whole = append(_str, n, count, static_cast<size_t>(len));
        break;
      }
      case persona_mark:
      case persona_mark_alt: {
        const char* word = persona_word();
        whole = append(_str, n, word, std::strlen(word));
        break;
      }
      default: whole = append(_str, n, p, 1); break;
    }
  }
  _str[n] = 0;
  _len = n;
  if (!whole) {
    log_input_warning(API, 8, 0, "(set_string) dialogue text exceeds %i bytes and is cut.\n", text_limit);
  }
  break_str();
}

void speech_dialog::break_str() {
  int i = 0, line = 0;
  while (i < _len && line < line_capacity) {
    _bell_sound[line] = false;
    _end_of_text[line] = NO_BREAK;
    std::memset(_pause_symbol[line], 0, sizeof _pause_symbol[line]);
    int p = 0;
    bool added_lower = false;
    for (bool ended = false; !ended;) {
      const unsigned char c = i < _len ? static_cast<unsigned char>(_str[i]) : 0;
      if (c == 0) {
        _pause_symbol[line][p] = 0;
        ended = true;
      } else if (c == line_break) {
        ++i;
        ended = true;
      } else if (c == page_break) {
        ++i;
        _pause_symbol[line][p] = 0;
        _end_of_text[line] = (line & 1) ? BREAK_AFTER_LOWER : BREAK_AFTER_UPPER;
        added_lower = !(line & 1);
        ended = true;
      } else if (c == bell) {
        ++i;
        _bell_sound[line] = true;
      } else if (p == line_letters) {
        ended = true;  // a full line runs on into the next one
      } else {
        ++i;
        _lines[line][p++] = static_cast<char>(c);
        _pause_symbol[line][p] = c == ',' ? comma_pause : c == long_pause_mark ? long_pause : 0;
      }
    }
    _lines[line][p] = 0;
    _ll[line] = p + 1;
    ++line;
    // The next text begins on an upper line.
    if (added_lower && line < line_capacity) {
      _bell_sound[line] = false;
      _end_of_text[line] = NO_BREAK;
      std::memset(_pause_symbol[line], 0, sizeof _pause_symbol[line]);
      _lines[line][0] = 0;
      _ll[line] = 1;
      ++line;
    }
  }
  _l = line;
}

void speech_dialog::start(unsigned short z, char flags, unsigned char, int pause) {
  reset();
  _line_it = 0;
  _letter_it = 0;
  _pause_timer = pause;
  _has_indicator = flags & flag_indicator;
  _keep_balloon = flags & flag_keep_balloon;
  _lower_audio = (flags & flag_lower_audio) && cache._volume != 0;
  // Restart allowed: the channel keeps the id of a sound that has ended, and it must play again.
  if (flags & flag_start_sound) audio::play_sound(0, 24, sound_restart);
  _play_sound_dialog = flags & flag_dialog_sound;
  _play_sound_menu = _continues = flags & flag_menu_sound;
  _state = PRINTING;
  _z = z;
  // A bell's lock belongs to the text that rang it. The frame's count stays: a text started after the
  // box counted this frame (between a menu's two updates) counts from the next one, its pause whole.
  _disable_input = 0;
}

// The typing and the scroll run at every step, so an entity menu's text types at the menus' pace.
void speech_dialog::update(int frames) {
  if (_counted_frame != syncronizer::_frames) {
    _counted_frame = syncronizer::_frames;
    _paused_frame = count_timers();
  }
  if (_paused_frame || _pause_timer > 0) return;
  if (_state == PRINTING && !_scrolling) type();
  if (_state == PAGE_WAIT || _state == LINE_WAIT) update_indicator(frames);
  if (_scrolling) {
    _scroll -= syncronizer::_04;
    if (_scroll <= -letter_height) end_scroll();
  }
}

// One frame of the timers; true when the frame is one of a pause's, in which the box does nothing.
bool speech_dialog::count_timers() {
  if (_disable_input > 0) --_disable_input;
  if (_pause_timer > 0) {
    --_pause_timer;
    return true;
  }
  _indicator_timer = _indicator_timer > 0 ? _indicator_timer - 1 : indicator_cycle;
  return false;
}

text_graphic& speech_dialog::typed_line() { return _chrsq[_scroll_enabled || (_line_it & 1) ? 1 : 0]; }

bool speech_dialog::types_this_frame() const {
  if (nvl::input::scan_held_keys(SDL_SCANCODE_X) && _disable_input <= 0 && !_scrolling && _letter_it > 0) return true;
  const int every = cache._text_speed == 1 ? 4 : cache._text_speed == 2 ? 2 : 8;
  return syncronizer::_frames % every == 0;
}

void speech_dialog::type() {
  typed_line().set_x(_window_rect._rect._x + text_inset);
  if (_line_it < _l && types_this_frame()) {
    ring_bell();
    if (_lines[_line_it][_letter_it] == 0)
      finish_line();
    else
      show_next_letter();
  }
  if (_line_it < _l && _pause_symbol[_line_it][_letter_it]) {
    _pause_timer = _pause_symbol[_line_it][_letter_it];
    _pause_symbol[_line_it][_letter_it] = 0;
  }
  ring_bell();
  if (_line_it >= _l) _state = _keep_balloon ? IDLE : END_OF_TEXT;
}

// A line's bell rings once, as the line is about to start: as it is reached, or, when the update that
// reaches it already types its first letter (or passes it, empty), just before.
void speech_dialog::ring_bell() {
  if (_line_it >= _l || !_bell_sound[_line_it] || _letter_it != 0) return;
  _bell_sound[_line_it] = false;
  audio::play_sound(0, 14, sound_restart | sound_priority);
  _disable_input = bell_lock;
}

void speech_dialog::finish_line() {
  if (_end_of_text[_line_it] != NO_BREAK) {
    // The empty lower line after a break on an upper line, and a second break that would only
    // open an empty page, are passed over.
    if (_line_it + 1 < _l && _ll[_line_it + 1] <= 1) {
      ++_line_it;
      if (_end_of_text[_line_it] == BREAK_AFTER_UPPER) ++_line_it;
    }
    _scroll_enabled = false;
    _scrolling = false;
    _scroll = letter_height;
    _state = PAGE_WAIT;
    _indicator_timer = indicator_cycle;
  } else if (_line_it & 1) {
    _scroll_enabled = true;
    _indicator_timer = indicator_cycle;
  }
  ++_line_it;
  _letter_it = 0;
  if (_scroll_enabled) _state = LINE_WAIT;
}

void speech_dialog::show_next_letter() {
  if (_letter_it < _ll[_line_it] - 1) ++_letter_it;
  text_graphic& line = typed_line();
  line.set_str(_lines[_line_it]);
  line._len = static_cast<char>(std::min<int>(line._len, _letter_it));
  if (&line == &_chrsq[0]) _chrsq[1].clear();
}

void speech_dialog::end_scroll() {
  const int upper_y = _chrsq[0]._rect._y;
  _chrsq[0] = _chrsq[1];
  _chrsq[0].set_y(upper_y);
  _chrsq[1].clear();
  _scroll = letter_height;
  _scrolling = false;
}

bool speech_dialog::input() {
  if (_disable_input > 0) return true;
  if (_state >= PAGE_WAIT && nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    advance();
    return true;
  }
  return busy();
}

bool speech_dialog::advance() {
  if (_state == IDLE || _state == PRINTING) return false;
  if (_state == END_OF_TEXT) {
    _len = 0;
    _state = IDLE;
    exit_speech_and_menu();
    return true;
  }
  // Only a wait scrolls: a scroll left running by a closing box would crop the next lines shown.
  const bool scroll_started = _scroll_enabled;
  if (scroll_started) _scrolling = true;
  if (_state == PAGE_WAIT) {
    clear_lines();
    _letter_it = 0;
  }
  if (_play_sound_dialog)
    audio::play_sound(0, 24, sound_restart);
  else if (_play_sound_menu)
    audio::play_sound(0, 10, sound_restart);
  _state = PRINTING;
  if (!scroll_started) _pause_timer = page_pause;
  return true;
}

void speech_dialog::draw(int x, int y) {
  draw_rect(x, y);
  const unsigned short* colors = cache._dialog_color;
  if (_scrolling) {
    if (_scroll > 0) _chrsq[0].draw_crop_bottom_up(0, 0, _scroll, text_graphic::crop_from_bottom_flag, colors);
    if (_scroll + letter_height > 0) _chrsq[1].draw(0, _scroll - letter_height, colors);
  } else {
    _chrsq[0].draw(x, y, colors);
    _chrsq[1].draw(x, y, colors);
  }
  if (!_has_indicator) return;
  if (_state == PAGE_WAIT || _state == LINE_WAIT || (_state == END_OF_TEXT && _continues))
    draw_blinking_indicator(x, y);
  else if (_state == END_OF_TEXT && !_keep_balloon)
    draw_indicator(x, y);
}

void speech_dialog::draw_rect(int x, int y) { _window_rect.draw(x, y, cache._dialog_color); }

void speech_dialog::draw_indicator(int x, int y) {
  if (_disable_input <= 0) _indicator.draw(x, y, cache._dialog_color);
}

void speech_dialog::draw_blinking_indicator(int x, int y) {
  if (_indicator_timer <= 9) _indicator.draw(x, y, cache._dialog_color);
}

void speech_dialog::update_indicator(int) {
  if (_indicator_timer > indicator_cycle) --_indicator_timer;
}

void speech_dialog::set_lines_instantanieously(const char* text) {
  if (!text) text = "";
  const char* nl = std::strchr(text, line_break);
  const int upper_len = nl ? static_cast<int>(nl - text) : static_cast<int>(std::strlen(text));
  const char* rest = nl ? nl + 1 : "";
  const char* nl2 = std::strchr(rest, line_break);
  const int lower_len = nl2 ? static_cast<int>(nl2 - rest) : static_cast<int>(std::strlen(rest));
  char line[text_graphic::capacity + 1];
  std::snprintf(line, sizeof line, "%.*s", upper_len, text);
  _chrsq[0].set_str(line);
  std::snprintf(line, sizeof line, "%.*s", lower_len, rest);
  _chrsq[1].set_str(line);
}

void speech_dialog::clear() {
  _len = 0;
  _indicator_timer = 0;
  _disable_input = 0;
  _state = IDLE;
  _keep_balloon = false;
  for (text_graphic& line : _chrsq) {
    line.clear();
    line.color_swap(0);
  }
  _indicator.color_swap(0);
}

void speech_dialog::reset() {
  _scrolling = false;
  _scroll = letter_height;
  _line_it = 0;
  _letter_it = 0;
  _state = IDLE;
  _scroll_enabled = false;
  clear_lines();
}

void speech_dialog::clear_lines() {
  for (text_graphic& line : _chrsq) line.clear();
}

void speech_dialog::exit_speech_and_menu() {
  clear();
  _len = 0;
  _scroll_enabled = false;
  _lower_audio = false;
}

void speech_dialog::color_swap(int level) {
  _indicator.color_swap(level);
  _window_rect.color_swap(level);
  for (text_graphic& line : _chrsq) line.color_swap(level);
}
