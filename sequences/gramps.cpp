#include "sequences/gramps.h"

void gramps_switch() {}
void tutorial_gramps_pt1_talk_to() {}
void tutorial_gramps_trivia_entryway() {}
void gramps_pt2() {}
