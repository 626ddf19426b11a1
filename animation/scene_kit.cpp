#include "animation/scene_kit.h"

#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/match/match_controller.h"

namespace {

// Room for every colour the scenes name (they name fewer than twenty); a colour past it is looked
// up each time, never stored, so the table cannot grow.
struct color_memo {
  int rgb;
  unsigned short id;
};
constexpr int memo_size = 32;
color_memo memo[memo_size];
int memo_count = 0;

}  // namespace

unsigned short scene_color(int rgb) {
  for (int i = 0; i < memo_count; ++i)
    if (memo[i].rgb == rgb) return memo[i].id;
  const unsigned short id = find_color(rgb);
  if (memo_count < memo_size) memo[memo_count++] = {rgb, id};
  return id;
}

icon* full_screen_plate(unsigned short color, int z) {
  const unsigned short colors[4] = {color, 0, 0, 0};
  return make_icon("pixels.bmp", 0, colors, {0, 0, 1, 1}, {0, 0, 160, 144}, z, false);
}

void add_step(video_effect* e, __nvn_rect<int> dst, int frames) {
  e->push_back(vfx_event(VEE_DST_RECT, dst))->push_back(vfx_event(VEE_SLEEP, frames));
}

void queue_sky_columns(const sky_band* bands, int count, tile_queue queue) {
  for (int x = 0; x < 160; x += 8)
    for (int i = 0; i < count; ++i) queue(bands[i].image, bands[i].colors, bands[i].src, {x, bands[i].y, 8, bands[i].h});
}
