#pragma once
#include "game/draw/post_processing.h"

struct sprite;

// The brain moves (ids 21 to 31): snowflakes, split rows, shapes, thought bubbles, echoes of the
// portrait and signs that travel between the portraits in slots 1 and 2.
void move_effect_brain_freeze(int pos, int range);
void move_effect_naptime(int pos, int range);
void move_effect_focus_filter(int pos, int range);
void move_effect_trigometry(int pos, int range);
void move_effect_safe_space(int pos, int range);
void move_effect_mood_swing(int pos, int range);
void move_effect_umbrella(int pos, int range);
void move_effect_echo_chamber(int pos, int range);
// Slots 1 and 2 whatever the target; with either empty only the waits play.
void move_effect_mimic(int pos, int range);
// Also the life-leech kinds' animation.
void move_effect_life_drain(int pos, int range);
// Slot 1 whatever the target.
void move_effect_swirl(int pos, int range);

// A snowflake held at (x, y) for sleep + 40 frames that then curls 32 pixels up and goes.
void brain_freeze_snowflake(int x, int y, int sleep);
// The picture above the speech box in interlaced rows, even rows x pixels right, odd rows x left.
post_processing_effect split_this(int x);
// A shape of four colours color[1], color[2], color[2], color[3] that grows in 7 frames at (x, y),
// stays d frames and blinks out.
void shape(int x, int y, const char* str, const unsigned short* color, int d);
// An 18-frame twinkle.
void umbrella_particle(int x, int y);
// A thought bubble with a tick at (x, y), and an echo of the portrait's sprite behind the icons.
void yess(int x, int y, const sprite* sp);

// Puts ids 21 to 31 into the move id table.
void add_brain_moves();
