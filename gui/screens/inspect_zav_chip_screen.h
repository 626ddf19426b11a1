#pragma once
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"

// The chip card: the sphere of one kind of zav chip, the element or compound that stands for it with
// its numbers, and three lines about it. Only its first opening in a run reveals it step by step;
// any action key closes it, and while world token 7 is held the lab then asks whether the player
// takes that chip.
class inspect_zav_chip_screen {
 public:
  static constexpr int id = 10;
  static constexpr int line_count = 8;
  static constexpr int reveal_frames = 15;

  static int _timer;  // counts the reveal down; never reset, so later openings show everything at once
  static int _type;
  static sprite _background;
  static sprite _zav_type_sphere;
  static sprite _science_symbols[2];
  static text_graphic _char_sequence[line_count];

  // arg[0] is the chip's kind in decimal: 1 damp, 3 sound, anything else heat. A missing array or
  // argument counts as heat.
  explicit inspect_zav_chip_screen(char** arg);

  static void input();
  static void update(int frames);
  static void draw();
  static void free_and_exit();
};
