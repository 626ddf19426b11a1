#pragma once
#include <memory>
#include <vector>

#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/questions.h"
#include "gui/components/kept_entry.h"
#include "gui/dialog_rect.h"
#include "norvane/core/nvn_dir.h"
#include "shared/item.h"

class entity;
class speech_dialog;
struct _player_;
struct special_dialog;
struct netmsg_keyword;

// The small box of two amounts in the picture's top-left corner: an upper and a lower label, each
// with a "$" amount under it; an amount below 0 is not drawn.
struct currency_box {
  static constexpr int offset = 8;
  static constexpr int ofs2 = 0;

  animatron _white[3];
  dialog_rect _rect1;
  text_graphic _title[2];   // [1] upper, [0] lower
  text_graphic _number[2];  // [1] upper, [0] lower
  int _value[2] = {};

  currency_box(const char* title0, int value0, const char* title1, int value1);
  void set_cost(int value);   // the lower amount
  void set_budre(int value);  // the upper amount
  void draw();

 private:
  void set_value(int i, int value);
};

// The talk with a computer character: its first words, the shop's and recycler's lists, the buy and
// sell lists with their amounts, the breeder's and caretaker's lists, and the server's own texts and
// questions. The menu decides nothing: it tells the server what the player chose, and the server's
// answers reach it in the hub's game-dialogue slot.
//
// The character is held weakly, as entities hold each other: one removed mid-talk is left alone,
// and the talk goes on sending the id it started with. The boxes belong to the menu in the slot;
// replacing or ending it releases them.
class cpu_entity_menu {
 public:
  // Game-dialogue ids.
  static constexpr int talk_id = 16;
  static constexpr int buy_id = 61;
  static constexpr int sell_id = 62;

  // List and box codes.
  enum : int {
    BUY_ACTION = 10,
    SELL_ACTION = 11,
    CLOSE_ACTION = 12,
    ADOPT_ACTION = 13,
    GET_ACTION = 14,
    LEAVE_ACTION = 15,
    RELEASE_ACTION = 16,
    YES_ANSWER = 22,
    NO_ANSWER = 23,
    BUY = 61,
    SELL = 62,
    GOOD = 63,
    OWN_ITEM = 64,
    ADOPT = 66,
    LEAVE = 67,
    GET = 68,
    RELEASE = 69,
    BACK = 113,
  };
  // Mask byte 2 of the character while its talk starts.
  static constexpr unsigned char talk_mask_bit = 0x08;
  static constexpr int talk_mask_frames = 20;

  std::weak_ptr<entity> _entity;
  int _usci = 0;
  nvn_dir _previous_dir;
  dialog_matrix _matrix;
  speech_dialog* _speech = nullptr;
  std::unique_ptr<currency_box> _curreny_dialog;
  std::unique_ptr<cfm_dialog> _cfm;
  int _wt_cfm_id = 0;
  // The entry the open action box was opened on, none for the server's question; set with the box
  // and read only while it is open. Every list the server's answers load keeps the box on that entry
  // wherever it now stands, or closes the box once it has gone.
  kept_entry _box_entry;

  // Starts the talk with e: both turn to each other, the server hears of it, an empty speech opens.
  cpu_entity_menu(speech_dialog* speech, entity* e);

  void draw();
  void input();
  void update(int frames);

  // What the server's answers load.
  void open_butik_dialog();
  void load_recycle();
  void load_adopt();
  void load_caretaker();
  void load_remote_dialog(const special_dialog& d);
  void load_default_interaction(int prod, int mood);
  void open_challenge_match_dialog(const char* words);
  void open_buy_dialog(const std::vector<item>& items);
  void open_sell_dialog(const std::vector<item>& items);

  void exit();

 private:
  void update_dir();
  void restore_direction();
  bool busy() const;
  bool can_afford() const;
  void refresh_amounts();
  void open_currency_window(const char* title0, int value0, const char* title1, int value1);
  void button_down_item_list(question asked, int code);
  void keep_box_on_entry();
  void return_to_base_dialog();
  void first_list(const char* speech, const dialog_matrix_item* items, __nvn_rect<int> rect);
  void list_input();
  void choose(int code);
  void action_input();
  void act(int code);
  void refuse_purchase();
  void answer_question(char yes);
  void send_pet(const netmsg_keyword& keyword);
};

// Registers the menu with the hub: its builder, its routes and what the server's messages reach.
void register_cpu_entity_menu();
