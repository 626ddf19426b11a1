// ".qif" images are content from outside: read as sprite and as tileset image, and cut into tiles.
#include <cstddef>
#include <cstdint>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(qif_buffer_size)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  iif sprite;
  make_iif_from_file_data(&sprite, bytes, static_cast<int>(size));
  SDL_Surface* image = make_index_map_from_file_data(bytes, static_cast<int>(size));
  if (image) {
    // A few tiles more than the image holds, so cells past its edge are cut too.
    int w = image->w / 8 + 1, h = image->h / 8 + 1;
    tileset* ts = make_tileset("fuzz", w < 4 ? w : 4, h < 4 ? h : 4);
    init_tileset_graphics(ts, image);
    release_tileset(ts);
    SDL_FreeSurface(image);
  }
  return 0;
}
