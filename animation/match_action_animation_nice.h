#pragma once
#include "norvane/core/geometry.h"

struct icon;
struct video_effect;

// The nice moves (ids 32 to 65): laser pillars, food that hops and drops, pillows, sweaters, bubble
// wrap, fists, notes, buckets, hearts, commuter beams, clapping hands and sparkles. Each builds its
// whole script on the event queue for the target's slot (5 is the doll) and returns; none reads its
// second value or plays a sound. Effects placed from a portrait that is missing are skipped; the
// waits, icon events and endings still play.

void move_effect_run_amok(int pos, int range);
void move_effect_creme_brulee(int pos, int range);
void move_effect_clean_sweep(int pos, int range);
void move_effect_chain_reaction(int pos, int range);
void move_effect_slip_n_slide(int pos, int range);
void move_effect_laundry_blast(int pos, int range);
void move_effect_grocery_run(int pos, int range);
void move_effect_sugar_rush(int pos, int range);
void move_effect_pillow_fight(int pos, int range);
// The laser pillar. It leaves the battle colours and tint normal and the identity frame applied, and
// queues the struck flash with its 56-frame wait last: the scripted battle finish relies on it.
void match_effect_hyperblaster(int pos, int range);
void move_effect_soft_cover(int pos, int range);
void move_effect_curl_up(int pos, int range);
void move_effect_block(int pos, int range);
void move_effect_chroma_shift(int pos, int range);
void move_effect_bubble_wrap(int pos, int range);
void move_effect_fist_bump(int pos, int range);
void move_effect_lift_off(int pos, int range);
void move_effect_float(int pos, int range);
void move_effect_shiny_object(int pos, int range);
void move_effect_sand_flick(int pos, int range);
void move_effect_protection(int pos, int range, int index);
void move_effect_pinch(int pos, int range);
void move_effect_snacktime(int pos, int range);
void move_effect_postering(int pos, int range);
void move_effect_spotlight(int pos, int range);
void move_effect_empty_bucket(int pos, int range);
void move_effect_bow_tie_bind(int pos, int range);
void move_effect_hug_it_out(int pos, int range);
void move_effect_tear_drop(int pos, int range);
void move_effect_commute(int pos, int range);
void move_effect_drink_milk(int pos, int range);
void move_sparkle_pizzazz(int pos, int range);
void move_sparkle_pep_talk(int pos, int range);
void move_sparkle_doodle(int pos, int range);

// Puts the nice moves into the move id table.
void add_nice_move_rows();

// The pieces the moves share. Each queues what it builds and no wait unless told.

// Trembling lines round the portrait's resting place: 42 effects of exactly 24 frames.
void bounce_ico(const icon* ico);
// Ten sparks in three bursts; the queue waits 9 frames.
void chain_react(int x, int y);
void match_effect_common_impact(const icon* ico);
// Throws the built effect up and lets it fall until its top reaches 74 less its height; then queues
// it. delay is not read.
void item_drop(video_effect* effect, float x, float y, int delay, float dx, float dy);
// A pillow flying through (x, y) and a pow; the queue waits 16 frames.
void flying_pillow(const char* str, __nvn_rect<int> rect, int x, int y, int dx, int dy, int dur);
void sparkle_xl(int x, int y);
// The 32 colour ids of id 45's walk from the start index, bouncing between the table's ends.
void chroma_walk(int start, unsigned short* out);
void bounce_object(int x, int y, int len);
void sparkle_l(int x, int y);
void item_3d_sphere(int x, int y);
// A note drifting down to end; with kill it sticks after a few frames and lasts life + 1 frames.
void dropping_note(float x, float y, float end, bool kill, int seed, int life);
void bucket(int x, int y, int dur);
void question_mark(int x, int y, int dur);
void heart(int x, int y);
// A beam running left from offset o until it passes 191; front is not read.
void beams(int x, int y, bool front, float velocity, int o);
void drinker(int x, int y);
void sparkless(int x, int y, int d);
