#include "animation/match_effect.h"

#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/match/match_doll.h"

namespace {
constexpr int opening_wait = 60;
}  // namespace

icon* ves::get_icon(int side, int pos) {
  const icon* held = core_controller ? core_controller->_icon_controller.at(pos) : nullptr;
  if (side == 1 || !held) create_zav_doll();
  epq::sleep(opening_wait);
  return core_controller ? core_controller->_icon_controller.at(pos) : nullptr;
}
