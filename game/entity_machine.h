#pragma once
#include <memory>

class map;
class entity;

// A short scripted motion that takes an entity over: while one is attached, the entity's own update
// runs it instead of its movement and releases it once it no longer runs. The motions arrive with
// their own codes; until then a machine starts nothing and holds its entity until replaced.
struct entity_machine {
  int _type = 0;  // the code it was made with
  bool _running = true;

  entity_machine(map* m, entity* e, int code, int x, int y);

  void update(map* m, entity* e, int frames);
};

// A machine of the code for the entity (x and y: the destination of a push). Machines arrive with
// their own motions; until then no code makes one and the answer is empty.
std::shared_ptr<entity_machine> new_machine(map* m, entity* e, int code, int x, int y);
