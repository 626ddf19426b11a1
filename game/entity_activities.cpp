#include "game/entity.h"

#include "game/bed_sheet.h"
#include "game/player.h"

// The activities an entity performs for a while (sleep, fishing, the bug net, the car, ledge jumps,
// following a master, the zav chip transformation) arrive with their own steps; until then their
// starts and steps leave the entity as it is.

void entity::start_sleep(entity* bed) {
  _bed_sheet = std::make_shared<bed_sheet>(bed, this);
  set_opr(OPR_ASLEEP);
  update_dir(nvn_dir::DOWN);
  set_expr(EXPR_SLEEPY, 60);
  _mask[2] |= M2_HELD;
  set_rect_xy(_bed_sheet->_x, _bed_sheet->_y - 16);
  set_src_rect(0, 0, 16, 16);
  anim._offset = {0, 0};
  update_sleep(0);
}

void entity::update_sleep(int frames) {
  // The sheet may end the sleep (and drop itself) from inside its own step.
  const std::shared_ptr<bed_sheet> sheet = _bed_sheet;
  if (sheet && !sheet->update(frames)) _bed_sheet.reset();
}

void entity::end_sleep() {
  if (!_bed_sheet) return;
  set_rect_xy(_bed_sheet->_dst_x, _bed_sheet->_dst_y);
  anim._offset._y = -4;
  // The local player's hold is released by the rest sequence.
  if (!is_local_player(this)) _mask[2] &= static_cast<unsigned char>(~M2_HELD);
}
void entity::start_fishing() {}
void entity::start_catching() {}
void entity::update_catching(int) {}
void entity::fishing_baited() {}
void entity::update_bait(int) {}
void entity::car_dust() {}
void entity::draw_net(int, int) {}
void entity::draw_bait(int, int) {}
void entity::set_car(bool) {}
void entity::start_ledge_jump() {}
void entity::update_slave() {}
void entity::start_zav_chip_transformation(unsigned short) {}
void entity::update_zav_chip_transform() {}
