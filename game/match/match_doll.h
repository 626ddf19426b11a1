#pragma once

struct icon;

// The doll stands in slot 5 for the client's own team, which has no portraits: effects aimed at the
// own side play on it. Beside it, what the fight shows around the portraits: their flashes, the
// small shake of the speech box, the counter reel and the prompts of a level up and a full move list.

// The all-zero doll goes into slot 5 at once and the coloured one is queued to replace it, so the
// doll takes its colours when the queue reaches that point; marks the current match event as having
// made a doll. The doll now in slot 5 (null without an event player).
icon* create_zav_doll();
// The picture slot of a fighter: the doll's for side 1, else the portrait at the position; -1 when
// the position names none of the five portraits.
int fighter_slot(int side, int pos);
// A fighter's portrait for what plays from it: the doll is made first when side is 1 or the slot
// holds nothing, then the 60-frame wait that opens every animation is queued. Null for an empty slot
// other than the doll's and for a slot outside the picture slots: nothing may read a missing portrait.
icon* target_portrait(int side, int pos);
// The same wait, then the icon the slot holds, or null; never the doll. For the slots read besides
// the target, which must not put the player's doll on the screen.
icon* slot_portrait(int pos);
// Queues the doll's removal, and a second one when a doll stands or was made during this event.
void if_remove_doll();

// Icon effects 2 (struck), 3 (crit) and 4 (defeated) on a picture slot.
void __picture_struck(int slot);
void __picture_crit(int slot);
void __picture_defeated(int slot);

// The speech box's small shake (screen shaker 1), and the same followed by a 20-frame sleep.
void __dialog_struck_small_effect__();
void __dialog_struck_small();

// The shake, then the counter reel from prev to now of max once the speech has printed its last letter.
void health_counter_event(int prev, int now, int max);
// "ALL FOUR SPACES TAKEN. REPLACE MOVE?", then game dialogue 66, which no menu takes.
void replace_move_prompt();
// The level-up notice in the top prompt; with the move prompt it ends in the learn-move menu. The
// server's level-up is queued only once the player is free in the world, never into a match.
void open_level_up_prompt();
void level_up_with_move_prompt();
