/*
 * Lays a piece of furniture out as 8 x 8 tiles and draws them in the colours of the floor under
 * them. The constructor copies the template's path and form, then construct_tiles sets the
 * rectangles and loads the image; merging and mirroring go through that step again. The item's
 * tiles are drawn through draw_tile, which sets up one shared brush for each tile. The room's
 * drawing finds the floor cell from the item's bounds, while the editor's drawings take the cell
 * or the colours from the caller.
 */
#include "game/house/housing_item.h"

#include <algorithm>

#include "game/house/housing_data.h"
#include "game/house/housing_flooring.h"
#include "game/house/housing.h"
#include "norvane/hd_timer.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr int tile = 8;
constexpr int item_chart = 1;
constexpr int wall_rows = 2;
constexpr int tall_item = 32;
constexpr int hatch_cells = 32;
constexpr unsigned short meta_error[4] = {10, 11, 12, 0};
constexpr unsigned short hatch_mask[4] = {NVN_COLOR_WHITE, NVN_COLOR_WHITE, 0, 0};
constexpr char hatch_path[] = "match/mask/diagonal_lines.bmp";

// The two id groups share no id, so a variation either swaps the image or mirrors the tiles.
bool has_second_image(int id) { return id == 7 || id == 9 || id == 23 || id == 24 || id == 25; }
bool mirrors(int id) { return id == 3 || id == 5; }

// Sizes whose mirrored layout reverses the tile columns.
bool reverses_columns(__nvn_rect<int> b) {
  return (b._w == 16 && (b._h == 8 || b._h == 16 || b._h == 32)) || (b._w == 32 && (b._h == 16 || b._h == 32));
}

int plain_source(int i, int) { return tile * i; }
// First, middle and last of the nine-slice.
int border_source(int i, int n) { return i == 0 ? 0 : n > 1 && i == n - 1 ? 2 * tile : tile; }

int whole_tiles(int pixels) { return pixels > 0 ? pixels / tile : 0; }
int covering_tiles(int pixels) { return pixels > 0 ? (pixels + tile - 1) / tile : 0; }

// The colours of the floor tile under a tile of an item whose top left stands on floor tile (col, row).
const unsigned short* beneath(const housing_flooring* floor, int col, int row, const housing_tile& t) {
  return floor->colors_at(col + t._target_rect._x / tile, row + t._target_rect._y / tile);
}

animatron hatch() { return animatron(hatch_path, 0, 11, 10, 12, NVN_COLOR_WHITE, {0, 0, 8, 8}, {0, 0, 8, 8}); }

}  // namespace

housing_item::housing_item() : _collision_fix(hatch()) {}

housing_item::housing_item(int temp_id, int id, int equipped, int x, int y, int w, int h)
    : _temp_id(temp_id), _bounds(x, y, w, h), _id(id), _equipped(equipped), _collision_fix(hatch()) {
  if (const meta_struct_template* t = housing_content::find(id)) {
    _path = t->_filepath;
    _form = t->_formfactor;
    _table = t->_table;
    _detail = t->_tableware;
  }
  // Comes last because the layout reads the path and form set above. Without a template the path
  // stays empty and no tiles are made.
  construct_tiles();
}

void housing_item::update(int) {
  _overlay_ofs += syncronizer::_02;
  // An offset of 8 would put each hatch row where the next one stands at 0, so the wrap shows no
  // jump.
  if (_overlay_ofs >= tile) _overlay_ofs -= tile;
}

void housing_item::construct_tiles() {
  if (_form == 3)
    build_borders();
  else
    build_normal();
  // Follows the layout, since the image is loaded only when there are tiles.
  update_figure();
}

void housing_item::build_normal() { lay_out(whole_tiles(_bounds._w), whole_tiles(_bounds._h), plain_source); }

// A width of 20 gives 3 columns, cut at image x 0, 8 and 16, where build_normal would give 2. A
// width of 40 gives 0, 8, 8, 8, 16, and a single column takes 0.
void housing_item::build_borders() { lay_out(covering_tiles(_bounds._w), covering_tiles(_bounds._h), border_source); }

// Tiles already there keep their facing.
void housing_item::lay_out(int columns, int rows, int (*source)(int, int)) {
  // Multiplied as long long so that large sizes from the server cannot overflow before the limit
  // applies.
  const long long wanted = _path.empty() ? 0 : static_cast<long long>(columns) * rows;
  if (wanted > max_tiles)
    log_input_warning(STREAM_SOCKET, 9, 4, "housing_item: %i tiles asked for; the first 64 are kept\n",
                      static_cast<int>(std::min<long long>(wanted, 1 << 30)));
  _tiles.resize(static_cast<size_t>(std::min<long long>(wanted, max_tiles)));
  for (int k = 0; k < tile_count(); ++k) {
    // Row after row: of 10 x 10 tiles the kept 64 fill six rows and four tiles of the seventh.
    // Zero columns give zero tiles, so the division is not reached.
    const int c = k % columns, r = k / columns;
    _tiles[k]._target_rect = {tile * c, tile * r, tile, tile};
    _tiles[k]._crop_rect = {source(c, columns), source(r, rows), tile, tile};
  }
}

// The tiles keep their rectangles and facing; an item without tiles loads nothing.
void housing_item::update_figure() {
  if (_tiles.empty()) return;
  _brush._sprite = sprite(get_texture_path().c_str(), item_chart, 0, 0, 0, 0);
  _brush._root_image_ptr = _brush._sprite._iif;
}

// The brush keeps the last tile's rectangles and facing, so all three are set before each draw.
void housing_item::draw_tile(const housing_tile& t, int x, int y, const unsigned short* colours, SDL_Surface* target) {
  _brush._crop_rect = t._crop_rect;
  _brush._target_rect = t._target_rect;
  _brush._transform = t._transform;
  _brush.draw(x, y, colours, target);
}

std::string housing_item::get_texture_path() const {
  return _path + (has_second_image(_id) && _variation != 0 ? "x" : "") + ".bmp";
}

void housing_item::cycle_variations() {
  _variation = _variation == 0 ? 1 : 0;
  update_variations();
}

// An id in neither group changes only its variation number and looks the same.
void housing_item::update_variations() {
  if (has_second_image(_id))
    update_figure();
  else if (mirrors(_id))
    flip_object();
}

void housing_item::flip_object() {
  for (housing_tile& a : _tiles) a.flip(_variation == 1 ? nvn_dir::RIGHT : nvn_dir::LEFT);
  // Puts the tiles back in their unmirrored places, so a return to variation 0 undoes the reversal
  // below.
  construct_tiles();
  if (_variation != 1 || !reverses_columns(_bounds)) return;
  // Facing mirrors only the pixels inside a tile, so the columns must swap too: at width 16 the
  // tile at 0 moves to 8 and the one at 8 to 0.
  for (housing_tile& a : _tiles) a._target_rect._x = _bounds._w - tile - a._target_rect._x;
}

int housing_item::merge(const housing_item* other) {
  // The limit is tested before growing, so a 3 x 6 item of 18 tiles can still become 4 x 7.
  if ((_id == wide_shelf && tile_count() > 15) || tile_count() >= 20) return 0;
  const __nvn_rect<int>& o = other->_bounds;
  if (o._x < _bounds._x) {
    // Growing left moves the origin as well, which keeps the right edge in place. One call adds at
    // most one tile on each axis, however far away the other item is.
    _bounds._x -= tile;
    _bounds._w += tile;
  } else if (o._x + o._w > _bounds._x + _bounds._w) {
    _bounds._w += tile;
  }
  if (o._y < _bounds._y) {
    _bounds._y -= tile;
    _bounds._h += tile;
  } else if (o._y + o._h > _bounds._y + _bounds._h) {
    _bounds._h += tile;
  }
  construct_tiles();
  return 1;
}

void housing_item::draw(int x, int y, housing_flooring* floor) {
  for (housing_tile& a : _tiles) {
    const int tx = _bounds._x + a._target_rect._x, ty = _bounds._y + a._target_rect._y;
    const int column = std::max(tx / tile - floor->_x, 0), row = std::max(ty / tile - floor->_y, 0);
    const unsigned short* colours = floor->colors_at(column, row);
    // colors_at holds its cell inside the 20 x 20 grid, but a smaller room has no floor tile there
    // to draw, hence the test.
    if (column < floor->_w && row < floor->_h) floor->_tiles[column][row].draw(x + tx, y + ty, colours);
    // The item the editor holds shows at its old place in the editor's colours, apart from the room.
    draw_tile(a, x + _bounds._x, y + _bounds._y, _selected ? meta_interface : colours, video::_color_surface);
  }
}

void housing_item::freedraw_crop(int cx, int cy, int h, int v, const unsigned short* colours) {
  // The limits are in pixels and test a tile's top left corner: with h at 12 the columns at 0 and
  // 8 are both drawn whole.
  for (housing_tile& a : _tiles)
    if (a._target_rect._x < h && a._target_rect._y < v) draw_tile(a, cx, cy, colours, video::_color_surface);
}

void housing_item::freedraw_inverted(int cx, int cy, int col, int row, int h, int v, const housing_flooring* floor) {
  for (housing_tile& a : _tiles) {
    if (a._target_rect._x >= h || a._target_rect._y >= v) continue;
    draw_tile(a, cx, cy, beneath(floor, col, row, a), video::_color_surface);
  }
}

void housing_item::freedraw(int cx, int cy, int col, int row, const housing_flooring* floor) {
  for (housing_tile& a : _tiles) {
    if (in_wall_row(row, a)) continue;
    draw_tile(a, cx, cy, beneath(floor, col, row, a), video::_color_surface);
  }
}

bool housing_item::in_wall_row(int row, const housing_tile& a) const {
  // A 16-pixel-high item at row 1 has its upper tiles in the wall and its lower ones, at row 2, on
  // the floor.
  return _bounds._h < tall_item && row + a._target_rect._y / tile < wall_rows;
}

bool housing_item::overlaps_other_tile(int wx, int wy, const housing_tile& a,
                                       const std::vector<housing_item*>& others) const {
  const int tx = wx + a._target_rect._x, ty = wy + a._target_rect._y;
  // Compares corners for equality, which finds overlaps only while items keep to the 8-pixel grid.
  // Items are not told apart by id, so the caller's list must leave this one out.
  for (const housing_item* o : others)
    for (const housing_tile& t : o->_tiles)
      if (o->_bounds._x + t._target_rect._x == tx && o->_bounds._y + t._target_rect._y == ty) return true;
  return false;
}

void housing_item::freedraw_collision(int cx, int cy, int wx, int wy, int col, int row,
                                      const std::vector<housing_item*>& others, const housing_flooring* floor) {
  const bool any_other_tile =
      std::any_of(others.begin(), others.end(), [](const housing_item* o) { return !o->_tiles.empty(); });
  bool hatched = false;
  for (housing_tile& a : _tiles) {
    const int x = cx + _bounds._x, y = cy + _bounds._y;
    if (!any_other_tile || !(in_wall_row(row, a) || overlaps_other_tile(wx, wy, a, others))) {
      draw_tile(a, x, y, beneath(floor, col, row, a), video::_color_surface);
      continue;
    }
    draw_tile(a, x, y, meta_error, video::_color_surface);
    // The same tile shape goes into the mask, which marks where the hatch may show.
    draw_tile(a, x, y, hatch_mask, video::_post_fx_mask_surface);
    hatched = true;
  }
  if (!hatched) return;
  // The pattern covers the whole colour surface once; the mask keeps it to the colliding tiles.
  for (int i = 0; i < hatch_cells; ++i)
    for (int j = 0; j < hatch_cells; ++j)
      _collision_fix.draw(tile * j, tile * i + _overlay_ofs, _collision_fix._sprite._swapped_colors,
                          video::_post_fx_color_surface);
}
