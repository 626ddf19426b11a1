/*
 * Draws an entity in two parts cut from one 16-pixel-wide crop, both shifted by the animation
 * offset and the height _z. A sheet suppresses the lower part and is drawn last over the upper
 * one. For a rider the lower part draws the car and the upper part nothing.
 */
#include "game/entities/entity.h"
#include "game/entities/bed_sheet.h"
#include "game/entities/car.h"
#include "game/entities/wear.h"

void entity::draw(int x, int y) { animatron::draw(x + anim._offset._x, y + anim._offset._y + _z); }

void entity::draw_bottom_half(int x, int y) {
  // Asleep the sheet covers it, a car as well; a rider is drawn as its car.
  if (_bed_sheet) return;
  if (_car) {
    _car->draw(x + _target_rect._x, y + _target_rect._y + _z, _dir, _z != 0);
    return;
  }
  // The lower part starts at row 4 or 7 while the upper part is 8 or 12 rows high, so the two
  // overlap. A 32-pixel figure split at 4 draws its lower 28 rows.
  const int s = (_mask[1] & M1_LOW_SPLIT) ? 7 : 4;
  const int h = _target_rect._h - s;
  draw_crop({_crop_rect._x, _crop_rect._y + s, 16, h},
            {_target_rect._x + anim._offset._x + x, _target_rect._y + anim._offset._y + _z + s + y, 16, h});
}

void entity::draw_upper_half(int x, int y) {
  if (_car) return;
  const int h = _target_rect._h - (_mask[1] & M1_LOW_SPLIT) == 32 ? 12 : 8;
  if (_mask[1] & M1_UPPER_UNMIRRORED)
    draw_upper_half_non_flipped(x, y, h);
  else
    draw_upper_half_flipped(x, y, h);
  if (_bow) draw_bow_item(x, y);
  if (_bed_sheet) _bed_sheet->draw(x, y);
}

void entity::draw_upper_crop(int x, int y, int h) {
  draw_crop({_crop_rect._x, _crop_rect._y, 16, h},
            {_target_rect._x + anim._offset._x + x, _target_rect._y + anim._offset._y + _z + y, 16, h});
}

void entity::draw_upper_half_flipped(int x, int y, int h) { draw_upper_crop(x, y, h); }

void entity::draw_upper_half_non_flipped(int x, int y, int h) {
  if (_dir == nvn_dir::LEFT) {
    draw_upper_crop(x, y, h);
    return;
  }
  // The opposite of _anim_transform holds for this one draw and is then put back, so that the
  // override does not outlast it.
  const char kept = _transform;
  _transform = _anim_transform != 1 ? 1 : 0;
  draw_upper_crop(x, y, h);
  _transform = kept;
}

void entity::draw_bow_item(int x, int y) {
  if (_dir == nvn_dir::LEFT) x += 1;
  if (_dir == nvn_dir::RIGHT) x -= 1;
  if (_frame_index != 0 && _frame_index != 2) y += 1;
  _bow->direction(_dir);
  _bow->draw(x + _target_rect._x, y + _target_rect._y + anim._offset._y + _z - 3);
}
