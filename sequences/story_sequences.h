#pragma once
#include "game/world/story_table.h"

// Every story in the entry the world starts it through.
extern const story_table default_story_sequences;

// Puts the stories into the world's story table. Called once at start-up, before a level loads.
void register_stories();
