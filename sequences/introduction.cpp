#include "sequences/introduction.h"

void evt_sequence_introduction() {}
void event_sequence_part_two() {}
void get_player_color(unsigned short*) {}
