// Map files are content from outside: any bytes must read without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norvane/file_formats/nvq_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  map m;
  nvl::nvq_file::read_nvq_file(&m, reinterpret_cast<const char*>(data), static_cast<int>(size), "tilemap/fuzz.nvq");
  nvl::nvq::init_gids(&m);
  if (m._w * m._h <= 40 * 40) {  // writing out large layers tells nothing new and is slow
    std::vector<char> out;
    nvl::nvq_file::serialize_nvq(&m, 2, out);
  }
  return 0;
}
