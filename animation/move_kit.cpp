/*
 * Builds the shared pieces of the move animations in two ways. Some functions append steps to the
 * script of an effect the caller holds; others put picture shakes, portrait nudges and the punch
 * sound on the event queue themselves. The sparks are made here with their script already begun
 * and returned, so the caller still has to queue them.
 */
#include "animation/move_kit.h"

#include <SDL.h>

#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/events/epq.h"

namespace {

constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
constexpr int portrait_size = 56;
constexpr int sound_channel = 1, punch = 37;
constexpr char sound_restart = 8;
constexpr int gleam_frames = 8;

// The glint's pictures and where each stands from (gx, gy).
struct glint {
  __nvn_rect<int> cell;
  int offset;
};
// The offset is (32 - width) / 2, which keeps every cell centred on the same point: 12 for a width
// of 8, 8 for 16, 0 for 32.
const glint glints[] = {{{0, 0, 8, 8}, 12},   {{0, 8, 8, 8}, 12},   {{8, 0, 16, 16}, 8},
                            {{8, 16, 16, 16}, 8}, {{24, 0, 32, 32}, 0}, {{8, 16, 16, 16}, 8},
                            {{8, 0, 16, 16}, 8},  {{0, 8, 8, 8}, 12},   {{0, 0, 8, 8}, 12}};

}  // namespace

// On false x and y keep what the caller had in them, so they must not be used then.
bool move_kit::place_of(const icon* ico, int& x, int& y) {
  if (!ico || !ico->_sprite) return false;
  x = ico->_sprite->_dst_rect._x;
  y = ico->_sprite->_dst_rect._y;
  return true;
}

void move_kit::src(video_effect* e, __nvn_rect<int> r) { e->push_back(vfx_event(VEE_SRC_RECT, r)); }
void move_kit::dst(video_effect* e, __nvn_rect<int> r) { e->push_back(vfx_event(VEE_DST_RECT, r)); }
void move_kit::sleep(video_effect* e, int frames) { e->push_back(vfx_event(VEE_SLEEP, frames)); }
void move_kit::load(video_effect* e, const char* path) { e->push_back(vfx_event(VEE_LOAD_IMAGE, path)); }

void move_kit::shake_frame(int o) { epq::post_proc(whole_picture, {o, 0, 160, 144}); }

// For {2, -2, 0} with open_end the waits follow 2 and -2 but not 0. A list that does not end in 0
// leaves the picture shifted.
void move_kit::shake(std::initializer_list<int> offsets, int gap, bool open_end) {
  size_t left = offsets.size();
  for (int o : offsets) {
    shake_frame(o);
    if (--left > 0 || !open_end) epq::sleep(gap);
  }
}

void move_kit::nudge(int slot, int x, int y) { epq::icon_dst_rect(slot, x, y, portrait_size, portrait_size); }

void move_kit::punch_sound() { epq::play_sound(sound_channel, punch, sound_restart); }

video_effect* move_kit::spark_after(const unsigned short* colors, int x, int y, int n, int m) {
  // The empty destination keeps the spark unseen until the first rectangle step, which comes after
  // the wait.
  video_effect* e = make_video_effect("effects/hit3.bmp", 0, colors, {0, 0, 24, 24}, {}, 0);
  if (n > 0) sleep(e, n);
  dst(e, {x, y, 24, 24});
  sleep(e, m);
  return e;
}

video_effect* move_kit::spark_for(const unsigned short* colors, int x, int y, int m) {
  video_effect* e = make_video_effect("effects/hit3.bmp", 0, colors, {0, 0, 24, 24}, {x, y, 24, 24}, 0);
  sleep(e, m);
  return e;
}

void move_kit::gleam(video_effect* e, int gx, int gy) {
  for (const glint& g : glints) {
    src(e, g.cell);
    dst(e, {gx + g.offset, gy + g.offset, g.cell._w, g.cell._h});
    sleep(e, gleam_frames);
  }
}
