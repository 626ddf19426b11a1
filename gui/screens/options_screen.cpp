#include "gui/screens/options_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/preferences.h"
#include "platform/video.h"

int options_screen::_arrow_y_index = 0;
dialog_rect options_screen::_dialog_box;
text_graphic options_screen::_labels[row_count];
text_graphic options_screen::_values[row_count];
sprite options_screen::_cursor;
int options_screen::_disabled_options[1] = {window_mode_row};
int options_screen::_loading_timer = 0;
bool options_screen::_unwritten = false;

namespace {

enum row : int { TEXT_SPEED, LANGUAGE, WINDOW_MODE, PIXEL_SIZE, SOUND, CONTROLLER, BORDER, CANCEL };

constexpr dialog_labels test_speed_label = {"TEXT SPEED", "TEXTHASTIGHET"};
constexpr dialog_labels language_label = {"LANGUAGE", "SPRÅK"};
constexpr dialog_labels screen_mode_label = {"WINDOW MODE", "FÖNSTERLÄGE"};
constexpr dialog_labels pixel_size_label = {"PIXEL SIZE", "PIXEL STORLEK"};
constexpr dialog_labels sound_label = {"SOUND", "LJUD"};
constexpr dialog_labels controller_label = {"CONTROLLER", "KONTROLLER"};
constexpr dialog_labels border_color_label = {"BORDER COLOR", "GRÄNS FÄRG"};
constexpr dialog_labels cancel_label = {"CANCEL", "AVBRYT"};
const dialog_labels* const row_labels[options_screen::row_count] = {
    &test_speed_label, &language_label,   &screen_mode_label,  &pixel_size_label,
    &sound_label,      &controller_label, &border_color_label, &cancel_label};

constexpr dialog_labels language_value = {":ENGLISH", ":SVENSKA"};
constexpr dialog_labels text_speeds[3] = {{":LOW", ":LÅG"}, {":MID", ":MEDEL"}, {":FAST", ":SNABB"}};
constexpr dialog_labels window_modes[2] = {{":WINDOWED", ":FÖNSTERLÄGE"}, {":FULLSCREEN", ":HELSKÄRM"}};
constexpr dialog_labels sound_modes[2] = {{":MONO", ":MONO"}, {":STEREO", ":STEREO"}};
constexpr dialog_labels controllers[2] = {{":KEYBOARD", ":TANGENTBORD"}, {":GAMEPAD", ":SPELKONTROLL"}};
constexpr int border_count = 7;
constexpr dialog_labels borders[border_count] = {{":SILVER", ":SILVER"}, {":GOLD", ":GULD"},
                                                 {":RUBY", ":RUBIN"},    {":TURQUOISE", ":TURKOS"},
                                                 {":CYAN", ":CYAN"},     {":ORANGE", ":ORANGE"},
                                                 {":PURPLE", ":LILA"}};
constexpr int turquoise = 3;

// Swedish texts run longer: a few values start left of the column.
constexpr int value_x = 80;
constexpr int swedish_window_mode_x = 56;
constexpr int swedish_controller_x[2] = {56, 48};
constexpr int english_turquoise_x = 72;

// Inside the frame that fills the picture; a value too long for its column ends at the box's edge.
const __nvn_rect<int> text_box{8, 8, picture_width - 16, picture_height - 16};
constexpr int value_right = 152;
constexpr int label_x = 16, arrow_x = 8, row_top = 16, row_step = 16, value_drop = 8, arrow_size = 8;
constexpr int labels_shown_at = 10, values_shown_at = 5;

// v within lo..hi, counted round from either end; any int, without overflow.
int wrap(int v, int lo, int hi) {
  const long long n = hi - lo + 1;
  return lo + static_cast<int>(((static_cast<long long>(v) - lo) % n + n) % n);
}

bool swedish() { return cache._language == 1; }

}  // namespace

options_screen::options_screen(char**) {
  _arrow_y_index = 0;
  _dialog_box = dialog_rect(0, {0, 0, picture_width, picture_height});
  _cursor = make_sprite("dialog/arrow_right_i.bmp", 0, NVN_COLOR_BLACK, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY,
                        NVN_COLOR_WHITE, {0, 0, arrow_size, arrow_size}, {arrow_x, row_top, arrow_size, arrow_size});
  _loading_timer = reveal_frames;
  _disabled_options[0] = window_mode_row;
  for (int i = 0; i < row_count; ++i) {
    _labels[i] = text_graphic(1, label_x, row_top + row_step * i, 0, "");
    _values[i] = text_graphic(1, value_x, row_top + value_drop + row_step * i, 0, "");
    _labels[i].set_box(text_box);
    _values[i].set_box(text_box);
  }
  set_arrow_pos(0);
  nav_text_speed(cache._text_speed);
  nav_language(cache._language);
  nav_window_mode(cache._window_mode);
  nav_pixel_size(cache._pixel_size);
  nav_sound(cache._sound_channels);
  nav_controller(cache._controller);
  nav_border(cache._border_color);
}

bool options_screen::disabled(int row) {
  for (int d : _disabled_options)
    if (d == row) return true;
  return false;
}

// Z leaves from any row, X only from CANCEL; the arrows move and change. Changes apply at once; the
// file is written when the screen is left, or else by the end of the session or of the program, so
// a change never costs a disk write of its own.
void options_screen::input() {
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_Z)) {
    audio::play_sound(0, 12, sound_restart);
    return exit_screen();
  }
  const bool down = input::scan_down_events(SDL_SCANCODE_DOWN), up = !down && input::scan_down_events(SDL_SCANCODE_UP);
  if (down || up) {
    set_arrow_pos(_arrow_y_index + (up ? -1 : 1));
  } else if (input::scan_down_events(SDL_SCANCODE_LEFT)) {
    nav_left_right(-1);
  } else if (input::scan_down_events(SDL_SCANCODE_RIGHT)) {
    nav_left_right(1);
  } else if (input::scan_down_events(SDL_SCANCODE_X) && _arrow_y_index == cancel_row) {
    audio::play_sound(0, 10, sound_restart);
    return exit_screen();
  }
  skip_disabled_rows(up ? -1 : 1);
}

// The arrow passes over a disabled row in the direction it was moving; at most once round the rows.
void options_screen::skip_disabled_rows(int step) {
  for (int n = 0; n < row_count && disabled(_arrow_y_index); ++n) set_arrow_pos(_arrow_y_index + step);
}

void options_screen::set_arrow_pos(int pos) {
  _arrow_y_index = pos < 0 ? cancel_row : pos > cancel_row ? 0 : pos;
  _cursor._dst_rect._y = row_top + row_step * _arrow_y_index;
}

void options_screen::nav_left_right(int i) {
  switch (_arrow_y_index) {
    case TEXT_SPEED: nav_text_speed(cache._text_speed + i); break;
    case LANGUAGE: nav_language(cache._language + i); break;
    case WINDOW_MODE: nav_window_mode(cache._window_mode + i); break;
    case PIXEL_SIZE: nav_pixel_size(cache._pixel_size + i); break;
    case SOUND: nav_sound(cache._sound_channels + i); break;
    case CONTROLLER: nav_controller(cache._controller + i); break;
    case BORDER: nav_border(cache._border_color + i); break;
    default: return;
  }
  _unwritten = true;
}

void options_screen::set_value(int row, const char* str, int x) {
  _values[row].set_str(str);
  _values[row].set_x(std::min(x, value_right - _values[row]._rect._w));
}

void options_screen::nav_text_speed(int speed) {
  set_text_speed(wrap(speed, 0, 2));
  set_value(TEXT_SPEED, label(text_speeds[cache._text_speed]), value_x);
}

void options_screen::nav_language(int language) {
  set_language(wrap(language, 0, 1));
  for (int i = 0; i < row_count; ++i) _labels[i].set_str(label(*row_labels[i]));
  set_value(LANGUAGE, label(language_value), value_x);
  nav_sound(cache._sound_channels);
  nav_controller(cache._controller);
  nav_border(cache._border_color);
  nav_text_speed(cache._text_speed);
  nav_window_mode(cache._window_mode);
  nav_pixel_size(cache._pixel_size);
  update_disabled_lines();
}

// Out of range is windowed, never a wrap to full screen; the window itself is not switched.
void options_screen::nav_window_mode(int mode) {
  set_window_mode(mode);
  set_value(WINDOW_MODE, label(window_modes[cache._window_mode]), swedish() ? swedish_window_mode_x : value_x);
  video::update_window_position_and_size();
}

void options_screen::nav_pixel_size(int size) {
  set_pixel_size(wrap(size, 1, 6));
  char shown[8];
  if (cache._window_mode == 1)
    std::snprintf(shown, sizeof shown, ":--");
  else
    std::snprintf(shown, sizeof shown, ":%d", cache._pixel_size);
  set_value(PIXEL_SIZE, shown, value_x);
  video::update_window_position_and_size();
}

// The mixer is opened again only for a new channel count, the music stopped around it.
void options_screen::nav_sound(int channels) {
  const int before = cache._sound_channels;
  set_audio_mode(wrap(channels, 1, 2));
  if (cache._sound_channels != before) {
    audio::pause_music();
    audio::init_audio(cache._sound_channels);
    audio::resume_music();
  }
  set_value(SOUND, label(sound_modes[cache._sound_channels - 1]), value_x);
}

void options_screen::nav_controller(int controller) {
  set_controller(wrap(controller, 0, 1));
  set_value(CONTROLLER, label(controllers[cache._controller]),
            swedish() ? swedish_controller_x[cache._controller] : value_x);
}

// Every box drawn from now on, this one included, takes the border's colours.
void options_screen::nav_border(int border) {
  set_border_color(wrap(border, 0, border_count - 1));
  const bool english_turquoise = !swedish() && cache._border_color == turquoise;
  set_value(BORDER, label(borders[cache._border_color]), english_turquoise ? english_turquoise_x : value_x);
  const unsigned short* c = cache._default_dialog_color;
  const int colors[4] = {c[0], c[1], c[2], c[3]};
  set_dialog_color(colors, cache._border_color);
  update_disabled_lines();
}

// A disabled row keeps the second dialogue colour as its own; draw shows it in the dark set.
void options_screen::update_disabled_lines() {
  for (int row : _disabled_options) {
    _labels[row].set_color(cache._dialog_color[2]);
    _values[row].set_color(cache._dialog_color[2]);
  }
}

// In the world the game menu opens again behind a fade; before it the title screen comes back with
// its menu on OPTION, even when a level ordered early has given him his entity (the level waits for
// CONTINUE). Either way the settings file is written once, every setting in it.
void options_screen::exit_screen() {
  if (world_loaded()) {
    gui->open_game_menu_dialog();
    set_fade_out(0);
    set_loading_screen(14, _loading_screen_::fade_in_bit, -1);
    _gui_::screen::_id = 0;
  } else {
    set_fade_out(0);
    cache._scratch_pad[0][0] = 1;
    _gui_::start_title_screen_menu(true, cache._scratch_pad);
  }
  write_settings();
}

void options_screen::write_unwritten_settings() {
  if (_unwritten) write_settings();
}

void options_screen::write_settings() {
  _unwritten = false;
  write_config_file();
}

// Each call is one frame of the reveal, whatever elapsed.
void options_screen::update(int) {
  if (_loading_timer > 0) --_loading_timer;
}

void options_screen::draw() {
  _dialog_box.draw(0, 0, cache._dialog_color);
  if (_loading_timer <= labels_shown_at)
    for (const text_graphic& l : _labels) l.draw(0, 0, cache._dialog_color);
  if (_loading_timer <= values_shown_at) {
    draw_sprite_special_1(&_cursor, 0, 0, _cursor._chart, cache._dialog_color, video::_color_surface);
    for (const text_graphic& v : _values) v.draw(0, 0, cache._dialog_color);
  }
  for (int row : _disabled_options) {
    _labels[row].draw(0, 0, cache._dialog_color_dark);
    _values[row].draw(0, 0, cache._dialog_color_dark);
  }
}
