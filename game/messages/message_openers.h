#pragma once

// Standard notices queued for the event player: the top prompt with a text, the reward prompt,
// and the dialogue-box text that tells the player an item was received.
void open_prompt(const char* text);
void open_reward_prompt();
// Pockets: 0 implanted, 1 item, 2 key, 3 other. Any other pocket reads as the item pocket, with an
// error line.
void client_received_item_dialog(int pocket, const char* name);
