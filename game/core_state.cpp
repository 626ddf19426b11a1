#include "game/core_state.h"

// No event player exists yet, so nothing ever holds the world.
bool core_controller_running() { return false; }
