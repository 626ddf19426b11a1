/*
 * Shows a map on which the arrow keys step a cursor through a fixed table of locations while the
 * player's figure stands at the starting one. The constructor makes the graphics, keeps the
 * palette entries that drawing will overwrite and places the cursor through set_loc, which input
 * calls again for each step. update counts the opening down, and until it ends input is ignored
 * and neither cursor nor figure is drawn. free_and_exit releases everything and leaves behind the
 * loading screen.
 */
#include "gui/screens/map_screen.h"

#include <cstdio>

#include "game/entities/loaded_world.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/palette.h"
#include "platform/video.h"

int map_screen::_loading_timer = 0;
int map_screen::_cursor_loc = 0;
int map_screen::_loc = 0;
std::unique_ptr<sprite> map_screen::_dialog_bar;
std::unique_ptr<map_cursor> map_screen::_cursor;
std::unique_ptr<sprite> map_screen::_dialog_up_down_arrows;
std::unique_ptr<text_graphic> map_screen::_location_title;
std::unique_ptr<tilemap_graphic> map_screen::_tilemap;
std::unique_ptr<entity> map_screen::_player_sprite;

char map_screen_location_title[location_size][location_title_capacity];
__TEMPLATE_O2<int> map_screen_location_coordinates[location_size];
int water_timer = 0;

namespace {

struct location {
  const char* name;
  int x, y;
};

constexpr location locations[location_size] = {
    {"BLOOMER Town", 56, 40},   {"Street 12", 48, 24},    {"Oakridge City", 32, 24},
    {"Broomlog City", 32, 64},  {"Potholme City", 56, 64}, {"Lilybor City", 56, 120},
    {"Lilacport", 80, 112},     {"Carlscrown", 80, 40},   {"Copping City", 104, 64},
    {"Boxholme City", 128, 80},
};

constexpr int cursor_offset = 4;  // the cursor square and the figure sit this far up-left of a point
constexpr int water_period = 16;
constexpr int water_tile = 32;   // the span between two passes of layer 0
constexpr int water_passes = 4;  // passes a row and rows

// Chart 1's entries 0-4 as the screen found them: a world preset may leave some of them, and the
// fade-in after the screen re-applies only the preset.
nvn_color kept_colors[map_screen::palette_entries];

int start_of(char** args) {
  // A missing, empty or non-numeric second argument gives start_location, as does a number of
  // location_size or more. The text is checked before strtoi, so words are not read as an index.
  if (!args || !args[1] || !args[1][0] || nvl::str::contains_non_numerical(args[1])) return map_screen::start_location;
  const int id = nvl::str::strtoi(args[1]);
  return id >= 0 && id < location_size ? id : map_screen::start_location;
}

void load_time_of_day_colors() {
  // Without a world it counts as 1, day. These calls write to palettes[1] at every draw, which is
  // why the constructor keeps its first entries for give_back_palette.
  switch (world ? world->get_tod() : 1) {
    case 1:
      return palette_library::map_palette_day(&palettes[1]);
    case 3:
      return palette_library::map_night_day(&palettes[1]);
    default:
      return palette_library::map_twilight_day(&palettes[1]);
  }
}

// A copy by the entity's copy rules, so releasing it frees nothing the player's entity uses.
std::unique_ptr<entity> make_figure() {
  const entity* own = local_player_entity();
  if (!own) return nullptr;
  auto figure = std::make_unique<entity>(*own);
  figure->clear();
  figure->set_rect_xy(0, 0);
  figure->update_dir(nvn_dir::DOWN);
  return figure;
}

}  // namespace

map_screen::map_screen(char** args) {
  _loading_timer = opening_frames;
  const unsigned short bar_colors[4] = {0, 64001, 64001, 64001};
  _dialog_bar.reset(new_sprite("pixels.bmp", 0, bar_colors[0], bar_colors[1], bar_colors[2], bar_colors[3],
                               {0, 0, 1, 1}, {0, 0, 160, 8}));
  _dialog_up_down_arrows.reset(new_sprite("dialog/map/graphics.bmp", 0, 0, 0, 31145, 50752, {32, 0, 8, 8},
                                          {0, 0, 8, 8}));
  _location_title = std::make_unique<text_graphic>(1, 0, cache._dialog_color, 8, 0, 0, "");
  _location_title->set_box({0, 0, picture_width, 8});  // the bar
  _cursor = std::make_unique<map_cursor>();
  _tilemap = std::make_unique<tilemap_graphic>("base/tilemap/map.nvq");
  _player_sprite = make_figure();
  for (int i = 0; i < palette_entries; ++i) kept_colors[i] = palettes[1].get_color(i);
  set_location_data(args && args[0] ? nvl::str::strtoi(args[0]) : 0);
  _loc = start_of(args);
  // Comes last because set_loc uses _cursor, _location_title and the filled location tables. From
  // here on _loc stays where the figure stands, and only _cursor_loc follows the keys.
  set_loc(_loc);
}

void map_screen::set_location_data(int) {
  for (int i = 0; i < location_size; ++i) {
    std::snprintf(map_screen_location_title[i], location_title_capacity, "%s", locations[i].name);
    map_screen_location_coordinates[i] = {locations[i].x, locations[i].y};
  }
}

void map_screen::set_loc(int index) {
  // One step past either end wraps round: UP on the last location gives index 0, and DOWN on index
  // 0 gives -1, which becomes the last. BLOOMER Town at 56, 40 puts the cursor at 52, 36.
  if (index >= location_size) index = 0;
  if (index < 0) index = location_size - 1;
  _cursor_loc = index;
  _cursor->_x = map_screen_location_coordinates[index]._x - cursor_offset;
  _cursor->_y = map_screen_location_coordinates[index]._y - cursor_offset;
  char upper[location_title_capacity];
  _location_title->set_str(nvl::str::to_upper(upper, map_screen_location_title[index]));
}

void map_screen::input() {
  if (_loading_timer > 0) return;
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z) || nvl::input::scan_down_events(SDL_SCANCODE_ESCAPE))
    return free_and_exit();
  const nvn_dir dir = nvl::input::get_dpad_down_dir();
  if (dir == nvn_dir::UP) set_loc(_cursor_loc + 1);
  if (dir == nvn_dir::DOWN) set_loc(_cursor_loc - 1);
}

void map_screen::update(int frames) {
  if (_loading_timer > 0) {
    --_loading_timer;
    return;
  }
  _cursor->update(frames);
  // The qualified name runs animatron's own update, whatever entity does under that name; draw
  // does the same for the figure.
  if (_player_sprite) _player_sprite->animatron::update(syncronizer::_idle);
}

void map_screen::constant_water() {
  // The passes stand 32 pixels apart and drift left and down. Starting one span early keeps the
  // first at or beyond the top left corner: x runs from -32 to -47 and y from -32 to -17 as
  // water_timer goes from 0 to 15. The wrap to 0 jumps 16 pixels back, so it goes unseen only if
  // the water repeats at that distance.
  for (int i = 0; i < water_passes; ++i)
    for (int j = 0; j < water_passes; ++j)
      _tilemap->draw_1(water_tile * j - water_timer - water_tile, water_tile * i + water_timer - water_tile);
  if (syncronizer::_60) water_timer = (water_timer + 1) % water_period;
}

void map_screen::still_water() { _tilemap->draw_1(0, 0); }

void map_screen::left_and_right_water() {
  if (syncronizer::_08) water_timer = water_timer == 0 ? 1 : 0;
  _tilemap->draw_1(water_timer, 0);
  _tilemap->draw_1(water_timer - water_period, 0);
}

void map_screen::draw() {
  clear_fader();
  // Follows clear_fader so that colours the fader gives back cannot replace the map's. The layers
  // then go from back to front: water, the second layer over it, and the bar under its title and
  // arrows.
  load_time_of_day_colors();
  // A map that could not be read has no tiles: black stands in for it.
  if (_tilemap->_source_tiles._all.empty()) SDL_FillRect(video::_color_surface, nullptr, SDL_MapRGB(video::_color_surface->format, 0, 0, 0));
  _tilemap->draw(0, 0);
  constant_water();
  _tilemap->draw_2(0, 0);
  _dialog_bar->draw(video::_color_surface);
  // In the dialogue colours of this frame: the screen opens behind a fade-out, which had darkened
  // them, and the fader's clearing above has just given them back.
  _location_title->draw(0, 0, cache._dialog_color);
  _dialog_up_down_arrows->draw(video::_color_surface);
  if (_loading_timer > 0) return;
  if (_player_sprite) {
    const __TEMPLATE_O2<int>& at = map_screen_location_coordinates[_loc];
    _player_sprite->animatron::draw(at._x - cursor_offset, at._y - cursor_offset);
  }
  _cursor->draw();
}

void map_screen::give_back_palette() {
  for (int i = 0; i < palette_entries; ++i) palettes[1].set_color(i, kept_colors[i]);
}

void map_screen::free_and_exit() {
  _gui_::give_back_screen();
  // draw and set_loc use most of these pointers without a null check, so neither may run again
  // until the constructor has made new ones.
  _tilemap.reset();
  _location_title.reset();
  _player_sprite.reset();
  _cursor.reset();
  _dialog_bar.reset();
  _dialog_up_down_arrows.reset();
  leave_to_world();
}
