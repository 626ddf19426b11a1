/*
 * Runs the room editor on the room held in meta: keys become cursor moves, edits of meta._items
 * and meta._surface, and messages to the server. input() first lets a running stretch take its
 * step, then read_keys() picks one action; update() fits the cursor to the item in hand, and
 * draw() puts that item and the bars over the room. Three fields decide what X does and what is
 * drawn: _relocate_item (an item picked up), _interface_cursor_index (an icon chosen) and
 * _constructing (a stretch under way). The bar is a list of ids derived from the room, so code
 * that places, returns or removes an item calls refresh_interface_icons() afterwards.
 */
#include "game/house/housing.h"

#include <algorithm>

#include "game/house/housing_data.h"
#include "game/house/housing_item.h"
#include "game/house/meta.h"
#include "game/world/camera.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/core/nvl_coord.h"

_housing_* housing = nullptr;

namespace {

// The _equipped value an item needs to be listed in the bar.
constexpr int equipped = 2;
constexpr int icon_size = 16;
constexpr int bar_y = 128;
constexpr int bar_icons = 10;  // the bar is laid out for ten icons across the screen
constexpr int selector_corner = 6;
constexpr unsigned short selector_colours[4] = {17, 17, 17, 19};

bool pressed(SDL_Scancode key) { return nvl::input::scan_down_events(key) != 0; }
bool held(SDL_Scancode key) { return nvl::input::scan_held_keys(key) != 0; }

// The pointer leads into meta._items and holds until that list next changes, so callers look the
// item up again rather than keep it.
housing_item* room_item(int temp_id) {
  for (housing_item& item : meta._items)
    if (item._temp_id == temp_id) return &item;
  return nullptr;
}

// The placed items overlapping r, leaving out the item with the given temporary id.
std::vector<housing_item*> others_at(const __nvn_rect<int>& r, int temp_id) {
  std::vector<housing_item*> found = meta.get_meta_struct_collision(r);
  std::erase_if(found, [&](const housing_item* other) { return other->_temp_id == temp_id; });
  return found;
}

// The floor column and row of a room position; the floor's origin is its top-left tile.
int floor_col(int x) { return x / _housing_::grid - meta._surface._x; }
int floor_row(int y) { return y / _housing_::grid - meta._surface._y; }

animatron bar_piece(const char* path, unsigned short c1, __nvn_rect<int> src, __nvn_rect<int> target) {
  return animatron(path, 0, 0, c1, 0, 0, src, target);
}

}  // namespace

selector::selector() {
  const __nvn_rect<int> src = {0, 0, selector_corner, selector_corner};
  const int place[4][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
  for (int i = 0; i < 4; ++i)
    _fig[i] = make_animatron("dialog/meta/meta_selector.bmp", 0, selector_colours, src,
                             {place[i][0], place[i][1], selector_corner, selector_corner});
}

// The first corner's x serves as the state. At 0 the corners step in to 1 and 9, spanning pixels 1
// to 15 with their 6-pixel size; otherwise they step out to 0 and 10, filling the 16-pixel icon.
void selector::update() {
  if (!syncronizer::_08) return;
  const bool outer = _fig[0]._target_rect._x != 0;
  const int a = outer ? 0 : 1, b = outer ? 10 : 9;
  _fig[0].set_rect_xy(a, a);
  _fig[1].set_rect_xy(b, a);
  _fig[2].set_rect_xy(a, b);
  _fig[3].set_rect_xy(b, b);
}

void selector::draw(int x, int y) {
  for (animatron& corner : _fig) corner.draw(x, y);
}

_housing_::_housing_()
    : _cursor("dialog/meta_cursor.bmp", 0, 0, 0, 17, 19, {0, 0, 16, 16}, {0, 0, 16, 16}),
      _interface_bottom_bar(bar_piece("pixels.bmp", 0, {0, 0, 1, 1}, {0, bar_y, 160, 16})),
      _interface_top_bar(bar_piece("pixels.bmp", 13, {0, 0, 1, 1}, {0, 0, 160, 8})),
      _hotkeys_graphics_1(bar_piece("dialog/meta_hotkeys.bmp", 13, {8, 0, 64, 8}, {8, 0, 64, 8})),
      _hotkeys_graphics_2(bar_piece("dialog/meta_hotkeys.bmp", 10, {72, 0, 64, 8}, {72, 0, 64, 8})) {
  refresh_interface_icons();
  reset_cursor();
  _interface_cursor.update();
}

// The bar is rebuilt from meta._items and the cursor set from the floor, so the room has to be in
// place before the editor starts.
void _housing_::start() {
  _running = true;
  reset_housing_camera();
  refresh_interface_icons();
  reset_cursor();
  _interface_cursor.update();
  camera.init_mode(2);
}

housing_item* _housing_::held_item() const { return _relocate_item ? room_item(*_relocate_item) : nullptr; }

housing_item* _housing_::icon(int index) const {
  if (index < 0 || index >= icon_count()) return nullptr;
  return room_item(_item_icons[index]);
}

void _housing_::input() {
  if (_constructing) {
    // The step comes before the keys: an arrow pressed in this frame moves the cursor through
    // read_keys() below, and the stretch follows it in the next frame.
    construct();
    // X, Z, Backspace and Escape only end a construction in this frame, also one that has just
    // ended by itself (and been sent): otherwise they reach the keys below with the cursor moved.
    // Escape would otherwise stop the editor with the grown size unsent.
    if (pressed(SDL_SCANCODE_X) || pressed(SDL_SCANCODE_Z) || pressed(SDL_SCANCODE_BACKSPACE) ||
        pressed(SDL_SCANCODE_ESCAPE)) {
      finalize_construction();
      refresh_interface_icons();
      return;
    }
  }
  // Z leaves the editor when nothing is held. With an item in hand it falls through to
  // deselect_item(), which puts the item back in the bar, so leaving takes a second press.
  if (!_relocate_item && pressed(SDL_SCANCODE_Z)) exit();
  read_keys();
}

// Backspace masks every other key but its own combinations.
void _housing_::read_keys() {
  if (held(SDL_SCANCODE_BACKSPACE)) {
    if (pressed(SDL_SCANCODE_LEFT))
      navigate_interface_icons(-1);
    else if (pressed(SDL_SCANCODE_RIGHT))
      navigate_interface_icons(1);
    else if (pressed(SDL_SCANCODE_X))
      cycle_shift_item();
    else if (pressed(SDL_SCANCODE_UP))
      change_tile_color(1);
    else if (pressed(SDL_SCANCODE_DOWN))
      change_tile_color(2);
    return;
  }
  // The chain takes one key a frame, in this order: with Up and Left pressed together, Up counts.
  if (pressed(SDL_SCANCODE_UP))
    move_cursor(0, -_grid_size);
  else if (pressed(SDL_SCANCODE_DOWN))
    move_cursor(0, _grid_size);
  else if (pressed(SDL_SCANCODE_LEFT))
    move_cursor(-_grid_size, 0);
  else if (pressed(SDL_SCANCODE_RIGHT))
    move_cursor(_grid_size, 0);
  else if (pressed(SDL_SCANCODE_X))
    a_btn_down();
  else if (pressed(SDL_SCANCODE_Z))
    deselect_item();
  else if (pressed(SDL_SCANCODE_9))
    cycle_floor_tilesets();
  else if (pressed(SDL_SCANCODE_0))
    cycle_housing_color_palette();
  else if (pressed(SDL_SCANCODE_D))
    delete_item();
  else if (pressed(SDL_SCANCODE_ESCAPE))
    exit();
}

// The cursor stays on the floor; a floor narrower than the cursor keeps it at 0.
void _housing_::move_cursor(int dx, int dy) {
  int& x = _cursor_rect[0];
  int& y = _cursor_rect[1];
  // The upper limit is applied first and 0 last, so 0 wins when the two conflict. On a floor 10
  // tiles wide a 16-pixel cursor stops at 80 - 16 = 64.
  x = std::max(std::min(x + dx, grid * meta._surface._w - _cursor_rect[2]), 0);
  y = std::max(std::min(y + dy, grid * meta._surface._h - _cursor_rect[3]), 0);
}

void _housing_::update(int) {
  if (housing_item* held = held_item()) held->update(1);
  _interface_cursor.update();
  // During a stretch the cursor's size and place are left alone, since construct() measures from
  // them.
  if (_constructing || _item_icons.empty()) return;
  int w = grid, h = grid;
  const housing_item* sized = held_item();
  if (!sized && _interface_cursor_index != 0) sized = chosen_item();
  if (sized) w = sized->_bounds._w, h = sized->_bounds._h;
  // The cursor can arrive off the grid: reset_cursor() halves the floor's size, and half of 40
  // pixels is 20, no multiple of 8.
  _cursor_rect[0] = nvl::coord::round_n(_cursor_rect[0], _grid_size);
  _cursor_rect[1] = nvl::coord::round_n(_cursor_rect[1], _grid_size);
  _cursor_rect[2] = w;
  _cursor_rect[3] = h;
  // Held within the floor at its new size: a larger item chosen at the edge would stand off it.
  move_cursor(0, 0);
}

// Backspace with the arrows can choose an icon while an item is held, so both may be set at once;
// the held item is then dealt with first.
void _housing_::a_btn_down() {
  if (_item_icons.empty()) return;
  if (_relocate_item)
    relocate_item();
  else if (_interface_cursor_index != 0)
    place_item();
  else
    select_item_cursor_collision();
}

void _housing_::place_item() {
  housing_item* chosen = chosen_item();
  if (!chosen) return;
  // The item is changed where it stands in the room's list, so its order among the others stays
  // the same.
  chosen->_bounds._x = _cursor_rect[0];
  chosen->_bounds._y = _cursor_rect[1];
  chosen->update_figure();
  send_updated_housing_item_to_server(*chosen);
  // Set before the refresh, which then returns early: the bar keeps this item and the index goes
  // on naming it, as construct() and finalize_construction() need. Any other form leaves the bar
  // at once, and the index passes to the icon that moves up, or to the new last one.
  if (chosen->_form == 3) _constructing = true;
  refresh_interface_icons();
}

void _housing_::select_item_cursor_collision() {
  const housing_item* first = icon(0);
  if (!first) return;
  // The probe has the size of the first icon's item, not that of the cursor, so a bare cursor can
  // pick up furniture a little to its right or below it.
  const __nvn_rect<int> probe = {_cursor_rect[0], _cursor_rect[1], first->_bounds._w, first->_bounds._h};
  const std::vector<housing_item*> found = others_at(probe, first->_temp_id);
  if (found.empty()) return;
  housing_item* taken = found.back();
  _relocate_item = taken->_temp_id;
  taken->_selected = 1;
  // The cursor jumps to the item's own corner and size, so an item dropped without a move lands
  // where it was. Until the drop its bounds stay as they are and nothing is sent.
  _cursor_rect[0] = taken->_bounds._x;
  _cursor_rect[1] = taken->_bounds._y;
  _cursor_rect[2] = taken->_bounds._w;
  _cursor_rect[3] = taken->_bounds._h;
}

// The dropped item goes to the end of the list, over the others.
void _housing_::relocate_item() {
  housing_item* held = held_item();
  // Released before the check, so that an id whose item has left the room does not stay held.
  _relocate_item.reset();
  if (!held) return;
  // A copy, because held points into the list and the erase below moves the later items over it.
  housing_item dropped = *held;
  dropped._bounds._x = _cursor_rect[0];
  dropped._bounds._y = _cursor_rect[1];
  dropped._selected = 0;
  dropped.update_figure();
  meta._items.erase(meta._items.begin() + (held - meta._items.data()));
  meta._items.push_back(dropped);
  send_updated_housing_item_to_server(dropped);
  refresh_interface_icons();
}

// A held item goes back to the bar as it came from the shop: at (0, 0), 16 x 16, variation 0.
void _housing_::deselect_item() {
  // Cleared first, as refresh_interface_icons() does nothing while a stretch runs.
  _constructing = false;
  if (housing_item* held = held_item()) *held = housing_item(held->_temp_id, held->_id, held->_equipped, 0, 0, 16, 16);
  _relocate_item.reset();
  _interface_cursor_index = 0;
  refresh_interface_icons();
}

// One step of a stretch, run each frame. The probe is the tile one step right and down of the
// cursor: at (40, 24) it covers 8 x 8 pixels from (48, 32), the lower right tile of a 16 x 16 item
// just placed there. While the item merges with it the stretch goes on; when it does not, or the
// item is gone, the cursor moves onto the probed tile and the stretch ends with its size sent.
void _housing_::construct() {
  const housing_item* chosen = chosen_item();
  if (chosen) {
    housing_item probe = *chosen;
    probe._bounds = {_cursor_rect[0] + grid, _cursor_rect[1] + grid, grid, grid};
    if (merge_constructing_items(probe)) return;
  }
  _cursor_rect[0] += grid;
  _cursor_rect[1] += grid;
  finalize_construction();
  refresh_interface_icons();
}

// The probe is a copy of the stretched item and carries its id, so no other item can take it in.
// merge() stands last in the test, tried once the id and the contact fit.
bool _housing_::merge_constructing_items(const housing_item& probe) {
  for (housing_item& item : meta._items)
    if (item._temp_id == probe._temp_id && item._bounds.touches(probe._bounds) && item.merge(&probe)) return true;
  return false;
}

void _housing_::finalize_construction() {
  if (!_constructing) return;
  // Sent before deselect_item(), which sets the index to 0 and would make chosen_item() name
  // another item. A second call returns at the check above, so the size goes out once.
  if (const housing_item* chosen = chosen_item()) send_updated_housing_item_to_server(*chosen);
  _constructing = false;
  deselect_item();
  refresh_interface_icons();
}

// The held item stays: removing it would leave the editor holding nothing it can drop or put back.
void _housing_::delete_item() {
  const __nvn_rect<int> cursor = {_cursor_rect[0], _cursor_rect[1], _cursor_rect[2], _cursor_rect[3]};
  const std::vector<housing_item*> found = meta.get_meta_struct_collision(cursor);
  if (found.empty()) return;
  // The bounds are copied and looked up again to get an iterator for the erase. Of two items with
  // identical bounds the earlier in the list is the one removed. No message is sent here.
  const __nvn_rect<int> bounds = found.front()->_bounds;
  auto gone = std::find_if(meta._items.begin(), meta._items.end(),
                           [&](const housing_item& item) { return item._bounds == bounds; });
  if (gone == meta._items.end() || (_relocate_item && gone->_temp_id == *_relocate_item)) return;
  meta._items.erase(gone);
  refresh_interface_icons();
}

// Shift 1 takes the next palette row, 2 the one before; tiles off the floor have none.
void _housing_::change_tile_color(int shift) {
  // Both limits matter: the floor's own sides keep the change on visible tiles, and max_side keeps
  // the index inside the tile array.
  const int col = floor_col(_cursor_rect[0]), row = floor_row(_cursor_rect[1]);
  housing_flooring& floor = meta._surface;
  if (col < 0 || row < 0 || col >= std::min(floor._w, housing_flooring::max_side) ||
      row >= std::min(floor._h, housing_flooring::max_side))
    return;
  int& palette_row = floor._tiles[col][row]._palette_index;
  // The rows wrap around: shift 1 on the last row gives 0, and shift 2 on row 0 gives the last.
  const int next = palette_row + (shift == 1 ? 1 : -1);
  palette_row = next >= housing_flooring::rows ? 0 : next < 0 ? housing_flooring::rows - 1 : next;
  send_housing_tile_color(col, row, palette_row);
}

void _housing_::cycle_shift_item() {
  if (_item_icons.empty()) return;
  housing_item* item = held_item();
  if (!item && _interface_cursor_index != 0) item = chosen_item();
  // The new variation is not sent here; it travels with the message of the next placing or drop.
  if (item) item->cycle_variations();
}

void _housing_::navigate_interface_icons(int step) {
  const int n = icon_count();
  if (n == 0) return;
  // Adding n keeps the remainder from going negative: with 4 icons, a step of -1 from 0 gives 3.
  _interface_cursor_index = (_interface_cursor_index + step + n) % n;
}

void _housing_::refresh_interface_icons() {
  if (_constructing) return;
  _item_icons.clear();
  // An item without a template draws nothing: placed from the bar, it would never be seen.
  for (const housing_item& item : meta._items)
    if (item._equipped == equipped && !item.placed() && !item._path.empty()) _item_icons.push_back(item._temp_id);
  const int n = icon_count();
  // Centres the icons: n of them, 16 pixels each, leave (160 - 16n) / 2 = (10 - n) * 8 on the
  // left. Three icons give 56, which floor16 then aligns.
  _hand_x = nvl::coord::floor16((bar_icons - n) * grid);
  if (_interface_cursor_index >= n) _interface_cursor_index = std::max(n - 1, 0);
}

void _housing_::reset_cursor() {
  const __nvn_rect<int> f = meta._surface.rect();
  _cursor_rect[0] = f._x + f._w / 2;
  _cursor_rect[1] = f._y + f._h / 2;
}

// The order counts: finalize_construction() needs the chosen icon to send the size, and drop()
// clears it.
void _housing_::let_go() {
  finalize_construction();
  drop();
}

void _housing_::drop() {
  if (housing_item* held = held_item()) held->_selected = 0;
  _constructing = false;
  _relocate_item.reset();
  _interface_cursor_index = 0;
}

std::vector<housing_item*> _housing_::get_collisions() const {
  const housing_item* probe = held_item();
  if (!probe) probe = chosen_item();
  if (!probe) return {};
  // With no icon chosen the cursor's own size is tested, which update() has set to the held
  // item's, if any. Otherwise the probe's size counts, and the probe never collides with itself.
  const bool bare = _interface_cursor_index == 0;
  const __nvn_rect<int> at = {_cursor_rect[0], _cursor_rect[1], bare ? _cursor_rect[2] : probe->_bounds._w,
                              bare ? _cursor_rect[3] : probe->_bounds._h};
  return others_at(at, probe->_temp_id);
}

// Whatever follows the cursor is drawn where the world draws the room, less the shake.
void _housing_::draw(int x, int y) {
  // From room to screen: a cursor at 72 with the camera at 40 and a shake of 2 is drawn at 30. The
  // bars below take neither.
  const int px = _cursor_rect[0] - camera.get_x() - x, py = _cursor_rect[1] - camera.get_y() - y;
  if (!_item_icons.empty()) {
    draw_held_item(px, py, get_collisions());
    _cursor.draw(px + _cursor_rect[2], py + _cursor_rect[3]);
  }
  draw_top_bar();
  draw_bottom_bar();
}

void _housing_::draw_held_item(int px, int py, const std::vector<housing_item*>& collisions) {
  // A stretched item already stands in the room at its placed position, so it is not drawn a
  // second time at the cursor.
  if (_constructing) return;
  const housing_flooring* floor = &meta._surface;
  const int cx = _cursor_rect[0], cy = _cursor_rect[1];
  const int col = floor_col(cx), row = floor_row(cy);
  if (housing_item* r = held_item()) {
    // A held item keeps its old room position until the drop, so that is taken off the point
    // passed. An item in the bar rests at (0, 0) and needs no such correction.
    r->freedraw_collision(px - r->_bounds._x, py - r->_bounds._y, cx, cy, col, row, collisions, floor);
    return;
  }
  if (_interface_cursor_index != 0) {
    housing_item* chosen = chosen_item();
    if (!chosen) return;
    // A detail item over exactly one table is drawn as if the spot were free. The overlap affects
    // the look alone: place_item() does not ask for it.
    const bool on_table = collisions.size() == 1 && collisions[0]->_table && chosen->_detail;
    if (collisions.empty() || on_table)
      chosen->freedraw(px + chosen->_bounds._x, py + chosen->_bounds._y, col, row, floor);
    else
      chosen->freedraw_collision(px, py, cx, cy, col, row, collisions, floor);
    return;
  }
  // For the bare cursor the first icon's item lends its drawing: inverted over free floor, in the
  // meta_void colours over furniture.
  housing_item* first = icon(0);
  if (!first) return;
  if (collisions.empty())
    first->freedraw_inverted(px + first->_bounds._x, py + first->_bounds._y, col, row, _cursor_rect[2],
                             _cursor_rect[3], floor);
  else
    first->freedraw_crop(px, py, _cursor_rect[2], _cursor_rect[3], meta_void);
}

void _housing_::draw_top_bar() {
  _interface_top_bar.draw(0, 0);
  _hotkeys_graphics_1.draw(0, 0);
  _hotkeys_graphics_2.draw(0, 0);
}

void _housing_::draw_bottom_bar() {
  _interface_bottom_bar.draw(0, 0);
  for (int i = 0; i < icon_count(); ++i) {
    housing_item* item = icon(i);
    // An icon whose item has gone leaves a gap, so the later ones still line up with the selector.
    if (!item) continue;
    item->_brush._sprite.set_chart(0);
    item->freedraw_crop(_hand_x + icon_size * i, bar_y, icon_size, icon_size, meta_interface);
    // The sprite belongs to the room's item, not to the bar, so its chart is set back after the
    // icon is drawn.
    item->_brush._sprite.set_chart(1);
  }
  _interface_cursor.draw(_hand_x + icon_size * _interface_cursor_index, bar_y);
}
