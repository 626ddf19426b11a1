#pragma once

// The status pictures on a portrait's slot (slot 5 is the doll). Until their scripts are built each
// queues nothing; the handlers around them play the rest.
void status_effect_bruised(int pos);
void status_effect_burned(int pos);
void status_effect_winded(int pos);
void status_effect_soaked(int pos);
void status_effect_yellow_card(int pos);
void status_effect_red_card(int pos);
// The stat overlays, in the colour id the stat is shown in.
void status_effect_plus_stats(int pos, unsigned short color);
void status_effect_negative_stats(int pos, unsigned short color);
void status_effect_stamina_boost(int pos);
