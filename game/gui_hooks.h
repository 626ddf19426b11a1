#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class entity;
struct cfm_dialog;
struct text_reel;
struct screen_shaker;

// The speech box's states, as interface_hooks::speech_state reports them: closed, typing, waiting for
// X at a page's end, waiting for X to scroll a line, its final letter shown.
namespace speech_box {
inline constexpr int idle = 0, typing = 1, page_wait = 2, line_wait = 3, final_letter = 4;
}

// The screens the event player opens at once, each with its argument block.
enum class hub_screen : char { TITLE_MENU, NEW_PLAYER, NAME, RADIO, ITEM, TRIVIA, WALLET, OPTION, MAIL, CONTACT };

// What the world and its entities tell the interface hub, its dialogues and screens, until the
// hub exists. Each default does nothing.
struct interface_hooks {
  // The pet dialogue, when it is open for the entity with this temporary id, shows the expression.
  void (*pet_dialog_expression)(int usci, char expr);

  // The world step, the player controller, the event player and the message handlers: the active
  // screen's id and the open game dialogue's id (0 none).
  int (*screen_id)();
  int (*game_dialog_id)();
  // The openers the player's keys reach (with the pet dialogue below): the game menu, the chat
  // input with its first text, and the menus and dialogues of the entity in front.
  void (*open_game_menu_dialog)();
  void (*start_chat_input)(const char* text);
  void (*start_static_entity_dialog)(entity* e);
  void (*start_flexible_entity_dialog)(entity* e);
  void (*start_cpu_entity_dialog)(entity* e);
  void (*start_zav_chip_menu)(entity* e);
  void (*start_client_to_client_dialog)(entity* e, bool ask_contacts);
  // The world map and recycling views; deferred, they open once the running fade-out ends. The map
  // view's argument comes from the map-object entity.
  void (*start_map_screen)(bool deferred, char** arg);
  void (*start_recycle_screen)(bool deferred, char** arg);
  char** (*make_map_screen_arg)(entity* e);

  // What the event player asks of the toolkit, the hub and its screens. The defaults: nothing open
  // or running, no confirm box or text reel can be made, the shakers stay at (0, 0).
  // The speech box: open places it up or down, takes the text and starts typing (depth 2, tag 0,
  // pause 20); state is one of speech_box's.
  void (*speech_open)(const char* text, nvn_dir dir, char bitmask);
  bool (*speech_running)();
  int (*speech_state)();
  int (*speech_z)();
  void (*speech_clear)();
  void (*speech_advance)();
  void (*speech_draw)(int x, int y);
  // What the match asks of the same box: its step, its indicator, and the empty frame it shows
  // while a choice waits for the server.
  void (*speech_update)(int frames);
  void (*speech_draw_indicator)(int x, int y);
  void (*speech_empty_frame)();
  // The text reel inside the speech box; the caller owns what make returns.
  text_reel* (*make_text_reel)(int prev_health, int new_health, int max_health);
  void (*update_text_reel)(text_reel* reel, int frames);
  void (*draw_text_reel)(text_reel* reel, int x, int y);
  bool (*text_reel_running)(const text_reel* reel);
  void (*destroy_text_reel)(text_reel* reel);
  // The top prompt, opened at once and blinking.
  void (*open_blinking_prompt)(const char* text);
  bool (*prompt_running)();
  void (*draw_prompt)();
  // The confirm box of the interface's question numbered asked (null for a number that names none);
  // the caller owns what make returns.
  cfm_dialog* (*make_question_box)(int asked, int func1, int func2, __nvn_rect<int> rect);
  int (*cfm_get_func)(const cfm_dialog* box);
  void (*cfm_nav)(cfm_dialog* box, nvn_dir dir);
  void (*cfm_draw)(cfm_dialog* box);
  void (*delete_cfm_dialog)(cfm_dialog* box);
  // The hub: its input, the active screen and the game dialogue with their depths and drawing.
  bool (*hub_running)();
  void (*hub_input)();
  void (*set_screen_id)(int id);
  int (*screen_z)();
  void (*draw_screen)();
  int (*game_dialog_z)();
  void (*draw_game_dialog)();
  void (*start_screen)(hub_screen screen, char** arg);
  void (*start_pet_dialog)(entity* companion, int pet);
  void (*start_learn_move_menu)(const char* move);  // the reward menu in the game-dialogue slot
  void (*game_dialog)(int answer);                  // dialog 10: the menu that asked takes the answer
  void (*invitation_answer)(bool yes);              // the confirm box's answer to another player's invitation
  // The screen fader and the loading screen; the loading screen shows for frames with the mask's
  // fade and hold bits, then plays music (-1 none).
  bool (*fader_running)();
  // The running fade's step: below 0 from dark, above 0 to dark; 0 while no fade runs.
  int (*fader_velocity)();
  // Whether the fader leaves any darkness on the picture.
  bool (*fader_dark)();
  void (*set_fade_in)(char mask);
  void (*set_fade_out)(char mask);
  void (*set_loading_screen)(int frames, char mask, int music);
  // The match menu's ally (1) or other (2) count, its list rebuilt: from the sides received and the
  // sides a kept match start brings when it plays.
  void (*team_roster)(int side, int count);
  // A match begins, or its opening ends: what it replaces in the interface ends (the room editor, the
  // trade screen with its cancel, a story's question, the open screens and menus), and what the server
  // opened that still shows goes back to wait.
  void (*match_begins)();
  // The pages of a notice the waiting place knows have been read to their end (its number).
  void (*notice_read)(int number);
  // The level the player stands in is replaced (another level, the room): what belongs to it closes
  // unanswered (an object's menu and its question, the menu on another player with his invitation).
  void (*level_replaced)();
  bool (*loading_running)();
  // The loading screen runs with its hold: it waits for a level (or the match) to let it go.
  bool (*loading_held)();
  void (*loading_unhold)();
  // The match's intermission: whether the loading screen holds, and its release.
  bool (*loading_holding)();
  void (*loading_release)();
  // The three screen shakers.
  void (*shaker_offset)(int i, int* x, int* y);
  void (*set_shaker_offset)(int i, int x, int y);
  void (*copy_shaker)(int i, const screen_shaker* s);
  // The chat log and the chat input box.
  void (*chat_filter_message)(char* text, unsigned short color);
  void (*chat_clear)();
  void (*chat_send_message)();
  void (*chat_input_exit)();

  // What the dialog controller's scripted actions press: the item screen's selection (up or
  // down), the game menu in the game-dialogue slot opening the item screen, and the chat input
  // box itself (not the chat entry screen) opened with a text and given its text as it is typed.
  void (*item_screen_nav)(nvn_dir dir);
  void (*game_menu_open_item_screen)();
  // The back key: the item screen leaves while it is the active screen; the game menu in the
  // game-dialogue slot closes, and says whether it was there.
  void (*item_screen_back)();
  bool (*game_menu_back)();
  void (*chat_input_start)(const char* text);
  void (*chat_input_set_text)(const char* text);

  // The level change: the fader back to the undarkened picture.
  void (*clear_fader)();
};

extern interface_hooks gui_hooks;
extern const interface_hooks default_interface_hooks;
