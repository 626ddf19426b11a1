#pragma once
#include <memory>

#include "game/draw/animatron.h"

class entity;

// The sheet over a sleeper in its bed. It times the sleep: the local player's own sleep queues the
// rest (fade, lullaby, restored status) and ends after 300 frames, anyone else's at 300. The
// links to the sleeper and the bed are weak; the sleeper owns the sheet.
struct bed_sheet {
  static constexpr int rest_frame = 36;
  static constexpr int wake_frame = 300;

  animatron _bed_sheet;
  int _timer = 0;
  int _stage = 0;  // 1 once the rest is queued
  std::weak_ptr<entity> _entity;
  std::weak_ptr<entity> _bed;
  int _x = 0, _y = 0;
  int _dst_x = 0, _dst_y = 0;  // where the sleeper gets up

  bed_sheet(entity* bed, entity* sleeper);

  // 1 while the sleep goes on, 0 once it has ended it.
  int update(int frames);
  // The local player's rest, queued now unless it was already: a sleep cut short owes it all the same.
  void queue_rest_now(const entity& sleeper);
  void draw(int x, int y);

 private:
  void queue_rest(const entity& sleeper) const;
};
