#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "game/entities/entity.h"
#include "game/world/tilemap_graphic.h"
#include "gui/components/map_cursor.h"

// The world map: the region's map with its drifting water, a copy of the player's figure on one of
// ten locations and a pulsing cursor whose location's name shows in the bar. Up and Down step the
// cursor through the locations in the table's order; Z or Escape leave. It sends nothing.
class map_screen {
 public:
  static constexpr int id = 3;
  static constexpr int opening_frames = 15;
  static constexpr int start_location = 1;
  static constexpr int palette_entries = 5;  // chart 1's entries the screen writes

  static int _loading_timer;
  static int _cursor_loc;
  static int _loc;
  static std::unique_ptr<sprite> _dialog_bar;
  static std::unique_ptr<map_cursor> _cursor;
  static std::unique_ptr<sprite> _dialog_up_down_arrows;
  static std::unique_ptr<text_graphic> _location_title;
  static std::unique_ptr<tilemap_graphic> _tilemap;
  static std::unique_ptr<entity> _player_sprite;  // null without a player entity

  // args[0] the current map id (not read), args[1] the location id in decimal: the figure and the
  // cursor start there when it is 0 to 9, on location 1 otherwise (also for a null array).
  explicit map_screen(char** args);

  static void input();
  static void update(int frames);
  static void draw();

  static void set_location_data(int map);
  static void set_loc(int index);
  static void constant_water();
  static void still_water();
  static void left_and_right_water();
  // Chart 1's entries the screen rewrote, as it found them: on every road out (the hub's give_back).
  static void give_back_palette();
  static void free_and_exit();
};

// The ten locations, the same for every map.
constexpr int location_size = 10;
constexpr int location_title_capacity = 16;
extern char map_screen_location_title[location_size][location_title_capacity];
extern __TEMPLATE_O2<int> map_screen_location_coordinates[location_size];
// The water's drift in pixels, 0 to 15; kept between openings.
extern int water_timer;
