/*
 * Turns a map's tile sets into a list indexed by tile id, and moves the animated tiles through
 * their frames by shared clocks. build() picks each set's rule by file name and records which
 * tiles may move. update_source_tiles() then steps the clocks and writes the current column into
 * those tiles, and draw_layer() paints the column they hold. The animated list points into the
 * full one, so the two must be rebuilt or cleared together.
 */
#include "game/map/source_tile.h"

#include <cstring>

#include "norvane/hd_timer.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"
#include "platform/video.h"

source_tile_lists loaded_source_tiles;

int source_tile::src_tile_f = 0;
int source_tile::_water_iterator = 0;
int source_tile::src_tile_water_f = 0;

namespace {

struct rule_row {
  const char* name;
  int kind;
  int logic;
};

constexpr rule_row rules[] = {
    {"seawater.bmp", tile_water, 4},
    {"water_railing_1.bmp", tile_water, 4},
    {"water_railing_2.bmp", tile_water, 4},
    {"water_2.bmp", tile_water, 8},
    {"water_column.bmp", tile_water, 5},
    {"fountain.bmp", tile_water, 9},
    {"lava_bubble.bmp", tile_water, 11},
    {"tall_grass_1.bmp", tile_tall_grass, 1},
    {"tall_grass_silver_2.bmp", tile_tall_grass, 1},
    {"tall_grass_2.bmp", tile_tall_grass, 1},
    {"tall_grass_3.bmp", tile_tall_grass, 1},
    {"tall_grass_4.bmp", tile_tall_grass, 1},
    {"flower_projectile_1.bmp", tile_decoration, 8},
    {"flower_2.bmp", tile_decoration, 8},
    {"flower_3.bmp", tile_decoration, 8},
    {"turbine.bmp", tile_decoration, 9},
    {"ice_sparkle.bmp", tile_decoration, 10},
};

// How each rule animates: the clock it follows, its highest frame and the columns between frames.
struct animation_row {
  int logic;
  int anim;
  int frame_count;
  int frame_skip;
};

constexpr animation_row animations[] = {
    {4, 3, 1, 1}, {5, 3, 1, 2}, {6, 7, 3, 0}, {8, 7, 1, 1}, {9, 7, 1, 2}, {10, 7, 5, 1}, {11, 7, 3, 1},
};

const char* file_name_of(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

}  // namespace

// Compares the name after the last slash or backslash exactly, case included. A null file or an
// unlisted name gives plain and 0, so both outputs are set on every path.
bool source_tile_rule(const char* file, int& kind, int& logic) {
  const char* name = file_name_of(file ? file : "");
  for (const rule_row& r : rules) {
    if (std::strcmp(r.name, name) != 0) continue;
    kind = r.kind;
    logic = r.logic;
    return true;
  }
  kind = tile_plain;
  logic = 0;
  return false;
}

source_tile::source_tile(tileset* ts, int first_gid, int gid, int kind, int logic)
    : _flag(kind), _anim(logic), _logic(logic), _ts(ts), _gid(gid) {
  // Ids run row by row through the set: with first_gid 101 and 8 columns, id 118 has index 17 and
  // lands in column 1, row 2.
  const int index = gid - first_gid;
  if (ts && ts->_w > 0 && index >= 0) {
    _root_x = _x = index % ts->_w;
    _y = index / ts->_w;
  }
  if (gid == 0) return;
  _anim = 0;
  _frame_count = 1;
  _frame_skip = 0;
  // A rule without a row, such as tall grass with logic 1, keeps _anim 0 and stands still.
  for (const animation_row& a : animations) {
    if (a.logic != logic) continue;
    _anim = a.anim;
    _frame_count = a.frame_count;
    _frame_skip = a.frame_skip;
  }
  // Sea water starts every tile at the set's first column; a water column at the first or second
  // column, whichever has the tile's parity.
  if (logic == 4) _root_x = _x = 0;
  // Frames lie two columns apart here, so frame 3 is column 6 or 7 by parity.
  if (logic == 5) _root_x = _x = _x % 2;
}

void source_tile::update_anim() {
  if (syncronizer::_20) src_tile_f = (src_tile_f + 1) % 8;
}

void source_tile::reset_clocks() { src_tile_f = _water_iterator = src_tile_water_f = 0; }

void source_tile::update_water() {
  // Indexed by the counter after its step, so from a reset the pulses give 0, 2, 3, 2, 1.
  static constexpr int frame_of_step[] = {0, 0, 2, 3, 2, 1};
  if (syncronizer::_24) {
    // A counter already at its last step starts over, whatever the pulses did.
    _water_iterator = _water_iterator >= 5 ? 1 : _water_iterator + 1;
    src_tile_water_f = frame_of_step[_water_iterator];
  } else if (_water_iterator > 4) {
    _water_iterator = 1;
    src_tile_water_f = 0;
  }
}

void source_tile::set_frame_water(int f) {
  _frame_id = f;
  update_frame(f);
}

// Folds the common clock into the tile's own cycle by taking off whole cycles: with highest frame
// 5, clock 7 shows frame 1. The test for a negative count keeps the loop from running forever.
void source_tile::set_frame_normal(int f) {
  while (f > _frame_count && _frame_count >= 0) f -= _frame_count + 1;
  _frame_id = f;
  update_frame(f);
}

void source_tile::draw(__nvn_rect<int> dest) const {
  if (!_ts || !_ts->_tg || _ts->_file_size == 0) return;
  // Animation can move _x past the set's last column, so the cell is checked before the table is
  // read.
  if (_x < 0 || _y < 0 || _x >= _ts->_w || _y >= _ts->_h) return;
  tile_graphic* tg = _ts->_tg[_x][_y];
  if (!tg) return;
  __nvn_rect<int> src = _src_rect;
  video::draw::cell_draw(tg, &src, &dest, video::_color_surface);
}

void source_tile_lists::clear() {
  _all.clear();
  _animated.clear();
}

void source_tile_lists::build(const map* m) {
  clear();
  // One more than the tiles of the sets, for the default tile at 0. That makes a tile's place
  // equal its id: sets of 100 and 50 tiles give ids 1 to 150.
  int total = 1;
  for (int i = 0; m && i < m->_tileset_size; ++i) total += m->_tilesets[i]->_gid_size;
  _all.reserve(total);
  _all.emplace_back();
  // Places are kept instead of pointers until _all is complete, since growth could move its tiles.
  std::vector<size_t> animated;
  for (int i = 0, first = 1; m && i < m->_tileset_size; ++i) {
    tileset* ts = m->_tilesets[i];
    int kind = tile_plain, logic = 0;
    const bool moves = source_tile_rule(ts->_filepath, kind, logic);
    for (int n = 0; n < ts->_gid_size; ++n) {
      if (moves) animated.push_back(_all.size());
      _all.emplace_back(ts, first, first + n, kind, logic);
    }
    first += ts->_gid_size;
  }
  // The default tile leads both lists.
  _animated.push_back(&_all[0]);
  for (size_t at : animated) _animated.push_back(&_all[at]);
}

const source_tile* source_tile_lists::drawable(int id) const {
  return id > 0 && static_cast<size_t>(id) < _all.size() ? &_all[id] : nullptr;
}

void source_tile_lists::animate() {
  for (source_tile* t : _animated) {
    if (t->_anim == 3) t->set_frame_water(source_tile::src_tile_water_f);
    else if (t->_anim == 7) t->set_frame_normal(source_tile::src_tile_f);
  }
}

void source_tile_lists::draw_layer(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const {
  if (!m || layer < 0 || layer > 1 || !m->_layers[layer]) return;
  const int left = window._x < 0 ? 0 : window._x, top = window._y < 0 ? 0 : window._y;
  const int right = window._w > m->_w ? m->_w : window._w, bottom = window._h > m->_h ? m->_h : window._h;
  gid** cells = m->_layers[layer];
  // Tiles wholly off the picture draw nothing: the world map's water passes lie mostly outside it.
  const SDL_Surface* picture = video::_color_surface;
  const int pw = picture ? picture->w : 0, ph = picture ? picture->h : 0;
  for (int row = top; row < bottom; ++row) {
    const int ty = y + row * 8;
    if (ty <= -8 || ty >= ph) continue;
    for (int col = left; col < right; ++col) {
      const int tx = x + col * 8;
      if (tx <= -8 || tx >= pw) continue;
      const source_tile* t = drawable(cells[col][row]._id);
      if (t && (kind == 0 || kind == t->_flag)) t->draw({tx, ty, 8, 8});
    }
  }
}

void build_source_tiles(const map* m) { loaded_source_tiles.build(m); }

// Clocks first, so the tiles take this call's frame and not the last one's.
void update_source_tiles(int) {
  source_tile::update_anim();
  source_tile::update_water();
  loaded_source_tiles.animate();
}

// Asking for anim 0 finds the default tile, which leads the list once it is built.
const source_tile* get_src_tile(const map*, int anim) {
  for (const source_tile* t : loaded_source_tiles._animated)
    if (t->_anim == anim) return t;
  return nullptr;
}
