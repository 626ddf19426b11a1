/*
 * Splits a notice into two lines and shows them in a banner until a key closes it. init makes the
 * text objects that open_instant_prompt fills; update then drives the blinking, and input refuses
 * keys until it ends.
 */
#include "gui/components/prompt_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/globals.h"
#include "platform/input.h"

_ppromt_ prompt_dialog;

namespace {

const __nvn_rect<int> banner{0, 0, 160, 32};

// The text up to the next line break or its end, cut to the line size; returns what follows the
// break, or the end.
const char* take_line(const char* text, char* line) {
  const char* nl = std::strchr(text, '\n');
  const size_t len = nl ? static_cast<size_t>(nl - text) : std::strlen(text);
  // The return goes by len, not kept, so the excess of an overlong line is skipped and does not
  // spill into the next one.
  const size_t kept = std::min<size_t>(len, _ppromt_::line_size - 1);
  std::memcpy(line, text, kept);
  line[kept] = 0;
  return nl ? nl + 1 : text + len;
}

}  // namespace

void _ppromt_::init() {
  _line[0] = std::make_unique<text_graphic>(1, 8, 8, 0, "");
  _line[1] = std::make_unique<text_graphic>(1, 8, 16, 0, "");
}

void _ppromt_::open_instant_prompt(const char* text) {
  if (!text) text = "";
  _running = true;
  char line[line_size];
  const char* rest = take_line(text, line);
  if (_line[0]) _line[0]->set_str(line);
  // Without a break, rest is the terminator and the second line is emptied; text after a second
  // break is dropped.
  take_line(rest, line);
  if (_line[1]) _line[1]->set_str(line);
  _blink = text[0] == blink_mark;
  _draw = !_blink;
  _timer = 0;
  _count = 0;
  _winrect.build(banner);
}

bool _ppromt_::input() {
  if (_blink) return false;
  if (!nvl::input::scan_down_events(SDL_SCANCODE_X) && !nvl::input::scan_down_events(SDL_SCANCODE_Z)) return false;
  exit();
  return true;
}

void _ppromt_::update(int) {
  if (!_blink) return;
  if (++_timer >= blink_phase) {
    _timer = 0;
    ++_count;
  }
  // Counts 0, 2 and 4 hide the text, 1 and 3 show it; 5 ends the blinking on an odd count, so the
  // text stays.
  _draw = _count % 2 == 1;
  if (_count >= blink_phases) _blink = false;
}

void _ppromt_::draw() {
  _winrect.draw(0, 0, cache._dialog_color);
  if (!_draw) return;
  for (const auto& line : _line)
    if (line) line->draw(0, 0, cache._dialog_color);
}
