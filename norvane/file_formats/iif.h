#pragma once
#include <SDL2/SDL.h>

#include <memory>

// The ".qif" image: byte 0 width, byte 1 height (pixels, unsigned), then one byte per pixel,
// rows top to bottom. A pixel byte is a colour slot plus one.

// Largest ".qif" file the readers take in: 512 * 512 pixels and a small header margin.
constexpr int qif_buffer_size = 512 * 512 + 18;

// Four-mask image: mask j is white where the image has colour slot j, black (transparent key)
// elsewhere. The image owns its four surfaces.
struct iif {
  int _id = 0;
  int _w = 0;
  int _h = 0;
  SDL_Surface* _surface[4] = {};
  char _path[260] = {};

  iif() = default;
  ~iif();
  iif(const iif&) = delete;
  iif& operator=(const iif&) = delete;

  // Colour modulation back to white and no blending, after a tinted draw.
  void reset();
  void release_surfaces();
};

// Serial number of the next image read; counts from 0 for the life of the program.
extern int iif_id;

// Fills dst from the first size bytes of a ".qif" file. Data too short for its own width and
// height is refused: dst is left an image of size 0 without surfaces.
iif* make_iif_from_file_data(iif* dst, const char* data, int size);
// Reads a ".qif" file as a sprite image; a file that cannot be read gives an image of size 0.
iif* load_iif_file(const char* path);

// Writes the ".qif" bytes of a surface into out (capacity bytes): per pixel its red plus one, any
// red above 126 taken as 128. Returns the bytes written, 0 when the surface is larger than 255 x
// 255 pixels or does not fit.
int convert_bmp_to_iif_file_data(char* out, int capacity, SDL_Surface* s);
// A new image converted from a surface; an image of size 0 when the surface cannot be stored.
iif* bmp_to_iif(SDL_Surface* s);

// Inverts red, green and blue of every pixel of s whose pixel in mask has a red other than 0.
// Both surfaces must be of the fixed format; the overlap of the two sizes is treated.
void invert_surface_colors_using_bw_mask(SDL_Surface* s, SDL_Surface* mask);

// A new surface of the size of s: white where the red of s equals c, black elsewhere, black as
// transparent key.
SDL_Surface* make_surface_mask(SDL_Surface* s, int c);

// Tileset image: a surface whose red holds location-palette indexes (byte b gives index
// (b - 1) mod 256), white where the byte is 127. Null for a width below 8, a height of 0, or data
// too short for its size.
SDL_Surface* make_index_map_from_file_data(const char* data, int size);
SDL_Surface* load_index_map_file(const char* path);

// A whole file of fewer than qif_buffer_size bytes in a zeroed buffer of its own size plus one, and
// at least two bytes; size 0 when it cannot be read or is larger.
struct qif_file_bytes {
  std::unique_ptr<char[]> data;
  int size = 0;
};
qif_file_bytes read_qif_file(const char* path);
