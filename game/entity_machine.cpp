#include "game/entity_machine.h"

std::shared_ptr<entity_machine> new_machine(map*, entity*, int, int, int) { return nullptr; }
