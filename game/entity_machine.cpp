#include "game/entity_machine.h"

#include "game/entity.h"

entity_machine::entity_machine(map*, entity*, int code, int, int) : _type(code) {}

// Every motion shows the entity's first frame; its own step comes after.
void entity_machine::update(map*, entity* e, int) { e->set_frame_index(0); }

std::shared_ptr<entity_machine> new_machine(map*, entity*, int, int, int) { return nullptr; }
