#pragma once
#include <memory>

class map;
class entity;
struct entity_machine;

// A machine of the code for the entity (x and y: the destination of a push). Machines arrive with
// their own motions; until then no code makes one and the answer is empty.
std::shared_ptr<entity_machine> new_machine(map* m, entity* e, int code, int x, int y);
