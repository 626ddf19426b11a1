#pragma once

struct video_effect;

// Flames for an effect made from "effects/fire.bmp": each round shows two pictures of the flame at
// (x, y) for rate frames each. They append to the effect and queue nothing; each returns rounds.
int animate_small_fire(video_effect* e, int x, int y, int rate, int rounds);
int animate_medium_fire(video_effect* e, int x, int y, int rate, int rounds);
int animate_large_fire(video_effect* e, int x, int y, int rate, int rounds);

// The heat moves (ids 100 to 116): each queues its whole script on the target's picture slot (5 is
// the doll); the second value is not read.
void move_effect_flash_fry(int pos, int range);
void move_effect_heat_sink(int pos, int range);
void move_effect_hot_temper(int pos, int range);
void move_effect_skin_sizzle(int pos, int range);
void move_effect_fire_swipe(int pos, int range);
void move_effect_burn(int pos, int range);
void move_effect_flare_up(int pos, int range);
void move_effect_hopping_fire(int pos, int range);
void move_effect_radiant_ray(int pos, int range);
void move_effect_thermal_shock(int pos, int range);
void move_effect_incinerate(int pos, int range);
void move_effect_radiate(int pos, int range);
void move_effect_hotspot(int pos, int range);
void move_effect_heat_surge(int pos, int range);
void move_effect_ignite(int pos, int range);
void move_effect_firewall(int pos, int range);
// The move has no animation of its own.
void move_effect_pyro_blaster(int pos, int range);

// Puts the family's scripts into the move id table.
void add_heat_moves();

// The flame cycles: at every third (large) or fourth (small) step i they append the next picture of
// the flame, counting with it; a counter out of its range starts the cycle again.
void iterate_large_fire(video_effect*& f, int i, int& it);
void iterate_small_fire(video_effect*& f, int i, int& it);

// The pieces the scripts are built from; each queues what it makes unless told otherwise.
// A flame that grows and dies down in place: 27 frames.
void effect_fire(int x, int y);
// A flame that travels a pixel a frame by (dx, dy) and bobs: len frames.
void directional_fire(int x, int y, int dx, int dy, int len);
// Four flames on two fanning, pulsing paths: 60 frames.
void radial_fire(int x, int y);
// A spark at the point for 20 frames; b starts it small.
void sparkler(int x, int y, bool b);
// Appends the steps pos .. end - 1 of ball i's spiral; queues nothing.
int thermal_ball(video_effect*& effect, int x, int y, int pos, int end, int i, int range);
// 100 frames of shimmer over the rectangle, then the identity frame.
void radiate_screen(int x, int y, int w, int h);
// Five flames that burst outwards from the point: 32 frames.
void hotspotfire(int x, int y);
// Eight ash balls drawn into the point: 20 frames.
void balls(int x, int y);
// A wall of flames: rows 0 and 1 from pos 1, 2 from pos 2, 3 for pos 3 and 4; dur frames.
void firewalls(int x, int y, int pos, int dur);
// Ten sparks that rise on a flattened circle and shrink: 40 frames.
void flare_up(int x, int y);
// A bubble forms, rises 30 pixels and bursts: 38 frames.
void boiling_bubble(int x, int y);
