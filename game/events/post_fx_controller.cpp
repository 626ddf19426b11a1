#include "game/events/post_fx_controller.h"

#include <utility>

#include "platform/video.h"

namespace {

constexpr SDL_Rect whole_picture{0, 0, picture_width, picture_height};

SDL_Rect sdl_rect(__nvn_rect<int> r) { return {r._x, r._y, r._w, r._h}; }

// An empty rectangle copies nothing; it never reaches the scaled blit, which divides by its size.
void blit(const SDL_Rect& src, SDL_Rect dst) {
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  SDL_Rect s = src;
  SDL_UpperBlitScaled(video::_color_surface, &s, video::_post_fx_surface, &dst);
}

}  // namespace

void post_fx_controller::reset_rects() {
  _split = post_processing_effect();
  _split.add(whole_picture, whole_picture);
}

void post_fx_controller::overrides(__nvn_rect<int> src_rect, __nvn_rect<int> dst_rect, bool invert, int) {
  reset_rects();
  _split.add(sdl_rect(src_rect), sdl_rect(dst_rect), invert);
}

void post_fx_controller::set(const post_processing_effect* e) {
  _anim.clear();
  _anim._loop = 0;
  _pos = 0;
  if (e) _anim.add(*e);
  update();
}

void post_fx_controller::seq(post_processing_animation* a) {
  _anim.clear();
  _pos = 0;
  if (a) {
    _anim._loop = a->_loop;
    _anim._post_proc_effects = std::move(a->_post_proc_effects);
    a->clear();
  }
  update();
}

void post_fx_controller::update() {
  advance();
  apply();
}

void post_fx_controller::advance() {
  if (_pos >= _anim.size()) return;
  _split = _anim._post_proc_effects[_pos];
  ++_pos;
  if (_pos == _anim.size() && _anim._loop != 0) _pos = 0;
}

// Each pair is copied three times, the second and third shifted a picture's width right and left,
// so that a pair moved sideways wraps the picture around.
void post_fx_controller::apply() const {
  if (!video::_color_surface || !video::_post_fx_surface) return;
  for (int i = 0; i < _split.size(); ++i) {
    SDL_Rect s = _split._src[i];
    SDL_Rect d = _split._dst[i];
    fix(s, d);
    blit(s, d);
    for (const int shift : {picture_width, -picture_width}) {
      d = _split._dst[i];
      d.x += shift;
      fix(s, d);
      blit(_split._src[i], d);
    }
  }
}
