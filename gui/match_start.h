#pragma once

// A match takes the whole picture and the keys from its start to its clear. What it replaces in the
// interface ends as it begins, and again as its opening ends (for what a story queued ahead of the
// opening opened), and nothing is chosen for the player:
// - the room editor stops as leaving the room stops it, its housing menu with it;
// - the trade screen ends through its own exit, its cancel (7,3) sent;
// - a story's YES/NO closes unanswered with its speech;
// - any other screen, a screen waiting to open, the game menu and every in-world menu close with
//   nothing sent (none of them has a cancel the server waits for); the options screen writes its
//   settings as its own exit does;
// - the chat input box closes with its text unsent, the pet's portrait closes;
// - the server's move offer (the learn-move menu) stays: the server waits for its answer, and the
//   menu keeps its own text and box; it takes no key during the match and is answered after it.
void close_for_match();
