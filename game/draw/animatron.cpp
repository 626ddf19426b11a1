#include "game/draw/animatron.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/anim_content.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

// The one scratch image every animatron crops a mirrored or overhanging frame into. Its surfaces
// are kept between draws and grown only for a larger frame; each draw uses their top-left corner
// of the frame's size, cleared and set back to a new surface's state, so that it draws exactly as
// a scratch made for that draw alone.
iif sprite_canvas;
SDL_BlendMode fresh_blend_mode = SDL_BLENDMODE_NONE;

bool grow_canvas(int w, int h) {
  SDL_Surface* first = sprite_canvas._surface[0];
  if (first && first->w >= w && first->h >= h) return true;
  if (first) w = std::max(w, first->w), h = std::max(h, first->h);
  sprite_canvas.release_surfaces();
  for (SDL_Surface*& layer : sprite_canvas._surface) {
    layer = nvl::surface::create(w, h);
    if (!layer) {
      sprite_canvas.release_surfaces();
      return false;
    }
    nvl::surface::key_black(layer);
  }
  SDL_GetSurfaceBlendMode(sprite_canvas._surface[0], &fresh_blend_mode);
  return true;
}

// The part of the sheet under rect in the canvas's corner, transparent where rect leaves the sheet.
bool crop_into_canvas(iif& sheet, __nvn_rect<int> rect) {
  if (rect._w <= 0 || rect._h <= 0 || !grow_canvas(rect._w, rect._h)) return false;
  sprite_canvas._w = rect._w;
  sprite_canvas._h = rect._h;
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* layer = sprite_canvas._surface[i];
    SDL_Rect corner{0, 0, rect._w, rect._h};
    SDL_SetClipRect(layer, &corner);
    SDL_FillRect(layer, &corner, 0);
    SDL_SetSurfaceColorMod(layer, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(layer, 255);
    SDL_SetSurfaceBlendMode(layer, fresh_blend_mode);
    if (!sheet._surface[i]) continue;
    SDL_Rect from{rect._x, rect._y, rect._w, rect._h};
    SDL_BlitSurface(sheet._surface[i], &from, layer, &corner);
  }
  return true;
}

void mirror_canvas() {
  for (SDL_Surface* layer : sprite_canvas._surface)
    for (int y = 0; y < sprite_canvas._h; ++y) {
      Uint32* row = nvl::surface::row(layer, y);
      std::reverse(row, row + sprite_canvas._w);
    }
}

void copy_key(char (&dst)[animatron::key_capacity], const char* key) {
  std::snprintf(dst, sizeof dst, "%s", key);
}

}  // namespace

animatron::animatron(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                     unsigned short c3, __nvn_rect<int> crop, __nvn_rect<int> target)
    : _sprite(path, chart, c0, c1, c2, c3), _crop_rect(crop), _target_rect(target) {
  _root_image_ptr = _sprite._iif;
}

animatron make_animatron(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                         __nvn_rect<int> dst) {
  return animatron(path, chart, colors[0], colors[1], colors[2], colors[3], src, dst);
}

void animatron::load_texture(const char* path) {
  const unsigned short* c = _sprite._root_colors;
  _sprite = sprite(path, _sprite._chart, c[0], c[1], c[2], c[3]);
  _root_image_ptr = _sprite._iif;
}

bool animatron::check_anim_path(const std::string& key) {
  if (key.size() <= key_capacity && anim_content::find(key.c_str())) return true;
  std::printf("ERROR\tcheck_anim_path: Animation not found (%s)\n", key.empty() ? "NULL" : key.c_str());
  _anim_type = FROZEN;
  return false;
}

void animatron::set_anim(const char* key) {
  if (_still) return;
  const std::string k = key ? key : "";
  if (!check_anim_path(k)) {
    _fs = nullptr;
    return;
  }
  copy_key(_anim_path, k.c_str());
  _fs = anim_content::find(_anim_path);
}

void animatron::new_animation(const char* key, char mode) {
  if (_still) return;
  if (mode == FROZEN) {
    freeze_animation();
    return;
  }
  // A loop already running is not restarted; one whose frames are not loaded is.
  if (mode == LOOP && _fs && key && std::strcmp(_anim_path, key) == 0) return;
  // While a return is pending, it stays where it leads: saving the running play-once instead
  // would loop that one for ever.
  const bool return_pending = _anim_type == ONCE_THEN_RETURN && _return_anim[0] != 0;
  if (mode == ONCE_THEN_RETURN && !return_pending) copy_key(_return_anim, _anim_path);
  set_anim(key);
  _anim_type = mode;
  _anim_timer = 0;
  _frame_index = 0;
  set_frame_index(0);
}

void animatron::freeze_animation() {
  _anim_type = FROZEN;
  if (_frame_index % 2 == 1) --_frame_index;
  set_frame_index(_frame_index);
  _anim_timer = 0;
}

void animatron::hold_still() {
  _still = true;
  _fs = nullptr;
  _anim_type = FROZEN;
  _anim_offset_x = _ofs_y = 0;
  _transform = _anim_transform = 0;
}

void animatron::update(int ticks) {
  if (_anim_type == FROZEN || !check_anim_path(_anim_path)) return;
  if (ticks != 0) update_animation(ticks);
  set_frame_index(_frame_index);
}

void animatron::update_animation(int ticks) {
  long long gathered = static_cast<long long>(_anim_timer) + ticks;
  if (gathered < 0) gathered = 0;
  long long steps = gathered / ticks_per_frame;
  _anim_timer = static_cast<unsigned char>(gathered % ticks_per_frame);
  while (steps-- > 0 && _anim_type != FROZEN && _fs && _fs->_len > 0) {
    // Whole turns of a loop end where they began, so huge tick counts cost no more than one turn.
    if (_anim_type == LOOP) steps %= _fs->_len;
    advance_one_frame();
  }
  set_frame_index(_frame_index);
}

void animatron::advance_one_frame() {
  const int len = _fs->_len;
  const int next = _frame_index + 1;
  switch (_anim_type) {
    case LOOP: _frame_index = static_cast<unsigned char>(next >= len ? 0 : next); break;
    case ONCE_THEN_RETURN:
      if (next < len) {
        _frame_index = static_cast<unsigned char>(next);
        break;
      }
      set_anim(_return_anim);
      _return_anim[0] = 0;
      _anim_type = LOOP;
      _frame_index = 0;
      break;
    case ONCE_THEN_HOLD:
      if (next >= len - 1) {
        _frame_index = static_cast<unsigned char>(len - 1);
        _anim_type = FROZEN;
      } else {
        _frame_index = static_cast<unsigned char>(next);
      }
      break;
    default: break;
  }
}

void animatron::set_frame_index(int index) {
  if (!_fs) return;
  int len = _fs->_len;
  if (len > 8) len = 8;
  if (len <= 0) return;
  index %= len;
  if (index < 0) index += len;
  const animation_frame& f = _fs->_frames[index];
  _frame_index = static_cast<unsigned char>(index);
  _frame_sequence_len = static_cast<unsigned char>(len);
  _crop_rect = {f._x, f._y, f._w, f._h};
  _anim_offset_x = static_cast<signed char>(f._offset_x);
  _ofs_y = static_cast<signed char>(f._offset_y);
  _anim_transform = f._anim_flip != 0;
}

void animatron::draw(int x, int y) { draw(x, y, _sprite._swapped_colors, video::_color_surface); }

void animatron::draw(int x, int y, const unsigned short* colors) { draw(x, y, colors, video::_color_surface); }

void animatron::draw(int x, int y, const unsigned short* colors, SDL_Surface* target) {
  const int offset_x = _anim_transform ? 0 : _anim_offset_x;
  const __nvn_rect<int> dst(x + _target_rect._x + offset_x, y + _target_rect._y + _ofs_y, _target_rect._w,
                            _target_rect._h);
  draw_with_mask(_crop_rect, dst, colors, target);
}

void animatron::draw_crop(__nvn_rect<int> crop, __nvn_rect<int> dest) {
  draw_with_mask(crop, dest, _sprite._swapped_colors, video::_color_surface);
}

void animatron::draw_crop(__nvn_rect<int> crop, __nvn_rect<int> dest, const unsigned short* colors) {
  draw_with_mask(crop, dest, colors, video::_color_surface);
}

void animatron::draw_with_mask(__nvn_rect<int> src, __nvn_rect<int> dst, const unsigned short* colors,
                               SDL_Surface* target) {
  if (!colors) colors = _sprite._swapped_colors;
  finalize_drawing(&src, &dst, colors, target);
  if (!_mask) return;
  unsigned short white[4];
  for (int i = 0; i < 4; ++i) white[i] = colors[i] == NVN_COLOR_CHROMA_KEY ? colors[i] : static_cast<unsigned short>(NVN_COLOR_WHITE);
  finalize_drawing(&src, &dst, white, video::_color_surface);
}

// The colours are drawn for this call only: the sprite keeps its own, so a mask pass or a draw in
// other colours leaves the next plain draw unchanged.
void animatron::finalize_drawing(__nvn_rect<int>* src, __nvn_rect<int>* dst, const unsigned short* colors,
                                 SDL_Surface* target) {
  if (!_root_image_ptr || !target) return;
  const bool frame_flips = _anim_transform == 1;
  const bool mirrored = (_transform == 1 && !frame_flips) || (_transform != 1 && frame_flips);
  const iif& sheet = *_root_image_ptr;
  if (!mirrored && src->_x >= 0 && src->_y >= 0 && src->_w > 0 && src->_h > 0 && src->_x + src->_w <= sheet._w &&
      src->_y + src->_h <= sheet._h) {
    // A frame inside the sheet, unmirrored, looks the same drawn straight from the sheet.
    video::draw::chart_based_draw(_root_image_ptr, _sprite._chart, colors, src, dst, target);
    return;
  }
  if (!crop_into_canvas(*_root_image_ptr, *src)) return;
  if (mirrored) mirror_canvas();
  __nvn_rect<int> whole(0, 0, sprite_canvas._w, sprite_canvas._h);
  video::draw::chart_based_draw(&sprite_canvas, _sprite._chart, colors, &whole, dst, target);
}

void animatron::flip(nvn_dir dir) {
  if (_still) return;
  if (dir == nvn_dir::UP)
    _transform = 2;
  else if (dir == nvn_dir::DOWN || dir == nvn_dir::LEFT)
    _transform = 0;
  else
    _transform = 1;
}
