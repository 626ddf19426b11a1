#pragma once

// Who takes the frame's keys: the one routing the frame loop's input() follows. Whatever waits for a
// key either belongs to the owner named here and is drawn, or waits behind something that ends
// without the player (a fade or loading screen, a speech page ahead of it, a message the server
// owes). The one list of who holds the keys: the player is free (gui/player_free.h) exactly when it
// names him.
enum class key_owner {
  nobody,            // nothing stands that takes a key: before the world with no screen, or no entity
  chat_input,        // the chat input box, through its own text events
  fade_or_loading,   // nobody until the fader or the loading screen ends
  match,             // the running match
  opening,           // the event player's own boxes during a match's opening
  top_prompt,        // the banner over everything: its X or Z; any other key reaches the owner under it
  event_player,      // the core controller: its YES/NO, then the hub's screen, game dialogue or speech
  room_editor,
  player,            // the player's controller, while he is free
};

key_owner keys_owner();
// The owner under the top prompt, which takes the keys the prompt leaves.
key_owner keys_owner_under_prompt();
