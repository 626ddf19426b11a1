#pragma once
#include <memory>

#include "content/trivia_content.h"
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/trivia_cursor.h"
#include "gui/components/trivia_scrollbar.h"
#include "gui/trivia_card.h"

// The trivia album: the 101 slots of the player's collection seven at a time, the selected slot's
// picture beside the list, and Backspace opening the selected entry as a card that X, Z or Escape
// close again. Z leaves. The album is filled once an opening, from the collected entries.
class trivia_screen {
 public:
  static constexpr int id = 5;
  static constexpr int opening_frames = 15;
  static constexpr int row_capacity = 8;
  static constexpr int title_shown = 9;  // the letters from x 72 to the list's edge at the scrollbar (x 144)

  static std::unique_ptr<trivia_card> _trivia_card;
  static trivia_scrollbar _scrollbar;
  static trivia_cursor _cursor;
  static int _timer;
  static int _trivia_size;
  static int _rows_count;
  static int _row_y;     // 1 to _rows_count
  static int _scroll_y;  // the slot in the first row
  static int _pic_index;
  static sprite _main_graphics, _flower_a, _flower_b, _flower_c, _flower_wide, _flower_text, _trivia_frame, _pic_1,
      _pic_2, _back_button, _view_button, _back_button_text, _view_button_text, _button_borders;
  static text_graphic _text_rows[row_capacity];

  trivia_screen();

  static void input();
  static void update(int frames);
  static void draw();

  static void refresh_album();
  static void build_empty_album();
  static void update_rows();
  static void update_pic_index();
  static void load_pic(int index);
  static void load_blank_pic();
  static void free_pic();
  static void toggle_trivia_card();
  static void free_and_exit();

  static int selected_slot() { return _row_y + _scroll_y - 1; }
};

// One copy of a record per slot (slot k holds the entry with id k + 1) and each slot's title.
extern std::vector<trivia> _trivia_cards;
extern std::vector<const char*> _rows;
