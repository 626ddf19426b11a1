#pragma once
#include <optional>

#include "norvane/core/geometry.h"
#include "norvane/core/map_elements.h"
#include "norvane/core/nvn_dir.h"

class map;

// The questions the world asks of the loaded map. Positions are map pixels unless tiles are named;
// a tile is 8 x 8 pixels, an entity cell 16 x 16.

// The 16 x 16 cell ahead of a point: between cells, the cell it is moving into; on the grid, the
// next one.
__nvn_rect<int> forward_gon(int x, int y, nvn_dir dir);
__nvn_rect<int> forward_gon(__nvn_rect<int> r, nvn_dir dir);

// Whether any of r lies outside the map. A cell starting on the right or bottom edge lies wholly
// beyond it: a step there would leave the map, as in the room, whose map is its floor.
bool outside_map(const map* m, __nvn_rect<int> r);
// The first rectangle element of that kind that overlaps r (touching edges do not count), or null.
element* get_rect_invade(const map* m, __nvn_rect<int> r, int kind);
// The zones (kind 1) overlapping r: the first one's id and text, the bounding box of all of them;
// id 0, no text and an empty rectangle when none does.
rect_element check_zone_collision(const map* m, __nvn_rect<int> r);
// Widens dest's rectangle to the bounding box of both.
void min_max(element& dest, const element& other);

// The window of tiles covering r, whose x and y are pixels and width and height counts of tiles:
// left, top, right and bottom (right and bottom exclusive), clamped to the map.
__nvn_rect<int> make_cull_rect(const map* m, __nvn_rect<int> r);

// Column and row of a tile of that kind on layer 0 whose 8 x 8 cell touches r (edges count),
// looking at the top-left tile of each 16-pixel cell; nothing outside the map or at a tile id the
// world's source tiles do not list.
std::optional<__TEMPLATE_O2<int>> get_tile_invade1(const map* m, __nvn_rect<int> r, int kind);

// The animation folder word of a direction: "up", "down", "horiz" or "invalid".
const char* axis_path(nvn_dir dir);
// Fishing is possible everywhere.
bool check_fishing_spot(__nvn_rect<int> r);
