#pragma once
#include <vector>

#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "gui/menus/menu_reward.h"
#include "shared/item.h"

// The crafting screen's pockets: items, tokens (type 4) and handy things (mask 0x02).
extern std::vector<item> craft_legs_item_pocket;
extern std::vector<item> craft_legs_tokens_pocket;
extern std::vector<item> craft_legs_handy_pocket;

// A three-pocket item view on the trousers picture: six rows of the chosen pocket, the item under
// the cursor described in the box below, and X asking whether to use or wear it. The answer is
// not sent yet, and nothing in the game opens the screen.
//
// The screen moves and is not copied: its learn-move menu owns its dialogue box once.
class crafting_screen {
 public:
  static constexpr int row_count = 6;
  static constexpr int description_letters = 18;  // from x 8 inside the description box's frame

  menu_reward _reward_menu;  // built empty: no player, no dialogue box
  animatron _background;
  animatron _pocket_controls_label;  // the left/right hint
  animatron _pants;
  dialog_rect _dbox;
  dialog_rect _dbox2;
  text_graphic _item_names[row_count];
  text_graphic _item_count[row_count];
  animatron _bowtie_icon[row_count];
  bool _bowtie_shown[row_count] = {};
  animatron _arrow;
  animatron _pocket_title_label;
  int _pocket = 0;
  int _timer = 0;
  text_graphic _feedback_strings[2];
  bool _running = false;  // the rows show once the opening has passed
  int _scroll = 0;
  int _target = 0;

  // Opens on pocket 0 and asks the server for the inventory.
  crafting_screen();

  void input();
  void update(int elapsed);
  void draw();
  void exit();

  // Sorts the inventory into the pockets, each item's _id becoming its place in the inventory; an
  // empty one asks the server again.
  void open(std::vector<item> items, bool reset);
  void input_set_pocket(int pocket, bool reset);
  void display_items(int unused);
  void navigate_up();
  void navigate_down();
  bool check_empty(int pocket) const;
  const std::vector<item>& get_pocket(int pocket) const;
  int get_item_pos() const { return _target + _scroll; }
  item get_item() const;
  int get_server_item_pos() const;
  // The summary's first line and what follows its first newline.
  void set_feedback_string(const item& it);
  void set_description(const char* line1, const char* line2);
  void potion_feedback_string();
  void button_a();
  void button_b();
  void activate_arrow();
  void open_wallet();

  // Nothing is used, dropped or restored from this screen yet.
  void apply_item(int) {}
  void use_item(int) {}
  void drop_item(int) {}
  void cancel() {}
  void fully_restored() {}
};
