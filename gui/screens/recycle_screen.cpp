#include "gui/screens/recycle_screen.h"

#include <algorithm>
#include <cstdio>

#include "game/events/screen_transitions.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/components/scrolled_rows.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/preferences.h"
#include "platform/video.h"

int recycle_screen::_pos_y = 8;
int recycle_screen::_scroll = 0;
int recycle_screen::_target = 0;
animatron recycle_screen::_black_bar;
animatron recycle_screen::_gold_coin_symbol;
animatron recycle_screen::_blue_coin_symbol;
animatron recycle_screen::_nav_arrow;
dialog_rect recycle_screen::_main_dialog;
dialog_rect recycle_screen::_text_dialog;
text_graphic recycle_screen::_item_names[row_count];
text_graphic recycle_screen::_item_count[row_count];
animatron recycle_screen::_bowtie_icon[row_count];
std::unique_ptr<cfm_dialog> recycle_screen::_cfm_box;
kept_entry recycle_screen::_chosen;
bool recycle_screen::_inventory_asked = false;
text_graphic recycle_screen::_feedback_string[2];
text_graphic recycle_screen::_gold_coin_str;
text_graphic recycle_screen::_blue_coin_str;
std::vector<item> recycle_screen::_items;

namespace {

constexpr unsigned short gold_text = 63202, blue_text = 34438;
constexpr unsigned short gold_coin[4] = {0, 34400, 53840, 63640};
constexpr unsigned short blue_coin[4] = {0, 13098, 31109, 45878};
constexpr int coin_pause = 60;
constexpr int last_row = recycle_screen::row_count - 1;
constexpr int row_step = 16, name_x = 56, count_x = 112, arrow_x = 48, mark_x = 144;
constexpr int symbol = 8;
constexpr int stack_shown_max = 99;
constexpr char wearable_a = 6, wearable_b = 7;
constexpr char key_item = 0x02, equipped = 0x08, bound = 0x10;
constexpr int box_x = 112, box_y = 64, box_w = 48, box_h = 32;

// The serial of the last event a reward queued: its coins are still to come while the queue's front
// has not passed it.
unsigned long long last_coin_serial = 0;

bool recyclable(const item& it) { return !(it._mask & key_item) && (it._type == wearable_a || it._type == wearable_b); }

item cancel_entry() {
  item cancel;
  std::snprintf(cancel._name, sizeof cancel._name, "CANCEL");
  return cancel;
}

bool key_down(SDL_Scancode code) { return nvl::input::scan_down_events(code); }

}  // namespace

recycle_screen::recycle_screen() {
  outgoing_packet() += NETMSG_I_GET_INVENTORY;
  outgoing_packet() += NETMSG_I_GET_CURRENCY;
  set_fade_out(0);
  color_swap_dialog(0);
  _black_bar = animatron("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {0, 0, picture_width, symbol});
  _gold_coin_symbol = animatron("dialog/coin_symbol.bmp", 0, gold_text, 0, 0, 0, {0, 0, symbol, symbol},
                                {0, 0, symbol, symbol});
  _blue_coin_symbol = animatron("dialog/coin_symbol.bmp", 0, blue_text, 0, 0, 0, {0, 0, symbol, symbol},
                                {40, 0, symbol, symbol});
  _nav_arrow = animatron("dialog/arrow_right.bmp", 0, 0, 0, NVN_COLOR_WHITE, NVN_COLOR_WHITE, {0, 0, symbol, symbol},
                         {arrow_x, _pos_y + symbol, symbol, symbol});
  _main_dialog = dialog_rect({40, _pos_y, 120, 96});
  _text_dialog = dialog_rect({0, 104, picture_width, 40});
  for (int r = 0; r < row_count; ++r) {
    _item_names[r] = text_graphic(1, name_x, 16 + row_step * r, 0, "");
    _item_count[r] = text_graphic(1, count_x, 24 + row_step * r, 0, "");
    _bowtie_icon[r] = animatron("dialog/symbols/bowtie.bmp", 0, 15, 0, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY,
                                {0, 0, symbol, symbol}, {mark_x, 16 + row_step * r, 0, 0});
  }
  _feedback_string[0] = text_graphic(1, 8, 112, 0, "");
  _feedback_string[1] = text_graphic(1, 8, 128, 0, "");
  _gold_coin_str = text_graphic(1, 8, 0, 0, "000");
  _gold_coin_str.set_color(gold_text);
  _blue_coin_str = text_graphic(1, 48, 0, 0, "000");
  _blue_coin_str.set_color(blue_text);
  set_boxes();
  load_item_vector({});
  set_gold_charseq(cache._data._gold);
  set_blue_charseq(cache._data._blue);
  set_feedback_string(0);
}

// The rows stand in the list's frame, the messages in theirs and the totals on the black bar.
void recycle_screen::set_boxes() {
  for (int r = 0; r < row_count; ++r) {
    _item_names[r].set_box(_main_dialog.inside());
    _item_count[r].set_box(_main_dialog.inside());
  }
  for (text_graphic& line : _feedback_string) line.set_box(_text_dialog.inside());
  for (text_graphic* total : {&_gold_coin_str, &_blue_coin_str}) total->set_box({0, 0, picture_width, symbol});
}

void recycle_screen::load_item_vector(const std::vector<item>& items) {
  cache._data._buffer_items = items;
  _inventory_asked = false;
  rebuild();
  report_marks();
  keep_box_on_its_item();
  set_feedback_string(_cfm_box ? 1 : 0);
}

void recycle_screen::keep_box_on_its_item() {
  if (!_cfm_box) return;
  const int at = find_kept(_chosen, recyclable_count(), [](int i) { return kept_item(_items[static_cast<size_t>(i)]); });
  if (at < 0) return delete_cfm_menu();
  scrolled_rows::show(at, _target, _scroll, row_count);
  update_item_dialog(_items);
}

// Bound and equipped wearables are named on the console as the server's list arrives, a line a kind
// and list: they are the player's state, not a fault, so they print no ERROR and no fault record.
void recycle_screen::report_marks() {
  const auto any = [](int mask) {
    return std::any_of(_items.begin(), _items.end(), [mask](const item& it) { return (it._mask & mask) != 0; });
  };
  if (any(bound)) std::printf("ITEM_BOUND\n");
  if (any(equipped)) std::printf("ITEM_EQUIPPED\n");
}

// The positions go into the copies only: the quick-access key, the shop and the match read
// _buffer_items as the server sent it.
std::vector<item> recycle_screen::get_recycleable_items() {
  const std::vector<item>& all = cache._data._buffer_items;
  std::vector<item> list;
  list.reserve(all.size() + 1);  // room for CANCEL: an item is large, a second copy of the list costly
  for (size_t i = 0; i < all.size(); ++i) {
    if (!recyclable(all[i])) continue;
    list.push_back(all[i]);
    list.back()._id = static_cast<signed char>(i);
  }
  return list;
}

// The list, the cursor kept on an entry of it, and the rows.
void recycle_screen::rebuild() {
  _items = get_recycleable_items();
  _items.push_back(cancel_entry());
  update_scrolling(_items);
  update_item_dialog(_items);
}

void recycle_screen::navigate_list(int dir) {
  if (dir == 1) --_target;
  if (dir == 2) ++_target;
  update_scrolling(_items);
  update_item_dialog(_items);
  set_feedback_string(0);
}

// The cursor moves within the five rows and the list scrolls under it; past the end the last five
// entries show with the cursor on CANCEL, the last entry.
void recycle_screen::update_scrolling(const std::vector<item>& list) {
  const int last = static_cast<int>(list.size()) - 1;
  if (_target > last_row) _scroll += _target - last_row, _target = last_row;
  if (_target < 0) _scroll += _target, _target = 0;
  if (_scroll + _target > last) _target = last_row, _scroll = last - last_row;
  _scroll = std::max(_scroll, 0);
  _target = std::clamp(_target, 0, std::max(last, 0));
}

void recycle_screen::update_item_dialog(const std::vector<item>& list) {
  _nav_arrow.set_rect_xy(arrow_x, row_step * _target + _pos_y + symbol);
  for (int r = 0; r < row_count; ++r) {
    const size_t index = static_cast<size_t>(_scroll + r);
    _item_count[r].clear();
    _bowtie_icon[r].set_rect_wh(0, 0);
    if (index >= list.size()) {
      _item_names[r].clear();
      continue;
    }
    const item& it = list[index];
    char name[sizeof it._name + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof it._name), it._name);
    _item_names[r].set_str(nvl::str::to_upper(name));
    if (it._stack >= 1 && it._stack <= stack_shown_max) {
      char count[8];
      std::snprintf(count, sizeof count, "x%d", it._stack);
      _item_count[r].set_str(count);
    }
    if (it._mask & equipped) _bowtie_icon[r].set_rect_wh(symbol, symbol);
  }
}

// The box names its item under "Confirm.", so the player sees what YES gives up.
void recycle_screen::set_feedback_string(int kind) {
  _feedback_string[0].set_str(kind == 1 ? "Confirm." : "Choose item to");
  _feedback_string[1].set_str(kind == 1 ? nvl::str::to_upper(_chosen._name) : "recycle.");
}

void recycle_screen::set_gold_charseq(int amount) { show_total(_gold_coin_str, amount); }
void recycle_screen::set_blue_charseq(int amount) { show_total(_blue_coin_str, amount); }

// Three digits: a total above 999 shows 999, one below 0 shows 000.
void recycle_screen::show_total(text_graphic& total, int amount) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", std::clamp(amount, 0, 999));
  total.set_str(digits);
}

void recycle_screen::input() {
  if (_cfm_box) return box_input();
  browse_input();
}

void recycle_screen::box_input() {
  if (key_down(SDL_SCANCODE_UP)) _cfm_box->nav(nvn_dir::UP);
  if (key_down(SDL_SCANCODE_DOWN)) _cfm_box->nav(nvn_dir::DOWN);
  if (key_down(SDL_SCANCODE_X)) {
    const int answer = _cfm_box->get_func();
    if (answer == YES) recycle();
    if (answer == NO) exit();
    if (answer == YES || answer == NO) delete_cfm_menu();
    return;
  }
  if (key_down(SDL_SCANCODE_Z)) delete_cfm_menu();
}

void recycle_screen::browse_input() {
  if (recyclable_count() > 0 && key_down(SDL_SCANCODE_X)) {
    if (get_nav_y() >= recyclable_count()) return exit();
    if (_inventory_asked) return;
    make_cfm_dialog(YES, {box_x, box_y, box_w, box_h});
  }
  if (key_down(SDL_SCANCODE_Z)) return exit();
  if (key_down(SDL_SCANCODE_DOWN)) navigate_list(2);
  if (key_down(SDL_SCANCODE_UP)) navigate_list(1);
}

void recycle_screen::make_cfm_dialog(int func, __nvn_rect<int> rect) {
  const int at = get_nav_y();
  _chosen = at >= 0 && at < recyclable_count()
                ? kept_at(at, [](int i) { return kept_item(_items[static_cast<size_t>(i)]); })
                : kept_entry();
  _cfm_box.reset(make_question_box(question::recycle_item, func, NO, rect));
}

void recycle_screen::delete_cfm_menu() { _cfm_box.reset(); }

// The request names the item the box was opened on by its place in the server's list; a list
// without it sends nothing.
void recycle_screen::recycle() {
  const int index = get_absolute_item_position();
  if (index < 0) return;
  outgoing_packet() += NETMSG_I_RECYCLE_ITEM;
  outgoing_packet() += static_cast<char>(index);
  outgoing_packet() += NETMSG_I_GET_INVENTORY;
  outgoing_packet() += NETMSG_I_GET_CURRENCY;
  _inventory_asked = true;
  std::vector<item>& own = cache._data._client_items;
  const int gone =
      find_kept(_chosen, static_cast<int>(own.size()), [&](int i) { return kept_item(own[static_cast<size_t>(i)]); });
  if (gone >= 0) own.erase(own.begin() + gone);
  rebuild();
}

int recycle_screen::get_absolute_item_position() {
  const std::vector<item>& all = cache._data._buffer_items;
  int alike = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (recyclable(all[i]) && kept_item(all[i]).alike(_chosen) && alike++ == _chosen._repeat)
      return static_cast<int>(i);
  return -1;
}

item recycle_screen::get_item() {
  const int at = get_nav_y();
  return at >= 0 && at < recyclable_count() ? _items[static_cast<size_t>(at)] : item();
}

bool recycle_screen::reward_playing() { return !events.empty() && events.front()._serial <= last_coin_serial; }

// Each coin's wait holds the player's input, so what a reward may queue is bounded; the totals come
// with the currency message, so a coin not shown loses nothing.
void recycle_screen::receive_coins(int gold, int blue) {
  take_recycled_item_off();
  if (gold <= 0 && blue <= 0) return;
  if (reward_playing()) {
    log_input_warning(API, 12, 0, "(receive_coins) %d gold and %d blue while coins fall: dropped.\n", gold, blue);
    return;
  }
  if (gold > coins_shown || blue > coins_shown) {
    log_input_warning(API, 12, 1, "(receive_coins) %d gold and %d blue: more coins than shown.\n", gold, blue);
  }
  vfx_gold_coins_graphics(std::min(gold, coins_shown));
  vfx_blue_coins_graphics(std::min(blue, coins_shown));
  last_coin_serial = events._next_serial - 1;
}

// The item leaves the server's list as it pays: the list here follows, and positions in it match the
// server's again, whether or not the inventory asked for ever comes.
void recycle_screen::take_recycled_item_off() {
  if (!_inventory_asked || _gui_::screen::_id != id) return;
  const int at = get_absolute_item_position();
  std::vector<item>& all = cache._data._buffer_items;
  if (at >= 0) all.erase(all.begin() + at);
  _inventory_asked = false;
  rebuild();
}

void recycle_screen::vfx_gold_coins_graphics(int count) {
  for (int i = 0; i < count; ++i) {
    VFX_COIN_DROP(gold_coin);
    epq::sleep(coin_pause);
  }
}

void recycle_screen::vfx_blue_coins_graphics(int count) {
  for (int i = 0; i < count; ++i) {
    VFX_COIN_DROP(blue_coin);
    epq::sleep(coin_pause);
  }
}

// The event player runs here as well as in the frame loop, so coins fall at twice the pace while
// the screen is open.
void recycle_screen::update(int elapsed) {
  if (core_controller) core_controller->update(elapsed);
}

void recycle_screen::draw() {
  const unsigned short* colors = cache._dialog_color;
  _black_bar.draw(0, 0);
  _main_dialog.draw(0, 0, colors);
  for (int r = 0; r < row_count; ++r) {
    _item_names[r].draw(0, 0, colors);
    _item_count[r].draw(0, 0, colors);
    _bowtie_icon[r].draw(0, 0);
  }
  _text_dialog.draw(0, 0, colors);
  if (_cfm_box) _cfm_box->draw();
  _feedback_string[0].draw(0, 0, colors);
  _feedback_string[1].draw(0, 0, colors);
  set_feedback_string(_cfm_box ? 1 : 0);
  const unsigned short second = _cfm_box ? NVN_COLOR_CHROMA_KEY : NVN_COLOR_BLACK;
  const unsigned short arrow[4] = {NVN_COLOR_BLACK, second, NVN_COLOR_WHITE, NVN_COLOR_WHITE};
  _nav_arrow.draw(0, 0, arrow);
  _gold_coin_str.draw();
  _blue_coin_str.draw();
  _gold_coin_symbol.draw(0, 0);
  _blue_coin_symbol.draw(0, 0);
}

void recycle_screen::exit() {
  _gui_::screen::_id = 0;
  delete_cfm_menu();
  if (core_controller) core_controller->clear_graphics();
  set_fade_in(0);
}
