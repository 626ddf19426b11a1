#pragma once
#include <memory>
#include <vector>

#include "game/entities/loaded_world.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class entity;
class map;

// Finding the world's entities by temporary id, product, colour, rectangle and mask, changing the
// list so that an id names at most one entity, and the commands events give an entity by its id.
// Every search walks the list from its start; a command for an id nobody has does nothing.

// Lookups.
entity* get_entity(long long temp_id);
entity* get_entity(int prod, int color);  // by the sprite's current colour 1
int get_temp_id(int prod);
// Product 0 is the local player's own entity, listed or not.
entity* get_entity_prod(int prod);
entity_list get_products(__nvn_rect<int> rect, int prod);
// The same over the entryway snapshot's list.
entity_list get_products2(__nvn_rect<int> rect, int prod);
entity_list get_entity_collide(__nvn_rect<int> rect);
entity_list get_entities_invade(__nvn_rect<int> rect);
// The first entity overlapping rect whose mask byte index holds every bit of mask.
entity* get_entity_mask_invade(const __nvn_rect<int>& rect, char index, char mask);
// The operation with its groups folded: 13 to 15 give 13, 22 to 26 give 22.
int get_opr(const entity* e);
bool check_opr(const entity* e, int opr);
// The colour class of the sprite's root colour 1: 9, 10, 12, or 0.
int get_color(const entity* e);

// Changes of the list; taking an entity out never destroys it under another holder.
void safe_add_entity(std::shared_ptr<entity> e);
void erase_entity(int temp_id);
void erase_products(int prod);

// Commands by temporary id.
void set_entity_dir(int temp_id, nvn_dir dir);
void set_entity_opr(int temp_id, char opr);
void set_entity_expr(int temp_id, char expr);
// Writes mask with bit 0x20 added into byte index (0 to 4).
void set_entity_mask(int temp_id, int index, char mask);
void set_entity_color(int temp_id, const unsigned short* colors);
void set_entity_master(int slave_id, int master_id);
void release_entity_slave(int temp_id);
void entity_level_up(int temp_id, int color);
void entity_jump_ledge(int temp_id, nvn_dir dir);
void entity_use_bug_net(int temp_id, nvn_dir dir);
void entity_use_fishing_rod(int temp_id, nvn_dir dir);
// Up and down hand the entity a machine that flies it up out of sight or brings it down; any other
// direction leaves it as it is.
void entity_propel(int temp_id, nvn_dir dir);

// On one entity or on all.
void entity_to_grid(entity* e);
// A quarter turn clockwise; 1 on the turn from down to left.
int rotate_clockwise(entity* e);
// 1 when touching the trap gave e a machine (traps of products 30, 62, 65, 66, 71 and 72).
int check_entity_machine(map* m, entity* e, entity* trap);
void senc_entity_animations();
void init_color(entity* e);
