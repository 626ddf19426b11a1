// Every screen a player reaches, drawn from the built content with the longest texts that its
// fields and messages allow, in both languages. A screen gives each text the box it stands in; a
// glyph pixel outside that box prints an "ERROR\t" line naming the text, and the check fails naming
// the screen. The boxes themselves lie on one ground of the screen's own picture, so none crosses a
// panel's edge. The content's own pictures keep clear of the texts beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/house/housing_item.h"
#include "game/house/meta.h"
#include "game/messages/receive_table.h"
#include "gui/gui.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/meta_menu.h"
#include "content/trivia_content.h"
#include "gui/dialog/chat_input_dialog.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/crafting_screen.h"
#include "gui/screens/inspect_zav_chip_screen.h"
#include "gui/screens/item_rows.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/note_screen.h"
#include "gui/screens/radio_screen.h"
#include "gui/screens/slots_screen.h"
#include "gui/screens/title_screen.h"
#include "gui/screens/trivia_screen.h"
#include "gui/trivia_card.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/mail_screen.h"
#include "gui/screens/map_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/screens/player_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/wallet_screen.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "platform/connection_error.h"
#include "platform/fonts.h"
#include "platform/globals.h"
#include "tests/gui/screens/screen_hub.h"
#include "norvane/hd_timer.h"
#include "tests/kit/pixel_kit.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

// A fixed field filled to its last byte with the widest letter, as the server may fill it.
template <size_t N>
void fill_field(char (&field)[N]) {
  std::memset(field, 'W', N);
}

item long_item(char type) {
  item it;
  fill_field(it._name);
  it._type = type;
  it._id = 1;
  it._stack_max = 99;
  it._stack = 99;
  return it;
}

// The screen's frames until it shows everything, then its picture.
void show_screen(int frames) {
  for (int i = 0; i < frames; ++i) _gui_::screen::update(1);
  _gui_::screen::draw();
}

void draw_login_screen() {
  char connecting[] = "Connecting...", empty[] = "";
  char* first_lines[2] = {connecting, empty};
  _gui_::start_login(false, first_lines);
  for (int code = 0; code < 256; ++code) {
    keycode_screen::set_dialog_message(code);
    _gui_::screen::draw();
  }
  keycode_screen::exit_screen();
}

void draw_partner_logo_screen() {
  for (int code = 0; code < 256; ++code) {
    char line1[connection_error_line_size], line2[connection_error_line_size];
    char* lines[2] = {line1, line2};
    get_connection_error(lines, code);
    k_for_kesto_screen screen(lines);
    k_for_kesto_screen::draw();
  }
  k_for_kesto_screen::clear();
}

void draw_options_screen() {
  _gui_::start_option_screen(false, nullptr);
  show_screen(20);
  const std::function<void(int)> navs[] = {options_screen::nav_text_speed, options_screen::nav_window_mode,
                                           options_screen::nav_pixel_size, options_screen::nav_sound,
                                           options_screen::nav_controller, options_screen::nav_border};
  for (const auto& nav : navs)
    for (int value = 0; value <= 7; ++value) {
      nav(value);
      _gui_::screen::draw();
    }
  options_screen::nav_window_mode(0);
  options_screen::nav_language(cache._language);
}

void draw_game_menu() {
  fill_field(cache._data._client_prof._name);
  _gui_::builders.game_menu();
  _gui_::game_dialog::draw();
  _gui_::game_dialog::close_gui();
}

void draw_room_item_lists() {
  for (int n : {1, 4, 19}) {
    meta._items.clear();
    for (int i = 0; i < n; ++i) meta._items.push_back(housing_item(i + 1, 1, 2, 0, 0, 16, 16));
    meta_menu menu(nullptr, nullptr);
    menu.draw();
    menu.make_obj_list();
    menu.draw();
  }
  meta._items.clear();
}

void draw_amounts_box() {
  for (int amount : {INT_MAX, INT_MIN + 1, 100000, 99999}) {
    currency_box box("BANK", amount, "COST", amount);
    box.draw();
  }
}

void draw_match_lists() {
  cache._data._buffer_items.assign(4, long_item(2));
  for (move& m : cache._data._client_moves) fill_field(m._name);
  match_menu& menu = gui->_battle_dialog;
  menu.open_item_dialog();
  menu._items_dialog->draw(0, 0);
  menu.close_item_dialog();
}

void draw_wallet_card() {
  wallet_data card;
  fill_field(card._nickname);
  card._nickname[sizeof card._nickname - 1] = 0;
  card._bow_item = card._chip_item = long_item(6);
  card._product_key = LLONG_MAX;
  _gui_::start_wallet_screen(false, nullptr);
  for (int money : {INT_MIN, INT_MAX, 99999}) {
    card._money = money;
    wallet_screen::update_wd(card);
    show_screen(wallet_screen::open_frames + 1);
  }
  wallet_screen::set_page(1);
  _gui_::screen::draw();
  wallet_screen::set_page(0);
}

void draw_player_sheet() {
  boxer_profile& p = cache._data._client_prof;
  fill_field(p._name);
  p._status._sp = p._status._ee = 255;
  p._max_sp = p._max_ee = INT_MIN;
  p._level = INT_MIN;
  p._xp = INT_MIN;
  for (int* stat : {&p._attack, &p._defense, &p._zav_attack, &p._zav_defense, &p._hit, &p._dodge, &p._control})
    *stat = INT_MIN;
  for (move& m : cache._data._client_moves) {
    fill_field(m._name);
    m._mp = 127;
  }
  _gui_::start_player_screen(false, nullptr);
  show_screen(player_screen::open_frames + 1);
  for (int page = 0; page < player_screen::page_count; ++page) {
    player_screen::set_page(page);
    _gui_::screen::draw();
  }
}

void draw_mail_screen() {
  _gui_::start_mail_screen(false, nullptr);
  show_screen(20);
}

void draw_item_screen() {
  item it = long_item(2);
  fill_field(it._summary);
  it._stack = it._stack_max = 255;
  cache._data._client_items.assign(12, it);
  fill_field(cache._data._client_prof._name);
  _gui_::start_item_screen(false, nullptr);
  show_screen(20);
  for (int code : {1, 2}) {
    item_screen::set_dialog_text_special(code);
    _gui_::screen::draw();
  }
  item_screen::make_item_menu();
  _gui_::screen::draw();
}

// A dialogue text of the most bytes the box prepares, each line of the most letters a server's text
// carries between its breaks, typed out, scrolled and paged to its end.
void draw_speech_box() {
  std::string text;
  while (text.size() + 32 <= speech_dialog::text_limit) text += std::string(31, 'W') + "\n";
  speech_dialog& box = gui->_speech_dialog;
  box.make_dialogue_rectangle(nvn_dir(1));
  box.set_string(text.c_str());
  box.start(2, speech_dialog::flag_indicator, 0, 0);
  cache._text_speed = 2;
  for (int frame = 1; box.running() && frame < 20000; ++frame) {
    syncronizer::_frames = frame;
    syncronizer::_04 = frame % 4 == 0;
    box.update(1);
    if (box._state >= speech_dialog::PAGE_WAIT) box.advance();
    box.draw(0, 0);
  }
  box.clear();
}

// Chat lines of 25 bytes in the log: a name of ten letters and its message, a message's continuation, and a
// line cut to 22 bytes and "...".
void draw_chat_log_lines() {
  chat_dialog& log = gui->_chat_dialog;
  const std::string name(10, 'W');
  log.add_message(name.c_str(), std::string(14, 'W').c_str(), 0);
  log.add_message(name.c_str(), (std::string(14, 'W') + " " + std::string(25, 'W')).c_str(), 0);
  log.add_message(name.c_str(), std::string(60, 'W').c_str(), 0);
  log.add_message(name.c_str(), std::string(14, 'W').c_str(), 0);
}

void draw_chat_log() {
  draw_chat_log_lines();
  gui->_chat_dialog.draw_chat();
  gui->_chat_dialog.clear();
}

// The trade with a full list of the longest item names, equipped and bound, the other trader's
// items alike, both traders' names and states as the server's answers set them, and its messages.
void draw_trade_screen() {
  item it = long_item(2);
  it._mask = 0x09;
  _gui_::start_trade_screen(false, nullptr);
  trade_screen* trade = _gui_::s.as<trade_screen>();
  trade->update_my_items(std::vector<item>(trade_screen::line_count + 2, it), false);
  trade->update_other_items(std::vector<item>(trade_screen::line_count, it));
  show_screen(20);
  for (signed char state : {0, 1}) {
    _gui_::trade_screen_ops.set_status(trade, state, state);
    _gui_::screen::draw();
  }
  trade->other_cancelled();
  _gui_::screen::draw();
  trade->input_set_pocket(0, true);
  for (int row = 0; row < trade_screen::line_count + 2; ++row) {
    trade->navigate_down();
    _gui_::screen::draw();
  }
  _gui_::screen::_id = 0;
}

// A full list of the longest names of wearables, equipped and stacked, the question naming one and
// totals past their three digits.
void draw_recycle_screen() {
  _gui_::start_recycle_screen(false, nullptr);
  item it = long_item(6);
  it._mask = 0x08;
  recycle_screen::load_item_vector(std::vector<item>(recycle_screen::row_count + 2, it));
  recycle_screen::set_gold_charseq(INT_MAX);
  recycle_screen::set_blue_charseq(INT_MIN);
  show_screen(20);
  recycle_screen::_chosen = kept_entry(0, 1, it._name, sizeof it._name);
  recycle_screen::set_feedback_string(1);
  _gui_::screen::draw();
  recycle_screen::_chosen = kept_entry();
  _gui_::screen::_id = 0;
}

// Contacts of the longest names the field holds, unterminated, and of codes of every digit a number
// carries, muted or not, and the question under them.
void draw_contacts() {
  contact named, coded;
  fill_field(named._name);
  named._usci = 1;
  coded._friend_code = LLONG_MIN;
  cache._data._contacts = {named, coded, named, coded, named, coded};
  cache._data._contacts[2]._mask = contact_screen::muted_bit;
  _gui_::start_contact_screen(false, nullptr);
  show_screen(20);
  contact_screen::open_remove_contact_dialog();
  _gui_::screen::draw();
  contact_screen::close_cfm_dialog();
  cache._data._contacts.clear();
  _gui_::screen::_id = 0;
}

// The world map naming each location on its bar.
void draw_world_map() {
  _gui_::start_map_screen(false, nullptr);
  show_screen(20);
  for (int loc = 0; loc < location_size; ++loc) {
    map_screen::set_loc(loc);
    _gui_::screen::draw();
  }
  _gui_::screen::_id = 0;
}

// The screens whose texts the player does not fill, each drawn once as it opens.
template <void (*start)(bool, char**)>
void draw_as_opened() {
  start(false, nullptr);
  show_screen(20);
  _gui_::screen::_id = 0;
}

// The title's menu in its short and extended forms, and its two questions with the box under each.
void draw_title_screen() {
  char back_from_options[] = {1, 0};
  char* args[] = {back_from_options};
  _gui_::start_title_screen_menu(false, args);
  _gui_::screen::draw();
  title_screen::open_extended_menu();
  _gui_::screen::draw();
  for (const title_screen::confirmation* q : {&title_screen::start_over_question, &title_screen::logout_question}) {
    title_screen::open_cfm(*q);
    _gui_::screen::draw();
  }
  title_screen::exit_screen();
}

// The screen's keyboard with each key typed to its limit, in both layouts, each drawn by the screen.
void type_every_key(on_screen_keyboard& keyboard) {
  for (const char* keys : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "abcdefghijklmnopqrstuvwxyz -?!&()/.,"})
    for (const char* key = keys; *key; ++key) {
      keyboard = on_screen_keyboard(keyboard._mode, keyboard._char_max, std::string(input_str_capacity, *key).c_str());
      if (keys[0] == 'a') keyboard.to_lowercase();
      _gui_::screen::draw();
    }
}

// The chat entry with the newest lines of the log behind it.
void draw_chat_input() {
  draw_chat_log_lines();
  _gui_::start_osk(false, nullptr);
  show_screen(1);
  type_every_key(chat_screen::_osk);
  gui->_chat_dialog.clear();
  _gui_::screen::_id = 0;
}

// The chat box over the world, with every length of text and its counter.
void draw_chat_box() {
  chat_input_dialog& box = gui->_chat_input_dialog;
  box.start("");
  for (int n = 0; n <= chat_input_dialog::max_len; ++n) {
    box.set_text(std::string(static_cast<size_t>(n), 'W').c_str());
    box.update(1);
    box.draw();
  }
  box.exit();
}

// A name of the most letters and the question restating it.
void draw_name_screen() {
  _gui_::start_name_screen(false, nullptr);
  show_screen(1);
  type_every_key(*name_screen::_on_screen_keyboard);
  name_screen::open_cfm();
  _gui_::screen::draw();
  name_screen::close_cfm();
  _gui_::screen::_id = 0;
}

// A full note, then SIGN and the line that says it went.
void draw_note_screen() {
  _gui_::start_note_screen(false, nullptr);
  show_screen(1);
  type_every_key(note_screen::_ost);
  note_screen::message_completed();
  note_screen::open_send();
  _gui_::screen::draw();
  note_screen::close_cfm();
  _gui_::screen::_id = 0;
}

// The radio with the most stations a list may hold, the last one chosen.
void draw_radio_screen() {
  cache._data._channels.assign(99, channel{1, 255, INT_MAX});
  cache._ch = 98;
  _gui_::start_radio_screen(false, nullptr);
  show_screen(radio_screen::open_frames + 300);
  cache._data._channels.clear();
  cache._ch = 0;
  _gui_::screen::_id = 0;
}

// Every card in the album, each row shown and each card opened and scrolled to its end.
void draw_trivia_album() {
  cache._data._tokens.clear();
  for (int token = 0; token < 256; ++token) cache._data._tokens.push_back(world_token{token, 1});
  _gui_::start_trivia_screen(false, nullptr);
  show_screen(trivia_screen::opening_frames + 1);
  for (int slot = 0; slot < trivia_content::cards; ++slot) {
    trivia_screen::_scroll_y = std::max(0, slot - trivia_screen::_rows_count + 1);
    trivia_screen::update_rows();
    _gui_::screen::draw();
    if (!trivia_content::_trivia[slot]) continue;
    trivia_card card(*trivia_content::_trivia[slot]);
    for (card._timer = 0; card._scroll + picture_height <= card._height; card._scroll += trivia_card::scroll_step)
      card.draw();
    card.free_and_exit();
  }
  trivia_screen::free_and_exit();
  cache._data._tokens.clear();
}

// The slot machine's credit, bonus and win at their widest, and its bet list.
void draw_slot_machine() {
  _gui_::start_slots_screen(false, nullptr);
  slots_screen* machine = _gui_::s.as<slots_screen>();
  for (int value : {INT_MIN, INT_MAX, 100000, 999, 0}) {
    machine->set_credit(value);
    machine->set_bonus(value);
    machine->set_win(value);
    _gui_::screen::draw();
  }
  _gui_::screen::_id = 0;
}

// Pockets of the longest names, stacks of 99, equipped, and the questions naming an item.
void draw_crafting_screen() {
  crafting_screen screen;
  for (char type : {2, 4, 6}) {
    item it = long_item(type);
    it._mask = 0x08;
    fill_field(it._summary);
    screen.open(std::vector<item>(crafting_screen::row_count + 2, it), true);
    for (int i = 0; i <= opening_updates; ++i) screen.update(1);
    screen.draw();
    screen.potion_feedback_string();
    screen.draw();
  }
}

// Each kind of chip's card.
void draw_chip_cards() {
  for (const char* kind : {"0", "1", "3"}) {
    char arg[2] = {kind[0], 0};
    char* args[] = {arg};
    _gui_::start_inspect_zav_chip_screen(false, args);
    show_screen(inspect_zav_chip_screen::reveal_frames + 1);
  }
  _gui_::screen::_id = 0;
}

struct screen_case {
  const char* screen;
  void (*draw)();
};

const screen_case screens[] = {
    {"the log-in screen", draw_login_screen},
    {"the partner logo screen", draw_partner_logo_screen},
    {"the options screen", draw_options_screen},
    {"the game menu", draw_game_menu},
    {"the room's item list", draw_room_item_lists},
    {"a computer character's amounts box", draw_amounts_box},
    {"the match's lists", draw_match_lists},
    {"the wallet card", draw_wallet_card},
    {"the player sheet", draw_player_sheet},
    {"the mail screen", draw_mail_screen},
    {"the item screen", draw_item_screen},
    {"the speech box", draw_speech_box},
    {"the chat log", draw_chat_log},
    {"the trade screen", draw_trade_screen},
    {"the title screen", draw_title_screen},
    {"the new character screen", draw_as_opened<_gui_::start_new_player_screen>},
    {"the contacts screen", draw_contacts},
    {"the recycle screen", draw_recycle_screen},
    {"the radio screen", draw_radio_screen},
    {"the trivia album", draw_trivia_album},
    {"the world map", draw_world_map},
    {"the chat entry", draw_chat_input},
    {"the chat box", draw_chat_box},
    {"the name screen", draw_name_screen},
    {"the slot machine", draw_slot_machine},
    {"the note screen", draw_note_screen},
    {"the puzzle", draw_as_opened<_gui_::start_puzzle_screen>},
    {"the crafting screen", draw_crafting_screen},
    {"the chip inspection", draw_chip_cards},
};

// The texts that left their boxes, as the error lines name them.
std::vector<std::string> texts_out_of_their_boxes(const std::string& printed) {
  std::vector<std::string> out;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);)
    if (line.find("leaves its box") != std::string::npos) out.push_back(line);
  return out;
}

class ScreenTexts : public ::testing::Test {
 protected:
  std::unique_ptr<pixel_kit::video_session> video;

  void SetUp() override {
    ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
    video = std::make_unique<pixel_kit::video_session>();
    ASSERT_TRUE(video->ok);
    __FONT_NORMAL();
    __FONT_ASCII();
    __FONT_COMPRESSED();
    __FONT_CHAT();
    __FONT_NARROW();
    __FONT_ARCADE();
    cache = _cache_();
    tcp_dispatch::init_dataset_ptrs();
    screen_hub::create();
  }
  void TearDown() override {
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    screen_fader->_running = false;
    cache = _cache_();
  }
};

TEST_F(ScreenTexts, EveryTextStaysInsideItsBoxWithTheLongestTextsInBothLanguages) {
  for (int language : {0, 1})
    for (const screen_case& c : screens) {
      cache._language = static_cast<char>(language);
      testing::internal::CaptureStdout();
      c.draw();
      for (const std::string& line : texts_out_of_their_boxes(testing::internal::GetCapturedStdout()))
        ADD_FAILURE() << c.screen << (language ? " in Swedish" : " in English") << ": " << line;
    }
}

// The slots (stored as slot + 1) of a picture under a box.
std::set<int> slots_under(const built_content::image& p, const __nvn_rect<int>& box) {
  std::set<int> found;
  for (int y = box._y; y < box.get_bottom(); ++y)
    for (int x = box._x; x < box.get_right(); ++x)
      found.insert(static_cast<unsigned char>(p.px[static_cast<size_t>(y * p.w + x)]));
  return found;
}

// The boxes the cards give their texts, read from the texts after the cards are drawn.
TEST_F(ScreenTexts, TheCardsTextBoxesLieOnOneGroundOfTheirPictures) {
  struct card {
    const char* picture;
    void (*draw)();
    std::vector<const text_graphic*> texts;
  };
  const card cards[] = {
      {"dialog/wallet_screen.bmp", draw_wallet_card,
       {&wallet_screen::_upper_box_text[2], &wallet_screen::_upper_box_text[3]}},
      {"dialog/player_screen.bmp", draw_player_sheet,
       {&player_screen::_base_content_chrsq[0], &player_screen::_page_content_chrsq[0]}},
      {"dialog/mail_screen.bmp", draw_mail_screen, {&mail_screen::_lines[0], &mail_screen::_message[0]}},
      {"dialog/zav_chip_menu/special_background_mask.bmp", draw_chip_cards,
       {&inspect_zav_chip_screen::_char_sequence[0], &inspect_zav_chip_screen::_char_sequence[1],
        &inspect_zav_chip_screen::_char_sequence[5]}},
  };
  for (const card& c : cards) {
    testing::internal::CaptureStdout();
    c.draw();
    testing::internal::GetCapturedStdout();
    const built_content::image p = built_content::read_image(c.picture);
    ASSERT_GE(p.w, 160) << c.picture;
    ASSERT_GE(p.h, 144) << c.picture;
    for (const text_graphic* t : c.texts) {
      const __nvn_rect<int>& b = t->_box;
      ASSERT_FALSE(b.empty()) << c.picture;
      ASSERT_LE(b.get_right(), 160) << c.picture;
      ASSERT_LE(b.get_bottom(), 144) << c.picture;
      EXPECT_EQ(slots_under(p, b).size(), 1u) << c.picture << ": the box (" << b._x << ", " << b._y << ", " << b._w
                                              << " x " << b._h << ") crosses a panel's edge";
    }
  }
}

// The room's item list holds a row for each item and BACK inside its frame, up to the picture's height.
TEST_F(ScreenTexts, TheRoomsItemListShowsEveryItemAndBack) {
  for (const int n : {1, 4, 15}) {
    meta._items.clear();
    for (int i = 0; i < n; ++i) meta._items.push_back(housing_item(i + 1, 1, 2, 0, 0, 16, 16));
    meta_menu menu(nullptr, nullptr);
    menu.make_obj_list();
    EXPECT_EQ(menu._matrix._rows_size, n + 1) << n << " items";
    EXPECT_LE(menu._matrix._rows[n]._title._rect._y + 8, picture_height - 8) << n << " items: BACK over the frame";
  }
  meta._items.clear();
}

// The last column a glyph of the standard font paints in its 8 x 9 cell, -1 for none.
int last_painted_column(const built_content::image& font, unsigned char code) {
  const int cx = (code % 31) * 8, cy = (code / 31) * 16;
  int last = -1;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 8; ++x) {
      const char v = font.px[static_cast<size_t>((cy + y) * font.w + cx + x)];
      if (v >= 1 && v <= 4) last = std::max(last, x);
    }
  return last;
}

// The action box opens over the list beside the chosen item; CANCEL, the list's own last entry,
// keeps every letter in sight beside it.
TEST_F(ScreenTexts, TheItemScreensActionBoxLeavesCancelWhole) {
  const built_content::image font = built_content::read_image("font/standard.bmp");
  ASSERT_GT(font.w, 0);
  for (int language : {0, 1}) {
    cache._language = static_cast<char>(language);
    cache._data._client_items.assign(4, long_item(2));
    _gui_::start_item_screen(false, nullptr);
    show_screen(20);
    item_screen::make_item_menu();
    ASSERT_TRUE(item_screen::menu_open());
    const text_graphic& cancel = item_screen::_item_name[4];
    ASSERT_GT(cancel._len, 0);
    const int end = cancel._dst_rects[cancel._len - 1]._x +
                    last_painted_column(font, static_cast<unsigned char>(cancel._symbols[cancel._len - 1]));
    const __nvn_rect<int> box = item_screen::_matrix->_dialog_rect._rect;
    EXPECT_TRUE(box.get_bottom() <= cancel._rect._y || box._x > end)
        << std::string(cancel._symbols, static_cast<size_t>(cancel._len)) << " ends at x " << end
        << ", under the action box at x " << box._x;
    item_screen::exit_screen();
  }
}

// The picture of the item screen with one item of the widest count, its dot mark shown or not.
std::vector<pixel_kit::rgb> item_screen_picture(bool counted, bool dotted) {
  item it = long_item(2);
  it._stack = 255;
  it._stack_max = counted ? 255 : 1;
  it._mask = dotted ? 0x10 : 0;
  cache._data._client_items.assign(1, it);
  _gui_::start_item_screen(false, nullptr);
  show_screen(20);
  std::vector<pixel_kit::rgb> px;
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) px.push_back(pixel_kit::picture_pixel(x, y));
  item_screen::exit_screen();
  return px;
}

// A row's count ends left of the dot mark below the bowtie, and neither covers a pixel of the other.
TEST_F(ScreenTexts, TheItemScreensDotMarkStandsAfterTheCount) {
  const std::vector<pixel_kit::rgb> bare = item_screen_picture(false, false), count = item_screen_picture(true, false),
                                    dot = item_screen_picture(false, true), both = item_screen_picture(true, true);
  int count_end = -1, dot_start = picture_width, count_pixels = 0;
  for (size_t i = 0; i < bare.size(); ++i) {
    const int x = static_cast<int>(i) % picture_width, y = static_cast<int>(i) / picture_width;
    if (!(count[i] == bare[i])) {
      ++count_pixels;
      count_end = std::max(count_end, x);
      EXPECT_TRUE(both[i] == count[i]) << "the count's pixel at (" << x << ", " << y << ") is covered";
    }
    if (!(dot[i] == bare[i])) {
      dot_start = std::min(dot_start, x);
      EXPECT_TRUE(both[i] == dot[i]) << "the dot's pixel at (" << x << ", " << y << ") is covered";
    }
  }
  EXPECT_GT(count_pixels, 20);
  ASSERT_LT(dot_start, picture_width) << "no dot drawn";
  EXPECT_LT(count_end, dot_start) << "the count runs on under the dot";
}

// The standard font's zero carries a slash inside its ring, which its O, a column wider, has not.
TEST(ContentScreenTexts, TheZeroIsToldApartFromTheLetterO) {
  const built_content::image font = built_content::read_image("font/standard.bmp");
  ASSERT_GT(font.w, 0);
  // The pixels painted between a row's first and last painted ones, on the ring's sides (rows 2 to 5).
  auto inside_ring = [&](unsigned char code) {
    const int cx = (code % 31) * 8, cy = (code / 31) * 16;
    int inside = 0;
    for (int y = 2; y <= 5; ++y) {
      std::vector<int> painted;
      for (int x = 0; x < 8; ++x) {
        const char v = font.px[static_cast<size_t>((cy + y) * font.w + cx + x)];
        if (v >= 1 && v <= 4) painted.push_back(x);
      }
      if (painted.size() > 2) inside += static_cast<int>(painted.size()) - 2;
    }
    return inside;
  };
  EXPECT_GE(inside_ring('0'), 4);
  EXPECT_EQ(inside_ring('O'), 0);
}

// The card draws the player's portrait at (104, 8) over the right end of the friend code (to x 108)
// and of a name of up to seven letters (to x 112): the portraits leave their first eight columns
// clear, and the last eight so that they stay centred where they are drawn whole.
TEST(ContentScreenTexts, PlayerPortraitsLeaveTheWalletCardsLinesToBeRead) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  for (const char* look : {"mk", "ma", "ms", "fk", "fa", "fs"}) {
    const std::string path = std::string("portrait/player/") + look + ".bmp";
    const built_content::image p = built_content::read_image(path.c_str());
    ASSERT_EQ(p.w, 56) << path;
    ASSERT_EQ(p.h, 56) << path;
    int beside = 0, inside = 0;
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 56; ++x) {
        const char v = p.px[static_cast<size_t>(y * 56 + x)];
        ((x < 8 || x >= 48) ? beside : inside) += v >= 1 && v <= 4;
      }
    EXPECT_EQ(beside, 0) << path;
    EXPECT_GT(inside, 40 * 50) << path;
  }
}

// The title's menu box opens at (0, 0, 104, 32) over the sign at (8, 8): the name's letters (slot 0)
// stand below it, where the box leaves them to be read.
TEST(ContentScreenTexts, TheTitlesNameStandsClearOfItsMenuBox) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image sign = built_content::read_image("animation/title_screen/main_title_logo.bmp");
  ASSERT_EQ(sign.w, 152);
  ASSERT_EQ(sign.h, 48);
  int covered = 0, shown = 0;
  for (int y = 0; y < sign.h; ++y)
    for (int x = 0; x < sign.w; ++x)
      if (sign.px[static_cast<size_t>(y * sign.w + x)] == 1) (x < 104 - 8 && y < 32 - 8 ? covered : shown) += 1;
  EXPECT_EQ(covered, 0);
  EXPECT_GT(shown, 100);
}

// The marks drawn at a row's end, the trade list's at x 152 inside its box's edge piece (frame lines
// at 157 and 159), keep to their cell's left five columns and upper seven rows, so they show whole
// inside the box.
TEST(ContentScreenTexts, RowMarksKeepInsideTheBoxAtTheRowsEnd) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  for (const char* path : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp", "dialog/symbols/zav_chip.bmp"}) {
    const built_content::image mark = built_content::read_image(path);
    ASSERT_EQ(mark.w, 8) << path;
    ASSERT_EQ(mark.h, 8) << path;
    int painted = 0, edge = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const char v = mark.px[static_cast<size_t>(y * 8 + x)];
        const bool on = v >= 1 && v <= 4;
        painted += on;
        edge += on && (x >= 5 || y == 7);
      }
    EXPECT_EQ(edge, 0) << path;
    EXPECT_GE(painted, 16) << path;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
