#pragma once

struct packet_explorer;
struct team_stats;

// The match as the server runs it: its start, one event at a time and the state of one side's
// fighters. The handlers draw nothing: they start the battle (msg_hooks.start_battle) and keep events
// and team states in the settings record's _match, which the match plays from the front.

void unpack_start_match(packet_explorer* pe);   // (10,1)
void unpack_match_update(packet_explorer* pe);  // (10,3)
void unpack_sides_update(packet_explorer* pe);  // (10,4)

// Side 1 is the client's team, 2 the other team. The state is appended to that side's states; the
// very first state of a side also becomes its shown roster. Any other side stores nothing.
void add_team_stats(int side, const team_stats& state);
