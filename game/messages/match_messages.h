#pragma once

struct packet_explorer;
struct team_stats;

// The match as the server runs it: its start, one event at a time and the state of one side's
// fighters. The handlers draw nothing: they start the battle (the match controller) and keep events
// and team states in the settings record's _match, which the match plays from the front. Events come
// only while a match is on (from its start message to its end); any other is refused. Once the
// running match has ended, a start and what follows it wait with the match controller until the
// ended match is cleared.

// What the match keeps is bounded whatever the server sends. A side holds at most five fighters: the
// match has five portrait places. The states of a side are emptied when a match starts and by the
// match's clear at its end, so during a match a full list drops its oldest, which belong to events long
// played; a full event queue refuses the newest, since the queue is played from its front and a gap
// there would break the order of the match.
inline constexpr int max_side_fighters = 5;
inline constexpr int max_side_states = 128;
inline constexpr int max_queued_events = 1024;

// A refused start's match is the server's alone: its sides, events and options that follow it in
// the start's packet are dropped, so none of them opens a speech, lifts the lock of a choice sent or
// gives the player a turn in the match that runs. The start's one ERROR line stands for them all.
// The refusal lasts to the end of the packet's walk (end_match_packet), or to the next start.
void unpack_start_match(packet_explorer* pe);   // (10,1)
void unpack_match_update(packet_explorer* pe);  // (10,3)
void unpack_sides_update(packet_explorer* pe);  // (10,4)

// Side 1 is the client's team, 2 the other team. The state is appended to that side's states; the
// very first state of a side also becomes its shown roster. Any other side stores nothing. The state
// holds at most max_side_fighters fighters.
void add_team_stats(int side, const team_stats& state);

// Whether a start was refused earlier in the packet being walked; the walk's end forgets it.
bool match_start_refused();
void end_match_packet();
