#pragma once
// The queue a story or a match leaves, one line an event, and the story played through the event
// player; the match's own queue of server events, one line an event.
// A line names the group and id, then the values up to the last that is not 0, then what the event
// carries: "general 18 [0 1]", "dialog 2 \"HI\" 58", "entity 1 step [7 7 3 4 0 16]",
// "entity 5 add [100022 212 32 112]", "camera 6 [3 128 0 128 0]", "picture 21 [3] icon [48 32 56 56]",
// "dialog 49 action [6 0 3]", "general 23 shake [0 -4] 20 [0 0]". Two queues that read the same play the same.
#include <string>
#include <vector>

#include "game/world/camera.h"
#include "game/events/core_controller.h"
#include "game/events/dialog_controller.h"
#include "game/entities/entity.h"
#include "game/events/entity_sequence.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/draw/screen_shaker.h"
#include "norvane/hd_timer.h"
#include "tests/kit/event_kit.h"

namespace queue_record {

inline std::string group_name(int group) {
  static const char* names[] = {"sleep", "general", "dialog", "match", "picture", "vfx", "world", "camera", "entity"};
  return group >= 0 && group <= 8 ? names[group] : std::to_string(group);
}

inline std::string numbers(std::initializer_list<long long> list) {
  std::string s = "[";
  for (long long v : list) s.append(s.size() > 1 ? " " : "").append(std::to_string(v));
  return s + "]";
}

// A value as the event player reads it, or in full where it has a fraction.
inline std::string value(float v) {
  const int whole = event_int(v);
  return static_cast<float>(whole) == v ? std::to_string(whole) : std::to_string(v);
}

inline std::string line(const __event& e) {
  std::string s = group_name(e._group) + " " + std::to_string(e._id);
  int last = __event::value_count;
  while (last > 0 && e._value[last - 1] == 0) --last;
  if (last > 0) {
    s += " [";
    for (int i = 0; i < last; ++i) s.append(i ? " " : "").append(value(e._value[i]));
    s += "]";
  }
  if (e._str[0]) s += " \"" + std::string(e._str) + "\"";
  if (e._bitmask) s += " " + std::to_string(e._bitmask);
  if (const entity_sequence* q = e.attached<entity_sequence>(); q && !q->_events.empty()) {
    const entity_event& st = q->_events.front();
    s += " step " + numbers({st._this_temp_id, st._other_temp_id, st._opr, st._tense, st._coord._x, st._coord._y});
  }
  if (const entity* d = e.attached<entity>())
    s += " add " + numbers({d->_usci, d->_prod, d->_target_rect._x, d->_target_rect._y});
  if (const camera_controller* c = e.attached<camera_controller>())
    s += " " + numbers({c->_opr, c->_start_x, c->_start_y, c->_end_x, c->_end_y});
  if (const dialog_controller* d = e.attached<dialog_controller>(); d && !d->_events.empty()) {
    const dialog_event& a = d->_events.front();
    s += " action " + numbers({a._type, a._dir, a._value});
  }
  if (const screen_shaker* k = e.attached<screen_shaker>()) {
    s += " shake";
    for (const dialog_animation& step : k->_vector) {
      s += " ";
      s += step._type == DIALOG_ANIM_DELAY ? std::to_string(step._delay) : numbers({step._x, step._y});
    }
  }
  if (const icon* i = e.attached<icon>(); i && i->_sprite) {
    const __nvn_rect<int>& d = i->_sprite->_dst_rect;
    s += " icon " + numbers({d._x, d._y, d._w, d._h});
  }
  return s;
}

// The queue as it stands.
inline std::vector<std::string> recorded() {
  std::vector<std::string> lines;
  for (const __event& e : events._q) lines.push_back(line(e));
  return lines;
}

// The match events still to play, one a line: id, kind, the values and the text,
// e.g. "4 9 [0 0 50]" or "1 2 \"A WILD ONE!\"".
inline std::vector<std::string> match_events() {
  std::vector<std::string> lines;
  for (const match_event& e : cache._match._queued_events) {
    std::string s = std::to_string(e._id) + " " + std::to_string(static_cast<unsigned char>(e._type));
    if (!e._values.empty()) {
      s += " [";
      for (size_t i = 0; i < e._values.size(); ++i) s.append(i ? " " : "").append(std::to_string(e._values[i]));
      s += "]";
    }
    if (e._str) s += " \"" + *e._str + "\"";
    lines.push_back(s);
  }
  return lines;
}

// What scene appends to an empty queue; the queue is empty again afterwards.
template <class Scene>
std::vector<std::string> alone(Scene&& scene) {
  events.clear();
  scene();
  std::vector<std::string> out = recorded();
  events.clear();
  return out;
}

// The lines of the recording that begin with prefix.
inline std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  return found;
}

// The texts of the speeches queued, in order.
inline std::vector<std::string> speeches() {
  std::vector<std::string> texts;
  for (const __event& e : events._q)
    if (e._group == event_packer::DIALOG && e._id == 2) texts.push_back(e._str);
  return texts;
}

// The outgoing packet's bytes.
inline std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

inline std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// How often needle stands in haystack.
inline int count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Plays the queue frame by frame as the frame loop does: the world's entities step, then the event
// player; a speech box that opens is closed at once, as by a player who reads fast. Stops when
// nothing is queued or playing, or a confirm box waits, after at most `frames` frames; the frames
// played.
inline int play(_core_controller_& core, int frames) {
  hd_timer timer;
  int f = 0;
  for (; f < frames; ++f) {
    if (events.empty() && core._entity_controller.empty() && core._sleep <= 0) break;
    if (core._cfm_dialog) break;
    hd_timer::_ms += 1;
    timer.update_syncronizer(0);
    for (size_t i = 0; world && i < world->_entities.size(); ++i) world->_entities[i]->update(world->_map.get(), 1);
    core.update(1);
    event_kit::fakes::speech_state = 0;
  }
  return f;
}

}  // namespace queue_record
