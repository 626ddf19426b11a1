/*
 * Shows a counter such as "07/45" behind the dialogue box's second line and rolls its first two
 * digits to a new value. The constructor makes the sprites and letters, initialize() fills and
 * places them, update() turns the timer into a number of revealed letters and a roll distance, and
 * draw() paints from those two numbers. The reel sets and clears _running but does not read it
 * itself.
 */
#include "gui/components/text_reel.h"

#include <algorithm>
#include <climits>

#include "platform/globals.h"
#include "gui/components/speech_dialog.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

constexpr int mask_y = 136;  // the box's bottom edge
// Pixels rolled during steps 11, 12 and 13; from step 14 on the roll is full_roll.
constexpr int roll_steps[] = {3, 5, 7};

std::string two_digits(int value) {
  // 7 becomes "07" and 45 stays "45". The roll covers the first two places, so without the zero
  // the slash would roll too.
  std::string text(value <= 9 ? 1 : 0, '0');
  return text += std::to_string(value);
}

void draw_tile(const sprite& s, int x, int y) {
  draw_sprite_special_1(&s, x, y, s._chart, cache._dialog_color, video::_color_surface);
}

}  // namespace

text_reel::text_reel(speech_dialog* box, int prev, int new_value, int max) : _sph_ptr(box) {
  for (int i = 0; i < letter_capacity; ++i) {
    for (text_graphic* letter : {&_previous_stats[i], &_new_stats[i]}) {
      *letter = text_graphic(1, 0, 0, 0, "");
      letter->set_color_range(NVN_COLOR_DIALOG_RED, 0, 8);
    }
  }
  _background = make_sprite("pixels.bmp", 0, cache._dialog_color, {0, 0, 1, 1}, {0, 0, shown_letters * letter_width, digit_height});
  _mask = make_sprite("dialog/dialog_base.bmp", 0, cache._dialog_color, {8, 16, 8, 8}, {0, mask_y, 8, 8});
  initialize(prev, new_value, max);
  update(0);
}

void text_reel::initialize(int prev, int new_value, int max) {
  _prev_health_str = two_digits(prev) + "/" + std::to_string(max);
  _new_health_str = two_digits(new_value) + "/" + std::to_string(max) + ".";
  // The place is read here once, so the line must already hold its text; the counter starts one
  // letter width past its right end.
  const text_graphic& line = _sph_ptr->_chrsq[1];
  _x = line._rect._x + line._rect._w + letter_width;
  _y = line._rect._y;
  _background._dst_rect._x = _x;
  _background._dst_rect._y = _y;
  _mask._dst_rect._x = _x;
  for (int i = 0; i < letter_capacity; ++i) {
    const std::string* texts[2] = {&_prev_health_str, &_new_health_str};
    text_graphic* letters[2] = {&_previous_stats[i], &_new_stats[i]};
    for (int set = 0; set < 2; ++set) {
      const bool shown = i < shown_letters && i < static_cast<int>(texts[set]->size());
      // A place past the end of a short text gets an empty string: "07/9" leaves place 4 blank.
      const char letter[2] = {shown ? (*texts[set])[static_cast<size_t>(i)] : '\0', '\0'};
      letters[set]->set_xy(_x + letter_width * i, _y);
      letters[set]->set_str(letter);
    }
  }
  _scroll_value = _timer = _letter_n = 0;
  _running = true;
}

bool text_reel::box_open() const { return _sph_ptr->running(); }

void text_reel::update(int frames) {
  if (!box_open()) _running = false;
  // Summed in 64 bits and clamped, since a large frames value could overflow an int.
  _timer = static_cast<int>(std::clamp(static_cast<long long>(_timer) + frames, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
  const int t = _timer / step_updates;
  // Every letter place is revealed by the end of the reveal, however far one update carries the
  // timer past it.
  _letter_n = _timer >= 0 ? std::min(t, revealed_places) : revealed_places;
  _background._dst_rect._w = letter_width * _letter_n;
  // Timer 110 to 119 is step 11 and rolls 3 pixels; 140 ends the roll. The sign is tested on
  // _timer because -5 / 10 is 0 and would pass for the first step.
  if (_timer >= 0 && t <= 10) {
    // the reveal, then the hold
  } else if (_timer >= 0 && t <= 13) {
    _scroll_value = roll_steps[t - 11];
  } else {
    _scroll_value = full_roll;
    _running = false;
  }
}

void text_reel::draw(int x, int y) {
  draw_tile(_background, x, y);
  const unsigned short* colors = cache._dialog_color;
  for (int i = 0; i < std::min(_letter_n, 2); ++i) {
    if (_scroll_value == 0) {
      _previous_stats[i].draw(x, y);
      continue;
    }
    // The old digit moves up losing its top rows; the new one rises into the rows it frees.
    const int old_rows = full_roll - _scroll_value;
    // With 3 pixels rolled the old digit keeps 6 rows and the new one fills the 3 below them; at 9
    // the old one has no rows left.
    if (old_rows > 0)
      _previous_stats[i].draw_crop_bottom_up(x, y, old_rows, text_graphic::crop_from_bottom_flag, colors);
    _new_stats[i].draw_crop_bottom_up(x, y + old_rows, _scroll_value, 0, colors);
  }
  for (int i = 2; i < _letter_n; ++i) _previous_stats[i].draw(x, y);
  if (!box_open() || _sph_ptr->printing()) _running = false;
  draw_tile(_mask, x, y);
  draw_tile(_mask, x + letter_width, y);
}
