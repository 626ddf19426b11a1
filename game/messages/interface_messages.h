#pragma once

struct packet_explorer;

// The received messages that reach the interface: the entity menu's dialogues, received items, the
// chat, and the quick-message values of trades, spars, level-ups, moves and rewards; and the small
// senders of the player's own choices.

// A special dialogue (8,1): a question of type 2 carries its id; any other type may hold one
// received-item passage (byte 7, the pocket, the item's name up to byte 3, then the rest).
struct special_dialog {
  static constexpr int text_size = 256;
  static constexpr int name_size = 32;
  int type = 0;
  int question_id = 0;
  char text[text_size] = {};  // the whole text, or the part before the passage
  bool has_passage = false;
  int pocket = 0;
  char item_name[name_size] = {};
  char rest[text_size] = {};  // what follows the passage
};
// Splits a special dialogue's text at its passage.
void split_special_dialog(const char* text, special_dialog& out);

// Handlers of the receive table.
void unpack_special_dialog_str(packet_explorer* pe);      // (8,1)
void unpack_fallback_dialog_str(packet_explorer* pe);     // (8,2)
void unpack_butik_dialog(packet_explorer* pe);            // (8,3)
void unpack_adopt_pet_dialog(packet_explorer* pe);        // (8,4)
void unpack_pet_caretaker(packet_explorer* pe);           // (8,5)
void unpack_recycler_dialog(packet_explorer* pe);         // (8,6)
void unpack_recycle_reward(packet_explorer* pe);          // (8,7)
void unpack_challenge_match_dialog(packet_explorer* pe);  // (8,8)
void received_item(packet_explorer* pe);                  // (12,1)
void unpack_chat_message(packet_explorer* pe);            // (14,5)
// Built for the item screen and the moves, but in no table.
void unpack_item_feedback(packet_explorer* pe);
void move_learned_prompt(packet_explorer* pe);

// Quick-message values (sub-codes 10 to 19).
void parse_trade_invite(const char* value);
void parse_trade_exit(const char* value);
void parse_trade_stuff(const char* value);
void parse_duel_invite(const char* value);
void load_slot_machine_data(const char* value);
void unpack_level_up(const char* value);
void try_learn_move(const char* value);
void reward_prompt(const char* value);
// After a packet's walk: the last of its trade and spar invitations opens the player menu.
void open_last_invitation();
// A session that ends inside the walk takes the invitation with it, and so does a level or the room
// ordered after it in the walk: it was sent from the level that order replaces.
void forget_last_invitation();

// Senders.
void change_station(char i);
void send_action_token(const char* token);
// A chat line (14,4): the chat command, then the text.
void send_chat_message(const char* text);
// Items are numbered from 1 here and from 0 on the wire.
void send_drop_item(int n);
