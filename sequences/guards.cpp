#include "sequences/guards.h"

void border_control() {}
void forest_guard() {}
void zone_restricted() {}
