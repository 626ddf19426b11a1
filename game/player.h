#pragma once
#include <memory>

class entity;

// The local player's record: it names the player's own entity in the world. The controller that
// steers it comes with the player's own issue.
struct _player_ {
  char _quick_access_item = 0;
  char _mask = 0;
  std::shared_ptr<entity> _entity;  // empty until the server creates the player's entity

  // The entity's temporary id; 0 without an entity.
  int get_usci() const;
  // After a level change: one step off the entryway the way the entity faces, then the passage is
  // reported once the step is done.
  void walk_away_from_door() const;
};

// Created at start-up; null before.
extern _player_* player;

// The player's own entity, or null before the player or its entity exists.
entity* local_player_entity();
// Whether e is the entity the local player steers.
bool is_local_player(const entity* e);
