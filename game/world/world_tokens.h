#pragma once

class entity;
struct world_token_condition;

// The server's story progress turned into triggers: entering a map, walking into a zone, touching
// an entryway or meeting a character starts the story of a token whose status is 0. An id of 0 in
// a trigger (region, entryway, product) never matches.

// Whether the radio man's first conversation has been played.
extern bool radio_guy_first;

// Starts the token's story; 1 only when the story queued events.
int run_world_token(int id);
// Runs one core-controller update at once, so that a story just queued begins this frame.
void erase_world_token(int index);
int activate_map_world_token(int map);
int activate_region_world_token(int region);
// The zone rectangle under the player's entity offered to the triggers.
int check_world_token_regions();
int activate_entryway_world_token(int map, entity* entryway);
// 1 when a trigger's story took the meeting with e over.
int check_entity_world_token(entity* e);
world_token_condition* get_player_world_token(int id);
// The confirmation menu's answer: the code the asking story gave the chosen entry. The player menu
// asks its invitations with codes of their own, which hand the answer back to it.
inline constexpr int invitation_yes = 120, invitation_no = 121;
void run_menu_conditions(int id);
int check_entity_triggers(entity* e);
// Appends every condition of token id to the active triggers.
void add_world_token_for_testing(int id);
