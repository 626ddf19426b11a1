#pragma once
#include <memory>

#include "norvane/core/nvn_dir.h"

class entity;

// The local player's record and controller: it names the player's own entity in the world and
// turns the frame's keys into facing, steps, interactions with what stands in front, the
// quick-access item, the game menu and the chat input.
struct _player_ {
  // Keys the controller reads.
  static constexpr int KEY_X = 27, KEY_ESCAPE = 41, KEY_BACKSPACE = 42;
  // Frames a direction must be held while standing before the entity walks.
  static constexpr int walk_delay = 39;

  char _quick_access_item = 0;  // index in the buffered item list; 0 none chosen
  char _mask = 0;
  std::shared_ptr<entity> _entity;  // empty until the server creates the player's entity

  // This frame's keys; nothing while the core controller runs or the entity is in the air.
  void input();
  // Queues steps while a direction is held.
  void update(int frames);
  // Acts on the entity in front; true when one was found.
  bool check_entity_interaction();
  // Opens the housing menu at a home terminal in front; true when it did.
  bool check_housing_interaction();
  void use_quick_access_item();
  void set_dir(nvn_dir dir);
  void set_pos(int x, int y);
  // The entity's temporary id; 0 without an entity.
  int get_usci() const;
  // The persona of the player's figure, 0 to 6: from the entity's product, or before there is one
  // from the figure the character screen keeps in scratch slot 0.
  char get_persona() const;
  // After a level change: one step off the entryway the way the entity faces, then the passage is
  // reported once the step is done.
  void walk_away_from_door() const;
};

// Created at start-up; null before.
extern _player_* player;
