#include "sequences/zav_lab.h"

int ox = -168, oy = -168;

void tutorial_zav_lab_pt1() {}
void tutorial_zav_lab_pt2(char) {}
void tutorial_zav_lab_pt2_yes(int) {}
void tutorial_zav_lab_pt2_no() {}
void __player__changes__color(int, int) {}
void hide_zav_chip_at_varnels_lab(int) {}
