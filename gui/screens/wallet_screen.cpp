/*
 * Shows the player's wallet as two pages under a shared upper part: page 0 has the chip and bow
 * items, page 1 the tickets. The constructor builds the sprites and leaves the texts empty;
 * update_wd then stores a record and runs the setup of the current page, and flipping pages runs
 * that setup again from the stored record or, for tickets, from the cache. A timer set at opening
 * brings the parts in by stages, and draw reads it together with the page. Everything is static,
 * so a new opening resets it all in the constructor.
 */
#include "gui/screens/wallet_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/draw/utf8_cut.h"
#include "gui/components/screen_fader.h"
#include "gui/components/number_text.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/menus/zav_chip_menu.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_str.h"
#include "platform/globals.h"
#include "platform/preferences.h"
#include "shared/product_paths.h"
#include "platform/video.h"

int wallet_screen::_timer = 0;
int wallet_screen::_page = 0;
wallet_data wallet_screen::_wallet_data;
sprite wallet_screen::_background_graphics;
sprite wallet_screen::_idno_stripe;
sprite wallet_screen::_item_symbol[2];
sprite wallet_screen::_ticket_figs[ticket_count];
sprite wallet_screen::_symbol_figs[ticket_count];
sprite wallet_screen::_page_label;
sprite wallet_screen::_page_label_text;
sprite wallet_screen::_flip_page_symbol;
sprite wallet_screen::_friend_code_hashtag;
sprite wallet_screen::_divine_spark;
text_graphic wallet_screen::_upper_box_text[upper_text_count];
text_graphic wallet_screen::_item_page_text[item_text_count];
text_graphic wallet_screen::_friend_code_text;
animatron wallet_screen::_portrait;
animatron wallet_screen::_item_sprite[2];
shiny_item_graphics wallet_screen::_chip_item_shiny_graphics;
shiny_item_graphics wallet_screen::_bow_item_shiny_graphics;

namespace {

constexpr const char* card = "dialog/wallet_screen.bmp";
constexpr unsigned short white = 63999;
constexpr unsigned short background_colors[4] = {38849, 57006, 63895, 21292};
constexpr unsigned short wallet_palette[4] = {0, 4817, 59567, white};
constexpr unsigned short plate_colors[4] = {0, 0, 0, white};
constexpr unsigned short item_second_color = 11487;
// The timer value from which the code, caption and upper lines show; the portrait waits for 0.
constexpr int texts_shown_at = 5;

// The upper lines stand left of the portrait: twelve letters from x 16, a name seven of them.
const __nvn_rect<int> upper_lines{16, 16, 96, 40};
constexpr int line_letters = 12, name_letters = 7;
constexpr dialog_labels name_label = {"NAME/", "NAMN/"};
constexpr dialog_labels money_label = {"MONEY/", "PENGAR/"};

struct ticket_colors {
  unsigned short c1, c2;
};
// Indexed by a ticket's _idx; the pair fills the two middle colours of its sprite.
constexpr ticket_colors ticket_palette[wallet_screen::ticket_count] = {
    {62406, 63101}, {1046, 35092}, {837, 33277},    {38426, 51917},
    {34005, 60051}, {39298, 25158}, {62400, 63200}, {58240, 63880}};

// Page captions by language: the items word and the tickets word.
const __nvn_rect<int> items_caption[2] = {{80, 144, 24, 8}, {128, 160, 24, 8}};
const __nvn_rect<int> tickets_caption[2] = {{40, 144, 40, 8}, {112, 144, 40, 8}};

// Any language other than 1 falls back to 0, which keeps the index within the two-entry caption
// tables.
int language() { return cache._language == 1 ? 1 : 0; }

// Inserts the mark before position pos, or appends it when the text is shorter.
void insert_mark(char* s, size_t pos) {
  const size_t n = std::strlen(s);
  if (pos > n) pos = n;
  std::memmove(s + pos + 1, s + pos, n - pos + 1);
  s[pos] = '<';
}

// An item name field of the server's record, which may fill it to its last byte.
void set_item_name(text_graphic& t, int x, int y, const char (&name)[11]) {
  char shown[sizeof name + 1];
  const size_t n = strnlen(name, sizeof name);
  std::memcpy(shown, name, n);
  shown[n] = 0;
  t.set_xy(x, y);
  t.set_str(shown);
}

}  // namespace

wallet_screen::wallet_screen() {
  // Clears what an earlier opening left, so the wallet holds no old data until update_wd brings a
  // record.
  _wallet_data = wallet_data();
  _gui_::screen::_z = 2;
  _page = 0;
  _timer = open_frames;
  for (text_graphic& t : _upper_box_text) t = text_graphic(1, 0, white_text, 0, 0, 0, "");
  for (text_graphic& t : _item_page_text) t = text_graphic(1, 0, white_text, 0, 0, 0, "");
  _background_graphics = make_sprite(card, 0, background_colors, {0, 0, 160, 144}, {0, 0, 160, 144});
  _flip_page_symbol = make_sprite(card, 0, 38849, 0, 0, white, {152, 144, 8, 8}, {152, 128, 8, 8});
  _page_label = make_sprite(card, 0, plate_colors, {0, 144, 40, 8}, {21, 74, 40, 8});
  _page_label_text = make_sprite(card, 0, plate_colors, items_caption[0], {29, 74, 24, 8});
  _friend_code_hashtag = make_sprite(card, 0, plate_colors, {104, 144, 8, 8}, {16, 48, 8, 8});
  _idno_stripe = make_sprite("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {24, 48, 84, 8});
  _item_symbol[0] = make_sprite(card, 0, wallet_palette, {128, 152, 8, 8}, {16, 88, 8, 8});
  _item_symbol[1] = make_sprite(card, 0, wallet_palette, {136, 152, 8, 8}, {16, 112, 8, 8});
  _divine_spark = make_sprite("dialog/symbols/divine_spark.bmp", 0, wallet_palette, {0, 0, 8, 8}, {144, 8, 8, 8});
  _friend_code_text = text_graphic(4, 0, white_text, 88, 137, 0, "");
  // The portrait and both item sprites begin with neutral images; init_item_screen loads the real
  // ones once there is a record.
  _portrait = animatron("nodraw.bmp", 0, 0, 0, 0, 0, {0, 0, 56, 56}, {104, 8, 56, 56});
  for (int i = 0; i < 2; ++i)
    _item_sprite[i] = animatron("sprite/menu_item/nothing.bmp", 0, 0, 0, 0, 0, {0, 0, 16, 16},
                                {24, 96 + 24 * i, 16, 16});
  for (int k = 0; k < ticket_count; ++k) {
    // Two rows of four. Ticket 5 has r 1 and c 1: its symbol stands at (48, 112) and its figure at
    // (56, 120), 8 pixels further right and down.
    const int r = k / 4, c = k % 4;
    _symbol_figs[k] = make_sprite(card, 0, wallet_palette, {16 * k, 152, 16, 16}, {16 + 32 * c, 88 + 24 * r, 16, 16});
    _ticket_figs[k] =
        make_sprite("dialog/tickets.bmp", 0, wallet_palette, {16 * c, 16 * r, 16, 16}, {24 + 32 * c, 96 + 24 * r, 16, 16});
  }
  _chip_item_shiny_graphics = shiny_item_graphics();
  _bow_item_shiny_graphics = shiny_item_graphics();
}

// The record is stored first because the page setups read the stored copy. The code is set here as
// well, since the ticket page's setup leaves it alone.
void wallet_screen::update_wd(const wallet_data& wd) {
  _wallet_data = wd;
  set_friend_code(_wallet_data._product_key);
  set_page(_page);
}

// Input passes the current page minus or plus one, so -1 and 2 can arrive; the bounds 0 and 1
// bring them back to a page that exists. The setup runs on every call, even when the page stays
// the same.
void wallet_screen::set_page(int page) {
  _page = nvl::math::page_wrap(page, 0, 1);
  if (_page == 1)
    init_ticket_screen();
  else
    init_item_screen();
}

// Three groups of four digits, "<" between them; a shorter code takes the marks at its end.
void wallet_screen::set_friend_code(long long code) {
  _friend_code_text.set_xy(24, 49);
  _upper_box_text[2].set_xy(16, 16);
  _upper_box_text[3].set_xy(16, 32);
  for (text_graphic& t : _upper_box_text) t.set_box(upper_lines);
  char shown[32];
  nvl::str::lltostr(shown, code);
  // The later mark goes in first, so that it doesn't shift the earlier position: 123456789012
  // becomes 12345678<9012, then 1234<5678<9012. Six digits, 123456, become 123456< and then
  // 1234<56<.
  insert_mark(shown, 8);
  insert_mark(shown, 4);
  _friend_code_text.set_str(shown);
}

// Names of up to seven letters end in one column, where the portrait begins; a longer one shows its
// first seven, as the player menu does.
void wallet_screen::set_name(const char* name) {
  // Reads no more than seven bytes of the name, and utf8_cut settles how many of them are used.
  const int len = utf8_cut(name, static_cast<int>(strnlen(name, name_letters)));
  const int width = len <= 5 ? len + 1 : len;
  // A three-letter name has width 4 and gets 3 blanks, so "NAME/" makes a line of 5 + 3 + 3 = 11
  // letters. Six letters get 1 blank and seven none, and both fill all twelve.
  const int blanks = width < 7 ? 7 - width : 0;
  char line[32 + 8 + sizeof _wallet_data._nickname];
  std::snprintf(line, sizeof line, "%s%*s%.*s", label(name_label), blanks, "", len, name);
  _upper_box_text[2].set_str(line);
}

// The amount ends in the name's column at most: one with more digits is shown in thousands or more.
void wallet_screen::set_money(int money) {
  char amount[16], line[64];
  // The amount gets what the label leaves of twelve letters: six after "MONEY/", five after
  // "PENGAR/".
  number_text(amount, sizeof amount, "$", money, line_letters - static_cast<int>(std::strlen(label(money_label))));
  // Pads short amounts to five letters, so after "MONEY/" the line ends at letter 11; a six-letter
  // amount gets no blanks and ends at 12.
  const int blanks = std::max(0, 5 - static_cast<int>(std::strlen(amount)));
  std::snprintf(line, sizeof line, "%s%*s%s", label(money_label), blanks, "", amount);
  _upper_box_text[3].set_str(line);
}

void wallet_screen::init_item_screen() {
  for (text_graphic& t : _item_page_text) {
    t.set_font(1);
    t.set_align_right(false);
  }
  _page_label_text._src_rect = items_caption[language()];
  _page_label_text._dst_rect = {29, 74, 24, 8};
  // A reference to the static record and not a local copy, so the item addresses handed to the
  // shiny graphics below remain valid after this method returns.
  const wallet_data& wd = _wallet_data;
  _portrait.load_texture(get_named_player_portrait_path(wd._product));
  _portrait._sprite.set_colors(0, static_cast<unsigned short>(wd._zav_color),
                               static_cast<unsigned short>(wd._skin_color), white);
  _portrait.set_src_rect_wh(56, 56);
  load_chip_portrait(&_item_sprite[0], &wd._chip_item);
  load_bow_item_portrait(&_item_sprite[1], &wd._bow_item);
  for (animatron& a : _item_sprite) a._sprite._swapped_colors[1] = item_second_color;
  // Built after the item sprites, whose target positions they take, and built anew on each visit
  // to the page.
  _chip_item_shiny_graphics =
      shiny_item_graphics(_item_sprite[0]._target_rect._x, _item_sprite[0]._target_rect._y, &wd._chip_item);
  _bow_item_shiny_graphics =
      shiny_item_graphics(_item_sprite[1]._target_rect._x, _item_sprite[1]._target_rect._y, &wd._bow_item);
  set_item_name(_item_page_text[0], 48, 96, wd._chip_item._name);
  set_item_name(_item_page_text[1], 48, 120, wd._bow_item._name);
  set_friend_code(wd._product_key);
  set_name(wd._nickname);
  set_money(wd._money);
}

void wallet_screen::init_ticket_screen() {
  update_ticket_colors();
  _page_label_text._src_rect = tickets_caption[language()];
  _page_label_text._dst_rect = {21, 74, 40, 8};
}

// Every ticket starts dark; each held one takes its own colours. An entry naming no ticket is skipped.
void wallet_screen::update_ticket_colors() {
  // All go dark before the held ones are coloured, so a ticket that has left the cache doesn't
  // keep its colours. The first and last colours are the same in both states.
  for (sprite& t : _ticket_figs) t.set_colors(0, 0, 0, 64001);
  for (const ticket& held : cache._data._badges) {
    // The index reaches into both the palette and the sprites, so it is checked before either is
    // used.
    if (held._idx < 0 || held._idx >= ticket_count) continue;
    const ticket_colors& c = ticket_palette[held._idx];
    _ticket_figs[held._idx].set_colors(0, c.c1, c.c2, 64001);
  }
}

void wallet_screen::input() {
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_Z)) exit();
  // With both arrows pressed in one frame only LEFT counts. The timer isn't consulted, so pages
  // can be flipped during the opening too.
  if (input::scan_down_events(SDL_SCANCODE_LEFT))
    set_page(_page - 1);
  else if (input::scan_down_events(SDL_SCANCODE_RIGHT))
    set_page(_page + 1);
}

void wallet_screen::update(int time_elapsed) {
  if (_timer > 0) {
    // One step for each call, whatever time has elapsed; the shiny graphics begin to run only
    // after the count reaches 0.
    --_timer;
    return;
  }
  if (_chip_item_shiny_graphics.running()) _chip_item_shiny_graphics.update(time_elapsed);
  if (_bow_item_shiny_graphics.running()) _bow_item_shiny_graphics.update(time_elapsed);
}

void wallet_screen::draw() {
  SDL_Surface* s = video::_color_surface;
  // The plate and stripe come first because the caption and the code are drawn over them further
  // down.
  for (sprite* part : {&_background_graphics, &_flip_page_symbol, &_idno_stripe, &_page_label, &_friend_code_hashtag})
    part->draw(s);
  if (_page == 1)
    draw_ticket_page();
  else
    draw_item_page();
  if (_timer > texts_shown_at) return;
  if (_wallet_data._mask & 0x02) _divine_spark.draw(s);
  _friend_code_text.draw();
  _page_label_text.draw(s);
  for (const text_graphic& t : _upper_box_text) t.draw();
  if (_timer > 0) return;
  _portrait.draw(0, 0);
}

// The two symbols and the item names show from the first frame; the item pictures wait for the
// timer. The shiny graphics come last so that they lie over the items.
void wallet_screen::draw_item_page() {
  for (sprite& mark : _item_symbol) mark.draw(video::_color_surface);
  for (const text_graphic& t : _item_page_text) t.draw();
  if (_timer > 0) return;
  for (animatron& a : _item_sprite) a.draw(0, 0);
  if (_bow_item_shiny_graphics.running()) _bow_item_shiny_graphics.draw();
  if (_chip_item_shiny_graphics.running()) _chip_item_shiny_graphics.draw();
}

void wallet_screen::draw_ticket_page() {
  if (_timer > 0) return;
  for (int k = 0; k < ticket_count; ++k) {
    // The symbol goes first: its 16 by 16 square shares a corner of 8 by 8 pixels with the ticket,
    // which must lie on top.
    _symbol_figs[k].draw(video::_color_surface);
    _ticket_figs[k].draw(video::_color_surface);
  }
}

// Only the screen id and the fade change here; the sprites and texts keep their contents until the
// constructor sets them again.
void wallet_screen::exit() {
  _gui_::screen::_id = 0;
  set_fade_in(0);
}
