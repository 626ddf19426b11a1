/*
 * Runs the inventory screen: it lists the player's items in three pockets, opens a menu on the
 * chosen one, asks for confirmation and sends the server the action with the item's place in the
 * inventory. filter_items_into_pockets takes each new inventory, keeps it whole in all_items and
 * copies its entries into the pockets the rows are drawn from. Because a new list can arrive while
 * a menu is open, the chosen item is kept as a record and looked up again rather than held by
 * pointer. Input goes to the question first, then the menu, then the list.
 */
#include "gui/screens/item_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "game/draw/utf8_cut.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/scrolled_rows.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_str.h"
#include "platform/video.h"

int item_screen::_timer = 0;
int item_screen::_page = 0;
// Index of the first entry shown; adding _cursor_pos, the cursor's row on screen, gives the
// entry's index in the pocket.
int item_screen::_scroll_pos = 0;
int item_screen::_cursor_pos = 0;
std::unique_ptr<dialog_matrix> item_screen::_matrix;
std::unique_ptr<cfm_dialog> item_screen::_cfm_dialog;
kept_entry item_screen::_chosen;
dialog_rect item_screen::_dialog;
sprite item_screen::_background;
sprite item_screen::_cursor;
sprite item_screen::_item_bowtie[rows];
sprite item_screen::_item_dot[rows];
sprite item_screen::_pants_sprite;
sprite item_screen::_pocket_label_text;
sprite item_screen::_pocket_left_right_text;
text_graphic item_screen::_dialog_text[2];
text_graphic item_screen::_item_name[rows];
text_graphic item_screen::_item_count[rows];
std::vector<item> item_screen::all_items;
std::vector<item> item_screen::general_items;
std::vector<item> item_screen::tutor_items;
std::vector<item> item_screen::key_items;

namespace {

constexpr char legs_image[] = "dialog/legs_screen.bmp";
constexpr unsigned short white = 63999, clear = 64001;
constexpr unsigned short background_colors[4] = {58065, 28233, 58520, 0};
constexpr unsigned short pants_colors[4] = {0, 2458, 62400, 0};
constexpr unsigned short label_colors[4] = {white, 0, 0, 0};
constexpr unsigned short hint_colors[4] = {0, 0, 0, white};
constexpr unsigned short bowtie_colors[4] = {clear, clear, clear, white};
constexpr unsigned short dot_colors[4] = {white, 0, clear, clear};
constexpr int mark_size = 8;
constexpr int row_step = 16, name_x = 56, bowtie_x = 136;
// The letters of a name that a row holds before its mark: a name filling its field unterminated
// shows its first ten.
constexpr int name_letters = (bowtie_x - name_x) / 8;
constexpr int count_x = bowtie_x - 4 * 8;  // "x255" ends at the marks
constexpr int loading_frames = 14;
constexpr int wallet_id = 255, album_id = 76;
constexpr int potion_id = 4, tonic_id = 52;
constexpr int consumable_type = 2, special_type = 5, chip_type = 9;
constexpr char key_item_bit = 0x02, equipped_bit = 0x08, dot_bit = 0x10;
constexpr char menu_flags = dialog_matrix::flag_back | dialog_matrix::flag_bottom | dialog_matrix::flag_narrow |
                            dialog_matrix::flag_wrap;
constexpr char use_sound_mask = 0x18;

// Per pocket: the trousers and the pocket name, cut from the background image.
const __nvn_rect<int> pants_src[3] = {{0, 96, 24, 24}, {24, 96, 24, 24}, {48, 96, 24, 24}};
const __nvn_rect<int> label_src[3] = {{72, 104, 24, 8}, {112, 104, 24, 8}, {96, 104, 16, 8}};

int row_y(int row) { return 8 + row_step * row; }

// A record's text, which need not be terminated, as a terminated copy of at most size - 1 bytes.
template <size_t N>
void copy_field(char* out, size_t size, const char (&field)[N]) {
  // strnlen stops at the field's own length, so an unterminated field is never read past its end;
  // size must be at least 1 to leave room for the terminator.
  const size_t len = std::min(strnlen(field, N), size - 1);
  std::memcpy(out, field, len);
  out[len] = 0;
}

item cancel_entry() {
  item c;
  c._id = item_screen::BACK;
  std::snprintf(c._name, sizeof c._name, "%s", label(cancel_label));
  return c;
}

// Width doubles as the visible flag: draw() skips a mark whose width is 0.
void show_mark(sprite& mark, bool shown) { mark._dst_rect._w = shown ? mark_size : 0; }

// One used from the stack; true when it is then empty. An empty stack stays empty rather than
// wrapping round to 255.
bool take_one(item& it) {
  if (it._stack > 0) --it._stack;
  return it._stack == 0;
}

}  // namespace

item_screen::item_screen() {
  // A question or menu left from an earlier opening goes first, so that the filtering below has no
  // open menu to follow.
  close_cfm_dialog();
  if (!_matrix) _matrix = std::make_unique<dialog_matrix>();
  close_menu_dialog();
  _timer = opening_updates;
  _background = make_sprite(legs_image, 0, background_colors, {0, 0, 160, 96}, {0, 0, 160, 96});
  _cursor = make_sprite("dialog/arrow_right.bmp", 0, 0, 0, white, white, {0, 0, 8, 8}, {48, row_y(0), 8, 8});
  _pocket_left_right_text = make_sprite(legs_image, 0, hint_colors, {80, 96, 48, 8}, {0, 88, 48, 8});
  _pocket_label_text = make_sprite(legs_image, 0, label_colors, label_src[0], {8, 42, 24, 8});
  _pants_sprite = make_sprite(legs_image, 0, pants_colors, pants_src[0], {8, 16, 24, 24});
  _dialog.build({0, 96, 160, 48});
  _dialog_text[0] = text_graphic(1, 8, 108, 0, "");
  _dialog_text[1] = text_graphic(1, 8, 124, 0, "");
  for (text_graphic& line : _dialog_text) line.set_box(_dialog.inside());
  for (int r = 0; r < rows; ++r) {
    _item_name[r] = text_graphic(1, name_x, row_y(r), 0, "");
    _item_name[r].set_box({name_x, row_y(r), bowtie_x - name_x, row_step});
    // A count ends where the dot mark below the bowtie begins, and stays whole beside it.
    _item_count[r] = text_graphic(1, count_x, row_y(r) + 8, 0, "");
    _item_count[r].set_box({name_x, row_y(r) + 8, bowtie_x - name_x, row_step - 8});
    set_bowtie(r, 0);
    _item_dot[r] = make_sprite("dialog/dots/dot.bmp", 0, dot_colors, {0, 0, 8, 8}, {136, row_y(r) + 8, 0, 8});
  }
  // Page and cursor are set before the filtering, which itself clamps the cursor and redraws the
  // page they name.
  _page = 0;
  reset_position();
  filter_items_into_pockets(cache._data._client_items);
  set_pocket(0);
}

std::vector<item>& item_screen::get_pocket(int page) {
  if (page == 1) return tutor_items;
  if (page == 2) return key_items;
  return general_items;
}

void item_screen::filter_items_into_pockets(std::vector<item> items) {
  all_items = std::move(items);
  for (int p = 0; p < 3; ++p) get_pocket(p).clear();
  for (const item& it : all_items) {
    const int type = get_pocket_type(&it);
    std::vector<item>& pocket = get_pocket(type == 3 ? 1 : type == 2 ? 2 : 0);
    // An item beyond the pocket's capacity is left out of the view but stays in all_items, so the
    // positions sent for the others do not shift.
    if (static_cast<int>(pocket.size()) < pocket_capacity) pocket.push_back(it);
  }
  const item cancel = cancel_entry();
  // Added after the capacity check, so even a full pocket gets its CANCEL and no pocket is empty
  // once filtered.
  for (int p = 0; p < 3; ++p) get_pocket(p).push_back(cancel);
  keep_menu_on_its_item();
  keep_cursor_in_pocket();
  set_pocket(_page);
}

void item_screen::keep_menu_on_its_item() {
  if (!menu_open()) return;
  const std::vector<item>& pocket = get_pocket(_page);
  const int at = find_kept(_chosen, static_cast<int>(pocket.size()),
                           [&](int i) { return kept_item(pocket[static_cast<size_t>(i)]); });
  if (at >= 0) return scrolled_rows::show(at, _cursor_pos, _scroll_pos, rows);
  // The cursor may now lie past the end of a shorter pocket; get_target_item answers that with
  // null, and the text stays blank until set_pocket redraws it.
  close_cfm_dialog();
  close_menu_dialog();
}

// A shorter pocket takes the cursor up to its last entry, the list scrolled as little as it must.
void item_screen::keep_cursor_in_pocket() {
  const int last = static_cast<int>(get_pocket(_page).size()) - 1;
  if (_scroll_pos + _cursor_pos <= last) return;
  // In a pocket shorter than the window last - (rows - 1) is negative, and the outer max holds the
  // scroll at 0, leaving the cursor on the last entry's own row.
  _scroll_pos = std::max(0, std::min(_scroll_pos, last - (rows - 1)));
  _cursor_pos = last - _scroll_pos;
}

void item_screen::set_pocket(int page) {
  // Callers pass _page + 1 or _page - 1 unchecked; the wrap to 0..2 keeps the index inside the
  // three-entry tables below.
  _page = nvl::math::page_wrap(page, 0, 2);
  _pants_sprite._src_rect = pants_src[_page];
  _pocket_label_text._src_rect = label_src[_page];
  _pocket_label_text._dst_rect = {8, 42, label_src[_page]._w, 8};
  refresh_rows();
  refresh_summary_dialog();
}

void item_screen::set_bowtie(int row, int type) {
  const char* image = type == chip_type ? "dialog/symbols/zav_chip.bmp" : "dialog/symbols/bowtie.bmp";
  const int shown = _item_bowtie[row]._dst_rect._w;
  _item_bowtie[row] = make_sprite(image, 0, bowtie_colors, {0, 0, 8, 8}, {bowtie_x, row_y(row), shown, 8});
}

void item_screen::refresh_rows() {
  _cursor._dst_rect._y = row_y(_cursor_pos);
  const std::vector<item>& pocket = get_pocket(_page);
  for (int r = 0; r < rows; ++r) {
    const size_t index = static_cast<size_t>(_scroll_pos + r);
    if (index >= pocket.size()) {
      _item_name[r].set_str("");
      _item_count[r].set_str("");
      show_mark(_item_bowtie[r], false);
      show_mark(_item_dot[r], false);
      continue;
    }
    const item& it = pocket[index];
    char name[sizeof it._name + 1];
    copy_field(name, sizeof name, it._name);
    for (char* c = name; *c; ++c) *c = nvl::str::to_upper(*c);
    // A cut straight at byte 10 could fall inside a multi-byte character, so utf8_cut chooses the
    // place.
    if (std::strlen(name) > name_letters) name[utf8_cut(name, name_letters)] = 0;
    _item_name[r].set_str(name);
    // Comes before show_mark: it replaces the row's sprite and brings along the width left by the
    // entry shown there before.
    set_bowtie(r, it._type);
    show_mark(_item_dot[r], it._mask & dot_bit);
    show_mark(_item_bowtie[r], it._mask & equipped_bit);
    char count[8] = "";
    // Only items that can stack show a count: a _stack_max of 1 leaves it empty, even for a stack
    // of 1.
    if (it._stack_max >= 2) std::snprintf(count, sizeof count, "x%d", it._stack);
    _item_count[r].set_str(count);
  }
}

const item* item_screen::get_target_item() {
  const std::vector<item>& pocket = get_pocket(_page);
  const int index = get_item_index();
  return index >= 0 && index < static_cast<int>(pocket.size()) ? &pocket[static_cast<size_t>(index)] : nullptr;
}

// The sum is narrowed to a signed char: 127 passes unchanged, while 128 becomes -128, which
// get_target_item rejects as out of range.
signed char item_screen::get_item_index() { return static_cast<signed char>(_scroll_pos + _cursor_pos); }

bool item_screen::on_cancel() { return get_item_index() == static_cast<int>(get_pocket(_page).size()) - 1; }

// The summary splits at its first newline; a first line that is empty leaves the second empty too.
// While the yes/no box is open its question stands there instead.
void item_screen::refresh_summary_dialog() {
  if (_cfm_dialog) return show_question();
  const item* it = get_target_item();
  char summary[sizeof it->_summary + 1] = "";
  if (it) copy_field(summary, sizeof summary, it->_summary);
  char* second = std::strchr(summary, '\n');
  if (second) *second++ = 0;
  set_dialog_text(summary, second && summary[0] ? second : "");
}

// Each line keeps what the box's width shows.
void item_screen::set_dialog_text(const char* line1, const char* line2) {
  const char* lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    char shown[line_size];
    const size_t len = strnlen(lines[i], line_size - 1);
    std::memcpy(shown, lines[i], len);
    shown[len] = 0;
    _dialog_text[i].set_str(shown);
  }
}

void item_screen::set_dialog_text_special(int code) {
  // An open question keeps the box; otherwise the message stands until the next refresh of the
  // summary. Codes other than 1 and 2 change nothing.
  if (_cfm_dialog) return;
  char name[sizeof cache._data._client_prof._name + 1];
  copy_field(name, sizeof name, cache._data._client_prof._name);
  char line1[sizeof name + 16];
  if (code == 1) {
    std::snprintf(line1, sizeof line1, "%s restored", name);
    set_dialog_text(line1, "20 HP!");
  } else if (code == 2) {
    std::snprintf(line1, sizeof line1, "%s's HP", name);
    set_dialog_text(line1, "was maxed out!");
  }
}

void item_screen::reset_position() { _cursor_pos = _scroll_pos = 0; }

void item_screen::nav_up() {
  if (!scrolled_rows::step_up(_cursor_pos, _scroll_pos)) return;
  refresh_rows();
  refresh_summary_dialog();
}

void item_screen::nav_down() {
  if (get_item_index() >= static_cast<int>(get_pocket(_page).size()) - 1) return;
  scrolled_rows::step_down(_cursor_pos, _scroll_pos, rows);
  refresh_rows();
  refresh_summary_dialog();
}

void item_screen::input() {
  if (_timer > 0) return;
  // The question is opened from the menu, which stays open beneath it, so it has to be tested
  // first.
  if (_cfm_dialog) return confirmation_input();
  if (menu_open()) return menu_input();
  browse_input();
}

void item_screen::browse_input() {
  switch (nvl::input::get_dpad_down_dir()) {
    case nvn_dir::UP: nav_up(); break;
    case nvn_dir::DOWN: nav_down(); break;
    case nvn_dir::LEFT:
      // Left goes to the next pocket and Right to the previous one. The position is reset first
      // because set_pocket draws the rows and summary from it.
      reset_position();
      set_pocket(_page + 1);
      break;
    case nvn_dir::RIGHT:
      reset_position();
      set_pocket(_page - 1);
      break;
    default: break;
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    if (on_cancel()) return exit_screen();
    return make_item_menu();
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) exit_screen();
}

void item_screen::make_item_menu() {
  const item* it = get_target_item();
  // Without an opening (a screen id set by hand) there is no menu to start.
  if (!it || !_matrix) return;
  dialog_matrix_item entries[3];
  int n = 0;
  const bool usable = (it->_type >= 2 && it->_type <= 5) || it->_type == 7;
  const bool wearable = it->_type == 6 || it->_type == 7;
  const bool tossable = (it->_type >= 1 && it->_type <= 7) || it->_type == 10;
  if (usable) entries[n++] = dialog_matrix_item(USE, label(use_label));
  if (wearable) entries[n++] = dialog_matrix_item(SPORT, label(sport_label));
  // Toss goes in last, and every usable or wearable type is also tossable, so the --n below
  // removes toss and nothing else. Type 7 gives use, wear and toss, n 3 and a box 48 high; as a
  // key item it keeps use and wear, n 2 and 40 high.
  if (tossable) entries[n++] = dialog_matrix_item(TOSS, label(toss_label));
  // A key item cannot be tossed.
  if ((it->_mask & key_item_bit) && n > 0) --n;
  const std::vector<item>& pocket = get_pocket(_page);
  // Remembers the item by its contents and its place among equal ones, since the pocket may be
  // rebuilt before the player decides.
  _chosen = kept_at(get_item_index(), [&](int i) { return kept_item(pocket[static_cast<size_t>(i)]); });
  _matrix->reset();
  _matrix->start_matrix(entries, n, menu_flags);
  // Right of the list's CANCEL, whose last letter ends at x 102, and wide enough for five letters.
  _matrix->build_dialog({102, 96, 58, 8 * (n + 3)});
}

void item_screen::close_menu_dialog() {
  if (_matrix) _matrix->exit();
}

bool item_screen::menu_open() { return _matrix && _matrix->running(); }

void item_screen::menu_input() {
  const int code = _matrix->input();
  if (code == USE || code == SPORT || code == TOSS)
    make_confirmation_dialog(code);
  else if (code == BACK)
    close_menu_dialog();
}

// Items alike share a pocket, so the chosen one's place among them is the same in the whole list.
const item* item_screen::chosen_item() {
  // Searches the whole inventory, so the result points into all_items and holds only until the
  // next filtering replaces that list.
  const int at = find_kept(_chosen, static_cast<int>(all_items.size()),
                           [](int i) { return kept_item(all_items[static_cast<size_t>(i)]); });
  return at >= 0 ? &all_items[static_cast<size_t>(at)] : nullptr;
}

void item_screen::make_confirmation_dialog(int code) {
  if (!chosen_item()) return;
  const int y = _matrix->get_rect()._y;
  const question asked = code == USE ? question::use_item : code == SPORT ? question::sport_item : question::toss_item;
  // The box is 32 high and starts 32 above the menu, so it ends where the menu begins. The action
  // code travels inside it, to be read back by show_question and returned as its answer.
  _cfm_dialog.reset(make_question_box(asked, code, NO, {112, y - 32, 48, 32}));
  show_question();
}

// The question names the item the menu was opened on, which the box's own code acts on.
void item_screen::show_question() {
  const int code = _cfm_dialog->_func_1;
  const char* verb = code == USE ? "Use " : code == SPORT ? "Wear " : "Toss ";
  char question[kept_entry::name_size + 8];
  std::snprintf(question, sizeof question, "%s%s?", verb, _chosen._name);
  set_dialog_text(question, "");
}

void item_screen::close_cfm_dialog() {
  if (!_cfm_dialog) return;
  // The box goes before the refresh, which would otherwise write the question again.
  _cfm_dialog.reset();
  refresh_summary_dialog();
}

void item_screen::confirmation_input() {
  const int code = _cfm_dialog->get_input();
  const item* it = chosen_item();
  // Directions and action codes arrive in the same int, so their values must not overlap.
  if (code == nvn_dir::UP || code == nvn_dir::DOWN) {
    _cfm_dialog->nav(nvn_dir(static_cast<char>(code)));
  } else if (code == USE && it) {
    confirm_use(*it);
  } else if (code == SPORT) {
    // Wearing and tossing close only the question; the menu stays open, and keep_menu_on_its_item
    // closes it if a new list lacks the item.
    send_index(NETMSG_I_INVENTORY_EQUIP_ITEM);
    close_cfm_dialog();
  } else if (code == TOSS) {
    send_index(NETMSG_I_INVENTORY_TOSS_ITEM);
    close_cfm_dialog();
  } else if (code == BACK || code == NO) {
    close_cfm_dialog();
  }
}

// The wallet and the album open their own screens instead of being used up.
void item_screen::confirm_use(const item& it) {
  // Type 5 items are not reported as used and lose no count. An id other than the wallet's or the
  // album's just closes the question.
  if (it._type == special_type) {
    if (it._id == wallet_id) {
      outgoing_packet() += NETMSG_I_GET_WALLET;
      outgoing_packet() += player ? player->get_usci() : 0;
      _gui_::start_wallet_screen(true, cache._scratch_pad);
    } else if (it._id == album_id) {
      _gui_::start_trivia_screen(true, cache._scratch_pad);
    }
    return close_cfm_dialog();
  }
  // The order matters: the position must be looked up before down_one_item can remove the entry.
  // The parameter refers into all_items, which that call may replace, so it is not read
  // afterwards.
  send_index(NETMSG_I_INVENTORY_USE_ITEM);
  down_one_item();
  close_menu_dialog();
  close_cfm_dialog();
}

void item_screen::send_index(const netmsg_keyword& keyword) {
  outgoing_packet() += keyword;
  // One byte follows the keyword, so only positions 0 to 255 can be expressed.
  outgoing_packet() += static_cast<char>(get_absolute_item_pos() & 0xFF);
}

int item_screen::get_absolute_item_pos() {
  const item* it = chosen_item();
  return it ? static_cast<int>(it - all_items.data()) : 0;
}

// Shows the effect at once, without waiting for a new inventory. Items other than the potion and
// the tonic return early with neither sound nor change.
void item_screen::down_one_item() {
  const item* chosen = chosen_item();
  if (!chosen) return;
  const item it = *chosen;
  if (it._id == potion_id)
    audio::play_sound(1, 49, use_sound_mask);
  else if (it._id == tonic_id)
    audio::play_sound(1, 29, use_sound_mask);
  else
    return;
  if (it._type != consumable_type) return;
  // The count goes down in the list shown here: the buffer may hold a shop's goods meanwhile.
  std::vector<item> shown = all_items;
  const auto entry = std::find_if(shown.begin(), shown.end(), [&](const item& b) { return b._usci == it._usci; });
  // A stack of 3 becomes 2 and the entry stays. A stack of 1 becomes 0: every entry with an empty
  // stack is erased, later items move down, and the menu closes since its item is gone.
  if (entry != shown.end() && take_one(*entry)) {
    std::erase_if(shown, [](const item& b) { return b._stack == 0; });
    close_menu_dialog();
  }
  filter_items_into_pockets(std::move(shown));
}

void item_screen::enable_cursor() { _cursor.set_colors(0, 0, white, white); }
void item_screen::disable_cursor() { _cursor.set_colors(0, 0, 0, white); }

void item_screen::update(int) {
  if (_timer > 0) --_timer;
  // Colours are set afresh on each update instead of when dialogs open or close, so every way of
  // closing the menu gives the list its cursor back.
  if (!menu_open()) return enable_cursor();
  disable_cursor();
  if (_cfm_dialog)
    _matrix->disable_cursor();
  else
    _matrix->enable_cursor();
}

void item_screen::draw() {
  SDL_Surface* target = video::_color_surface;
  _background.draw(target);
  _pants_sprite.draw(target);
  _pocket_label_text.draw(target);
  _pocket_left_right_text.draw(target);
  _dialog.draw(0, 0, cache._dialog_color);
  // The opening shows in steps: the pictures and the empty box at once, the text from 10, the rows
  // with cursor and dialogs from 5, while input waits for 0.
  if (_timer > 10) return;
  for (const text_graphic& line : _dialog_text) line.draw(0, 0, cache._dialog_color);
  if (_timer > 5) return;
  for (int r = 0; r < rows; ++r) {
    _item_name[r].draw(0, 0, cache._dialog_color);
    _item_count[r].draw(0, 0, cache._dialog_color);
    if (_item_bowtie[r]._dst_rect._w) _item_bowtie[r].draw(target);
    if (_item_dot[r]._dst_rect._w) _item_dot[r].draw(target);
  }
  const item* under = get_target_item();
  if (under && under->_name[0]) _cursor.draw(target);
  if (menu_open()) _matrix->draw(0, 0);
  if (_cfm_dialog) _cfm_dialog->draw();
}

void item_screen::exit_screen() {
  // Both dialogs live in static members that outlast the screen, so they are closed here.
  close_cfm_dialog();
  close_menu_dialog();
  _gui_::screen::_id = 0;
  set_loading_screen(loading_frames, _loading_screen_::fade_in_bit, -1);
}

void register_item_screen() {
  // The screen object dies at the end of the lambda; what it set up stays in the static members,
  // which the three functions work on.
  _gui_::screens[static_cast<int>(screen_start::item)] = {[](char**) { item_screen screen; }, item_screen::input,
                                                           item_screen::update, item_screen::draw};
  // The handlers and the dialog controller reach the screen only while its id is the active one.
  msg_hooks.item_screen_items = [](const std::vector<item>& items) { item_screen::filter_items_into_pockets(items); };
  msg_hooks.item_screen_special_text = item_screen::set_dialog_text_special;
  gui_hooks.item_screen_nav = [](nvn_dir dir) {
    if (dir == nvn_dir::UP) item_screen::nav_up();
    if (dir == nvn_dir::DOWN) item_screen::nav_down();
  };
  gui_hooks.item_screen_back = item_screen::exit_screen;
}
