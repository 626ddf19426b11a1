#pragma once
#include <vector>

#include "norvane/core/map.h"

// The ".nvq" map file: version, size code and flag bytes, then tagged records: <t> tilesets,
// <r> rectangles, <p> points, <e> entities (decimal fields, quoted texts) and <l> tile layers
// (two bytes a gid, low digit first in base 254).
namespace nvl {

// Limits a map file may ask for. A tileset image is at most 255 pixels a side, so 32 tiles; the
// layers cannot name a gid above 65,023.
constexpr int nvq_max_tilesets = 400;
constexpr int nvq_max_tileset_side = 32;
constexpr int nvq_max_gid = 65023;
// The loader's buffer holds the file and one terminating byte.
constexpr int nvq_buffer_size = 8 * 1024 * 1024;

struct nvq_file {
  // Fills m from the first size bytes of file_buffer; fp names the file (its name and folder
  // become the map's). 0, or 1 when fp has no file name or no folder (m unchanged).
  static int read_nvq_file(map* m, const char* file_buffer, int size, const char* fp);
  // Writes m as filename with the extension ".nvq" into the maps folder; compression 2 puts
  // line breaks between records. 0, 1 without tilesets, 2 with more than 400, 3 when the map
  // cannot be stored so that it reads back, 4 when the file cannot be written.
  static int write_nvq_file(map* m, char compression, const char* file_dir, const char* filename);
  // The file's bytes for m, with the results of write_nvq_file (never 4).
  static int serialize_nvq(map* m, char compression, std::vector<char>& out);
};

}  // namespace nvl
