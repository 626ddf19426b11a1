#pragma once

#include <vector>

#include "shared/item.h"

struct packet_explorer;

// The player's account: the log-in confirmation, the quick messages that set single values and open
// small prompts, the log-out, and the records that describe the player (own entity, currencies,
// inventory, fighter profile, wallet card). What they store goes into the settings record; what
// they show goes through msg_hooks.

void bitmsg(packet_explorer* pe);      // (14,1): code 1 confirms the log-in
void quick_pack(packet_explorer* pe);  // (14,2): one value field, acted on by the keyword's sub-code

// The log-in is confirmed: answers stop carrying the version message, and the log-in screen, or the
// logo screen waiting for the answer, closes (once a packet); over anything else nothing closes.
void authorize();
// After a packet's walk: its last remembered hash (sub-code 3) goes to the credentials file, and the
// next packet's confirmation closes the log-in screen again.
void finish_account_packet();
// After a packet's walk: its last inventory (3,11) reaches the open item or recycle screen and the
// sell list.
void show_last_inventory();
// A session that ends inside the walk takes the inventory with it.
void forget_last_inventory();
void player_mask(char mask);
// Away from the log-in screen it ends the session and opens the log-in screen; there it shows the code.
void authorization_error(unsigned char code);
// The player logs out: the server is told, the remembered hash is forgotten, the session ends and the
// log-in screen comes back after a short loading screen.
void logout();

void unpack_init_client_entity(packet_explorer* pe);  // (3,1)
void load_player_money(packet_explorer* pe);          // (3,10)
void unpack_client_inventory(packet_explorer* pe);    // (3,11)
void unpack_player_data_set(packet_explorer* pe);     // (4,1)
void unpack_wallet_screen(packet_explorer* pe);       // (4,15)

// Reads an item list (a count and seven fields an item, whole: the dispatch checked its shape) and
// appends its items.
void unpack_inventory(packet_explorer* pe, std::vector<item>& items);
