#pragma once

// The grandfather who hands out the trivia log, met face to face or stopping the player at the door.
// Without him (product 213) or the player's entity every story here queues nothing.
// Touching rectangles (edges count) play the talk, anything else the door version.
void gramps_switch();
void tutorial_gramps_pt1_talk_to();
void tutorial_gramps_trivia_entryway();
void gramps_pt2();
