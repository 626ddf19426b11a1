// Converts an image whose red channel holds palette indexes into a ".qif" file.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "norvane/file_formats/iif.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"
#include "tools/content_path.h"

// Loads an image, converts it into a fixed-size buffer and writes the used part below the base
// folder under a shifted name. An image that cannot be read or converted ends the run before any
// file is written. The path written is printed on success; the exit code is 2 for wrong usage and
// 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: make_qif IMAGE BASE_DIR PATH\n"
                 "  converts IMAGE (at most 255 x 255 pixels; red 0..126 is the palette index,\n"
                 "  brighter red transparent) to BASE_DIR/PATH (extension .qif), PATH letter-shifted\n");
    return 2;
  }
  SDL_Surface* image = IMG_Load(argv[1]);
  if (!image) {
    std::fprintf(stderr, "ERROR\tmake_qif: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  auto data = std::make_unique<char[]>(qif_buffer_size);
  // Returns the number of bytes used, and only that many are written later; 0 means failure. The
  // surface is freed before the check so that both outcomes release it.
  int size = convert_bmp_to_iif_file_data(data.get(), qif_buffer_size, image);
  SDL_FreeSurface(image);
  if (size == 0) {
    std::fprintf(stderr, "ERROR\tmake_qif: %s is larger than 255 x 255 pixels\n", argv[1]);
    return 1;
  }
  char below[nvl::path::capacity];
  if (nvl::path::copy(below, argv[3]) < 0) return 1;
  nvl::path::fix_extension(below, ".qif");
  std::string out = content_file_path(argv[2], below);
  if (system_storage::write_file_binary(out.c_str(), data.get(), size) != 0) {
    std::fprintf(stderr, "ERROR\tmake_qif: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
