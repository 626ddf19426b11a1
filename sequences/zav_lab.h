#pragma once

// The professor's lab on map 9 and the choice of the first zav chip. The stories that move the
// professor queue nothing while he (product 208) or the player's entity is missing.
void tutorial_zav_lab_pt1();
// Asks about the chip looked at: 1 the blue, 3 the green, any other the red.
void tutorial_zav_lab_pt2(char chip);
// Asks so while the chip's question is still open (world token 7 held at status 0); else nothing.
void ask_about_chip_while_open(char chip);
// The confirmation's yes: choice 1 the blue chip, 2 the red, 3 the green; others do nothing.
void tutorial_zav_lab_pt2_yes(int choice);
void tutorial_zav_lab_pt2_no();
// The colour show of the chip's type (5 red, 6 blue, 7 green) over the player's skin colour.
void __player__changes__color(int, int type);
// Tokens 17, 18 and 19 hide the red, green and blue chip of the loaded lab.
void hide_zav_chip_at_varnels_lab(int token);

// The offset of the lab's positions.
extern int ox, oy;
