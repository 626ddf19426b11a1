/*
 * Turns the station index in cache._ch into a radio display and lets the player step it through
 * the station list. All state is static, and the constructor has to fill it before the other
 * methods run. After that, stepping writes just the index, update moves _mhz_value towards the
 * frequency behind it, and update_interface turns both into the glyphs, bar and knob position that
 * draw paints. While the screen opens, _timer holds back input, update and part of the picture.
 */
#include "gui/screens/radio_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio.h"
#include "game/draw/patterns.h"
#include "game/messages/interface_messages.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "platform/globals.h"
#include "platform/preferences.h"
#include "platform/video.h"

int radio_screen::_timer = 0;
int radio_screen::_mhz_value = 0;
sprite radio_screen::_background;
sprite radio_screen::_body;
sprite radio_screen::_grate;
sprite radio_screen::_vent;
sprite radio_screen::_knob;
sprite radio_screen::_movable_knob;
sprite radio_screen::_screws[4];
sprite radio_screen::_buttons[3];
sprite radio_screen::_display;
sprite radio_screen::_display_mhz_gfx;
sprite radio_screen::_display_fm_gfx;
sprite radio_screen::_display_st_gfx;
sprite radio_screen::_display_dot_gfx;
instructions_graphic radio_screen::_instructions;
radio_digit radio_screen::_display_digit[3];
radio_station radio_screen::_display_station[2];
radio_population radio_screen::_display_population;

namespace {

constexpr const char* radio_image = "dialog/radio/radio.bmp";
constexpr const char* digits_image = "dialog/radio/digits.bmp";
constexpr unsigned short display_colors[4] = {0, 60745, 20360, 5600};
constexpr unsigned short body_colors[4] = {0, 31118, 45825, 5600};
constexpr unsigned short knob_colors[4] = {0, 31118, 45825, 52474};
// Values of _timer, which falls from 15: the labels appear after five updates, at 10, and the
// readings after ten, at 5.
constexpr int labels_shown_at = 10, readings_shown_at = 5;
// 70.0 MHz in tenths; a channel's _hz counts tenths above it, so an _hz of 231 gives 931, shown as
// 93.1.
constexpr int base_tenths = 700;

sprite display_sprite(const char* path, __nvn_rect<int> src, int x, int y) {
  return make_sprite(path, 0, display_colors, src, {x, y, src._w, src._h});
}

// One rectangle is both source and destination, because radio.bmp is laid out like the screen.
sprite radio_part(__nvn_rect<int> src, const unsigned short* colors) {
  return make_sprite(radio_image, 0, colors, src, src);
}

// The selected station, or null when the index lies outside the list; any signed byte is safe.
const channel* selected() {
  const int i = static_cast<signed char>(cache._ch);
  const std::vector<channel>& list = cache._data._channels;
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// Clamps rather than wraps: with four stations, Up on index 3 asks for 4 and stays at 3. An index
// already outside, such as 9, is pulled to the nearest end by the next step. An empty list has no
// valid index and leaves cache._ch alone.
void select_within_list(int index) {
  const int last = static_cast<int>(cache._data._channels.size()) - 1;
  if (last < 0) return;
  cache._ch = static_cast<char>(index < 0 ? 0 : index > last ? last : index);
}

}  // namespace

radio_digit::radio_digit(int x, int y) : _x(x), _y(y), _f(display_sprite(digits_image, {0, 0, 8, 15}, x, y)) {}

// 1 to 5 on the first row, 6 to 9 and then 0 on the second.
void radio_digit::update_coord(int digit) {
  if (digit < 0 || digit > 9) return;
  // Digit 7 is cell 6, so its glyph is cut at x 16, y 16.
  const int cell = digit == 0 ? 9 : digit - 1;
  _f._src_rect._x = cell % 5 * 16;
  _f._src_rect._y = cell / 5 * 16;
}

void radio_digit::draw() { _f.draw(video::_color_surface); }

radio_station::radio_station(int x, int y) : _x(x), _y(y), _f(display_sprite(digits_image, {0, 32, 8, 8}, x, y)) {}

void radio_station::update_coord(int digit) {
  if (digit >= 0 && digit <= 9) _f._src_rect._x = 8 * digit;
}

void radio_station::draw() { _f.draw(video::_color_surface); }

radio_population::radio_population(int x, int y)
    : _x(x), _y(y), _f(display_sprite("dialog/radio/population.bmp", {0, 0, 8, 8}, x + 16, y)) {}

void radio_population::update_coord(int level) {
  if (level < 0 || level > 2) return;
  // Both widths change together so that the bar is not scaled, and the left edge moves to hold the
  // right one still: level 1 is 16 wide and starts at _x + 8.
  const int w = 8 * (level + 1);
  _f._src_rect._w = w;
  _f._dst_rect._w = w;
  _f._dst_rect._x = _x + 24 - w;
}

void radio_population::draw() { _f.draw(video::_color_surface); }

int get_mhz() {
  const channel* c = selected();
  return c ? base_tenths + c->_hz : 0;
}

int get_population() {
  const channel* c = selected();
  if (!c || c->_population <= 10) return 0;
  return c->_population <= 20 ? 1 : 2;
}

radio_screen::radio_screen() {
  gui->_speech_dialog._z = 1;
  _gui_::screen::_z = 2;
  _timer = open_frames;
  // Starts on the selected frequency, so the screen opens without a sweep up from 0.
  _mhz_value = get_mhz();
  _background = radio_part({0, 0, 160, 144}, body_colors);
  const unsigned short grate_colors[4] = {0, 31118, 52474, 5600};
  _grate = radio_part({0, 8, 64, 136}, grate_colors);
  _body = radio_part({64, 8, 96, 136}, body_colors);
  _vent = radio_part({88, 128, 48, 8}, body_colors);
  _knob = radio_part({120, 88, 24, 24}, knob_colors);
  _movable_knob = make_sprite("dialog/radio/knob.bmp", 0, 0, 64001, 64001, 64001, {0, 0, 8, 8}, {0, 0, 8, 8});
  const unsigned short screw_colors[4] = {60745, 31118, 45825, 52474};
  const int screw_at[4][2] = {{72, 72}, {144, 72}, {72, 128}, {144, 128}};
  for (int i = 0; i < 4; ++i)
    _screws[i] = make_sprite(radio_image, 0, screw_colors, {72, 72, 8, 8}, {screw_at[i][0], screw_at[i][1], 8, 8});
  const int button_x[3] = {80, 112, 128};
  for (int i = 0; i < 3; ++i) _buttons[i] = radio_part({button_x[i], 72, 8, 8}, knob_colors);
  _display = radio_part({64, 8, 88, 56}, display_colors);
  _display_st_gfx = display_sprite(digits_image, {0, 40, 16, 8}, 76, 17);
  _display_fm_gfx = display_sprite(digits_image, {16, 40, 16, 8}, 76, 33);
  _display_mhz_gfx = display_sprite(digits_image, {32, 40, 16, 8}, 129, 38);
  _display_dot_gfx = display_sprite(digits_image, {72, 0, 2, 2}, 115, 43);
  char hint[29];
  std::snprintf(hint, sizeof hint, "%-28s", " station");
  _instructions = instructions_graphic(instructions_item(2, hint, 62958, 0, 0), {}, {});
  const int digit_x[3] = {97, 105, 121};
  for (int i = 0; i < 3; ++i) _display_digit[i] = radio_digit(digit_x[i], 33);
  _display_station[0] = radio_station(90, 17);
  _display_station[1] = radio_station(98, 17);
  _display_population = radio_population(128, 17);
  // Comes last: a digit, knob or bar assigned after this call would show its first glyph or place,
  // not the station's.
  update_interface();
}

// Digits hundreds, tens and units of the tenths, the dot before the last; the knob turns one
// sixteenth of a circle every 0.2 MHz.
void radio_screen::update_interface() {
  for (int i = 0; i < 3; ++i) _display_digit[i].update_coord(nvl::math::get_digit(_mhz_value, 2 - i));
  // Counted from 1 for the player: index 0 reads 01.
  const int number = static_cast<signed char>(cache._ch) + 1;
  _display_station[0].update_coord(nvl::math::get_digit(number, 1));
  _display_station[1].update_coord(nvl::math::get_digit(number, 0));
  // The offset 128, 96 centres the 8 by 8 pointer on the 24 by 24 knob at 120, 88. Halving drops
  // an odd tenth, so 930 and 931 both give step 165.
  const __TEMPLATE_O2<int> p = theta_circle(7, 16, _mhz_value / 2 - 300);
  _movable_knob._dst_rect._x = 128 + p._x;
  _movable_knob._dst_rect._y = 96 + p._y;
  _display_population.update_coord(get_population());
}

void radio_screen::update(int frames) {
  if (_timer > 0) {
    --_timer;
    return;
  }
  const std::vector<channel>& list = cache._data._channels;
  // For an empty list minmax_element returns the end iterator, which must not be dereferenced. The
  // target is then 0, and the sweep below counts down to it.
  if (!list.empty()) {
    // The server need not list its stations by rising frequency.
    const auto [lowest, highest] =
        std::minmax_element(list.begin(), list.end(), [](const channel& a, const channel& b) { return a._hz < b._hz; });
    const int low = base_tenths + lowest->_hz, high = base_tenths + highest->_hz;
    // Jumps straight into the list's range and leaves the rest to the sweep: with stations from
    // 880 to 950, a value of 0 becomes 880 in a single update.
    int held = _mhz_value < low ? low : _mhz_value;
    if (held > high) held = high;
    // A list that pulls the value shows it, even when it already is the station's.
    if (held != _mhz_value) {
      _mhz_value = held;
      update_interface();
    }
  }
  update_tweening(frames);
}

// One tenth a frame towards the selected station.
void radio_screen::update_tweening(int) {
  // Read anew on each call, so a step made in mid-sweep redirects it from the value now shown.
  // Going from 900 to 920 takes 20 calls, and the first of them also brings up the new station
  // number and bar.
  const int target = get_mhz();
  if (target == _mhz_value) return;
  _mhz_value += target > _mhz_value ? 1 : -1;
  update_interface();
}

void radio_screen::input() {
  if (_timer > 0) return;
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_Z)) {
    audio::play_sound(0, 25, sound_restart);
    // Returning here keeps a direction pressed in the same frame from moving the index after
    // change_station has been given it.
    return exit_screen();
  }
  const nvn_dir d = input::get_dpad_down_dir();
  if (d == nvn_dir::UP)
    next_radio_station();
  else if (d == nvn_dir::DOWN)
    prev_radio_station();
}

// Steps by list position, not by frequency, so in an unsorted list Up can lower the reading.
void radio_screen::next_radio_station() { select_within_list(static_cast<signed char>(cache._ch) + 1); }

void radio_screen::prev_radio_station() { select_within_list(static_cast<signed char>(cache._ch) - 1); }

void radio_screen::exit_screen() {
  change_station(cache._ch);
  _gui_::screen::_id = 0;
  set_fade_in(0);
  set_loading_screen(14, _loading_screen_::fade_in_bit, -1);
}

void radio_screen::draw() {
  SDL_Surface* s = video::_color_surface;
  _background.draw(s);
  _instructions.draw();
  // The body goes before the parts that lie inside its rectangle, and the knob before the pointer
  // drawn on it further down.
  for (sprite* part : {&_body, &_display, &_grate, &_knob, &_vent}) part->draw(s);
  for (sprite& screw : _screws) screw.draw(s);
  for (sprite& button : _buttons) button.draw(s);
  if (_timer > labels_shown_at) return;
  for (sprite* label : {&_display_st_gfx, &_display_fm_gfx, &_display_mhz_gfx, &_display_dot_gfx}) label->draw(s);
  if (_timer > readings_shown_at) return;
  for (radio_digit& d : _display_digit) d.draw();
  for (radio_station& d : _display_station) d.draw();
  _movable_knob.draw(s);
  _display_population.draw();
}
