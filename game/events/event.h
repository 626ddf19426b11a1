#pragma once
#include <utility>

class entity;
struct entity_sequence;
struct camera_controller;
struct screen_shaker;
struct dialog_controller;
struct icon_template;
struct video_effect;

// One address per type: an attachment names the type of what it holds by it.
template <class T>
inline const char attachment_kind = 0;

// An object attached to an event, with the release that fits its type and the type's kind. The
// release is made where the object's type is complete (the caller of the append), so the queue
// needs none of the types of the parts that attach objects, and a receiver takes an object only as
// the type it was attached as.
struct attachment {
  void* _p = nullptr;
  void (*_release)(void*) = nullptr;
  const void* _kind = nullptr;

  attachment() = default;
  template <class T>
  explicit attachment(T* p)
      : _p(p), _release([](void* q) { delete static_cast<T*>(q); }), _kind(&attachment_kind<T>) {}
  template <class T>
  attachment(T* p, void (*release)(void*)) : _p(p), _release(release), _kind(&attachment_kind<T>) {}

  template <class T>
  bool holds() const {
    return _p && made_as<T>();
  }
  // Whether it was made for a T, also when it holds none.
  template <class T>
  bool made_as() const {
    return _kind == &attachment_kind<T>;
  }
  // Releases the object now, if any.
  void drop();
};

// One queued event. It owns its attached object until a handler takes it; an event removed
// unplayed (skipped, emptied, cleared) releases it. Moved, never copied.
struct __event {
  static constexpr int value_count = 20;
  static constexpr int str_size = 1000;

  signed char _group = 0;
  signed char _id = 0;
  unsigned char _bitmask = 0;
  float _value[value_count] = {};
  int _len = 0;
  char _str[str_size] = {};
  void* _void = nullptr;
  union {
    entity* _entity;
    entity_sequence* _entity_controller;
    camera_controller* _camera_controller;
    screen_shaker* _dialog_controller_depr;
    dialog_controller* _dialog_controller;
    icon_template* _picture_template;
    video_effect* _vfx;
  } u = {nullptr};
  // Given when appended: a handler's loop tells by it whether the front is still the event it played.
  unsigned long long _serial = 0;

  __event(signed char group, signed char id) : _group(group), _id(id) {}
  __event(__event&& o) noexcept;
  __event& operator=(__event&& o) noexcept;
  __event(const __event&) = delete;
  __event& operator=(const __event&) = delete;
  ~__event() { release(); }

  // Values beyond the first value_count are cut with an ERROR line; a null f stores none.
  void set_values(const float* f, int n);
  // At most str_size - 1 bytes, cut at the first zero.
  void set_text(const char* text);
  // The event owns a; the append names it in _void or in u.
  void own(attachment a);
  // The handler takes the attached object over; the event forgets it (_void and u become null).
  // The object, taken over as T; null (and the object released) when it was attached as another type.
  template <class T>
  T* take_as() {
    if (!_owned.holds<T>()) {
      release();
      return nullptr;
    }
    return static_cast<T*>(take());
  }
  // The object with its release, for a receiver that keeps it untyped.
  attachment take_attachment();
  // The attached object, read in place as T; null when it was attached as another type.
  template <class T>
  const T* attached() const {
    return _owned.holds<T>() ? static_cast<const T*>(_owned._p) : nullptr;
  }
  void release();

 private:
  void* take();
  attachment _owned;
};

// Reading values as the receiving operation takes them: truncated towards zero (and held within
// int), then narrowed to a character or a 16-bit colour.
int event_int(float v);
signed char event_char(float v);
unsigned short event_color(float v);
