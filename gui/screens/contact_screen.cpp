/*
 * Lists the contacts held in the shared cache and sends the server what the player does to them.
 * Input goes to one layer at a time: the confirmation box, the keyboard, the action menu, and last
 * the list itself. The cached list can change while a menu is open, so the menu remembers its
 * contact in _chosen and looks up the index again before acting. After a change to the list,
 * refresh_rows must run: it brings selection, cursor and rows back in line with it. All state is
 * static, so the constructor has to reset what an earlier opening left.
 */
#include "gui/screens/contact_screen.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/draw/utf8_cut.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/components/scrolled_rows.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

int contact_screen::_timer = 0;
int contact_screen::_scroll_pos = 0;
int contact_screen::_cursor_pos = 0;
text_graphic contact_screen::_contact_row[6];
text_graphic contact_screen::_dialog_text[2];
sprite contact_screen::_contact_symbol[6];
sprite contact_screen::_cursor;
std::unique_ptr<on_screen_keyboard> contact_screen::_add_contact_osk;
instructions_item contact_screen::_instructions_item;
std::unique_ptr<dialog_matrix> contact_screen::_menu_dialog;
dialog_rect contact_screen::_dialog;
dialog_rect contact_screen::_border;
std::unique_ptr<cfm_dialog> contact_screen::_cfm_dialog;
kept_entry contact_screen::_chosen;
still_frames contact_screen::_still;

namespace {

constexpr dialog_labels chat_label = {"CHAT", "CHAT"};
constexpr dialog_labels group_label = {"GROUP", "GRUPP"};
constexpr dialog_labels mute_label = {"MUTE", "TYSTA"};
constexpr dialog_labels unmute_label = {"UNMUTE", "VISA"};
constexpr dialog_labels erase_label = {"ERASE", "RADERA"};
constexpr dialog_labels hint_label = {"   add", "  adda"};

constexpr int opening_frames = 15, rows_shown_at = 10, symbols_shown_at = 5;
constexpr int row_x = 16, row_step = 16, symbol_x = 144, cursor_x = 8, cell = 8;
// The letters a row holds before its symbol: a longer name or code from the server shows its start.
constexpr int row_letters = (symbol_x - row_x) / cell;
constexpr int loading_frames = 14;
constexpr char menu_flags = dialog_matrix::flag_back | dialog_matrix::flag_bottom | dialog_matrix::flag_wrap;
constexpr int menu_x = 88, menu_bottom = 96, menu_w = 72, short_menu_h = 56, long_menu_h = 88;
constexpr char backspace_symbol = 3;

std::vector<contact>& contacts() { return cache._data._contacts; }
// Gives -1 for an empty list, so a row index of 0 already counts as past the end.
int last_index() { return static_cast<int>(contacts().size()) - 1; }
bool muted(const contact& c) { return (c._mask & contact_screen::muted_bit) != 0; }
kept_entry kept_contact(const contact& c) { return kept_entry(0, c._friend_code); }
// Row 0 starts at y 16 and row 4 at y 80, so the five rows end at 96, where the lower box begins.
int row_y(int row) { return row_step * (row + 1); }

// The name in capitals, read no further than its array whether or not it ends there.
void upper_name(const contact& c, char* out, int size) {
  int n = 0;
  for (; n < size - 1 && n < static_cast<int>(sizeof c._name) && c._name[n]; ++n) {
    const char ch = c._name[n];
    out[n] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  out[n] = 0;
}

// Only a text of exactly twelve digits is a friend code.
bool friend_code(const char* typed, long long& code) {
  code = 0;
  int n = 0;
  for (; typed[n]; ++n) {
    // The length is tested first, so a thirteenth character ends the read and the code stays below
    // 10^12, well inside a long long. A shorter text such as "12" leaves 12 in code and returns
    // false: use code only after true.
    if (n == contact_screen::code_digits || typed[n] < '0' || typed[n] > '9') return false;
    code = code * 10 + (typed[n] - '0');
  }
  return n == contact_screen::code_digits;
}

// The colors are set four at a time, so the other three are handed back unchanged. The list cursor
// is switched between its lit and dark look by this one color.
void set_third_color(sprite& s, unsigned short color) {
  const unsigned short* c = s._root_colors;
  s.set_colors(c[0], c[1], color, c[3]);
}

void send_code(const netmsg_keyword& keyword, long long code) {
  outgoing_packet() += keyword;
  outgoing_packet() += code;
}

}  // namespace

contact_screen::contact_screen(char**) {
  // These come before refresh_rows below, which would otherwise find an old menu open and move the
  // new selection to that menu's contact.
  close_menu_dialog();
  close_cfm_dialog();
  close_add_contact_osk();
  gui->_speech_dialog._z = 1;
  _gui_::screen::_z = 2;
  set_fade_out(0);
  // Counts down one per update, whatever time has passed. Input is ignored until it reaches 0;
  // draw adds the rows once it is down to 10 and the symbols once it is down to 5.
  _timer = opening_frames;
  _scroll_pos = _cursor_pos = 0;
  _border = dialog_rect({0, 0, picture_width, picture_height});
  _instructions_item = instructions_item(backspace_symbol, label(hint_label), NVN_COLOR_WHITE, 112, 8);
  _cursor = make_sprite("dialog/arrow_right.bmp", 0, 0, 0, NVN_COLOR_WHITE, NVN_COLOR_WHITE, {0, 0, cell, cell},
                        {cursor_x, row_y(0), cell, cell});
  for (int r = 0; r < row_count; ++r) {
    _contact_row[r] = text_graphic(1, row_x, row_y(r), 0, "");
    _contact_row[r].set_box({row_x, row_y(r), symbol_x - row_x, row_step});
    _contact_symbol[r] =
        make_sprite("dialog/symbols/speaker.bmp", 0, 0, 0, 0, 0, {0, 0, cell, cell}, {symbol_x, row_y(r), cell, cell});
  }
  _dialog = dialog_rect({0, 96, picture_width, 48});
  _dialog_text[0] = text_graphic(1, 8, 108, 0, "");
  _dialog_text[1] = text_graphic(1, 8, 124, 0, "");
  for (text_graphic& line : _dialog_text) line.set_box(_dialog.inside());
  refresh_rows();
}

// Null when the list is empty. The pointer goes into the cached list itself, so it must not be
// kept across a change to that list.
contact* contact_screen::selected() {
  const int pos = get_pos();
  return pos >= 0 && pos <= last_index() ? &contacts()[static_cast<size_t>(pos)] : nullptr;
}

int contact_screen::chosen_index() {
  // Searched afresh on each call, since an index found earlier may now belong to another contact.
  // Callers take a negative result to mean that the contact is gone.
  return find_kept(_chosen, last_index() + 1, [](int i) { return kept_contact(contacts()[static_cast<size_t>(i)]); });
}

void contact_screen::keep_menu_on_its_contact() {
  if (!_menu_dialog) return;
  const int at = chosen_index();
  if (at >= 0) return scrolled_rows::show(at, _cursor_pos, _scroll_pos, row_count);
  // The text is cleared only with the box, whose question it holds.
  if (_cfm_dialog) set_dialog_text("", "");
  close_cfm_dialog();
  close_menu_dialog();
}

// The scroll gives way first, so the rows stay filled; the cursor row only when the list is
// shorter than the scroll reaches.
void contact_screen::pull_back_selection() {
  // With scroll 3 and cursor 4 the position is 7. If the list shrinks to five contacts the excess
  // is 3: the scroll drops to 0 and the cursor stays on row 4. If it shrinks to two, the excess is
  // 6: the scroll gives 3 and the cursor goes from 4 to 1. An empty list ends with both at 0.
  const int excess = get_pos() - last_index();
  if (excess <= 0) return;
  const int scroll = excess < _scroll_pos ? excess : _scroll_pos;
  _scroll_pos -= scroll;
  _cursor_pos = _cursor_pos - (excess - scroll) > 0 ? _cursor_pos - (excess - scroll) : 0;
}

void contact_screen::refresh_rows() {
  // Both selection steps come before the cursor and the rows are placed, as either may change the
  // scroll. Following the menu's contact goes first, because it may close the menu and leave a
  // selection that still has to be pulled back.
  keep_menu_on_its_contact();
  pull_back_selection();
  _cursor._dst_rect._y = row_y(_cursor_pos);
  for (int r = 0; r < row_count; ++r) show_row(r);
}

void contact_screen::show_row(int row) {
  const int i = _scroll_pos + row;
  sprite& symbol = _contact_symbol[row];
  constexpr unsigned short clear = NVN_COLOR_CHROMA_KEY;
  if (i > last_index()) {
    _contact_row[row].set_str("");
    // The symbol is still drawn for a row without a contact; with all four colors set to the
    // chroma key nothing of it shows.
    symbol.set_colors(clear, clear, clear, clear);
    return;
  }
  const contact& c = contacts()[static_cast<size_t>(i)];
  char shown[text_graphic::capacity + 1];
  // Without a _usci the row shows the friend code, filled up with zeros to twelve digits: 42
  // becomes 000000000042. The symbol's color differs too, telling the two kinds of contact apart.
  if (c._usci == 0) {
    std::snprintf(shown, sizeof shown, "%0*lld", code_digits, c._friend_code);
    symbol.set_colors(cache._dialog_color[1], cache._dialog_color[1], clear, clear);
  } else {
    upper_name(c, shown, sizeof shown);
    symbol.set_colors(cache._dialog_color[3], cache._dialog_color[3], clear, clear);
  }
  // A row has room for (144 - 16) / 8 = 16 letters before the symbol.
  if (std::strlen(shown) > row_letters) shown[utf8_cut(shown, row_letters)] = 0;
  _contact_row[row].set_str(shown);
  // Comes last so that it overrides the color chosen above, for named and unnamed contacts alike.
  if (muted(c)) symbol.set_colors(muted_color, muted_color, muted_color, clear);
}

void contact_screen::nav_up() {
  if (!scrolled_rows::step_up(_cursor_pos, _scroll_pos)) return;
  refresh_rows();
  set_dialog_text("", "");
}

void contact_screen::nav_down() {
  // Covers the empty list too, where the position 0 is already past the last index of -1. The list
  // does not wrap.
  if (get_pos() >= last_index()) return;
  scrolled_rows::step_down(_cursor_pos, _scroll_pos, row_count);
  refresh_rows();
  set_dialog_text("", "");
}

void contact_screen::open_menu_dialog() {
  const contact* c = selected();
  if (!c) return;
  // Must be set whenever a menu is opened: refresh_rows and the menu's answers find the contact
  // through it, not through the cursor.
  _chosen = kept_at(get_pos(), [](int i) { return kept_contact(contacts()[static_cast<size_t>(i)]); });
  std::vector<dialog_matrix_item> items;
  // Muting is tested before the name, so a muted contact gets UNMUTE and ERASE whether or not it
  // has a name. An unmuted one without a name gets no CHAT or GROUP.
  if (muted(*c)) {
    items = {{UNMUTE, label(unmute_label)}, {ERASE, label(erase_label)}};
  } else if (!c->_name[0]) {
    items = {{MUTE, label(mute_label)}, {ERASE, label(erase_label)}};
  } else {
    items = {{CHAT, label(chat_label)}, {GROUP, label(group_label), false}, {MUTE, label(mute_label)},
             {ERASE, label(erase_label)}};
  }
  // Two entries take 56 pixels and four take 88, which is 16 for each added entry.
  const int h = items.size() > 2 ? long_menu_h : short_menu_h;
  _menu_dialog.reset(
      malloc_matrix(items.data(), static_cast<int>(items.size()), menu_flags, {menu_x, menu_bottom, menu_w, h}));
}

void contact_screen::close_menu_dialog() { _menu_dialog.reset(); }

// The menu stays open beneath the box, and with it _chosen stays in force; erase_chosen relies on
// that to know whom to erase.
void contact_screen::open_remove_contact_dialog() {
  set_dialog_text("Remove contact?", "");
  _cfm_dialog.reset(make_question_box(question::remove_contact, YES, NO, {112, 64, 48, 32}));
}

void contact_screen::close_cfm_dialog() { _cfm_dialog.reset(); }

void contact_screen::open_add_contact_screen() {
  _add_contact_osk = std::make_unique<on_screen_keyboard>(on_screen_keyboard::HASH, code_digits, "");
}

void contact_screen::close_add_contact_osk() {
  // Called at every opening and closing of the screen, mostly with no keyboard there, and exit may
  // only be called on one that exists.
  if (!_add_contact_osk) return;
  _add_contact_osk->exit();
  _add_contact_osk.reset();
}

void contact_screen::set_dialog_text(const char* first, const char* second) {
  _dialog_text[0].set_str(first);
  _dialog_text[1].set_str(second);
}

void contact_screen::enable_cursor() { set_third_color(_cursor, NVN_COLOR_WHITE); }
void contact_screen::disable_cursor() { set_third_color(_cursor, 0); }

// The contact is taken by value, so its code stays at hand whatever happens to the list while the
// screens close. close_screen sets the screen id to 0, so it runs before the chat entry is
// started, not after.
void contact_screen::start_direct_message(contact c) {
  close_screen();
  _gui_::game_dialog::close_gui();
  char prefix[scratch_slot_size];
  std::snprintf(prefix, sizeof prefix, "/s %lld ", c._friend_code);
  gui->start_chat_input(prefix);
}

void contact_screen::close_screen() {
  close_menu_dialog();
  close_cfm_dialog();
  close_add_contact_osk();
  _gui_::screen::_id = 0;
  set_fade_in(0);
  set_loading_screen(loading_frames, _loading_screen_::fade_in_bit, -1);
}

void contact_screen::input() {
  using nvl::input;
  if (_timer != 0) return;
  // The box is asked before the menu because it opens over a menu that is still there; the other
  // way round the menu would take its keys.
  if (_cfm_dialog) return confirmation_input();
  if (_add_contact_osk) return keyboard_input();
  if (_menu_dialog) return menu_input();
  if (input::scan_down_events(SDL_SCANCODE_BACKSPACE)) return open_add_contact_screen();
  if (input::scan_down_events(SDL_SCANCODE_Z)) return close_screen();
  // Placed after the two keys above, so that a contact can be added and the screen left while the
  // list is empty.
  if (contacts().empty()) return;
  if (input::scan_down_events(SDL_SCANCODE_X)) return open_menu_dialog();
  const nvn_dir dir = input::get_dpad_down_dir();
  if (dir == nvn_dir::UP) nav_up();
  if (dir == nvn_dir::DOWN) nav_down();
}

// The list may have changed under the open menu: an answer acts on the contact it was opened on, and
// one whose contact has gone closes it.
void contact_screen::menu_input() {
  const int answer = _menu_dialog->input();
  // Other answers, GROUP among them, leave the menu open and do nothing; only the back answer
  // closes it.
  if (answer != CHAT && answer != MUTE && answer != UNMUTE && answer != ERASE) {
    if (answer == dialog_matrix::answer_back) close_menu_dialog();
    return;
  }
  const int at = chosen_index();
  if (at < 0) return close_menu_dialog();
  contact& c = contacts()[static_cast<size_t>(at)];
  switch (answer) {
    case CHAT:
      start_direct_message(c);
      return close_menu_dialog();
    case MUTE:
    case UNMUTE:
      return set_muted(c, answer == MUTE);
    default:
      return open_remove_contact_dialog();
  }
}

void contact_screen::set_muted(contact& c, bool mute) {
  send_code(mute ? NETMSG_I_MUTE_FRIEND_CODE : NETMSG_I_UNMUTE_FRIEND_CODE, c._friend_code);
  // The local copy changes along with the request, so the row shows it at once. Only the one bit
  // is touched: a mask of 5 becomes 7 when muted and 5 again when unmuted.
  c._mask = static_cast<char>(mute ? c._mask | muted_bit : c._mask & ~muted_bit);
  close_menu_dialog();
  refresh_rows();
}

void contact_screen::confirmation_input() {
  const int answer = _cfm_dialog->get_input();
  // Directions are passed back to the box to move its own cursor.
  if (answer == nvn_dir::UP || answer == nvn_dir::DOWN) return _cfm_dialog->nav(static_cast<char>(answer));
  if (answer == YES) return erase_chosen();
  if (answer == NO || answer == cfm_dialog::answer_back) {
    close_cfm_dialog();
    set_dialog_text("", "");
  }
}

// The server knows the contact by its place in the list as it now stands. The selection stays
// where it was; the refresh pulls it back when it is now past the end.
void contact_screen::erase_chosen() {
  // Looked up at the moment of the answer. If the contact has gone, nothing is sent or erased and
  // the closing below still runs.
  const int at = chosen_index();
  if (at >= 0) {
    outgoing_packet() += NETMSG_I_ERASE_FRIEND_CODE_POS;
    outgoing_packet() += static_cast<char>(at);
    contacts().erase(contacts().begin() + at);
  }
  close_cfm_dialog();
  set_dialog_text("", "");
  // Closed before the refresh, which would otherwise search for the contact just erased.
  close_menu_dialog();
  refresh_rows();
}

void contact_screen::keyboard_input() {
  if (_add_contact_osk->input() != on_screen_keyboard::END) return;
  long long code = 0;
  // A text that is not a full code sends nothing, and the keyboard closes either way.
  if (friend_code(_add_contact_osk->get_str(), code)) send_code(NETMSG_I_ADD_FRIEND_CODE, code);
  close_add_contact_osk();
}

void contact_screen::update(int elapsed) {
  if (_timer > 0) {
    --_timer;
    return;
  }
  // The keyboard is opened only from the bare list, so it never shares the screen with a menu or a
  // box. Below, just the topmost layer keeps a lit cursor.
  if (_add_contact_osk) {
    _add_contact_osk->update(elapsed);
  } else if (_cfm_dialog) {
    if (_menu_dialog) _menu_dialog->disable_cursor();
    disable_cursor();
  } else if (_menu_dialog) {
    _menu_dialog->enable_cursor();
    disable_cursor();
  } else {
    enable_cursor();
  }
}

// The screen builds up over its first frames: the frames, then the rows, then the symbols and boxes.
void contact_screen::draw() {
  if (_add_contact_osk) return _add_contact_osk->draw();
  const unsigned short* colors = cache._dialog_color;
  const dialog_rect* frames[] = {&_border, &_dialog};
  _still.draw(frames, 2, colors);
  _instructions_item.draw();
  if (_timer > rows_shown_at) return;
  if (!contacts().empty()) _cursor.draw(video::_color_surface);
  for (const text_graphic& line : _dialog_text) line.draw(0, 0, colors);
  for (int r = 0; r < row_count; ++r) _contact_row[r].draw(0, 0, colors);
  if (_timer > symbols_shown_at) return;
  for (int r = 0; r < row_count; ++r) _contact_symbol[r].draw(video::_color_surface);
  if (_menu_dialog) _menu_dialog->draw(0, 0);
  // Drawn after the menu, so the box lies over it.
  if (_cfm_dialog) _cfm_dialog->draw();
}
