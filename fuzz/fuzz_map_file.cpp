// Map files are content from outside: any bytes must read without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norvane/file_formats/nvq_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  // The second byte sizes the layers, which are allocated before anything is read. Grids beyond the
  // largest world map (360 x 250) walk the same code and only slow the search.
  int w = 0, h = 0;
  if (size >= 2 && nvl::sz::sztoi(&w, &h, static_cast<char>(data[1])) && w * h > 360 * 360) return 0;
  map m;
  nvl::nvq_file::read_nvq_file(&m, reinterpret_cast<const char*>(data), static_cast<int>(size), "tilemap/fuzz.nvq");
  nvl::nvq::init_gids(&m);
  if (m._w * m._h <= 40 * 40) {  // writing out large layers tells nothing new and is slow
    std::vector<char> out;
    nvl::nvq_file::serialize_nvq(&m, 2, out);
  }
  return 0;
}
