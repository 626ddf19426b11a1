#pragma once
#include "game/draw/animatron.h"
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/shiny_item_graphics.h"
#include "gui/components/zav_type_label.h"

// The player's character sheet (screen 4): portrait, level, experience, name, chip and bow item
// above; below, the status, statistics and moves pages, turned with Left and Right. Everything comes
// from the player's own profile and moves; the sheet sends nothing.
class player_screen {
 public:
  static constexpr int id = 4;
  static constexpr int open_frames = 15;
  static constexpr int page_count = 3;
  static constexpr int base_text_count = 10;
  static constexpr int page_text_count = 18;

  static int _page;  // 0 status, 1 statistics, 2 moves; kept between openings
  static int _timer;
  static sprite _background_graphics;
  static sprite _exp_label;
  static sprite _lv_label;
  static sprite _chip_item_square;
  static sprite _bow_item_square;
  static sprite _page_icons[page_count];
  static sprite _page_cursor;
  static sprite _zav_type_label;
  static sprite _divine_spark;
  static text_graphic _base_content_chrsq[base_text_count];
  static text_graphic _page_content_chrsq[page_text_count];
  static animatron _portrait_sprite;
  static animatron _chip_item_sprite;
  static animatron _bow_item_sprite;
  static shiny_item_graphics _chip_item_shiny_graphics;
  static shiny_item_graphics _bow_item_shiny_graphics;
  static zav_type_label _zav_type_label_1;
  static zav_type_label _zav_type_label_2;

  // The argument is not read.
  explicit player_screen(char** arg);

  static void input();
  static void update(int time_elapsed);
  static void draw();

  // The upper part and the current page, from the profile as it is now; safe before any opening.
  static void refresh_content();
  static void set_page(int page);
  static void draw_status_page_graphics();
  static void exit_screen();

 private:
  static void init_upper_content();
  static void build_portrait();
  static void clear_page();
  static void init_status_page();
  static void init_stats_page();
  static void init_move_page();
  static void update_page_icons();
};
