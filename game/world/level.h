#pragma once
#include "norvane/core/nvn_dir.h"

class entity;
class map;

// Level changes, the entryway transition and the snapshot the transition keeps in `phaser`. The
// level loads themselves are members of _world_ (load_new_map, load_map_and_init_player,
// init_world_camera, check_entryway_collision).

// Queues the passage through an entryway at x, y: the snapshot, the player onto the door, a fade
// out of 14, 12 frames, sound 27 for a passage downwards and 28 otherwise, 60 frames.
// The entryway test of every world frame: the player's entity e on an entryway of m starts the
// passage, unless entryways are blocked, a snapshot exists, events are queued, the loading screen
// runs or a story takes the door over.
void check_entryway_collision(map* m, entity* e);
void __entryway__transition(nvn_dir dir, int x, int y);
// A passage started by a menu or the house: the loaded map can be entered again, and the
// snapshot is taken at once.
void start_entryway_transition(int x, int y);

// Begins the snapshot (kept when one exists): a copy of the world's entities, which leave the world
// unless an order waits (they came with it); and ends it.
void init_phaser();
void clear_phaser();

// Back in the world after a level event: the music of the ordered level, entity colours, fader.
void set_game_state_level(int level);
// Reports the passage of an entryway to the server and lets entryways work again; without his
// entity, a passage due from a change of level stays due (and the entryways blocked).
void door_completed();
// His entity has come: where a change of level found none and still owes its passage, he stands
// where that change would have stood him (the room's corner, or the level's grid and off its door)
// and the passage is reported.
void player_arrived();
// Takes every queued passage report out of the queue, and the passage due: a map change's level
// reports its own.
void drop_passage_reports();

void check_local_event_map(const map* m);
void check_local_event_regions();
