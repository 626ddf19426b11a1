#pragma once

// The physical moves (ids 1 to 20): blows with a spark, shakes of the picture and nudges of the
// portrait in slot 1. None waits for its effects; each opens with the 60-frame wait of its target.
void move_effect_slap(int pos, int range);
void move_effect_jab(int pos, int range);
void move_effect_hook(int pos, int range);
void move_effect_uppercut(int pos, int range);
void move_effect_cross(int pos, int range);
void move_effect_grapple(int pos, int range);
void move_effect_headbutt(int pos, int range);
// Also the charge-up result of move 8.
void move_effect_bounce(int pos, int range);
void move_effect_shove(int pos, int range);
void move_effect_slam_dunk(int pos, int range);
void move_effect_heavy_hitter(int pos, int range);
// The hook, the uppercut or the cross, by the engine's one generator, after a wait of its own.
void move_effect_full_on_attack(int pos, int range);
void move_effect_body_blow(int pos, int range);
void move_effect_bruise(int pos, int range);
void move_effect_backhand(int pos, int range);
void move_effect_flex(int pos, int range);
void move_effect_footwork(int pos, int range);
void move_effect_protective_pose(int pos, int range);
void move_effect_brace(int pos, int range);
void move_effect_cornerman(int pos, int range);

// Puts ids 1 to 20 into the move id table.
void add_physical_moves();
