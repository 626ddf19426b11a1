#pragma once
#include "content/trivia_content.h"
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/tile_mosaic.h"

// The ids of the diploma's source tiles, each an 8 x 8 cell of "dialog/diploma.bmp".
namespace diploma {
enum tile : int {
  e, g, tcl, tcr, bcr, bcl,
  hb1, hb2, hb3,
  vb1, vb2, vb3,
  l1, l2, l3,
  lm1, lm2, lm3, lm4,
  rm1, rm2, rm3, rm4,
  t1, t2, t3, t4, t5, t6, t7, t8,
  t9, t10, t11, t12, t13, t14, t15, t16,
  count
};
}  // namespace diploma

// The diploma covering the whole picture for scroll offset sc and card height h, both in tile rows.
tile_mosaic make_trivia_mosaic2(int sc, int h);

// One trivia entry as a full-screen diploma: title, author and summary, scrolled in steps of 16
// pixels when taller than the picture. It builds up over its first 15 updates.
struct trivia_card {
  static constexpr int rows = 12;
  static constexpr int line_capacity = 200;  // a summary line, its terminator included
  static constexpr int opening_frames = 15;
  static constexpr int scroll_step = 16;

  int _height = 144;
  int _scroll = 0;
  int _timer = opening_frames;
  bool _show_hint_arrow = true;
  sprite _hint_arrow_down;
  sprite _hint_arrow_up;
  tile_mosaic _tile_mosaic;
  text_graphic _text_title;
  text_graphic _text_author;
  text_graphic _text_row[rows];

  explicit trivia_card(const trivia& t);

  void build_trivia(const trivia& t);
  // 1 while opening; otherwise 0, after closing itself on X, Z or Escape or scrolling on Down or Up.
  int input();
  void update(int frames);
  void draw();
  void free_and_exit();

 private:
  void rebuild_mosaic();
};
