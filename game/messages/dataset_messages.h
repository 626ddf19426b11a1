#pragma once

struct packet_explorer;

// The server's answers to the data-set requests: each list is read whole, then replaces the one kept
// in the settings record and goes to the screen that asked, if it is still open (msg_hooks).

void unpack_buffer_items(packet_explorer* pe);           // (4,2) items of a shop, trade or recycling view
void unpack_moves_data_set(packet_explorer* pe);         // (4,3) the player's moves, at most seven kept
void unpack_world_tokens(packet_explorer* pe);           // (4,8) story progress and the trigger conditions
void unpack_boxer_option_data_set(packet_explorer* pe);  // (4,9) the fighter options
void unpack_contacts(packet_explorer* pe);               // (4,10)
// After a packet's walk: its last goods (4,2) reach the open trade or recycle screen and the buy
// list, and its last contacts the open contact screen.
void show_last_lists();
// A session that ends inside the walk takes the goods and the contacts with it.
void forget_last_lists();
void unpack_group_data_set(packet_explorer* pe);         // (4,11) the party
void unpack_mail_data_set(packet_explorer* pe);          // (4,12) a mail count, not kept
void unpack_channels(packet_explorer* pe);               // (4,16) radio channels
void unpack_pet_data_set(packet_explorer* pe);           // (8,9)
