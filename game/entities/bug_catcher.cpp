/*
 * Plays the net's swing from a table of net and pole placements picked by _frame_index. The entity
 * calls update while the swing lasts and drops the net when the index reaches 6.
 */
#include "game/entities/bug_catcher.h"

#include <algorithm>

namespace {

struct stage_layout {
  __nvn_rect<int> net;
  int net_x;
  __nvn_rect<int> pole;
  int pole_x;
};

const stage_layout& layout_of(int stage) {
  static const stage_layout stages[5] = {{{1, 16, 8, 8}, 0, {8, 15, 1, 1}, 0},
                                         {{15, 10, 8, 8}, 8, {8, 11, 8, 1}, 8},
                                         {{7, -8, 8, 8}, 16, {7, 0, 1, 1}, 0},
                                         {{-7, 5, 8, 8}, 24, {0, 11, 4, 1}, 8},
                                         {{1, 16, 8, 8}, 0, {8, 15, 1, 1}, 0}};
  // Indexes 5 and 6 reuse the fifth entry, so the net stays put until the swing ends.
  return stages[std::clamp(stage, 0, 4)];
}

}  // namespace

bug_catcher::bug_catcher() {
  _net = animatron("miniature/effect/net.bmp", 0, 0, 0, 0, 0, {0, 0, 8, 8}, {0, 0, 8, 8});
  _pole = animatron("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 8, 8});
  layout();
}

void bug_catcher::update(__nvn_rect<int>*, int frames) {
  // At one frame a call the timer runs from 0 to 7 and restarts, so a stage lasts 8 calls; the
  // first moves on at the seventh.
  _timer = _timer > 6 ? 0 : _timer + frames;
  if (_timer == 7 && _frame_index < last_stage) ++_frame_index;
  layout();
}

void bug_catcher::layout() {
  const stage_layout& s = layout_of(_frame_index);
  _net._target_rect = s.net;
  _net.set_src_rect_xy(s.net_x, 0);
  _pole._target_rect = s.pole;
  _pole.set_src_rect_xy(s.pole_x, 0);
}

void bug_catcher::draw(int x, int y) {
  _net.draw(x, y);
  _pole.draw(x, y);
}
