/*
 * Places a rod and its bait beside a starting point and moves the bait with the water tile's
 * animation. Each crest carries it one pixel until its travel is used up; the next crest makes it
 * baited, and bobs are counted from then on.
 */
#include "game/entities/bait.h"

#include "game/entities/loaded_world.h"
#include "game/map/source_tile.h"

bait::bait(const unsigned short* colors, __TEMPLATE_O2<int> coord, nvn_dir dir) {
  const auto& c = colors;
  _bait = animatron("miniature/effect/bait.bmp", 0, c[0], c[1], c[2], c[3], {0, 0, 8, 8}, {coord._x, coord._y, 8, 8});
  _rod = animatron("miniature/effect/rod.bmp", 0, c[0], c[1], c[2], c[3], {0, 0, 8, 8}, {coord._x, coord._y, 8, 8});
  __nvn_rect<int>& rod = _rod._target_rect;
  __nvn_rect<int>& fl = _bait._target_rect;
  if (dir == nvn_dir::LEFT || dir == nvn_dir::RIGHT) {
    const bool left = dir == nvn_dir::LEFT;
    rod._x += left ? -8 : 16;
    _rod.set_src_rect_xy(8, 0);
    fl._x += left ? -16 : 16;
  } else if (dir == nvn_dir::UP || dir == nvn_dir::DOWN) {
    const bool up = dir == nvn_dir::UP;
    rod = {rod._x + 7, rod._y + (up ? -11 : 11), 9, 9};
    _rod.set_src_rect_xy(0, 0);
    fl._y += up ? -20 : 24;
    if (!up) fl._x += 8;
  }
  // The offset position is kept as the base to which update adds the travel.
  _coord = {fl._x, fl._y};
}

int bait::water_frame() {
  const source_tile* t = get_src_tile(loaded_world_map(), tile_water);
  return t ? t->_frame_id : -1;
}

void bait::update(int frames) {
  const int f = water_frame();
  if (_baited) {
    ++_timer;
    bob(frames);
  } else if (f != crest_frame) {
    _crest = false;
  } else if (!_crest) {
    // The flag holds until the frame changes, so a crest lasting several updates moves the bait
    // only once.
    _crest = true;
    if (_cur_travel < _max_travel)
      ++_cur_travel;
    else
      _baited = true;
  }
  _bait._target_rect._x = _coord._x + _cur_travel;
}

void bait::bob(int) {
  const int f = water_frame();
  if (f == 0 || f == 1) {
    // Frames 0 and 1 count as one bob; frame 2 or 3 must come before another is counted.
    if (!_bob_switch) ++_bob_counter;
    _bob_switch = true;
    _bait.set_src_rect_xy(8, 0);
  } else if (f == 2 || f == 3) {
    _bob_switch = false;
    _bait.set_src_rect_xy(0, 0);
  }
}

void bait::draw(int x, int y) {
  _bait.draw(x, _crest ? y - 1 : y);
  _rod.draw(x, y);
}
