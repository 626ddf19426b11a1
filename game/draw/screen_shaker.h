#pragma once
#include <vector>

// One step of a shaker: an offset to take, or frames to wait.
enum DIALOG_ANIM : int { DIALOG_ANIM_POS = 0, DIALOG_ANIM_DELAY = 1 };

struct dialog_animation {
  int _x = 0;
  int _y = 0;
  int _delay = 0;
  DIALOG_ANIM _type = DIALOG_ANIM_POS;

  explicit dialog_animation(int delay) : _delay(delay), _type(DIALOG_ANIM_DELAY) {}
  dialog_animation(int x, int y) : _x(x), _y(y), _type(DIALOG_ANIM_POS) {}
};

// A queue of offsets and waits played in order, moving part of the picture by a few pixels.
// Consecutive offsets take effect in one update; a wait holds the last offset; when the queue is
// empty the last offset stays.
struct screen_shaker {
  std::vector<dialog_animation> _vector;  // first played first
  int _x = 0;
  int _y = 0;
  int _delay = 0;

  screen_shaker() = default;
  explicit screen_shaker(std::vector<dialog_animation> steps) : _vector(std::move(steps)) {}

  void update(int elapsed);
  void reset();
};

// 0 moves the match and the core controller's layers, 1 the text reel and the house editor, 2 the
// world.
extern screen_shaker screen_offset[3];
