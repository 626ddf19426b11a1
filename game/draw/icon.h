#pragma once
#include "norvane/core/geometry.h"

struct sprite;
struct overlay;

// The timed colour effect an icon runs: t counts the frames since it began.
struct icon_effect {
  int _timer = 0;
  int _type = 0;

  explicit icon_effect(int type) : _type(type) {}
};

// The description of an icon that a picture event carries.
struct icon_template {
  char _chart = 0;
  unsigned short _c[4] = {};
  char _filepath[260] = {};
  __nvn_rect<int> _dst_rect;
  __nvn_rect<int> _src_rect;
  bool _free = false;
  int _z = 1;
};

// A portrait or picture that scenes and matches move about: a sprite with a start delay, an
// optional bob, one timed colour effect at a time and an optional scrolling overlay. The icon owns
// its sprite, effect and overlay; the image belongs to the cache.
struct icon {
  // Effect types.
  enum : int { BLINK = 1, STRUCK = 2, FLASH = 3, WASH = 4, OVERLAY = 6, OVERLAY_TIMED = 7, PULSE = 8, HIDE = 9,
               SINK = 10 };

  icon_effect* _effect = nullptr;
  sprite* _sprite = nullptr;
  int _timer = 0;      // start delay in frames
  bool _free = false;  // kept for the picture event; the cache owns every image
  bool _bob = false;
  int _bob_timer = 0;
  int _bob_offset = 0;  // 0 or -1
  int _z_depth = 1;
  __nvn_rect<int> _base_rect;  // the sprite's resting destination
  overlay* _ol = nullptr;

  // The step counter of effect 8, shared by every icon running it.
  static int testerer;

  icon() = default;
  icon(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3,
       __nvn_rect<int> src, __nvn_rect<int> dst, int z, bool free);
  explicit icon(const icon_template& t);
  ~icon();
  icon(const icon&) = delete;
  icon& operator=(const icon&) = delete;

  void update(int frames);
  void update_bob(int frames);
  void update_effect(int frames);
  void add_image_effect(int type);
  void add_overlay(const char* path, float vx, float vy, unsigned short color);
  void clear_effects();
  void reset();
  // Releases the sprite and the effect; the icon then neither updates nor draws.
  void kill();
  void draw(int x, int y) const;
  void set_color(const float* colors);
  int get_up() const { return 0; }
  int get_left() const { return 0; }

 private:
  void end_effect();
  void swap(int level);
};

// The caller owns the result.
icon* make_icon(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                __nvn_rect<int> dst, int z, bool free);
