#pragma once
#include "game/entities/entity.h"

// A player look walked by a player: the local player's through the controller, the others' by
// server positions. Only the local player's own entity tests for ice and traps.
class player_entity : public entity {
 public:
  player_entity(int temp_id, int prod, const char* nickname, int x, int y);

  void draw_upper_half(int x, int y) override;
  void update(map* m, int frames) override;
  void set_opr(char opr) override;

  void check_for_ice(map* m);
  void check_for_traps(map* m);
  // On a ledge jump, from its first pixel to its landing.
  bool in_the_air() const;
};
