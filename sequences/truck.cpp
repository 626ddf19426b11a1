#include "sequences/truck.h"

void event_sequence_truck() {}
