/*
 * Gives a move script its target portrait, the steps of its effects and its whole-picture frames.
 * Fetching a target sets one shared flag from whether the slot has a portrait; queue reads that
 * flag to pass an effect on or free it, and the target's destructor raises it again. A second
 * fetched target alive at the same time would overwrite the first one's answer.
 */
#include "animation/move_script.h"

#include <algorithm>

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "animation/match_effect.h"

namespace move_script {

namespace {
// Whether the running script's effects have a portrait to stand on; set as each script starts.
bool placing = true;
}  // namespace

target::target(const icon* portrait) : _fetched(true) {
  shown = portrait && portrait->_sprite;
  if (shown) {
    ico = portrait;
    base = portrait->_base_rect;
    now = portrait->_sprite->_dst_rect;
  }
  placing = shown;
}

target::~target() {
  // A default-made target never set the flag, so it must not raise it for a script still running.
  if (_fetched) placing = true;
}

// Built straight in the caller's variable, so the destructor runs once, at the end of the caller's
// scope. Dropping the result would raise the flag at once.
target fetch(int pos) { return target(ves::get_icon(0, pos)); }

void anywhere() { placing = true; }

// Takes the effect over in both cases; the caller must not touch e afterwards.
void queue(video_effect* e) {
  if (placing) {
    epq::add_video_effect(e);
    return;
  }
  e->free_me();
  delete e;
}

void src(video_effect* e, __nvn_rect<int> r) { e->push_back(vfx_event(VEE_SRC_RECT, r)); }
void dst(video_effect* e, __nvn_rect<int> r) { e->push_back(vfx_event(VEE_DST_RECT, r)); }
void sleep(video_effect* e, int frames) { e->push_back(vfx_event(VEE_SLEEP, frames)); }
void step(video_effect* e, __nvn_rect<int> r) { add_step(e, r, 1); }
void colors(video_effect* e, unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3) {
  e->push_back(vfx_event(VEE_COLORS, c0, c1, c2, c3));
}

// Testing for 0 also suits negative numbers, whose odd remainder is -1: -4 becomes -3 and -3
// stays.
int odd(int v) { return v % 2 == 0 ? v + 1 : v; }

void push_picture(int dx, int dy, int frames) {
  epq::post_proc(whole_picture, {dx, dy, 160, 144});
  if (frames) epq::sleep(frames);
}

void identity() { push_picture(0, 0, 0); }

__nvn_rect<int> in_scene(__nvn_rect<int> r) {
  r._h = static_cast<int>(std::clamp<long long>(scene_last_row + 1LL - r._y, 0, std::max(r._h, 0)));
  return r;
}

void add_in_scene(post_processing_effect& f, SDL_Rect src, SDL_Rect dst) {
  const long long room_src = scene_last_row + 1LL - src.y, room_dst = scene_last_row + 1LL - dst.y;
  if (src.h <= 0 || dst.h <= 0 || room_src <= 0 || room_dst <= 0) return;
  if (room_src < src.h || room_dst < dst.h) {
    // Compares room_src / src.h with room_dst / dst.h without dividing; the tighter side sets the
    // cut. With heights 10 and 20 and 5 source rows free, the pair becomes 5 and 10. The other
    // height is worked out before its divisor is overwritten.
    if (room_src * dst.h < room_dst * src.h) {
      dst.h = static_cast<int>(room_src * dst.h / src.h);
      src.h = static_cast<int>(room_src);
    } else {  // a row stretched onto several keeps its one row
      src.h = static_cast<int>(std::min(room_src, (room_dst * src.h + dst.h - 1) / dst.h));
      dst.h = static_cast<int>(room_dst);
    }
  }
  if (src.h > 0 && dst.h > 0) f.add(src, dst);
}

post_processing_effect identity_frame() { return post_processing_effect(whole_picture, whole_picture, false); }

}  // namespace move_script
