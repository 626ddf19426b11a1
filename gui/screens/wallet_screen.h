#pragma once
#include "game/draw/animatron.h"
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/shiny_item_graphics.h"
#include "shared/player_records.h"

// A player's wallet card (screen 12): nickname, money, friend code and portrait above; below, the
// items page (chip and bow item with their names) or the tickets page (eight tickets, lit for each
// one the local player holds), turned with Left and Right. The card shows the record the server
// sends while it is open; it sends nothing itself.
class wallet_screen {
 public:
  static constexpr int id = 12;
  static constexpr int open_frames = 15;
  static constexpr int ticket_count = 8;
  static constexpr int upper_text_count = 10;
  static constexpr int item_text_count = 18;

  static int _timer;
  static int _page;  // 0 items, 1 tickets
  static wallet_data _wallet_data;
  static sprite _background_graphics;
  static sprite _idno_stripe;
  static sprite _item_symbol[2];
  static sprite _ticket_figs[ticket_count];
  static sprite _symbol_figs[ticket_count];
  static sprite _page_label;
  static sprite _page_label_text;
  static sprite _flip_page_symbol;
  static sprite _friend_code_hashtag;
  static sprite _divine_spark;
  static text_graphic _upper_box_text[upper_text_count];
  static text_graphic _item_page_text[item_text_count];
  static text_graphic _friend_code_text;
  static animatron _portrait;
  static animatron _item_sprite[2];  // 0 the chip, 1 the bow item
  static shiny_item_graphics _chip_item_shiny_graphics;
  static shiny_item_graphics _bow_item_shiny_graphics;

  // Opens on an empty items page; no page is built until a record arrives or the page turns.
  wallet_screen();

  static void input();
  static void update(int time_elapsed);
  static void draw();

  // Shows the record: its friend code at once, the rest as the current page builds it. Safe before
  // any opening.
  static void update_wd(const wallet_data& wd);
  static void set_page(int page);
  static void set_friend_code(long long code);
  static void set_name(const char* name);
  static void set_money(int money);
  static void update_ticket_colors();
  static void draw_item_page();
  static void draw_ticket_page();
  static void exit();

 private:
  static void init_item_screen();
  static void init_ticket_screen();
};
