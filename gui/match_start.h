#pragma once

// A match takes the whole picture and the keys from its start to its clear. What it replaces in the
// interface ends as it begins, and again as its opening ends (for what a story queued ahead of the
// opening opened), and nothing is chosen for the player:
// - the room editor stops as leaving the room stops it, its housing menu with it;
// - the trade screen ends through its own exit, its cancel (7,3) sent;
// - a story's YES/NO closes unanswered with its speech, and the story ends (the event player's
//   end_story());
// - any other screen, a screen waiting to open, the game menu and every in-world menu close with
//   nothing sent (none of them has a cancel the server waits for); the options screen writes its
//   settings as its own exit does;
// - a top prompt of the event player's own closes; the chat input box closes with its text unsent,
//   the pet's portrait closes;
// - what the server opened on its own and the player has not read or answered whole (a notice with
//   pages to come, its prompt, an invitation's question, the move offer) closes and waits again for
//   the player to be free, when it opens whole from its first page (give_back_open_question,
//   gui/player_free.h): the server opened it for him, and no box holds the opening's keys. The
//   waiting place knows what is left by its own record, whether the story has ended yet or not;
// - what a screen changed outside itself (the world map's palette) is given back.
void close_for_match();

// The level the player stands in is replaced (another level, the room): the menu of an object on it
// (the elevator's GO UP / BACK, the message board's YES/NO, a bed's or a radio's list) closes with
// its question, and the menu on another player on it with his invitation's text and YES/NO, nothing
// sent, so no answer is given from the level that replaced it (nothing answers an invitation refused
// either). The housing menu belongs to the room, which its leaving closes.
void close_with_level();
