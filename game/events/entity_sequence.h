#pragma once
#include <vector>

#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class entity;

// One step of a scripted entity sequence: a walk, a push, a turn, a wait, an expression or a
// fruit tree's state, by _opr.
struct entity_event {
  // _tense: how _coord is meant.
  enum : int { ABSOLUTE = 2, RELATIVE = 4 };
  // _opr codes beyond the movement operations 2 to 7 and 31.
  enum : signed char { REPEL = 25, ENTRYWAY = 37, DIRECTION = 38, DELAY = 39, EXPRESSION = 48 };

  long long _this_temp_id = 0;
  long long _other_temp_id = 0;
  signed char _opr = 0;
  signed char _expr = 0;
  int _tense = 0;
  __TEMPLATE_O2<int> _coord{0, 0};
  nvn_dir _dir;
  int _value = 0;
};

// The steps one entity plays in order, each found again by its temporary id every frame.
struct entity_sequence {
  std::vector<entity_event> _events;
  entity* _entity = nullptr;
  entity* _other = nullptr;
  int _timer = 0;
  __TEMPLATE_O2<int> _dest_coord{0, 0};
  // A movement has begun: an entity may stand at (0, 0), so the destination cannot say it.
  bool _moving = false;
  // Where the walker stood last frame, and for how many frames of a wait on him it has stood there.
  __TEMPLATE_O2<int> _last_at{0, 0};
  int _still_frames = 0;

  explicit entity_sequence(entity_event e) { _events.push_back(e); }

  void update(int frames);
  bool empty() const { return _events.empty(); }
  void safe_erase_event(int pos);
  __TEMPLATE_O2<int> get_dest(entity_event& e);

  void update_movement_event(int frames);
  // True when the walker has stood still too many frames of its movement or of the steps it has
  // queued: they are then dropped, the movement ended, with a warning.
  bool end_stall(int frames);
  void end_movement();
  void update_dir_event(int frames);
  void update_delay_event(int frames);
  void update_expr_event(int frames);
  void update_entryway_event(int frames);
  void update_repel_event(int frames);
  void update_fruit_event(int frames);
};

// The sequences the core controller plays, a frame of each per update.
struct entity_controller {
  std::vector<entity_sequence> _sequences;

  void add_sequence(entity_sequence s);
  void update(int frames);
  void clear() { _sequences.clear(); }
  bool empty() const { return _sequences.empty(); }
};
