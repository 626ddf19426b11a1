#pragma once

// The professor's lab on map 9 and the choice of the first zav chip.
void tutorial_zav_lab_pt1();
void tutorial_zav_lab_pt2(char chip);
void tutorial_zav_lab_pt2_yes(int choice);
void tutorial_zav_lab_pt2_no();
void __player__changes__color(int, int type);
void hide_zav_chip_at_varnels_lab(int token);

// The offset of the lab's positions.
extern int ox, oy;
