#pragma once

// The grandfather who hands out the trivia log, met face to face or stopping the player at the door.
void gramps_switch();
void tutorial_gramps_pt1_talk_to();
void tutorial_gramps_trivia_entryway();
void gramps_pt2();
