#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>

#include "norvane/file_formats/tile_graphic.h"

// Position of a tile in its tileset's grid.
struct tile_coords {
  int _id = 0;
  int _x = 0;
  int _y = 0;
};

// One tileset image cut into tiles. A record is shared by every map that names the same file:
// each holder takes a reference (make_tileset) and gives it back (release_tileset); the last one
// frees the record, its coordinates and its tile graphics. Maps number the tiles each their own way,
// so the record holds no map-wide ids: lookups take the id the map gave the tileset's first tile.
struct tileset {
  char* _filepath = nullptr;
  int _file_size = 0;
  int _w = 0;
  int _h = 0;
  int _gid_size = 0;
  tile_coords* _coords = nullptr;
  tile_graphic*** _tg = nullptr;
  int _refs = 0;

  tileset(const char* file, int w, int h);
  ~tileset();
  tileset(const tileset&) = delete;
  tileset& operator=(const tileset&) = delete;

  // Coordinates of a map-wide tile id, for a map whose first id of this tileset is first_gid; null
  // outside this tileset's range.
  tile_coords* get_gid(int first_gid, int gid);
  bool holds(int first_gid, int gid) const { return gid >= first_gid && gid - first_gid < _gid_size; }
};

// Tilesets by file name.
extern std::unordered_map<std::string, tileset*> tilesets;

// The cached tileset of file, or a new cached one of w x h tiles; either way one more reference.
tileset* make_tileset(const char* file, int w, int h);
// Gives back one reference; the last frees the record and takes it out of the cache.
void release_tileset(tileset* ts);
// Forgets every cached name; the records stay with the maps that hold them.
void clear_tileset_files();

// Cuts the tile graphics of ts out of its index-map image. A tileset already cut keeps its
// graphics, since maps that share it point at them.
tileset* init_tileset_graphics(tileset* ts, SDL_Surface* image);
// The tile graphic of a map-wide tile id (first_gid as for get_gid); null outside the tileset's range
// or before it is cut.
tile_graphic* get_tile_graphic(tileset* ts, int first_gid, int gid);
