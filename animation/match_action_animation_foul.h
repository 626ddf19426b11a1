#pragma once

struct icon;
struct post_processing_animation;

// The foul moves (ids 66 to 77). Each ends by holding the queue until no effect runs, then shows the
// struck flash or the stat overlay in colour 915 on the target, with the picture unshifted.
void move_animation_low_blow(int pos, int range);
void move_effect_eye_poke(int pos, int range);
void move_effect_ear_slap(int pos, int range);
void move_effect_blindspot(int pos, int range);
void move_effect_groin_shot(int pos, int range);
void move_effect_hair_pull(int pos, int range);
void move_effect_papercut(int pos, int range);
void move_effect_yawn(int pos, int range);
void move_effect_undermine(int pos, int range);
void move_effect_distraction(int pos, int range);
void move_effect_whimsy_wave(int pos, int range);
void move_effect_scary_face(int pos, int range);

// Frames pos .. 99 of the portrait's rows shifted sideways by a sine of the square of their index,
// from nothing in frame 0 to the full shift; queues nothing.
void undermine_distortion(post_processing_animation& post_proc_anim, const icon* ico, int pos);
// pos cuts in a line down and to the left from (x, y), shown together for dur frames.
void papercut_slice_effect(int x, int y, int pos, int dur);

// Puts ids 66 to 77 into the move id table.
void add_foul_moves();
