#pragma once

// The status pictures on a portrait's slot (slot 5 is the doll). Each only appends to the event
// queue; those that start from the portrait queue the 60-frame opening wait first, and skip what
// they would place from a missing portrait while keeping their waits and icon events.

// The struck flash, then the queue holds 56 frames, an empty slot too.
void status_effect_struck(int pos);
void status_effect_crit(int pos);
void status_effect_blink(int pos);
void status_effect_defeated(int pos);
// Both end the slot's running icon effect and show nothing new.
void status_effect_fade(int pos);
void status_effect_overlay(int pos);
// The stat overlays, in the colour id the stat is shown in: 100 frames, then the portrait is reset.
void status_effect_plus_stats(int pos, unsigned short color);
void status_effect_negative_stats(int pos, unsigned short color);
// A card beside the portrait for 120 frames: it turns over after 10 and blinks out in its last 20.
void card_effect(int pos, const unsigned short* colors);
void status_effect_red_card(int pos);
void status_effect_yellow_card(int pos);
// The portrait waves for 90 frames, then the picture is left with the identity frame.
void status_effect_soaked(int pos);
void status_effect_winded(int pos);
void status_effect_bruised(int pos);
// Three letters, 40 frames apart.
void status_effect_sleep(int pos);
void naptime_z(int x, int y);
// Eight sparkles rise from seeded places, the portrait pulses, and the queue waits for them.
void status_effect_stamina_boost(int pos);
void status_effect_burned(int pos);
// The screen shake alone; the slot is not used.
void status_effect_flinch(int pos);
// The twirls stand over the portrait in slot 1, whatever the slot.
void status_effect_confused(int pos);
void status_effect_confusedss(int pos);
void status_effect_confused_birds(int pos);
void status_effect_grappled(int pos);
void match_weather_effect_rain();
