/*
 * Turns the player's keys into one choice per turn and draws the lists and ally box it is made
 * with. input() hands the keys to the items list, the moves list or the options list, the last
 * opened first. An item or a plain option is sent at once; a move or a targeting option is held
 * with its index and target until enemy_target_input() confirms it. Every commit runs
 * end_choice(), which empties the record's options, so pending() holds until new ones arrive. The
 * match reaches all this through the entries set in register_match_menu(), which must run first.
 */
#include "gui/menus/match_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/gui_hooks.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr char list_flags = dialog_matrix::flag_bottom | dialog_matrix::flag_narrow | dialog_matrix::flag_wrap;
// A list's height is row_h for each row plus list_frame: four rows take 8 * 4 + 16 = 48 pixels.
constexpr int list_x = 80, list_w = 80, row_h = 8, list_frame = 16;
constexpr int options_bottom = 144, lists_bottom = 136;
constexpr int listed_items = 4;
// From the fifth slot on, an unnamed move ends the list.
constexpr int always_listed_moves = 4;
constexpr int move_name_shown = 7;
constexpr int ally_name_shown = 6;

constexpr int box_y = 96, box_w = 64, box_h = 48, strip_h = 8, arrow_size = 8;
constexpr int numeral_font = 3, text_font = 1;
constexpr unsigned short numeral_chosen = 10, numeral_played = 11, numeral_waiting = 12;
constexpr unsigned short numeral_alone = NVN_COLOR_DIALOG_SILVER_2;
constexpr int box_swap_team = 12, box_swap_alone = 7;
constexpr unsigned short arrow_colors[4] = {NVN_COLOR_CHROMA_KEY, 0, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY};

// The skipped fighters: they are not targeted and their icons are not reset.
constexpr char untargetable = 0x02;
constexpr int doll_slot = 5;

const char* const empty_move_name = "--";

// Ids and ranges are kept in char, which may be signed: the byte 0xC8 would widen to -56, and the
// cast makes it 200.
int unsigned_byte(char c) { return static_cast<unsigned char>(c); }

void refused(const char* where, int value) {
  std::printf("ERROR\t(%s) position %d is refused.\n", where, value);
  log_app_event(WARNING, API, 13, 0, "Match menu position refused (%i)\n", value);
}

// The one way from a position to a fighter here. The side sizes are installed apart from the
// rosters, so a position within the size may still have no fighter; callers must test for null.
const boxer_profile* fighter(const std::vector<boxer_profile>& side, int i) {
  return i >= 0 && i < static_cast<int>(side.size()) ? &side[static_cast<size_t>(i)] : nullptr;
}

// An empty place counts as not skipped, so the search in set_target() may stop on it.
bool skipped(const boxer_profile* b) { return b && (b->_status._effects2 & untargetable); }

void queue_picture(picture_ev::id id, int slot) {
  const float value = static_cast<float>(slot);
  events.picture(id, &value, 1);
}

// False while there is no core_controller, so the highlight code queues nothing for a slot without
// an icon.
bool icon_in(int slot) { return core_controller && core_controller->_icon_controller.at(slot); }

// A move slot's name, empty when the slot has none (the name need not be terminated).
void move_name(const move& m, char* out, int size) {
  // The length is bounded twice: by the field, which may lack a terminator, and by size - 1, which
  // leaves room for the one written below. size must be at least 1.
  const size_t len = std::min(strnlen(m._name, sizeof m._name), static_cast<size_t>(size - 1));
  std::memcpy(out, m._name, len);
  out[len] = 0;
}

__nvn_rect<int> list_rect(int bottom, int rows, int extra) {
  return {list_x, bottom, list_w, row_h * rows + list_frame + extra};
}

// The entry at i copied for the choice; false when i lies outside the list.
template <class T>
bool copy_entry(const std::vector<T>& list, int i, T& copy) {
  // A failed lookup leaves copy as it was, so an earlier choice is not half overwritten.
  if (i < 0 || i >= static_cast<int>(list.size())) return false;
  copy = list[static_cast<size_t>(i)];
  return true;
}

// Appends the keyword and two single bytes, in the order entry then target. Both numbers are
// narrowed to char, which the small list and side positions fit.
void send(const netmsg_keyword& keyword, int first, int second) {
  nvn_packet& out = outgoing_packet();
  out += keyword;
  out += static_cast<char>(first);
  out += static_cast<char>(second);
}

}  // namespace

// The strip and the arrows get only their height on the screen here; their x, and the strip's
// width, stay 0 until set_ally_dialog() lays the box out.
match_menu::match_menu()
    : _ally_num_background(make_sprite("pixels.bmp", 0, NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE,
                                       NVN_COLOR_WHITE, {0, 0, 1, 1}, {0, box_y, 0, strip_h})),
      _ally_cursor_left(make_sprite("dialog/arrow_left_i.bmp", 0, arrow_colors, {0, 0, arrow_size, arrow_size},
                                    {0, box_y - 1, arrow_size, arrow_size})),
      _ally_cursor_right(make_sprite("dialog/arrow_right_i.bmp", 0, arrow_colors, {0, 0, arrow_size, arrow_size},
                                     {0, box_y - 1, arrow_size, arrow_size})) {
  for (text_graphic& t : _info_dialog_text) t = text_graphic(text_font, 0, 0, 0, "");
  for (text_graphic& t : _ally_dialog_text) t = text_graphic(text_font, 0, 0, 0, "");
  for (text_graphic& t : _v_ally_numeral) t = text_graphic(numeral_font, 0, 0, 0, "");
  _info_dialog_box.set_style(1);
  _ally_dialog_rect.set_style(1);
}

void match_menu::update(int) {
  // The chosen ally's numeral blinks by being left out of the drawing while the flag is set. The
  // pace comes from syncronizer::_04, not from the frames passed in.
  if (syncronizer::_04) _ally_num_flicker = !_ally_num_flicker;
}

void match_menu::draw(int x, int y) {
  // Drawn in the order they open, so the moves or items list covers the options list that stays
  // open beneath it.
  for (const std::unique_ptr<dialog_matrix>* list : {&_options_dialog, &_moves_dialog, &_items_dialog})
    if (*list) (*list)->draw(x, y);
  draw_ally_dialog(x, y);
}

void match_menu::draw_ally_dialog(int x, int y) {
  // The box wears the colours of the chosen ally's own edge. That edge is not drawn itself, so
  // this is where its played colour or highlight can be seen.
  _ally_dialog_rect.draw(x, y, _v_ally_edge[_ally_target]._colors);
  for (const text_graphic& t : _ally_dialog_text) t.draw(x, y, cache._dialog_color);
  // A team of one has nobody to turn to: the strip, the numerals and the arrows are left out.
  if (_ally_size <= 1) return;
  draw_sprite_special_1(&_ally_num_background, x, y, 0, _ally_num_background._swapped_colors, video::_color_surface);
  for (int i = 0; i < shown_allys(); ++i) {
    if (_v_ally_edge[i]._draw) _v_ally_edge[i].draw(x, y);
    if (!(i == _ally_target && _ally_num_flicker)) _v_ally_numeral[i].draw(x, y);
  }
  draw_sprite_special_1(&_ally_cursor_left, x, y, 0, cache._dialog_color, video::_color_surface);
  draw_sprite_special_1(&_ally_cursor_right, x, y, 0, cache._dialog_color, video::_color_surface);
}

int match_menu::input() {
  // The options list stays open under the other two, so it must be asked last; tested first, it
  // would take their keys.
  if (_items_dialog) return items_input();
  // Choosing a move never sends by itself, so the answer here is 0; the packet is filled later by
  // enemy_target_input().
  if (_moves_dialog) {
    moves_input();
    return 0;
  }
  if (_options_dialog) return options_input();
  return 0;
}

int match_menu::items_input() {
  const int answer = _items_dialog->input();
  if (answer == ITEM_ENTRY) {
    // With no move or option waiting, the targeting range is 0 and the target becomes 0, so an
    // item goes out at once without a target being asked for.
    set_item_ptr(_items_dialog->get_cursor_pos());
    // Still null when the cursor's place is outside the record's items; nothing is sent then and
    // the list stays open.
    if (!_item) return 0;
    commit_item(_item_index, _target_pos);
    return 1;
  }
  if (answer == dialog_matrix::answer_back) close_item_dialog();
  return 0;
}

// Choosing a move begins its targeting (set_move_ptr aims at the first target).
void match_menu::moves_input() {
  // Runs before the list reads its keys, so the box is laid out for the cursor as it stood; a
  // cursor moved in this call is followed in the next one.
  refresh_move_info_dialog();
  const int answer = _moves_dialog->input();
  if (answer == MOVE_ENTRY)
    set_move_ptr(_moves_dialog->get_cursor_pos());
  else if (answer == dialog_matrix::answer_back)
    close_move_dialog();
}

// Left and right turn the ally box; back does nothing, as the options list stays until a choice goes.
int match_menu::options_input() {
  // Taken before the list sees the keys: a turn of the ally box ends the call, and the options
  // list reads nothing in it.
  const nvn_dir dir = nvl::input::get_dpad_down_dir();
  if (dir == nvn_dir::LEFT || dir == nvn_dir::RIGHT) {
    nav_allys(dir);
    return 0;
  }
  // Read before the list handles this call's keys; it is this position that goes into the packet
  // or becomes the waiting choice.
  const int cursor = _options_dialog->get_cursor_pos();
  switch (_options_dialog->input()) {
    case OPEN_MOVES: open_move_dialog(); return 0;
    case OPEN_ITEMS: open_item_dialog(); return 0;
    case SEND_OPTION:
    case SEND_OPTION_TOO: commit_option(cursor, _target_pos); return 1;
    case TARGET_OPTION: set_option_ptr(cursor); return 0;
    default: return 0;
  }
}

int match_menu::enemy_target_input() {
  for (const auto& [key, down] : nvl::input::get_down_keys()) {
    if (!down) continue;
    switch (key) {
      case SDL_SCANCODE_X:
        // The three kinds share _item_index and _target_pos and differ only in the keyword sent.
        // Returning 1 at once also keeps later keys of the same pass from acting on a choice
        // already gone.
        if (_option)
          commit_option(_item_index, _target_pos);
        else if (_move)
          commit_move(_item_index, _target_pos);
        else if (_item)
          commit_item(_item_index, _target_pos);
        else
          return 0;
        return 1;
      // Drops the waiting choice and its marks but closes no list, so the player is back on the
      // list the choice came from.
      case SDL_SCANCODE_Z: clear_targeting(); return 0;
      // No check for the ends is needed here or below: set_target() brings the position round into
      // the range.
      case SDL_SCANCODE_RIGHT: set_target(_target_pos + 1); break;
      case SDL_SCANCODE_LEFT: set_target(_target_pos - 1); break;
      default: break;
    }
  }
  return 0;
}

// An empty options list means there is nothing to choose from: either the choice has been sent, or
// the server's options have not come yet.
bool match_menu::pending() const { return cache._data._option.empty(); }

void match_menu::clear() {
  // Lists go before the pointers, but _item_index and _target_pos keep their values: they mean
  // nothing until the next choice sets them or the options list opens.
  close_option_dialog();
  close_move_dialog();
  close_item_dialog();
  _option = nullptr;
  _move = nullptr;
  _item = nullptr;
  // The edges' targeting marks go too: the next match's box, or the next session's, starts unmarked.
  highlight_ally_dialog(0, 0);
  // Before any roster there is no fighter to show, and the box keeps its last layout.
  if (!cache._match._allys.empty()) set_ally_dialog(0);
}

// Option ids other than 1 to 5 give entries that do nothing: id 0 answers nothing on X.
void match_menu::open_option_dialog() {
  // Options sent straight from the list carry this target, so a target left from the last turn
  // must not stay. options_replaced() has to save it around this call.
  _target_pos = 0;
  const std::vector<dialog_item>& options = cache._data._option;
  const int count = std::min(static_cast<int>(options.size()), dialog_matrix::capacity);
  // Only the entries there are: each carries a whole item record, and the list opens every turn.
  std::vector<dialog_matrix_item> entries;
  entries.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const dialog_item& o = options[static_cast<size_t>(i)];
    // Id 1 becomes 9 (OPEN_MOVES) and id 5 becomes 13 (TARGET_OPTION). Id 6 would become 14, which
    // is ITEM_ENTRY, so the test below turns everything outside 9 to 13 into 0.
    const int id = unsigned_byte(o._id) + OPEN_MOVES - 1;
    // One byte longer than the field and filled with zeros, so a name that uses the whole field is
    // still terminated.
    char name[sizeof o._name + 1] = {};
    std::memcpy(name, o._name, strnlen(o._name, sizeof o._name));
    entries.emplace_back(static_cast<char>(id >= OPEN_MOVES && id <= TARGET_OPTION ? id : 0), name);
    // The server's own id is kept even where the entry's code was turned into 0, so such entries
    // still differ when the list is made again.
    entries.back()._item._usci = unsigned_byte(o._id);
  }
  _options_dialog.reset(malloc_matrix(entries.data(), count, list_flags, list_rect(options_bottom, count, 0)));
}

void match_menu::open_move_dialog() {
  const move* slots = cache._data._client_moves;
  // The last slot is offered only when it holds a move, told by its id and not by its name.
  const int offered = slots[client_move_count - 1]._id != 0 ? client_move_count : client_move_count - 1;
  dialog_matrix_item entries[client_move_count];
  int rows = 0;
  for (; rows < offered; ++rows) {
    char name[sizeof slots[0]._name + 1];
    move_name(slots[rows], name, sizeof name);
    const bool unnamed = name[0] == 0 || std::strcmp(name, empty_move_name) == 0;
    // The loop stops here and does not step over the slot: a row's number must stay equal to its
    // slot number, as set_move_ptr() and moves_replaced() use it as the index. Slots 0 to 3 are
    // listed even when unnamed.
    if (unnamed && rows >= always_listed_moves) break;
    if (unnamed) std::strcpy(name, empty_move_name);
    // Only the row's copy is cut; the move record keeps its full name.
    name[move_name_shown] = 0;
    entries[rows] = dialog_matrix_item(static_cast<char>(MOVE_ENTRY), name);
    // Names cut to the row's letters may read alike: the move's id tells the entries apart.
    entries[rows]._item._usci = unsigned_byte(slots[rows]._id);
  }
  _moves_dialog.reset(malloc_matrix(entries, rows, list_flags, list_rect(lists_bottom, rows, 0)));
}

void match_menu::open_item_dialog() {
  const std::vector<item>& items = cache._data._buffer_items;
  // Items past the fourth are not listed, so they cannot be chosen until they move up in the
  // record.
  const int count = std::min(static_cast<int>(items.size()), listed_items);
  dialog_matrix_item entries[listed_items];
  for (int i = 0; i < count; ++i) entries[i] = dialog_matrix_item(static_cast<char>(ITEM_ENTRY), items[static_cast<size_t>(i)]);
  // An empty list would have no row for the cursor, so it alone gets flag_back.
  const char flags = count == 0 ? static_cast<char>(list_flags | dialog_matrix::flag_back) : list_flags;
  const int rows = count == 0 ? 1 : count;
  // Up to three rows get one spare row of height: three items take 24 + 16 + 8 = 48 pixels, the
  // same as four items with 32 + 16. The empty list counts as one row and takes 32.
  _items_dialog.reset(malloc_matrix(entries, count, flags, list_rect(lists_bottom, rows, rows <= 3 ? row_h : 0)));
}

// The record must already hold the new list, and `open` must be the method that fills this same
// `list`. The old list can only be asked for its entry before `open` destroys it, so kept_at()
// comes first.
int match_menu::reopen_on_its_entry(std::unique_ptr<dialog_matrix>& list, void (match_menu::*open)()) {
  if (!list) return -1;
  const kept_entry under = list->kept_at(list->get_cursor_pos());
  (this->*open)();
  const int at = list->find(under);
  if (at < 0)
    list.reset();
  else
    list->set_cursor_pos(at);
  return at;
}

// The target aimed at stays: only the option's place may have changed.
void match_menu::options_replaced() {
  const int target = _target_pos;
  // Opening the options list sets _target_pos to 0, so the saved target is put back right after,
  // whether or not an option is waiting.
  const int at = reopen_on_its_entry(_options_dialog, &match_menu::open_option_dialog);
  _target_pos = target;
  if (!_option) return;
  // _option already points at _chosen_option, so refreshing the copy is enough. An option gone
  // from the new list gives -1 and the waiting choice is dropped with its marks.
  if (at < 0 || !copy_entry(cache._data._option, at, _chosen_option)) return clear_targeting();
  // The index sent is the place in the newest list: an option that moved from row 2 to row 0 is
  // now sent as 0.
  _item_index = at;
}

void match_menu::moves_replaced() {
  const int at = reopen_on_its_entry(_moves_dialog, &match_menu::open_move_dialog);
  if (!_move) return;
  if (at < 0) return clear_targeting();
  // A row equals its slot, so the found row can be used directly. The slot array stays where it
  // is, but the waiting move may now stand in another slot.
  _move = &cache._data._client_moves[at];
  _item_index = at;
}

// No waiting choice needs following here: items_input() sends an item in the same call that
// chooses it.
void match_menu::items_replaced() { reopen_on_its_entry(_items_dialog, &match_menu::open_item_dialog); }

// The installed size is not checked where it is set. A size of 7 is shown as 4 and a negative one
// as 0, which keeps every loop within the numerals and edges.
int match_menu::shown_allys() const { return std::clamp(_ally_size, 0, laid_out_allys); }

// Lays out everything that depends on which ally is shown. For target 1 in a team of three, x0 is
// 4: the left arrow stands at 4, the numerals at 12, 20 and 28, the right arrow at 36, and the
// strip is 8 * 5 = 40 wide, ending at 44.
void match_menu::set_ally_dialog(int target) {
  if (target < 0 || target >= laid_out_allys) {
    refused("match_menu::set_ally_dialog", target);
    return;
  }
  _ally_target = target;
  const int n = shown_allys(), x0 = 4 * target;
  _ally_cursor_left._dst_rect = {x0, box_y - 1, arrow_size, arrow_size};
  _ally_cursor_right._dst_rect = {x0 + 8 * (n + 1), box_y - 1, arrow_size, arrow_size};
  // The box keeps its tiles while it stays in place: the player's every turn lays it out again.
  const __nvn_rect<int> box = {x0, box_y, box_w, box_h};
  // The second test is for the first layout, when the rectangle may already match but no tiles
  // were ever built.
  if (!(box == _ally_dialog_rect._rect) || _ally_dialog_rect._tile.empty()) _ally_dialog_rect.build(box);
  _ally_num_background._dst_rect = {x0, box_y, 8 * (n + 2), strip_h};
  // Sets the edges' colours as well as their places; draw_ally_dialog() needs the one of the
  // target for the box itself.
  make_ally_v_edges(target);
  fill_ally_dialog(x0, box_y, target);
  _ally_dialog_rect.color_swap(_ally_size > 1 ? box_swap_team : box_swap_alone);
  char text[3] = {'P', 0, 0};
  // Only the first numeral is set for a lone fighter; the others may keep an earlier team's texts,
  // as the drawing stops before the numerals.
  if (_ally_size <= 1) {
    _v_ally_numeral[0].set_xy(x0 + 8, box_y);
    _v_ally_numeral[0].set_color_range(numeral_alone, 0, 3);
    text[1] = '1';
    _v_ally_numeral[0].set_str(text);
    return;
  }
  const std::vector<boxer_profile>& allys = cache._match._allys;
  for (int i = 0; i < n; ++i) {
    const boxer_profile* b = fighter(allys, i);
    const bool played = b && b->_match._played != 0;
    text_graphic& numeral = _v_ally_numeral[i];
    numeral.set_xy(x0 + 8 + 8 * i, box_y);
    text[1] = static_cast<char>('1' + i);
    numeral.set_str(text);
    // Being chosen outranks having played, so the chosen ally's numeral does not show whether it
    // has played; its edge colour does.
    numeral.set_color_range(i == target ? numeral_chosen : played ? numeral_played : numeral_waiting, 0, 3);
  }
}

void match_menu::fill_ally_dialog(int x, int y, int index) {
  const boxer_profile* b = fighter(cache._match._allys, index);
  // A box laid out on a place without a fighter (before the first roster, or a scripted team of
  // one laid out on its second place) keeps the texts it had.
  if (!b) return;
  char name[ally_name_shown + 1] = {};
  // At most six letters are copied into seven zeroed bytes, so the name is terminated however long
  // the field is.
  std::memcpy(name, b->_name, std::min(strnlen(b->_name, sizeof b->_name), static_cast<size_t>(ally_name_shown)));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  char hp[16], max[16];
  // The padding keeps the digits in place as they change: 45 gives "HP 45/" and a maximum of 120
  // gives "  120". Larger numbers widen the text, within the 16 bytes.
  std::snprintf(hp, sizeof hp, "HP%3d/", b->_status._sp);
  std::snprintf(max, sizeof max, "%5d", b->_max_sp);
  const char* lines[3] = {name, hp, max};
  const int dy[3] = {8, 24, 32};
  for (int i = 0; i < 3; ++i) {
    _ally_dialog_text[i].set_xy(x + 8, y + dy[i]);
    _ally_dialog_text[i].set_str(lines[i]);
  }
}

void match_menu::make_ally_v_edges(int pos) {
  const std::vector<boxer_profile>& allys = cache._match._allys;
  // All edges are hidden first, since the loop below reaches only the allies shown and a larger
  // team may have used more.
  for (ally_edge& e : _v_ally_edge) e._draw = false;
  for (int i = 0; i < shown_allys(); ++i) {
    const boxer_profile* b = fighter(allys, i);
    ally_edge& e = _v_ally_edge[i];
    // The chosen ally has no edge of its own, as the box stands in its place; it still gets its
    // colour for the box to use.
    e._draw = i != pos;
    e.set_color(b && b->_match._played ? 2 : 1);
    if (i < pos) {
      e.set_pos(4 * i, box_y);
      e.set(nvn_dir::LEFT);
    } else if (i > pos) {
      // The box is 64 wide and starts at 4 * pos, so the next ally's edge begins where it ends:
      // with pos 1 the box covers 4 to 68, and edge 2 stands at 60 + 8 = 68.
      e.set_pos(60 + 4 * i, box_y);
      e.set(nvn_dir::RIGHT);
    }
  }
}

// Turns the box only: _target_pos and any waiting choice stay. It wraps at both ends, so with
// three allies RIGHT from 2 gives 3 and then 0, and a lone ally stays on 0.
void match_menu::nav_allys(nvn_dir dir) {
  const int n = shown_allys();
  if (n <= 0 || (dir != nvn_dir::LEFT && dir != nvn_dir::RIGHT)) return;
  int target = _ally_target + (dir == nvn_dir::LEFT ? -1 : 1);
  if (target < 0) target = n - 1;
  if (target >= n) target = 0;
  _ally_target = target;
  set_ally_dialog(_ally_target);
}

void match_menu::set_option_ptr(int i) {
  if (!copy_entry(cache._data._option, i, _chosen_option)) return;
  // Must be set before aim_from(), which finds the targeting range through it.
  _option = &_chosen_option;
  aim_from(i);
}

void match_menu::set_move_ptr(int i) {
  if (i < 0 || i >= client_move_count) return;
  // Set before aim_from() for the same reason: the move's own range decides which side is aimed
  // at.
  _move = &cache._data._client_moves[i];
  aim_from(i);
}

void match_menu::set_item_ptr(int i) {
  if (!copy_entry(cache._data._buffer_items, i, _chosen_item)) return;
  _item = &_chosen_item;
  aim_from(i);
}

void match_menu::aim_from(int i) {
  // The index goes into the packet as it is, so it must be the place in the server's list and not
  // a screen row of another order.
  _item_index = i;
  set_target(0);
}

// The skip over untargetable fighters goes round the side once at most; when every fighter there is
// untargetable the position asked for stands.
void match_menu::set_target(int pos) {
  const int r = get_targeting_range();
  // The highest position allowed, not a count.
  const int m = get_target_max(r);
  nvl::math::encircle(&pos, 0, m);
  const int step = pos < _target_pos ? -1 : 1;
  // Only ranges 4 and 8 name a side whose fighters can be skipped. In the others the maximum is 0,
  // so the position ends as 0.
  const std::vector<boxer_profile>* side =
      r == RANGE_ALLY ? &cache._match._allys : r == RANGE_OTHER ? &cache._match._others : nullptr;
  if (side) {
    int at = pos;
    // From place 1 on a side of five, asking for 2 while fighter 2 is skipped moves on to 3; from
    // 3, asking for 2 moves on to 1.
    for (int lap = 0; lap <= m && skipped(fighter(*side, at)); ++lap) {
      at += step;
      nvl::math::encircle(&at, 0, m);
    }
    if (!skipped(fighter(*side, at))) pos = at;
  }
  // Stored only now: the step above is worked out from the old position.
  _target_pos = pos;
  if (r == RANGE_ALL) {
    set_enemy_highlights(1, RANGE_ALL);
    highlight_ally_dialog(1, 0);
  } else if (r == RANGE_ALLY) {
    highlight_ally_dialog(RANGE_ALLY, pos);
    // Aiming at an ally also turns the box to it, so the player sees the stats of the fighter
    // aimed at.
    set_ally_dialog(pos);
  } else if (r == RANGE_OTHER) {
    set_enemy_highlights(pos, RANGE_OTHER);
  }
}

// Leaves the open lists, the index and the target position alone; targeting() is false from here
// on.
void match_menu::clear_targeting() {
  set_enemy_highlights(0, 0);
  highlight_ally_dialog(0, 0);
  _option = nullptr;
  _move = nullptr;
  _item = nullptr;
}

int match_menu::get_targeting_range() const {
  // A move brings its range with it. Of the options, only id 5 aims at a fighter, the same id that
  // open_option_dialog() lists as TARGET_OPTION; 0 means no target is chosen.
  if (_move) return unsigned_byte(_move->_range);
  if (_option && unsigned_byte(_option->_id) == 5) return RANGE_OTHER;
  return 0;
}

// Range 4 stays within the allies the box lays out; range 8 covers the other side's five.
int match_menu::get_target_max(int range) const {
  // Three allies give 2. A side with no size yet gives 1 and not -1, so the range handed to
  // encircle() is never turned round.
  if (range == RANGE_ALLY) return shown_allys() <= 0 ? 1 : shown_allys() - 1;
  if (range == RANGE_OTHER) {
    const int n = std::min(_other_size, other_side_limit);
    return n <= 0 ? 1 : n - 1;
  }
  return 0;
}

// Takes off the old marks before setting new ones, so moving the aim from slot 1 to slot 2 does
// not leave both blinking. Type 0 sets none and serves as the way to clear.
void match_menu::set_enemy_highlights(int index, int type) const {
  const std::vector<boxer_profile>& others = cache._match._others;
  for (int j = 0; j < icon_controller::slot_count; ++j) {
    // Slots past the end of the other side's roster have no fighter and get no reset.
    const boxer_profile* b = fighter(others, j);
    if (b && icon_in(j) && !skipped(b)) queue_picture(picture_ev::icon_reset, j);
  }
  if (type == 1 || type == 7) {
    // The doll is no fighter's mark (the ally edges mark the own side): no reset ever reached its
    // blink, and the match takes no key while the doll blinks.
    for (int j = 0; j < icon_controller::slot_count; ++j)
      if (j != doll_slot && icon_in(j)) queue_picture(picture_ev::blink, j);
  } else if (type == 8 || type == 11) {
    queue_picture(picture_ev::blink, index);
  }
}

void match_menu::highlight_ally_dialog(int type, int index) {
  // Every call starts from unmarked edges, so type 0 only clears, and type 4 leaves exactly one
  // edge marked when its index is in range.
  for (ally_edge& e : _v_ally_edge) e.default_clr();
  if (type == 1 || type == 3) {
    for (ally_edge& e : _v_ally_edge) e.highlight();
  } else if (type == 4 && index >= 0 && index < edge_count) {
    _v_ally_edge[index].highlight();
  }
}

// m must not be null. The caller passes the address of a move slot whose index it has checked.
void match_menu::open_move_info_dialog(const move* m) {
  _info_dialog_box.color_swap(7);
  _info_dialog_box.build({0, 88, 64, 48});
  char type[2] = {m->_type, 0};
  char energy[16];
  // The test is on the maximum, not on what is left: a maximum of 1 shows "NA/NA", while otherwise
  // a remaining 25 shows "EE 25".
  if (m->_max_mp == 1)
    std::snprintf(energy, sizeof energy, "NA/NA");
  else
    std::snprintf(energy, sizeof energy, "EE %d", unsigned_byte(m->_mp));
  _info_dialog_text[0].set_xy(8, 96);
  _info_dialog_text[0].set_str("TYPE/");
  _info_dialog_text[1].set_align_right(true);
  _info_dialog_text[1].set_xy(56, 104);
  _info_dialog_text[1].set_str(type);
  _info_dialog_text[2].set_align_right(true);
  _info_dialog_text[2].set_xy(56, 120);
  _info_dialog_text[2].set_str(energy);
}

void match_menu::refresh_move_info_dialog() {
  // A missing moves list is given the first position past the slots, so the one range check below
  // refuses both cases.
  const int slot = _moves_dialog ? _moves_dialog->get_cursor_pos() : client_move_count;
  if (slot < 0 || slot >= client_move_count) {
    refused("match_menu::refresh_move_info_dialog", slot);
    return;
  }
  open_move_info_dialog(&cache._data._client_moves[slot]);
}

// A choice sent takes every mark away with it, on the icons and on the edges.
// The options were the turn's: the next turn waits for the server's own.
void match_menu::end_choice() {
  set_enemy_highlights(0, 0);
  highlight_ally_dialog(0, 0);
  clear();
  // Makes pending() true. It comes after the lists are closed, so no open options list is left
  // showing entries the record no longer has.
  cache._data._option.clear();
}

// Both positions are passed by value, so they outlast end_choice(), which drops the choice they
// came from; send() then adds them to the packet. The other two commits work the same way.
void match_menu::commit_option(int option_pos, int target_pos) {
  _option = nullptr;
  end_choice();
  send(NETMSG_I_USE_MOPT, option_pos, target_pos);
}

void match_menu::commit_move(int move_pos, int target_pos) {
  _move = nullptr;
  end_choice();
  send(NETMSG_I_USE_MOVE, move_pos, target_pos);
}

void match_menu::commit_item(int item_pos, int target_pos) {
  _item = nullptr;
  end_choice();
  send(NETMSG_I_USE_ITEM, item_pos, target_pos);
}

void register_match_menu() {
  // The entries capture nothing and look up gui when called, so the menu they reach is the one the
  // hub holds at that time.
  match_menu_ops = {
      .clear = [] { gui->_battle_dialog.clear(); },
      .open_option_dialog = [] { gui->_battle_dialog.open_option_dialog(); },
      .options_open = [] { return gui->_battle_dialog._options_dialog != nullptr; },
      .pending = [] { return gui->_battle_dialog.pending(); },
      .targeting = [] { return gui->_battle_dialog.targeting(); },
      .target_pos = [] { return gui->_battle_dialog._target_pos; },
      .set_ally_dialog = [](int target) { gui->_battle_dialog.set_ally_dialog(target); },
      .set_side_size = [](int side, int count) {
        (side == 1 ? gui->_battle_dialog._ally_size : gui->_battle_dialog._other_size) = count;
      },
      .input = [] { return gui->_battle_dialog.input(); },
      .enemy_target_input = [] { return gui->_battle_dialog.enemy_target_input(); },
      .update = [](int frames) { gui->_battle_dialog.update(frames); },
      .draw = [](int x, int y) { gui->_battle_dialog.draw(x, y); },
      .draw_ally_dialog = [](int x, int y) { gui->_battle_dialog.draw_ally_dialog(x, y); },
      .list_replaced =
          [](match_menu_entry::list_kind list) {
            match_menu& menu = gui->_battle_dialog;
            if (list == match_menu_entry::OPTIONS)
              menu.options_replaced();
            else if (list == match_menu_entry::MOVES)
              menu.moves_replaced();
            else
              menu.items_replaced();
          },
  };
  // A side's first roster: its size, and the box laid out again on the first ally.
  gui_hooks.team_roster = [](int side, int count) {
    // The size must be in place first: set_ally_dialog() lays out the strip, the numerals and the
    // edges from it.
    match_menu_ops.set_side_size(side, count);
    if (side == 1) gui->_battle_dialog.set_ally_dialog(0);
  };
}
