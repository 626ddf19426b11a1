#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"

struct overlay;
struct radial_pattern;
struct trail_pattern;

// Step types of a video-effect script.
enum VEE : int {
  VEE_SLEEP = 0,
  VEE_COLORS = 1,
  VEE_COLOR_SWAP = 2,
  VEE_SRC_RECT = 3,
  VEE_DST_RECT = 4,
  VEE_DST_RECT_ADDITIVE = 5,
  VEE_SNAP_TO_MASTER = 6,
  VEE_LOAD_IMAGE = 7,
  VEE_PLAY_SOUND = 8,
  VEE_OVERLAY = 9,
  VEE_TOGGLE_LOOP = 10,
  VEE_Z_DEPTH = 11,
  VEE_RADIAL_PATTERN = 12,
  VEE_RADIAL_PATTERN_CLEAR = 13,
  VEE_TRAIL_PATTERN = 14,
};

// Which pattern record a step's _ptr holds, so that a step never hands one kind as the other.
enum class pattern_kind : char { none, radial, trail };

// One step of a script.
struct video_effect_event {
  // The longest image path a step holds.
  static constexpr int path_limit = 259;

  VEE _type = VEE_SLEEP;
  // An image path, held out of line and only by the steps made with one (an image or an overlay to
  // load): a script of tens of thousands of rectangles and waits stays a few megabytes. Null else.
  char* _str = nullptr;
  int _i[8] = {};
  void* _ptr = nullptr;  // a pattern record, owned by the step until the effect attaches it
  pattern_kind _ptr_kind = pattern_kind::none;
};

// New steps; the effect they are added to owns them.
video_effect_event* vfx_event(VEE type, int i0);
video_effect_event* vfx_event(VEE type, int i0, int i1);
video_effect_event* vfx_event(VEE type, int i0, int i1, int i2, int i3);
video_effect_event* vfx_event(VEE type, __nvn_rect<int> r);
video_effect_event* vfx_event(VEE type, const char* text);
video_effect_event* vfx_event(VEE type, const char* path, char chart, short c0, short c1, short c2, short c3,
                              short vx, short vy);
// A heap copy of the pattern record; its circles or points stay shared with the source.
video_effect_event* vfx_event(VEE type, radial_pattern pattern);
video_effect_event* vfx_event(VEE type, trail_pattern pattern);
// Releases a step that no effect holds, with its pattern record.
void free_vfx_event(video_effect_event* e);

// A sprite driven by a script of steps: colours, rectangles, image, depth, sound and loop mode
// change, waits pass, patterns attach. The record is plain data that its keeper copies; free_me
// releases what it holds, once.
struct video_effect {
  enum : char { LOOPS = 0x02, RADIAL = 0x04, TRAIL = 0x08, OWNS_IMAGE = 0x10 };
  // Rectangle values are held within this magnitude: far beyond the picture, short of overflow.
  static constexpr int coordinate_limit = 1 << 24;

  int _z_depth = 0;
  int _sleep_timer = 0;
  char _mask = 0;
  sprite _sprite;
  const video_effect* _master = nullptr;  // what a snap follows; owned by _master_hold when that is set
  // A follower's master is a still copy of it as built, shared by every follower of one master and
  // released with the last of them: the master itself runs in the controller, which moves it, bobs
  // it and frees it when it ends, so the followers neither bob with it nor outlive it.
  std::shared_ptr<const video_effect> _master_hold;
  void* _pattern = nullptr;  // radial_pattern or trail_pattern, by _mask
  video_effect_event** _events = nullptr;
  int _events_size = 0;
  int _events_capacity = 0;  // the slots _events has room for: a long script grows it by doubling
  overlay* _ol = nullptr;

  video_effect() = default;
  video_effect(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
               __nvn_rect<int> dst, int z);
  video_effect(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
               unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst, int z);

  video_effect* push_back(video_effect_event* e);
  // Before position pos (clamped to the script).
  video_effect* insert(video_effect_event* e, int pos);
  void remove_event_at(int pos);
  void push_front_to_back();
  void follow(std::shared_ptr<const video_effect> master);
  // Forgets the script without releasing it.
  void clear_events();
  void free_events();

  // Once a frame: the sleep runs down, then the steps up to the next wait play. Each step plays at
  // most once per update, so a looping script without a wait still ends the frame.
  void update();
  // True when the step leaves the script for good (not cycled by a looping script).
  bool play_event(video_effect_event* e);
  void draw(int x, int y) const;
  void free_me();

 private:
  void attach_pattern(video_effect_event* e, char kind_bit);
  void drop_pattern();
  bool step_holds(const void* record) const;
  void release_step(video_effect_event* e);
  radial_pattern* radial() const;
  trail_pattern* trail() const;
};

// The picture and place of an effect as they are now, for followers to share (see _master_hold).
std::shared_ptr<const video_effect> still_copy(const video_effect& master);

// The caller owns the result (as a rule it hands it on to the event queue).
video_effect* make_video_effect(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                                __nvn_rect<int> dst, int z);
