#pragma once
#include <SDL.h>

#include <string>

#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

struct animation_sequence;

// A sprite sheet that plays the named frame sequences of the animation table: one frame is cropped
// out of the sheet per draw, mirrored when the facing or the frame asks for it, and drawn with the
// frame's offset. Entities, and screens that animate a character, are built on it.
struct animatron {
  // Play modes.
  enum : char { FROZEN = 0, LOOP = 1, ONCE_THEN_RETURN = 2, ONCE_THEN_HOLD = 3 };
  static constexpr int ticks_per_frame = 9;
  static constexpr int key_capacity = 260;

  iif* _root_image_ptr = nullptr;
  const animation_sequence* _fs = nullptr;
  sprite _sprite;
  __nvn_rect<int> _crop_rect;
  __nvn_rect<int> _target_rect;  // x and y are the object's position
  char _anim_path[key_capacity] = {};
  char _anim_type = FROZEN;
  char _return_anim[key_capacity] = {};
  unsigned char _anim_timer = 0;
  unsigned char _frame_index = 0;
  char _transform = 0;  // facing: 1 mirrors frames that do not flip themselves
  unsigned char _frame_sequence_len = 0;
  char _anim_transform = 0;  // the current frame's flip flag
  signed char _anim_offset_x = 0;
  signed char _ofs_y = 0;
  bool _mask = false;  // every draw is followed by a white silhouette
  bool _still = false;  // a still picture: the crop its owner sets, whatever starts a sequence or turns it

  animatron() = default;
  animatron(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
            unsigned short c3, __nvn_rect<int> crop, __nvn_rect<int> target);

  // A new sheet with the same chart and root colours (the swap level returns to 0).
  void load_texture(const char* path);

  // False, with an error line and the animatron frozen, for a key not in the animation table.
  bool check_anim_path(const std::string& key);
  void set_anim(const char* key);
  void new_animation(const char* key, char mode);
  void freeze_animation();
  // From now on a still picture: no sequence, frame or facing is laid over the crop the owner sets.
  void hold_still();
  void update_animation(int ticks);
  void update(int ticks);
  void set_frame_index(int index);

  // Onto the colour surface; colours null means the animatron's own.
  void draw(int x, int y);
  void draw(int x, int y, const unsigned short* colors);
  void draw(int x, int y, const unsigned short* colors, SDL_Surface* target);
  void draw_crop(__nvn_rect<int> crop, __nvn_rect<int> dest);
  void draw_crop(__nvn_rect<int> crop, __nvn_rect<int> dest, const unsigned short* colors);
  void finalize_drawing(__nvn_rect<int>* src, __nvn_rect<int>* dst, const unsigned short* colors,
                        SDL_Surface* target);

  // Up 2, down and left 0, anything else 1; a still picture keeps its own.
  void flip(nvn_dir dir);
  void color_swap(int level) { _sprite.color_swap(level); }

  void set_rect(int x, int y, int w, int h) { _target_rect = {x, y, w, h}; }
  void set_rect_xy(int x, int y) { _target_rect._x = x, _target_rect._y = y; }
  void set_rect_wh(int w, int h) { _target_rect._w = w, _target_rect._h = h; }
  void set_src_rect(int x, int y, int w, int h) { _crop_rect = {x, y, w, h}; }
  void set_src_rect_xy(int x, int y) { _crop_rect._x = x, _crop_rect._y = y; }
  void set_src_rect_wh(int w, int h) { _crop_rect._w = w, _crop_rect._h = h; }

 private:
  void advance_one_frame();
  // Draws, then the white silhouette when _mask is set.
  void draw_with_mask(__nvn_rect<int> src, __nvn_rect<int> dst, const unsigned short* colors, SDL_Surface* target);
};

animatron make_animatron(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                         __nvn_rect<int> dst);
