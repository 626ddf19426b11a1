#pragma once

#include <vector>

#include "shared/item.h"
#include "shared/player_records.h"

// What the message handlers alone hand to the interface above them: its screens and menus and the
// prompt. Each part fills its hooks when it exists; the defaults do nothing and keep the records the
// handlers store in the settings record usable on their own. What every room asks of the interface
// (the open screen and game dialogue, the loading screen, the learn-move menu) is in gui_hooks.
class entity;
struct special_dialog;

struct message_hooks {
  // Log-in and log-out.
  void (*close_login_screen)();                        // log-in confirmed: leave it, start the boot sequence
  void (*reset_to_login_screen)();                     // open the log-in screen (the session has ended first)
  void (*login_error_message)(int code);               // the log-in screen shows the error
  void (*start_login_later)(char** args);              // the log-in screen opens when the loading screen ends
  // The session ends (an authorization error away from the log-in screen, or log-out): everything it
  // kept is dropped, before the log-in screen is asked for. The program's top fills it.
  void (*end_session)();

  // What the server opens on its own that waits for a key: the top banner prompt (quick 4, given the
  // value field's text), the received-item notice ((12,1); pockets as client_received_item_dialog
  // takes them), the level-up (quick 17) and the reward prompt (quick 19). The interface keeps each
  // until the player is free; without it they do nothing.
  void (*open_instant_prompt)(const char* text);
  void (*item_received)(int pocket, const char* name);
  void (*level_up)();
  void (*reward)();

  // Screens and menus that take new data while they are open.
  void (*recycle_show_coins)(int gold, int blue);                     // recycling screen (21)
  void (*recycle_load_items)(const std::vector<item>& items);         // recycling screen (21)
  void (*item_screen_items)(const std::vector<item>& items);          // item screen (13)
  void (*trade_my_items)(const std::vector<item>& items);             // trade screen (20)
  void (*open_sell_list)(const std::vector<item>& items);             // entity menu's sell dialogue (62)
  void (*open_buy_list)(const std::vector<item>& items);              // entity menu's buy dialogue (61)
  void (*player_screen_refresh)();                                    // player screen (4)
  void (*wallet_screen_update)(const wallet_data& wd);                // wallet screen (12)
  void (*contact_screen_refresh)();                                   // contact screen (16)
  void (*learn_move_moves_replaced)();                                // the learn-move menu, in a match or out

  // The interface's received messages: each reaches the menu or screen it names only while that
  // one is open (the owner checks).
  void (*load_remote_dialog)(const special_dialog& d);                // entity menu, (8,1)
  void (*load_default_interaction)(int product, int mood);            // entity menu, (8,2)
  void (*open_butik_dialog)();                                        // entity menu, (8,3)
  void (*load_adopt)(long long value);                                // entity menu, (8,4)
  void (*load_caretaker)(int value);                                  // entity menu, (8,5)
  void (*load_recycle)();                                             // entity menu, (8,6)
  void (*recycle_receive_coins)(int gold, int blue);                  // recycling screen, (8,7)
  void (*open_challenge_match_dialog)(const char* text);              // entity menu, (8,8)
  void (*chat_add_message)(const char* name, const char* message, unsigned short color);  // (14,5)
  void (*item_screen_special_text)(int id);                           // item screen (13)
  void (*trade_invitation_received)(entity* from);                    // quick 10; null when not in the world
  void (*spar_invitation_received)(entity* from);                     // quick 14
  void (*trade_other_cancelled)();                                    // trade screen, quick 11
  void (*trade_set_status)(signed char mine, signed char partner);    // trade screen, quick 12
  void (*move_offered)(const char* move);                             // the learn-move menu, quick 18
};

extern message_hooks msg_hooks;
extern const message_hooks default_message_hooks;

// Screen and game-dialogue ids the handlers look at.
inline constexpr int SCREEN_PLAYER = 4;
inline constexpr int SCREEN_WALLET = 12;
inline constexpr int SCREEN_ITEMS = 13;
inline constexpr int SCREEN_CONTACTS = 16;
inline constexpr int SCREEN_LOGIN = 18;
inline constexpr int SCREEN_LOGO = 23;  // the partner logo, waiting for the remembered hash's answer
inline constexpr int SCREEN_TRADE = 20;
inline constexpr int SCREEN_RECYCLE = 21;
inline constexpr int DIALOG_BUY_LIST = 61;
inline constexpr int DIALOG_SELL_LIST = 62;
