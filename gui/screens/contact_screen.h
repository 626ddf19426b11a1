#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/components/instructions_graphic.h"
#include "gui/components/kept_entry.h"
#include "gui/components/on_screen_keyboard.h"
#include "gui/components/still_frames.h"
#include "gui/dialog_rect.h"
#include "shared/player_records.h"

// The contacts screen: the player's contacts five rows at a time with a speaker symbol each, an
// action menu for the chosen contact (chat, mute or unmute, erase with a confirmation) and a
// keyboard for adding a contact by its 12-digit friend code. It shows the list the server last
// sent; mute, unmute and erase change that list at once, an added contact arrives with the next.
class contact_screen {
 public:
  static constexpr int id = 16;
  static constexpr int row_count = 5;
  static constexpr int code_digits = 12;
  static constexpr char muted_bit = 0x02;
  static constexpr unsigned short muted_color = 62851;
  enum : int { CHAT = 100, GROUP = 101, MUTE = 102, UNMUTE = 103, ERASE = 104, YES = 117, NO = 118 };

  static int _timer;
  static int _scroll_pos;
  static int _cursor_pos;
  static text_graphic _contact_row[6];
  static text_graphic _dialog_text[2];
  static sprite _contact_symbol[6];
  static sprite _cursor;
  static std::unique_ptr<on_screen_keyboard> _add_contact_osk;
  static instructions_item _instructions_item;
  static std::unique_ptr<dialog_matrix> _menu_dialog;
  static dialog_rect _dialog;
  static dialog_rect _border;
  static std::unique_ptr<cfm_dialog> _cfm_dialog;
  // The contact the menu was opened on, known by its friend code alone (the server may name a
  // contact it knew only by its code): set as the menu opens, read only while it is open. The list
  // may change under the menu: its answers act on that contact wherever it now stands.
  static kept_entry _chosen;
  static still_frames _still;  // the full-picture frame and the lower box, the same at every opening

  // The argument is not read. Opening frees what an earlier opening left open.
  explicit contact_screen(char** arg);

  static void input();
  static void update(int elapsed);
  static void draw();

  // The five rows from the stored list. An open menu keeps the selection on its contact wherever
  // the list now holds it, or closes with its box once the contact has gone; a selection past the
  // list's end is pulled back onto its last contact.
  static void refresh_rows();
  static int get_pos() { return _scroll_pos + _cursor_pos; }
  static void nav_up();
  static void nav_down();

  static void open_menu_dialog();
  static void close_menu_dialog();
  static void open_remove_contact_dialog();
  static void close_cfm_dialog();
  static void open_add_contact_screen();
  static void close_add_contact_osk();

  static void set_dialog_text(const char* first, const char* second);
  static void enable_cursor();
  static void disable_cursor();

  // Leaves for the chat entry with "/s CODE " as its starting text.
  static void start_direct_message(contact c);
  static void close_screen();

 private:
  static contact* selected();
  static int chosen_index();
  static void pull_back_selection();
  static void keep_menu_on_its_contact();
  static void show_row(int row);
  static void menu_input();
  static void confirmation_input();
  static void keyboard_input();
  static void set_muted(contact& c, bool muted);
  static void erase_chosen();
};
