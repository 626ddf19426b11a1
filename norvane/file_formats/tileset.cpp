/*
 * Shares tilesets between maps by file name and builds their tile graphics on demand. make_tileset
 * finds or creates an entry and counts a reference, and release_tileset deletes it with the last
 * one. Gid lookups give null until init_tileset_graphics has run.
 */
#include "norvane/file_formats/tileset.h"

#include <cstring>

#include "norvane/file_formats/surface_format.h"

std::unordered_map<std::string, tileset*> tilesets;

tileset::tileset(const char* file, int w, int h) : _w(w), _h(h), _gid_size(w * h) {
  const size_t n = std::strlen(file) + 1;
  _filepath = new char[n];
  std::memcpy(_filepath, file, n);
}

tileset::~tileset() {
  if (_tg) {
    for (int x = 0; x < _w; ++x) {
      for (int y = 0; y < _h; ++y) delete _tg[x][y];
      delete[] _tg[x];
    }
    delete[] _tg;
  }
  delete[] _coords;
  delete[] _filepath;
}

tile_coords* tileset::get_gid(int first_gid, int gid) {
  if (!_coords || !holds(first_gid, gid)) return nullptr;
  return &_coords[gid - first_gid];
}

// For a name already listed, w and h are ignored and the existing tileset is returned.
tileset* make_tileset(const char* file, int w, int h) {
  auto found = tilesets.find(file);
  tileset* ts = found != tilesets.end() ? found->second : nullptr;
  if (!ts) {
    ts = new tileset(file, w, h);
    tilesets[file] = ts;
  }
  ++ts->_refs;
  return ts;
}

void release_tileset(tileset* ts) {
  if (!ts || --ts->_refs > 0) return;
  auto found = tilesets.find(ts->_filepath);
  // After clear_tileset_files another tileset may be listed under this name, so only the entry for
  // ts itself is erased.
  if (found != tilesets.end() && found->second == ts) tilesets.erase(found);
  delete ts;
}

// Forgets the names without deleting: holders still release their tilesets.
void clear_tileset_files() { tilesets.clear(); }

tileset* init_tileset_graphics(tileset* ts, SDL_Surface* image) {
  if (ts->_tg) return ts;
  SDL_Surface* converted = nullptr;
  if (image && image->format->format != nvl::surface::pixel_format)
    image = converted = SDL_ConvertSurfaceFormat(image, nvl::surface::pixel_format, 0);
  if (!ts->_coords) ts->_coords = new tile_coords[ts->_gid_size];
  ts->_tg = new tile_graphic**[ts->_w];
  for (int x = 0; x < ts->_w; ++x) ts->_tg[x] = new tile_graphic*[ts->_h];
  // Ids run row by row: with a width of 4, id 6 is x = 2, y = 1.
  for (int y = 0, id = 0; y < ts->_h; ++y) {
    for (int x = 0; x < ts->_w; ++x, ++id) {
      ts->_coords[id]._x = x;
      ts->_coords[id]._y = y;
      ts->_tg[x][y] = new tile_graphic(image, id);
    }
  }
  SDL_FreeSurface(converted);
  return ts;
}

tile_graphic* get_tile_graphic(tileset* ts, int first_gid, int gid) {
  if (!ts || !ts->_tg) return nullptr;
  tile_coords* c = ts->get_gid(first_gid, gid);
  return c ? ts->_tg[c->_x][c->_y] : nullptr;
}
