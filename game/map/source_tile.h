#pragma once
#include <vector>

#include "norvane/core/geometry.h"

struct tileset;
class map;

// Tile kinds, as the tile-set file names give them.
enum source_tile_kind : int { tile_plain = 0, tile_tall_grass = 1, tile_water = 3, tile_decoration = 7 };

// One tile id of a map made drawable: the tile set, the cell shown now and, for animated tiles, the
// columns its frames step through.
class source_tile {
 public:
  int _tileset_id = 0;
  int _tex_h = 0;
  int _tex_v = 0;
  int _frame_skip = 0;   // columns between two frames
  int _frame_count = 0;  // highest frame number
  int _frame_id = 0;
  int _flag = tile_plain;  // the tile kind
  int _anim = 0;           // 3 follows the water frame, 7 the common frame, 0 stays
  int _logic = 0;          // the rule it was built with
  tileset* _ts = nullptr;
  __nvn_rect<int> _src_rect{0, 0, 8, 8};
  int _root_x = 0;  // column of frame 0
  int _x = 0;
  int _y = 0;
  int _gid = 0;

  // The clocks every animated tile follows, for the world's life: the common frame (0..7), and the
  // water frame (0..3) with the counter that drives it.
  static int src_tile_f;
  static int _water_iterator;
  static int src_tile_water_f;

  // The default tile: it draws nothing.
  source_tile() = default;
  // Tile id gid of ts, whose first tile is first_gid on the map being built.
  source_tile(tileset* ts, int first_gid, int gid, int kind, int logic);

  // Advance the clocks on the frames whose pulse is set (20 frames common, 24 water).
  static void update_anim();
  static void update_water();
  // The clocks back at their start, as the world that follows them is made again.
  static void reset_clocks();

  void set_frame_water(int f);
  void set_frame_normal(int f);
  void update_frame(int f) { _x = _root_x + f * _frame_skip; }
  // The current cell on the picture at dest, in the location palette; a cell outside its tile set
  // or a set whose image failed draws nothing.
  void draw(__nvn_rect<int> dest) const;
  // Kept for callers that scale a tile to a window; the picture is never scaled, so it does nothing.
  void project_to_texture(int width, int height) const {
    (void)width;
    (void)height;
  }
};

// A map's source tiles: [0] every tile by id with the default tile at 0, [1] the animated ones in
// the same order (they point into [0], which never grows after it is built).
struct source_tile_lists {
  std::vector<source_tile> _all;
  std::vector<source_tile*> _animated;

  // Both lists afresh for m's tile sets, ids from 1 in set order.
  void build(const map* m);
  void clear();
  // The tile of an id that may be drawn: above 0 and inside [0]; null otherwise.
  const source_tile* drawable(int id) const;
  // Steps every animated tile to the current clocks.
  void animate();
  // Draws layer `layer` of m inside the window (left, top, right, bottom in tiles, right and bottom
  // exclusive) at x, y; kind 0 draws every tile, another only tiles of that kind.
  void draw_layer(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const;
};

// The kind and rule of a tile set from its file name (folder removed); false for a plain set.
bool source_tile_rule(const char* file, int& kind, int& logic);

// The loaded map's lists: the world builds, steps and draws them and the collisions read them. The
// world empties them when it is made and when it goes, so they hold nothing while no world exists.
extern source_tile_lists loaded_source_tiles;
void build_source_tiles(const map* m);
void update_source_tiles(int frames);
// The first animated tile of the loaded map following anim, or null; m is not read.
const source_tile* get_src_tile(const map* m, int anim);
