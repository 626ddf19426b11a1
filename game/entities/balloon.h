#pragma once
#include "game/draw/animatron.h"

class entity;

// The expression balloon over an entity's head: a bubble and, inside it, the expression's picture,
// whose 12-pixel frames stand side by side and step on the 24-frame pulse.
struct balloon {
  static constexpr int frame_width = 12;
  static constexpr int lasting_frames = 9999999;  // the intermission and match balloons

  animatron _balloon;
  animatron _emote;
  int _frame = 0;
  int _frames = 0;
  int _timer = 0;  // frames left
  bool _animated = false;

  // Shows e's current expression for frames frames; nothing for expression 0.
  balloon(const entity* e, int frames);

  // Follows the entity and counts one frame down.
  void update(const entity* e, int);
  void draw(int x, int y);

  // The picture of an expression under "miniature/balloon/"; "happy.bmp", with an error line,
  // for codes without one.
  static const char* picture(int expr);

 private:
  void place(const entity* e);
};
