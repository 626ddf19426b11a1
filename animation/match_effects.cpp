#include "animation/match_effects.h"

void status_effect_bruised(int) {}
void status_effect_burned(int) {}
void status_effect_winded(int) {}
void status_effect_soaked(int) {}
void status_effect_yellow_card(int) {}
void status_effect_red_card(int) {}
void status_effect_plus_stats(int, unsigned short) {}
void status_effect_negative_stats(int, unsigned short) {}
void status_effect_stamina_boost(int) {}
