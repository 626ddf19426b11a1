/*
 * Keeps the story table, callable before it is filled, and the scientist conversation's progress.
 */
#include "game/world/story_table.h"

story_table story_sequences;

int _do_once = 0;
