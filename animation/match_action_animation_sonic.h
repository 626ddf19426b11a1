#pragma once

struct video_effect;

// The sonic moves (ids 117 to 138): each queues its whole script on the target's picture slot (5 is
// the doll); the second value is not read.
void move_effect_note_drop(int pos, int range);
void move_effect_focal_point(int pos, int range);
void move_effect_wind_attack(int pos, int range);
void move_effect_aeropress(int pos, int range);
void move_effect_swoop_strike(int pos, int range);
void move_effect_echo_echo(int pos, int range);
void move_effect_amplitude_attack(int pos, int range);
void move_effect_sonic_boom(int pos, int range);
void move_effect_feedback_loop(int pos, int range);
void move_effect_hertzian_havoc(int pos, int range);
void move_effect_pitch_shift(int pos, int range);
void move_effect_vocal_vibrato(int pos, int range);
// Plays at fixed places; the slot only shifts where its notes start on their paths.
void move_effect_harmonix(int pos, int range);
void move_effect_whistle(int pos, int range);
void move_effect_echo_location(int pos, int range);
void move_effect_tonal_tilt(int pos, int range);
void move_effect_breeze(int pos, int range);
void move_effect_mute(int pos, int range);
void move_effect_amplify(int pos, int range);
void move_effect_attenuate(int pos, int range);
void move_effect_tornado(int pos, int range);
void action_effect_cutting_wind(int pos, int range);

// Puts the family's scripts into the move id table.
void add_sonic_moves();

// The pieces the scripts are built from; each queues what it makes unless told otherwise. The rings
// are drawn with "pixels.bmp" as the pen.
// Rings that spread out to 28 pixels in three alternating colours: 87 frames.
void sonic_boom_pulse_animation(int x, int y);
// Rings that pile up and shrink away: 19 frames.
void aeropress_animation(int x, int y);
// Two ring effects that grow together by 8 pixels: 13 frames.
void small_radial_pulse_animation(int x, int y);
// Two gusts that close in on the point from both sides: 21 frames.
void wind_attack_animation(int x, int y);
// A leaf on a looping path of 25 steps of delay frames, back where it started.
void cutting_wind_leaf(int x, int y, int delay);
// Five diagonal steps (r 5 to 8 choose the direction) appended to src, moving (x1, y1) along.
void cutting_wind_diagonal_motion(video_effect* src, int& x1, int& y1, int delay, int r);
// Five steps of a quarter loop (r 7 up, r 8 left) with the leaf turning; appended, not queued.
void cutting_wind_rotating_motion(video_effect* src, int& x1, int& y1, int delay, int r);
