/*
 * Builds script steps and plays them on a sprite, one batch per update. An effect owns the steps
 * added to it; each update plays them from the front until a wait stops it, then deletes each
 * played step or, when looping, sends it to the back. Steps change the sprite directly, replace
 * the overlay, or hand a pattern record over to the effect, which _mask then tells how to cast.
 * Because a looping script can share that record with the effect, the release code checks who
 * still holds it before deleting it.
 */
#include "game/draw/video_effect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "game/draw/overlay.h"
#include "game/draw/patterns.h"
#include "platform/video.h"

namespace {

// Takes a long long so that callers can add two ints without overflow before the clamp.
int bounded(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -video_effect::coordinate_limit, video_effect::coordinate_limit));
}

__nvn_rect<int> bounded_rect(const int* i) { return {bounded(i[0]), bounded(i[1]), bounded(i[2]), bounded(i[3])}; }

video_effect_event* new_step(VEE type) {
  video_effect_event* e = new video_effect_event;
  e->_type = type;
  return e;
}

// The pointer is untyped, so the kind chooses the type to delete; with kind none nothing is
// released.
void release_record(void* record, pattern_kind kind) {
  if (!record) return;
  if (kind == pattern_kind::radial) {
    radial_pattern* r = static_cast<radial_pattern*>(record);
    r->free_circles();
    delete r;
  } else if (kind == pattern_kind::trail) {
    trail_pattern* t = static_cast<trail_pattern*>(record);
    t->clear();
    delete t;
  }
}

}  // namespace

video_effect_event* vfx_event(VEE type, int i0) {
  video_effect_event* e = new_step(type);
  e->_i[0] = i0;
  return e;
}

video_effect_event* vfx_event(VEE type, int i0, int i1) {
  video_effect_event* e = vfx_event(type, i0);
  e->_i[1] = i1;
  return e;
}

video_effect_event* vfx_event(VEE type, int i0, int i1, int i2, int i3) {
  video_effect_event* e = vfx_event(type, i0, i1);
  e->_i[2] = i2;
  e->_i[3] = i3;
  return e;
}

video_effect_event* vfx_event(VEE type, __nvn_rect<int> r) { return vfx_event(type, r._x, r._y, r._w, r._h); }

// A null text gives an empty string rather than a null _str, and a longer one is cut to path_limit
// characters.
video_effect_event* vfx_event(VEE type, const char* text) {
  video_effect_event* e = new_step(type);
  size_t n = 0;
  while (text && n < video_effect_event::path_limit && text[n]) ++n;
  e->_str = new char[n + 1];
  if (n) std::memcpy(e->_str, text, n);
  e->_str[n] = '\0';
  return e;
}

video_effect_event* vfx_event(VEE type, const char* path, char chart, short c0, short c1, short c2, short c3,
                              short vx, short vy) {
  video_effect_event* e = vfx_event(type, path);
  // This is the order in which VEE_OVERLAY reads the values back. A colour above 32767 arrives as
  // a negative short, and the cast to unsigned short on playing restores it: 63999 is held here as
  // -1537.
  const int values[7] = {chart, c0, c1, c2, c3, vx, vy};
  std::copy(values, values + 7, e->_i);
  return e;
}

video_effect_event* vfx_event(VEE type, radial_pattern pattern) {
  video_effect_event* e = new_step(type);
  e->_ptr = new radial_pattern(pattern);
  e->_ptr_kind = pattern_kind::radial;
  return e;
}

video_effect_event* vfx_event(VEE type, trail_pattern pattern) {
  video_effect_event* e = new_step(type);
  e->_ptr = new trail_pattern(pattern);
  e->_ptr_kind = pattern_kind::trail;
  return e;
}

void free_vfx_event(video_effect_event* e) {
  if (!e) return;
  release_record(e->_ptr, e->_ptr_kind);
  delete[] e->_str;
  delete e;
}

video_effect::video_effect(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                           __nvn_rect<int> dst, int z)
    : video_effect(path, chart, colors[0], colors[1], colors[2], colors[3], src, dst, z) {}

video_effect::video_effect(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                           unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst, int z)
    : _z_depth(z), _sprite(make_sprite(path, chart, c0, c1, c2, c3, src, dst)) {}

video_effect* make_video_effect(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                                __nvn_rect<int> dst, int z) {
  return new video_effect(path, chart, colors, src, dst, z);
}

// Only the depth and the sprite are copied. The copy has no script, pattern or overlay, and its
// mask stays 0, so it never counts as the owner of the image.
std::shared_ptr<const video_effect> still_copy(const video_effect& master) {
  auto copy = std::make_shared<video_effect>();
  copy->_z_depth = master._z_depth;
  copy->_sprite = master._sprite;
  return copy;
}

void video_effect::follow(std::shared_ptr<const video_effect> master) {
  _master_hold = std::move(master);
  // Read from _master_hold because the parameter has been moved from. A null master leaves _master
  // null, and snap steps then do nothing.
  _master = _master_hold.get();
}

video_effect* video_effect::push_back(video_effect_event* e) { return insert(e, _events_size); }

// Takes ownership of the step even on failure: if the array cannot grow, the step is freed and the
// script stays as it was. Callers must not touch the step afterwards without knowing it was added.
video_effect* video_effect::insert(video_effect_event* e, int pos) {
  if (!e) return this;
  if (_events_size >= _events_capacity) {
    // Room goes 0, 8, 16, 32 and so on. The array comes from realloc, so it must be released with
    // std::free, not delete[].
    const int room = std::max(8, _events_size * 2);
    void* grown = std::realloc(_events, sizeof(video_effect_event*) * static_cast<size_t>(room));
    if (!grown) {
      free_vfx_event(e);
      return this;
    }
    _events = static_cast<video_effect_event**>(grown);
    _events_capacity = room;
  }
  pos = std::clamp(pos, 0, _events_size);
  std::memmove(_events + pos + 1, _events + pos, sizeof(video_effect_event*) * static_cast<size_t>(_events_size - pos));
  _events[pos] = e;
  ++_events_size;
  return this;
}

void video_effect::remove_event_at(int pos) {
  if (pos < 0 || pos >= _events_size) return;
  video_effect_event* e = _events[pos];
  std::memmove(_events + pos, _events + pos + 1, sizeof(video_effect_event*) * static_cast<size_t>(_events_size - pos - 1));
  --_events_size;
  release_step(e);
}

void video_effect::push_front_to_back() {
  if (_events_size < 2) return;
  video_effect_event* front = _events[0];
  std::memmove(_events, _events + 1, sizeof(video_effect_event*) * static_cast<size_t>(_events_size - 1));
  _events[_events_size - 1] = front;
}

void video_effect::clear_events() {
  _events = nullptr;
  _events_size = 0;
  _events_capacity = 0;
}

void video_effect::free_events() {
  // The array is taken aside and the script emptied first, so the effect never points at steps
  // that are being released.
  video_effect_event** events = _events;
  const int size = _events_size;
  clear_events();
  for (int i = 0; i < size; ++i) release_step(events[i]);
  std::free(events);
}

// A step's pattern record stays with the effect once attached; any other goes with the step.
void video_effect::release_step(video_effect_event* e) {
  // Clearing the step's pointer keeps free_vfx_event from deleting a record the effect still draws
  // with. This is how a step that plays once passes its pattern on.
  if (e->_ptr && e->_ptr == _pattern) e->_ptr = nullptr;
  free_vfx_event(e);
}

bool video_effect::step_holds(const void* record) const {
  for (int i = 0; i < _events_size; ++i)
    if (_events[i]->_ptr == record) return true;
  return false;
}

radial_pattern* video_effect::radial() const {
  return _mask & RADIAL ? static_cast<radial_pattern*>(_pattern) : nullptr;
}

trail_pattern* video_effect::trail() const { return _mask & TRAIL ? static_cast<trail_pattern*>(_pattern) : nullptr; }

// Releases the attached pattern's circles or points, and the record itself unless a step of a
// looping script still holds it to attach again.
void video_effect::drop_pattern() {
  if (radial_pattern* r = radial()) r->free_circles();
  if (trail_pattern* t = trail()) t->clear();
  if (_pattern && !step_holds(_pattern))
    release_record(_pattern, _mask & RADIAL ? pattern_kind::radial : pattern_kind::trail);
  _pattern = nullptr;
  _mask = static_cast<char>(_mask & ~(RADIAL | TRAIL));
}

void video_effect::attach_pattern(video_effect_event* e, char kind_bit) {
  const pattern_kind wanted = kind_bit == RADIAL ? pattern_kind::radial : pattern_kind::trail;
  // A step without a record, or with one of the other kind, is ignored and the present pattern
  // stays.
  if (!e->_ptr || e->_ptr_kind != wanted) return;
  if (e->_ptr == _pattern) {
    // A looping script attaching its pattern again: only the circles are released, as for any
    // pattern held before.
    if (radial_pattern* r = radial()) r->free_circles();
  } else {
    drop_pattern();
  }
  _pattern = e->_ptr;
  _mask = static_cast<char>((_mask & ~(RADIAL | TRAIL)) | kind_bit);
}

bool video_effect::play_event(video_effect_event* e) {
  const int* i = e->_i;
  switch (e->_type) {
    case VEE_SLEEP: _sleep_timer = i[0]; break;
    case VEE_COLORS:
      _sprite.set_colors(static_cast<unsigned short>(i[0]), static_cast<unsigned short>(i[1]),
                         static_cast<unsigned short>(i[2]), static_cast<unsigned short>(i[3]));
      break;
    case VEE_COLOR_SWAP: _sprite.color_swap(i[0]); break;
    case VEE_SRC_RECT: _sprite._src_rect = bounded_rect(i); break;
    case VEE_DST_RECT: _sprite._dst_rect = bounded_rect(i); break;
    case VEE_DST_RECT_ADDITIVE: {
      // Each value is a change, not a position: a width of 8 with i[2] = -2 becomes 6. The 0LL
      // makes the sums 64-bit before they are bounded.
      __nvn_rect<int>& d = _sprite._dst_rect;
      d = {bounded(0LL + d._x + i[0]), bounded(0LL + d._y + i[1]), bounded(0LL + d._w + i[2]),
           bounded(0LL + d._h + i[3])};
      break;
    }
    case VEE_SNAP_TO_MASTER:
      if (_master) {
        _sprite._dst_rect._x = _master->_sprite._dst_rect._x;
        _sprite._dst_rect._y = _master->_sprite._dst_rect._y;
      }
      break;
    case VEE_LOAD_IMAGE: {
      const char* path = e->_str ? e->_str : "";
      const sprite old = _sprite;
      const unsigned short* c = old._root_colors;
      // The new image keeps the chart, both rectangles and the root colours, not the swapped ones.
      _sprite = make_sprite(path, old._chart, c[0], c[1], c[2], c[3], old._src_rect, old._dst_rect);
      break;
    }
    // The first two values are passed in reverse order: i[1] comes before i[0].
    case VEE_PLAY_SOUND: audio::play_sound(i[1], i[0], static_cast<char>(i[2])); break;
    case VEE_OVERLAY: {
      const char* path = e->_str ? e->_str : "";
      delete _ol;
      _ol = new overlay(path, static_cast<short>(i[0]), static_cast<unsigned short>(i[1]),
                        static_cast<unsigned short>(i[2]), static_cast<unsigned short>(i[3]),
                        static_cast<unsigned short>(i[4]), i[5], i[6]);
      break;
    }
    case VEE_TOGGLE_LOOP:
      // The bit is only ever set, so a second such step does not end the loop. The step itself
      // leaves the script, and earlier steps are already gone: in A, loop, B, step A plays once
      // and B repeats.
      _mask = static_cast<char>(_mask | LOOPS);
      return true;
    case VEE_Z_DEPTH: _z_depth = i[0]; break;
    case VEE_RADIAL_PATTERN: attach_pattern(e, RADIAL); break;
    case VEE_RADIAL_PATTERN_CLEAR:
      // The record stays attached with its bit set, so draw still goes to the pattern alone.
      if (radial_pattern* r = radial()) r->free_circles();
      break;
    case VEE_TRAIL_PATTERN: attach_pattern(e, TRAIL); break;
    default: break;  // no such step: passed over like a done one
  }
  return false;
}

void video_effect::update() {
  // A sleep of 3 set in one update lets steps play again in the third update after it. A sleep of
  // 0 does not pause, and a negative one ends this update and is reset to 0 by the next, just like
  // 1.
  _sleep_timer = _sleep_timer > 0 ? _sleep_timer - 1 : 0;
  for (int budget = _events_size; budget > 0 && _events_size > 0 && _sleep_timer == 0; --budget) {
    const bool gone = play_event(_events[0]);
    if (gone || !(_mask & LOOPS))
      remove_event_at(0);
    else
      push_front_to_back();
  }
  // The trail and the overlay advance even while the script sleeps.
  if (trail_pattern* t = trail()) t->update(&_sprite);
  if (_ol) _ol->update(1);
}

void video_effect::draw(int x, int y) const {
  // A radial pattern replaces the whole picture: neither the sprite nor the overlay is drawn
  // separately, and x and y are not used. A trail instead goes beneath the sprite, with the
  // overlay on top.
  if (const radial_pattern* r = radial()) {
    r->draw(&_sprite);
    return;
  }
  if (const trail_pattern* t = trail()) t->draw();
  draw_sprite_special_1(&_sprite, x, y, _sprite._chart, _sprite._swapped_colors, video::_color_surface);
  if (_ol) _ol->draw(&_sprite, x, y);
}

void video_effect::free_me() {
  // The script goes first: the attached record is detached from its step, and drop_pattern,
  // finding no step that holds it, then deletes it exactly once.
  free_events();
  _master_hold.reset();
  _master = nullptr;
  drop_pattern();
  delete _ol;
  _ol = nullptr;
  if (_mask & OWNS_IMAGE) {
    video::free_iif_from_video(_sprite._iif);
    _sprite._iif = nullptr;
    // Dropping the bit with the pointer keeps a second call from freeing the image again.
    _mask = static_cast<char>(_mask & ~OWNS_IMAGE);
  }
}
