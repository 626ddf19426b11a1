/*
 * Shows a trivia entry as a scrolling diploma. The constructor lays out the texts through
 * build_trivia, which measures the card's height from the summary and then has the tile background
 * built. input changes _scroll and rebuilds the background for the new offset, while the texts
 * keep their card positions and are shifted only when drawn. _timer counts down in update, holds
 * input back until it reaches 0 and decides how much draw shows.
 */
#include "gui/trivia_card.h"

#include <algorithm>
#include <cstdio>

#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr const char* diploma_image = "dialog/diploma.bmp";
constexpr int columns = tile_mosaic::grid, visible_rows = picture_height / tile_mosaic::tile_size;
constexpr int ornament_color = NVN_COLOR_DIALOG_ORANGE;
constexpr unsigned short tile_colors[4] = {NVN_COLOR_DIPLOMA_SILVER, NVN_COLOR_DIPLOMA_COOL_SILVER,
                                           NVN_COLOR_DIPLOMA_BIRGHT_SILVER, NVN_COLOR_WHITE};
constexpr unsigned short text_colors[4] = {NVN_COLOR_WHITE, 0, 0, 0};
constexpr unsigned short arrow_colors[4] = {0, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY, NVN_COLOR_WHITE};

struct cell {
  int x, y;
};

// Source cells by tile id.
constexpr cell source_cell[diploma::count] = {
    {40, 40}, {40, 32}, {0, 0},   {64, 0},  {64, 64}, {0, 64},                                   // e g corners
    {8, 0},   {16, 0},  {24, 0},                                                                // hb1-3
    {0, 8},   {0, 16},  {0, 24},                                                                // vb1-3
    {8, 48},  {16, 48}, {24, 48},                                                               // l1-3
    {8, 32},  {16, 32}, {8, 40},  {16, 40},                                                     // lm1-4
    {24, 32}, {32, 32}, {24, 40}, {32, 40},                                                     // rm1-4
    {8, 16},  {16, 16}, {24, 16}, {32, 16}, {40, 16}, {48, 16}, {56, 16}, {64, 16},             // t1-8
    {8, 24},  {16, 24}, {24, 24}, {32, 24}, {40, 24}, {48, 24}, {56, 24}, {64, 24},             // t9-16
};

// Relies on lm1 to rm4 standing together in the enum; a tile inserted between them would be
// recoloured too.
bool is_ornament(int id) { return id >= diploma::lm1 && id <= diploma::rm4; }

// The id indexes source_cell directly, so it must lie in 0 to diploma::count - 1 and the table
// must keep the enum's order.
sprite diploma_tile(int id) {
  unsigned short colors[4] = {tile_colors[0], tile_colors[1], tile_colors[2], tile_colors[3]};
  if (is_ornament(id)) colors[0] = ornament_color;
  const cell c = source_cell[id];
  return make_sprite(diploma_image, 0, colors, {c.x, c.y, 8, 8}, {0, 0, 8, 8});
}

// A border row: a corner, the horizontal pieces repeating, the other corner.
void border_row(tile_mosaic& m, int row, int left, int right) {
  m.set_tile(0, row, left);
  // The three pieces repeat from column 1: columns 1, 2, 3 get hb1, hb2, hb3 and column 4 gets hb1
  // again.
  for (int x = 1; x < columns - 1; ++x) m.set_tile(x, row, diploma::hb1 + (x - 1) % 3);
  m.set_tile(columns - 1, row, right);
}

// The banner with its ornaments and the divider below it, at content rows moved up by sc.
void decorations(tile_mosaic& m, int sc) {
  // Rows go negative once scrolled off, and set_tile drops them: with sc 4 the banner's rows 2 and
  // 3 become -2 and -1, while the divider moves from row 6 to row 2.
  for (int x = 2; x <= 17; ++x) m.set_tile(x, 6 - sc, diploma::l1 + (x - 2) % 3);
  for (int half = 0; half < 2; ++half) {
    const int row = 2 + half - sc;
    for (int k = 0; k < 2; ++k) {
      // The half picks the upper or lower pair of the ornament: half 0 gives lm1 and lm2, half 1
      // gives lm3 and lm4.
      m.set_tile(3 + k, row, diploma::lm1 + 2 * half + k);
      m.set_tile(15 + k, row, diploma::rm1 + 2 * half + k);
    }
    for (int k = 0; k < 8; ++k) m.set_tile(6 + k, row, (half ? diploma::t9 : diploma::t1) + k);
    m.set_tile(5, row, diploma::g);
    m.set_tile(14, row, diploma::g);
  }
}

// Upper-cases into a buffer of the card's own: the shared upper-case buffer holds 31 characters.
void set_upper(text_graphic& t, const char* text) {
  char upper[trivia_card::line_capacity];
  // Cuts the text to 199 characters plus the terminator and turns a null text into an empty one,
  // so the conversion in place stays inside the buffer.
  std::snprintf(upper, sizeof upper, "%s", text ? text : "");
  nvl::str::to_upper(upper, upper);
  t.set_str(upper);
}

bool pressed(SDL_Scancode key) { return nvl::input::scan_down_events(key) != 0; }

}  // namespace

tile_mosaic make_trivia_mosaic2(int sc, int h) {
  tile_mosaic m;
  m.make_str(diploma::count);
  m._width = columns;
  m._height = visible_rows;
  for (int id = 0; id < diploma::count; ++id) m.set_sprite(id, diploma_tile(id));

  // Leaves row 0 free for the top border when unscrolled, and stops before the card's last row.
  // With 18 visible rows and h 24, sc 4 gives end 18 and no bottom border; sc 6 gives end 17, so
  // the bottom border fills row 17.
  const int begin = sc == 0 ? 1 : 0, end = std::min(h - 1 - sc, visible_rows);
  // The side border's phase follows sc alone, so it shifts against the content while scrolling.
  int p = sc;
  while (p > 3) p -= 3;
  for (int row = begin; row < end; ++row) {
    // Steps p before use and wraps it, so it is 0, 1 or 2 here and vb1 + p stays within the three
    // side pieces, even when the loop above leaves p at 3.
    p = p <= 1 ? p + 1 : 0;
    m.set_tile(0, row, diploma::vb1 + p);
    m.set_tile(columns - 1, row, diploma::vb1 + p);
    for (int x = 1; x < columns - 1; ++x) m.set_tile(x, row, diploma::e);
  }
  if (sc == 0) border_row(m, 0, diploma::tcl, diploma::tcr);
  if (end < visible_rows) border_row(m, visible_rows - 1, diploma::bcl, diploma::bcr);
  // Must follow the fill above, which would otherwise overwrite the banner and divider with the
  // plain tile.
  decorations(m, sc);
  return m;
}

trivia_card::trivia_card(const trivia& t)
    : _hint_arrow_down(make_sprite(diploma_image, 0, arrow_colors, {48, 32, 16, 8}, {72, 136, 16, 8})),
      _hint_arrow_up(make_sprite(diploma_image, 0, arrow_colors, {48, 40, 16, 8}, {72, 0, 16, 8})),
      _text_title(1, 0, text_colors, 16, 40, 0, ""),
      _text_author(1, 0, text_colors, 152, 128, text_graphic::align_right_flag, "") {
  for (int i = 0; i < rows; ++i) _text_row[i] = text_graphic(1, 0, text_colors, 8, 64 + 16 * i, 0, "");
  build_trivia(t);
  _timer = opening_frames;
}

void trivia_card::build_trivia(const trivia& t) {
  // The 64 pixels above the first summary row plus 16 for the author. Each summary line adds 16,
  // so seven lines give 192 and put the author at 176, right below the last line at 160.
  _height = 80;
  set_upper(_text_title, t._title);
  set_upper(_text_author, t._author);
  for (text_graphic& row : _text_row) row.set_str("");

  const char* summary = t._summary ? t._summary : "";
  char line[line_capacity];
  int len = 0, lines = 0;
  bool dropped = false;
  // The terminator ends a line just as a newline does, so the last line is stored without a
  // trailing newline. An empty summary still counts as one blank line, and so does the end after a
  // final newline.
  for (const char* c = summary;; ++c) {
    if (*c != '\n' && *c != 0) {
      if (len < line_capacity - 1) line[len++] = *c;  // a longer line is cut
      continue;
    }
    line[len] = 0;
    len = 0;
    if (lines < rows) {
      _text_row[lines++].set_str(line);
      _height += 16;
    } else {
      dropped = true;
    }
    if (*c == 0) break;
  }
  if (dropped) {
    std::printf("ERROR\ttrivia card %i: summary lines past the %ith dropped.\n", t._id, rows);
    log_app_event(WARNING, API, 9, 0, "Trivia summary longer than the card (%i)\n", t._id);
  }
  // A short card is stretched to the picture first, since the author's place, the text box and the
  // mosaic below all derive from the final height.
  _height = std::max(_height, picture_height);
  _text_author.set_y(_height - 16);
  // Inside the diploma's border, one tile all round, as the card stands unscrolled.
  const __nvn_rect<int> inside{8, 8, picture_width - 16, _height - 16};
  for (text_graphic* t : {&_text_title, &_text_author}) t->set_box(inside);
  for (text_graphic& row : _text_row) row.set_box(inside);
  rebuild_mosaic();
}

void trivia_card::rebuild_mosaic() {
  free_mosaic(&_tile_mosaic);
  // The mosaic works in tile rows, hence the division by 8; scroll steps of 16 pixels move it by
  // two whole rows.
  _tile_mosaic = make_trivia_mosaic2(_scroll / 8, _height / 8);
}

int trivia_card::input() {
  if (_timer > 0) return 1;
  if (nvl::input::any_action_button()) {
    free_and_exit();
    return 0;
  }
  if (pressed(SDL_SCANCODE_DOWN)) {
    // Stops when the card's bottom edge is already in view; this return also skips the check for
    // Up in the same call.
    if (_scroll + picture_height >= _height) return 0;
    _scroll += scroll_step;
    rebuild_mosaic();
  }
  if (pressed(SDL_SCANCODE_UP) && _scroll > 0) {
    _scroll -= scroll_step;
    rebuild_mosaic();
  }
  return 0;
}

// Counts calls, not the frames passed in, so the opening lasts 15 updates whatever their length.
void trivia_card::update(int) {
  if (_timer > 0) --_timer;
}

// Builds up by the timer: background alone from 15 to 11, title and author from 10, summary and
// arrows from 5. The mosaic is drawn at 0, 0 because it was built for the current scroll; the
// texts are moved up by _scroll instead.
void trivia_card::draw() {
  _tile_mosaic.draw(0, 0);
  if (_timer > 10) return;
  _text_title.draw(0, -_scroll);
  _text_author.draw(0, -_scroll);
  if (_timer > 5) return;
  for (const text_graphic& row : _text_row) row.draw(0, -_scroll);
  if (_height <= picture_height) return;
  // The blink advances only here, so it stands still while the card fits the picture or is not
  // drawn.
  if (syncronizer::_24) _show_hint_arrow = !_show_hint_arrow;
  if (!_show_hint_arrow) return;
  if (_scroll != 0) _hint_arrow_up.draw(video::_color_surface);
  if (_scroll + picture_height < _height) _hint_arrow_down.draw(video::_color_surface);
}

void trivia_card::free_and_exit() { free_mosaic(&_tile_mosaic); }
