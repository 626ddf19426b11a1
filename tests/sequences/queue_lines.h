#pragma once
// The event queue as readable lines, one an event: "group.id [values] \"text\" /mask", with what
// its attachment holds: an entity sequence's first step, a camera record, a scripted interface
// action, an entity to make. Two queues that read the same play the same.
#include <string>
#include <vector>

#include "game/camera.h"
#include "game/dialog_controller.h"
#include "game/entity.h"
#include "game/entity_sequence.h"
#include "game/event_packer.h"

namespace queue_lines {

inline std::string number(float v) {
  const long long whole = static_cast<long long>(v);
  return static_cast<float>(whole) == v ? std::to_string(whole) : std::to_string(v);
}

inline std::string line(const __event& e) {
  std::string s = std::to_string(e._group) + "." + std::to_string(e._id);
  int last = __event::value_count;
  while (last > 0 && e._value[last - 1] == 0) --last;
  if (last) {
    s += " [";
    for (int i = 0; i < last; ++i) s += (i ? " " : "") + number(e._value[i]);
    s += "]";
  }
  if (e._str[0]) s += " \"" + std::string(e._str) + "\"";
  if (e._bitmask) s += " /" + std::to_string(e._bitmask);
  if (const entity_sequence* q = e.attached<entity_sequence>(); q && !q->_events.empty()) {
    const entity_event& step = q->_events.front();
    s += " step " + std::to_string(step._this_temp_id) + " " + std::to_string(step._other_temp_id) + " opr " +
         std::to_string(step._opr) + " tense " + std::to_string(step._tense) + " at " + std::to_string(step._coord._x) +
         "," + std::to_string(step._coord._y);
  }
  if (const camera_controller* c = e.attached<camera_controller>())
    s += " camera " + std::to_string(c->_opr) + " " + std::to_string(c->_start_x) + "," + std::to_string(c->_start_y) +
         " " + std::to_string(c->_end_x) + "," + std::to_string(c->_end_y);
  if (const dialog_controller* d = e.attached<dialog_controller>(); d && !d->_events.empty()) {
    const dialog_event& a = d->_events.front();
    s += " action " + std::to_string(a._type) + " " + std::to_string(a._dir) + " " + std::to_string(a._value);
  }
  if (const entity* made = e.attached<entity>())
    s += " makes " + std::to_string(made->_usci) + " " + std::to_string(made->_prod) + " at " +
         std::to_string(made->get_rect()._x) + "," + std::to_string(made->get_rect()._y);
  return s;
}

inline std::vector<std::string> of_queue() {
  std::vector<std::string> out;
  for (const __event& e : events._q) out.push_back(line(e));
  return out;
}

// What scene appends to an empty queue; the queue is empty again afterwards.
template <class Scene>
std::vector<std::string> alone(Scene&& scene) {
  events.clear();
  scene();
  std::vector<std::string> out = of_queue();
  events.clear();
  return out;
}

// The speech texts (dialog 2) among the lines' events, in order.
inline std::vector<std::string> speeches() {
  std::vector<std::string> out;
  for (const __event& e : events._q)
    if (e._group == event_packer::DIALOG && e._id == 2) out.emplace_back(e._str);
  return out;
}

}  // namespace queue_lines
