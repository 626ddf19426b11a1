#include "gui/screens/trade_screen.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/item_rows.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/preferences.h"
#include "platform/video.h"

std::vector<item> my_items;
std::vector<item> your_items;
std::vector<item> trade_handy_pocket;

namespace {

constexpr int line_step = 16;
constexpr int other_lines = 3;
constexpr int letter_width = 8, bar_height = 8, mark_size = 8;
constexpr int right_x = 72, mark_x = 152, cursor_x = 80;
// The letters of an item's name that a row holds: the player's up to the marks' column, the other
// trader's up to his box's frame.
constexpr int my_name_letters = 8, other_name_letters = 7;
constexpr int bound_bit = 0x01, equipped_bit = 0x08, selected_bit = 0x20;
constexpr unsigned short white_fill[4] = {NVN_COLOR_WHITE, 0, 0, 0};
constexpr unsigned short mark_colors[4] = {0, NVN_COLOR_WHITE, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY};
// The cursor shows light on the list's dark box.
constexpr unsigned short cursor_colors[4] = {NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE};

// The list's last entry, after the player's items: all zero but its name.
const item& accepted_entry() {
  static const item accepted = [] {
    item it;
    std::strcpy(it._name, "ACCEPTED");
    return it;
  }();
  return accepted;
}

// Entry i of the shown list: the player's items, then ACCEPTED.
const item& shown_entry(size_t i) { return i < my_items.size() ? my_items[i] : accepted_entry(); }
int shown_size() { return static_cast<int>(my_items.size()) + 1; }

const std::vector<item>& pocket_list(int pocket) {
  return pocket == 1 ? your_items : pocket == 2 ? trade_handy_pocket : my_items;
}

animatron mark(const char* path, int x, int y) {
  return make_animatron(path, 0, mark_colors, {0, 0, mark_size, mark_size}, {x, y, mark_size, mark_size});
}

trade_screen* held() { return _gui_::s.as<trade_screen>(); }

}  // namespace

trade_screen::trade_screen()
    : _str_background1(make_animatron("pixels.bmp", 0, white_fill, {0, 0, 1, 1}, {0, 0, 0, bar_height})),
      _str_background2(make_animatron("pixels.bmp", 0, white_fill, {0, 0, 1, 1}, {right_x, 0, 0, bar_height})),
      _bg_px(make_animatron("pixels.bmp", 0, white_fill, {0, 0, 1, 1}, {0, 0, picture_width, picture_height})),
      _right_box({right_x, 0, 88, 96}),
      _left_box({0, 0, 72, 64}),
      _message_box({0, 112, 160, 32}),
      _arrow(make_animatron("dialog/legs_screen.bmp", 0, cursor_colors, legs_cursor_crop(),
                            {cursor_x, 8, mark_size, mark_size})) {
  set_fade_out(0);
  color_swap_dialog(0);
  input_set_pocket(0, true);
  _window_title1 = text_graphic(1, 0, 0, 0, "");
  _window_title2 = text_graphic(1, right_x, 0, 0, "");
  for (int i = 0; i < line_count; ++i) {
    _other_item_chrsq[i] = text_graphic(1, 8, 8 + line_step * i, 0, "");
    _other_item_count[i] = text_graphic(1, 40, 16 + line_step * i, 0, "");
    _my_item_chrsq[i] = text_graphic(1, 88, 8 + line_step * i, 0, "");
    _my_item_count[i] = text_graphic(1, 128, 16 + line_step * i, 0, "");
  }
  _feedback_strings = text_graphic(1, 8, 128, 0, "WAITING.");
  light_letters();
  _player_accepted_str_1 = text_graphic(1, 8, 64, 0, "");
  _player_accepted_str_2 = text_graphic(1, 8, 72, 0, "");
  _player_accepted_str_3 = text_graphic(1, 8, 80, 0, "");
  _player_accepted_str_4 = text_graphic(1, 8, 88, 0, "");
  set_boxes();
  for (int i = 0; i < line_count; ++i) {
    _bowtie_icon[i] = mark("dialog/symbols/bowtie.bmp", mark_x, 32 + line_step * i);
    _dot_icon[i] = mark("dialog/symbols/dot.bmp", mark_x, 8 + line_step * i);
  }
  update_my_items({}, false);
  update_my_items_list();
  set_status_strings("", 0, "", 0);
}

// Each text stands in its frame, the names on their bars and the states on the white ground between
// the left box and the message box.
void trade_screen::set_boxes() {
  for (int i = 0; i < line_count; ++i) {
    for (text_graphic* t : {&_other_item_chrsq[i], &_other_item_count[i]}) t->set_box(_left_box.inside());
    for (text_graphic* t : {&_my_item_chrsq[i], &_my_item_count[i]}) t->set_box(_right_box.inside());
  }
  _feedback_strings.set_box(_message_box.inside());
  _window_title1.set_box({0, 0, right_x, bar_height});
  _window_title2.set_box({right_x, 0, picture_width - right_x, bar_height});
  for (text_graphic* t :
       {&_player_accepted_str_1, &_player_accepted_str_2, &_player_accepted_str_3, &_player_accepted_str_4})
    t->set_box({0, 64, right_x, 48});
}

// The letters inside the boxes are light on their dark fill; the names and states, on the white
// backdrop and bars, keep their dark ones.
void trade_screen::light_letters() {
  for (int i = 0; i < line_count; ++i)
    for (text_graphic* t : {&_other_item_chrsq[i], &_other_item_count[i], &_my_item_chrsq[i], &_my_item_count[i]})
      t->set_color(static_cast<unsigned short>(NVN_COLOR_WHITE));
  _feedback_strings.set_color(static_cast<unsigned short>(NVN_COLOR_WHITE));
}

void trade_screen::update_my_items(std::vector<item> items, bool reset) {
  my_items.clear();
  your_items.clear();
  trade_handy_pocket.clear();
  if (items.empty()) outgoing_packet() += NETMSG_I_GET_INVENTORY;
  my_items = std::move(items);
  input_set_pocket(_pocket, reset);
}

// The pocket only decides which list X needs filled; the shown list stays the player's.
void trade_screen::input_set_pocket(int pocket, bool reset) {
  if (reset) _target = _scroll = 0;
  _pocket = pocket < 0 ? 2 : pocket > 2 ? 0 : pocket;
  update_my_items_list();
}

void trade_screen::update_my_items_list() {
  fit_rows(_target, _scroll, _lines, shown_size());
  _arrow.set_rect_xy(cursor_x, line_step * _target + 8);
  for (int i = 0; i < _lines; ++i) {
    _my_item_count[i].clear();
    _bowtie_shown[i] = _dot_shown[i] = false;
    const int at = _scroll + i;
    if (at >= shown_size()) {
      _my_item_chrsq[i].clear();
      continue;
    }
    const item& it = shown_entry(static_cast<size_t>(at));
    show_item_name(_my_item_chrsq[i], it, my_name_letters);
    show_item_count(_my_item_count[i], it);
    _bowtie_shown[i] = it._mask & equipped_bit;
    _dot_shown[i] = it._mask & bound_bit;
    if (_dot_shown[i]) std::printf("ITEM_BOUND\n");
  }
}

// Nothing sends the other trader's items yet; the box shows them once something does.
void trade_screen::update_other_items(const std::vector<item>& items) {
  for (int i = 0; i < other_lines; ++i) {
    const size_t at = static_cast<size_t>(_scroll + i);
    _other_item_count[i].clear();
    if (at >= items.size()) {
      _other_item_chrsq[i].clear();
      continue;
    }
    show_item_name(_other_item_chrsq[i], items[at], other_name_letters);
    show_item_count(_other_item_count[i], items[at]);
  }
}

void trade_screen::set_status_strings(const char* name1, int state1, const char* name2, int state2) {
  char first[name_capacity + 1], second[name_capacity + 1], line[name_capacity + 2];
  std::snprintf(first, sizeof first, "%s", name1);
  std::snprintf(second, sizeof second, "%s", name2);
  _str_background1.set_rect_wh(letter_width * static_cast<int>(std::strlen(first)), bar_height);
  _str_background2.set_rect_wh(letter_width * static_cast<int>(std::strlen(second)), bar_height);
  std::snprintf(line, sizeof line, "%s/", first);
  _player_accepted_str_1.set_str(line);
  _player_accepted_str_2.set_str(state1 ? "OK" : "WAIT");
  std::snprintf(line, sizeof line, "%s/", second);
  _player_accepted_str_3.set_str(line);
  _player_accepted_str_4.set_str(state2 ? "OK" : "WAIT");
  _window_title1.set_str(first);
  _window_title2.set_str(second);
}

void trade_screen::other_cancelled() { _feedback_strings.set_str("Other sayed no."); }

void trade_screen::input() { pocket_list_keys(*this); }

void trade_screen::navigate_up() {
  --_target;
  update_my_items_list();
}

void trade_screen::navigate_down() {
  ++_target;
  update_my_items_list();
}

bool trade_screen::check_empty(int pocket) const { return pocket_list(pocket).empty(); }

// The cursor's entry in the shown list decides: its last entry is ACCEPTED.
void trade_screen::button_a() {
  const int pos = get_item_pos();
  if (pos == shown_size() - 1)
    send_accept();
  else
    select_item(pos);
}

void trade_screen::button_b() { exit(); }

// The server hears of the offer; the mark goes on the last inventory it sent, when the entry is
// still there, and the list is rebuilt from it with the cursor kept.
void trade_screen::select_item(int pos) {
  outgoing_packet() += NETMSG_I_TRADE_SELECT_ITEM;
  outgoing_packet() += pos;
  std::vector<item>& sent = cache._data._buffer_items;
  const size_t at = static_cast<size_t>(get_item_pos());
  if (at < sent.size()) sent[at]._mask = static_cast<char>(sent[at]._mask ^ selected_bit);
  update_my_items(sent, false);
}

void trade_screen::send_accept() { outgoing_packet() += NETMSG_I_TRADE_ACCEPTED; }
void trade_screen::accept_trade() { send_accept(); }

void trade_screen::exit() {
  outgoing_packet() += NETMSG_I_TRADE_CANCELLED;
  set_fade_in(0);
  _gui_::screen::_id = 0;
}

void end_open_trade() {
  // A trade chosen and still waiting for its screen was accepted all the same: the server waits
  // for its end as for an open one's.
  if (_gui_::pending_screen == _gui_::start_trade_screen) {
    _gui_::pending_screen = nullptr;
    outgoing_packet() += NETMSG_I_TRADE_CANCELLED;
    return;
  }
  if (_gui_::screen::_id != trade_screen::id) return;
  if (trade_screen* t = held()) t->exit();
}

void trade_screen::activate_arrow() { _arrow.set_src_rect_xy(legs_cursor_x, legs_cursor_y); }

int trade_screen::get_server_item_pos() const {
  if (_pocket < 0 || _pocket > 2) return 0;
  const std::vector<item>& list = pocket_list(_pocket);
  const size_t at = static_cast<size_t>(get_item_pos());
  return at < list.size() ? list[at]._id : 0;
}

item trade_screen::get_item() const {
  const size_t at = static_cast<size_t>(get_item_pos());
  return at < my_items.size() ? my_items[at] : item();
}

// Each call is one update of the opening, whatever elapsed: the lists show on the twelfth.
void trade_screen::update(int) {
  step_opening(_timer, _running);
  activate_arrow();
}

void trade_screen::draw() {
  _bg_px.draw(0, 0);
  _left_box.draw(0, 0, cache._dialog_color);
  _right_box.draw(0, 0, cache._dialog_color);
  _message_box.draw(0, 0, cache._dialog_color);
  for (const text_graphic* t :
       {&_player_accepted_str_1, &_player_accepted_str_2, &_player_accepted_str_3, &_player_accepted_str_4})
    t->draw();
  _str_background1.draw(0, 0);
  _str_background2.draw(0, 0);
  _window_title1.draw();
  _window_title2.draw();
  if (!_running) return;
  _feedback_strings.draw();
  for (int i = 0; i < _lines; ++i) {
    _other_item_chrsq[i].draw();
    _other_item_count[i].draw();
    _my_item_chrsq[i].draw();
    _my_item_count[i].draw();
    if (_bowtie_shown[i]) _bowtie_icon[i].draw(0, 0);
    if (_dot_shown[i]) _dot_icon[i].draw(0, 0);
  }
  _arrow.draw(0, 0);
}

void register_trade_screen() {
  _gui_::screens[static_cast<int>(screen_start::trade)] = {
      [](char**) { _gui_::s.store(trade_screen()); },
      [] {
        if (trade_screen* t = held()) t->input();
      },
      [](int elapsed) {
        if (trade_screen* t = held()) t->update(elapsed);
      },
      [] {
        if (trade_screen* t = held()) t->draw();
      }};
  trade_screen_entry& ops = _gui_::trade_screen_ops;
  ops.kind = &typeid(trade_screen);
  ops.other_cancelled = [](void* s) { static_cast<trade_screen*>(s)->other_cancelled(); };
  ops.set_status = [](void* s, signed char mine, signed char partner) {
    static_cast<trade_screen*>(s)->set_status_strings("name1", mine, "name2", partner);
  };
  ops.my_items = [](void* s, const std::vector<item>& items) {
    static_cast<trade_screen*>(s)->update_my_items(items, false);
  };
}
