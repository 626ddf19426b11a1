#pragma once
#include <cstddef>
#include <deque>

#include "game/events/event.h"
#include "game/events/event_ids.h"

// The one queue of events (global `events`). Every append checks the id against the set its form
// accepts and refuses a missing payload where the form needs one; a refused append adds nothing
// and prints its ERROR line. Appends always go to the back; values and texts are copied, attached
// objects are owned by the event from then on (a refused one is released at once). Objects of the
// world's rooms (camera moves, entity sequences, entity descriptions) come as attachments made by
// the caller, where their types are whole, so the queue knows them only by name.
//
// What the queue holds is bounded, as the match's queue is: past the bound the newest append is
// refused (the queue plays from its front, and a gap there would break a story's order). Refusals
// are counted and reported by report_refused, one line for the lot. The server's appends (notices,
// level changes) stop earlier, at max_server_events queued: far more than a player reads, and the
// rest is the stories' room, several times what the longest of them queues.
struct event_packer {
  // Group numbers.
  enum : signed char { SLEEP = 0, GENERAL = 1, DIALOG = 2, MATCH = 3, PICTURE = 4, VFX = 5, WORLD = 6,
                       CAMERA = 7, ENTITY = 8 };
  static constexpr int max_events = 1024;
  static constexpr int max_server_events = 256;

  std::deque<__event> _q;
  unsigned long long _next_serial = 1;
  // Set while a received packet is walked: its handlers' appends are the server's.
  bool _from_server = false;
  int _refused = 0;  // appends refused since the last report

  void general(char func);
  void general(char func, const float* f, int size);
  void general(char func, const char* str);
  void general(char func, attachment ctrl);  // refused unless it holds a screen_shaker
  void dialog(char func);
  void dialog(char func, const float* data, int size);
  void dialog(char func, const char* str);
  void dialog(char func, const char* str, char bitmask);
  void dialog(char func, const char* str1, const char* str2, const float* color);
  void dialog(char func, dialog_controller* ctrl);
  void match(char func);
  void match(char func, const float* f, int size);
  void picture(char func, const float* f, int size);
  void picture(char func, const float* f, int size, const char* str);
  void vfx(char func);
  void vfx(char func, const float* data, int size);
  void vfx(char func, const video_effect& ve);  // the queue's copy takes over what ve holds
  void level(char func, const float* data, int size);
  void world(char func);
  void camera(char func);
  void camera(char func, attachment ce);  // a camera_controller
  void camera(char func, const float* f, int size);
  void fentity(char func);
  void fentity(char func, const float* f, int size);
  // An entity_sequence, or an entity: a description of the entity to make.
  void fentity(char func, attachment p);
  void fentity(char func, const float* data, int size, attachment p);  // an entity
  void void1(char group, char func, const float* f, int size, attachment v);
  void void1(char group, char func, attachment v);

  bool empty() const { return _q.empty(); }
  int size() const { return static_cast<int>(_q.size()); }
  __event& front() { return _q.front(); }
  __event& at(int i) { return _q[i]; }
  void pop_front() { _q.pop_front(); }
  // Empties the queue; attached objects are released.
  void clear() { _q.clear(); }
  // Appends what `queue` appends, all of it or none: when the bound refuses any of it, what went in
  // is taken back (its attached objects released) and counted as refused too. True when all went in.
  template <class Queue>
  bool whole(Queue queue) {
    const size_t before = _q.size();
    const int refused = _refused;
    queue();
    if (_refused == refused) return true;
    _refused += static_cast<int>(_q.size() - before);
    _q.erase(_q.begin() + static_cast<std::ptrdiff_t>(before), _q.end());
    return false;
  }
  // One ERROR line and one fault-log record with the count of what was refused since the last
  // report; nothing when nothing was. The packet walk reports at its end, the event player once a frame.
  void report_refused();

 private:
  // The new event, or null (counted) when the queue holds its bound.
  __event* push(signed char group, char func);
};

extern event_packer events;
