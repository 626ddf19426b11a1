#pragma once
#include "norvane/core/geometry.h"

struct icon;
struct video_effect;

// The building blocks the start-up show and the title scene share.

// The colour id of chart 0 nearest to 0xRRGGBB. Palette 0 holds only its generated ramps and a
// lookup walks all 64,001 of them, so each colour is looked up once and kept.
unsigned short scene_color(int rgb);

// A picture-wide plate of pixels.bmp in one colour of chart 0 (its first layer), at the depth.
icon* full_screen_plate(unsigned short color, int z);

// One step of a path: the destination rectangle, then a wait of `frames`.
void add_step(video_effect* e, __nvn_rect<int> dst, int frames);

// One band of a sky built of tiles down the picture: the image part shown in each 8-pixel column,
// from row y, h rows high.
struct sky_band {
  const char* image;
  const unsigned short* colors;
  __nvn_rect<int> src;
  int y, h;
};
using tile_queue = void (*)(const char* image, const unsigned short* colors, __nvn_rect<int> src,
                            __nvn_rect<int> dst);
// Hands every band's tile of every column to queue, column by column, the bands in their order.
void queue_sky_columns(const sky_band* bands, int count, tile_queue queue);
