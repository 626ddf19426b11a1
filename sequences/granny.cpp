#include "sequences/granny.h"

void introduction_granny_part1_outdoor() {}
void introduction_granny_part2_indoor() {}
void granny_explains_stamina_sequence() {}
void introduction_granny_part3_ending() {}
