#pragma once
#include <memory>

#include "game/draw/animatron.h"
#include "gui/dialog_rect.h"

class entity;

// The small box with a pet's portrait that opens when the player faces a pet and presses X: the
// two portraits of the pet's kind take turns on the 24-frame pulse, the box hides while the player
// walks, and the next key closes it. The hub keeps it beside the game dialogue and releases it after
// the update in which it ended.
//
// The pet is held weakly, by its temporary id as well: the end of its override and expression calls
// go to that id, and a pet gone from the world is not told.
class pet_dialog {
 public:
  static constexpr int portrait_size = 40;
  static constexpr int expression_frames = 200;

  int _animation_timer = 0;  // frames since the portrait last changed
  int _portrait_frame = 0;   // which of the kind's two pictures shows
  bool _running = false;     // shown
  bool _ended = false;       // closed for good; the hub releases it
  animatron _portrait;
  dialog_rect _rect;
  std::weak_ptr<entity> _entity_ptr;
  int _usci = 0;
  bool _has_entity = false;
  int _prod = 0;

  // The pet's kind is its product; without an entity it is `kind`.
  pet_dialog(entity* e, int kind);

  void update(unsigned short frames);
  void draw();
  void exit();
  void exit_interaction() { _running = false; }
  void set_expression(char expr);
};

// Registers the pet dialogue's kind with the hub.
void register_pet_dialog();
