#pragma once

// The server's order of what replaces the level the player stands in: another level (its map
// profile's id) or the room. Whatever it names, an order waits, is replaced by a later one and is
// carried out the same way; only the change itself differs. An empty order names nothing.
struct level_order {
  enum target_kind : signed char { nothing, level, room };
  target_kind _target = nothing;
  int _level = 0;  // the level's id; 0 for the room

  static constexpr level_order of_level(int id) { return {level, id}; }
  static constexpr level_order of_room() { return {room, 0}; }
  explicit operator bool() const { return _target != nothing; }
  bool operator==(const level_order&) const = default;
};
