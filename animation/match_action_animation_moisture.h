#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

struct icon;

// The moisture moves (ids 78 to 99, 92 has none): each queues its whole script on the target's
// picture slot (5 is the doll); the second value is not read.
void move_effect_spray_wash(int pos, int range);
void move_effect_hydrate(int pos, int range);
void move_effect_aqua_sling(int pos, int range);
// Also the charge-up result of the dive.
void move_effect_dive(int pos, int range);
void move_effect_duper_drop(int pos, int range);
void move_effect_bubble_stream(int pos, int range);
void move_effect_fizzle(int pos, int range);
void move_effect_waterspout(int pos, int range);
void move_effect_water_slide(int pos, int range);
void move_effect_telepluie(int pos, int range);
void move_effect_submerge(int pos, int range);
void move_effect_foam_shield(int pos, int range);
void move_effect_duper_splash_wip(int pos, int range);
void move_effect_aqua_jet(int pos, int range);
void move_effect_rinserepeat(int pos, int range);
void move_effect_muddy_water(int pos, int range);
void move_effect_dampening_spray(int pos, int range);
void move_effect_buoys_shield(int pos, int range);
void move_effect_condensate(int pos, int range);
void move_effect_mist(int pos, int range);
void move_effect_fog_bank(int pos, int range);

// Puts the family's scripts into the move id table.
void add_moisture_moves();

// The pieces the scripts are built from, each queueing what it makes.

// The ripple table for phase t, one rectangle per picture row: _y the row's downward offset (0 .. 2),
// _h the height of the strip it covers (2 or 3). Each call rewrites the one table it returns.
const __nvn_rect<int>* water_displacement(int t);
// 56 frames of ripple that drain down the portrait from its top, then the picture at rest.
void post_process_water_struck(const icon* ico);
// A 32-frame ripple of the rectangle that loops until the next post-processing event.
void post_proc_water_waves_loop(__nvn_rect<int> rect);
// Six tiles of waterline that rise from y + h to y and sink back in 2h frames, rippling what lies
// below them.
void waterline_effect(int x, int y, int w, int h);
void bubble_shot(float x, float y);
void bubble_spurt(int x, int y, int it, nvn_dir dir);
void fog_bank(float x, float y);
void fogs(int seed);
void __DEW_GAS_VFX(int x, int y, int delay, bool);
void __DEW_DRIP_VFX(int x, int y, int delay);
void large_water_splash(int x, int y);
void small_water_splash_effect(int x, int y);
void dive_wave_spike_effect(int x, int y);
