#include "game/world/map_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

map_file_bytes read_xor_map_file(const char* file) {
  // The buffer keeps a byte for the terminator, so a file that would fill the 8 MiB is refused, not
  // cut. It holds the file as it stands rather than all 8 MiB, and is not cleared first: only the bytes
  // read and their terminator are ever looked at, and taking and clearing 8 MiB per load cost more than
  // the rest of a level change. A file grown since its size was taken is refused by the read.
  const long long file_size = system_storage::get_file_size(file);
  const int capacity = static_cast<int>(std::min<long long>(file_size + 1, nvl::nvq_buffer_size));
  map_file_bytes out;
  out.data = std::make_unique_for_overwrite<char[]>(capacity);
  if (system_storage::open_binary_file(out.data.get(), capacity, file, out.size) != 0) return {};
  advanced_xor_encrypt_decrypt(out.data.get(), out.size);
  return out;
}

int open_xor_map(map* m, const char* path) {
  char file[nvl::path::capacity];
  if (nvl::path::copy(file, path ? path : "") < 0 || !file[0]) return 1;
  nvl::path::fix_extension(file, ".nvq");
  const map_file_bytes bytes = read_xor_map_file(file);
  if (!bytes.data) return 1;
  const int result = open_map(m, bytes.data.get(), file, bytes.size);
  for (int i = 0; i < m->_tileset_size; ++i) load_tileset_graphics(m->_tilesets[i]);
  nvl::nvq::init_gids(m);
  return result;
}

int open_map(map* m, const char* buffer, const char* path, int size) {
  initialize_map(m, buffer, path, size);
  return nvl::nvq_file::read_nvq_file(m, buffer, size, path);
}

namespace {

void copy_cut(char* dst, const char* src, size_t capacity) {
  const size_t n = std::min(std::strlen(src), capacity - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

}  // namespace

int initialize_map(map* m, const char*, const char* path, int) {
  nvl::nvq::clear_map(m);
  char name[nvl::path::capacity], folder[nvl::path::capacity];
  nvl::path::get_file_name(name, path ? path : "");
  nvl::path::get_working_dir(folder, path ? path : "");
  if (!name[0]) {
    std::printf("ERROR\tinitialize_map: file name error!\n");
    return 1;
  }
  if (!folder[0]) {
    std::printf("ERROR\tinitialize_map: file directory error!\n");
    return 1;
  }
  copy_cut(m->_name, name, sizeof m->_name);
  copy_cut(m->_path, folder, sizeof m->_path);
  return 0;
}

void maps_folder_file(char* file, const char* name, const char* extension) {
  char joined[nvl::path::capacity];
  file[0] = 0;
  if (nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_maps_directory(), name)) < 0) return;
  nvl::path::encrypt_path(file, joined);
  nvl::path::fix_extension(file, extension);
}

tileset* load_tileset_graphics(tileset* ts) {
  if (!ts) return ts;
  char file[nvl::path::capacity];
  maps_folder_file(file, ts->_filepath, ".qif");
  SDL_Surface* image = file[0] ? load_index_map_file(file) : nullptr;
  if (image) {
    ts->_file_size = static_cast<int>(system_storage::get_file_size(file));
  } else {
    std::printf("ERROR\tFailed loading tileset!");
    log_app_event(DEBUG, RESOURCE_MANAGER, 0, 0, "Failed loading tileset! (%s)\n", ts->_filepath);
    ts->_file_size = 0;
    image = nvl::surface::create(ts->_w * 8, ts->_h * 8);
  }
  init_tileset_graphics(ts, image);
  SDL_FreeSurface(image);
  return ts;
}
