/*
 * Builds the character sheet from static sprites and text lines and draws it in stages. The
 * constructor sets up the fixed art and ends in refresh_content, which fills the upper part and
 * lets set_page rebuild the current page and its tabs. Texts are made from the cached profile and
 * moves at that moment, so a later change shows only after another refresh_content or, for a
 * page's own texts, a page turn. The counter _timer, lowered by update, decides how much draw
 * shows.
 */
#include "gui/screens/player_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/draw/utf8_cut.h"
#include "gui/components/number_text.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/menus/zav_chip_menu.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_str.h"
#include "platform/globals.h"
#include "platform/preferences.h"
#include "shared/product_paths.h"
#include "platform/video.h"

int player_screen::_page = 0;
int player_screen::_timer = 0;
sprite player_screen::_background_graphics;
sprite player_screen::_exp_label;
sprite player_screen::_lv_label;
sprite player_screen::_chip_item_square;
sprite player_screen::_bow_item_square;
sprite player_screen::_page_icons[page_count];
sprite player_screen::_page_cursor;
sprite player_screen::_zav_type_label;
sprite player_screen::_divine_spark;
text_graphic player_screen::_base_content_chrsq[base_text_count];
text_graphic player_screen::_page_content_chrsq[page_text_count];
animatron player_screen::_portrait_sprite;
animatron player_screen::_chip_item_sprite;
animatron player_screen::_bow_item_sprite;
shiny_item_graphics player_screen::_chip_item_shiny_graphics;
shiny_item_graphics player_screen::_bow_item_shiny_graphics;
zav_type_label player_screen::_zav_type_label_1;
zav_type_label player_screen::_zav_type_label_2;

namespace {

constexpr const char* sheet = "dialog/player_screen.bmp";
constexpr unsigned short clear = 64001, white = 63999;
constexpr unsigned short page_colors[player_screen::page_count] = {63285, 25253, 25116};
constexpr unsigned short background_colors[4] = {45745, 39333, 18129, 0};
// The counter starts at 15 and loses one per update, so the texts come after ten updates and the
// pictures after fifteen.
constexpr int texts_shown_at = 5;
constexpr int tab_x = 136, tab_y = 128, cursor_y = 120;
// The panels the texts stand in: right of the portrait, and the page above the tabs' corner.
const __nvn_rect<int> upper_panel{64, 8, 88, 24};
const __nvn_rect<int> page_panel{16, 72, 136, 56};
constexpr int level_letters = 3, experience_letters = 5;
// A move's name ends before its "MP" at x 104.
const __nvn_rect<int> move_names{16, 72, 80, 56};
constexpr int move_letters = 10;

constexpr dialog_labels name_label = {"NAME/", "NAMN/"};
constexpr dialog_labels attack_label = {"ATTACK", "ATTACK"};
constexpr dialog_labels defense_label = {"DEFENSE", "FÖRSVAR"};
constexpr dialog_labels sp_attack_label = {"SP. ATK", "SP. ATK"};
constexpr dialog_labels sp_defense_label = {"SP. DEF", "SP. FÖR"};
constexpr dialog_labels hit_label = {"HIT", "TRÄFF"};
constexpr dialog_labels dodge_label = {"DODGE", "DUCKA"};
constexpr dialog_labels control_label = {"CONTROL", "KONTROLL"};

const boxer_profile& profile() { return cache._data._client_prof; }

// Upper case of a fixed field that the server may have filled to its last byte.
template <size_t N>
void upper_field(char (&dst)[N + 1], const char (&src)[N]) {
  // The loop stops at a zero byte or after N bytes, whichever comes first; dst is one byte longer,
  // so the closing zero fits even behind a full field.
  size_t i = 0;
  for (; i < N && src[i] != 0; ++i) dst[i] = nvl::str::to_upper(src[i]);
  dst[i] = 0;
}

// "current/maximum", each number with one blank in front while it has at most two digits; a maximum
// of more digits than the line holds after a current of three is shown in thousands or more.
void set_fraction(text_graphic& t, int current, int maximum) {
  // For example, 7 of 120 gives " 7/120" and 45 of 60 gives " 45/ 60". The buffers hold each
  // number to 15 characters, so with two blanks and the slash the line needs at most 33 of its 40
  // bytes before the closing zero.
  char a[16], b[16], line[40];
  number_text(b, sizeof b, "", maximum, 10);
  std::snprintf(line, sizeof line, "%s%s/%s%s", current <= 99 ? " " : "", nvl::str::itostr(a, current),
                maximum <= 99 ? " " : "", b);
  t.set_str(line);
}

// A stat's value ends left of the page tabs' cursor; the labels, of up to eight letters, end by x 80.
void set_stat(text_graphic& t, int y, int value) {
  constexpr int right = 128, letters = (right - 88) / 8;
  char digits[16];
  number_text(digits, sizeof digits, "", value, letters);
  // Right alignment makes x the end of the number. It stays set on the text line until clear_page
  // turns it off for the next page.
  t.set_align_right(true);
  t.set_xy(right, y);
  t.set_str(digits);
}

void set_label(text_graphic& t, int x, int y, const char* str) {
  t.set_xy(x, y);
  t.set_str(str);
}

}  // namespace

player_screen::player_screen(char**) {
  _timer = open_frames;
  _background_graphics = make_sprite(sheet, 0, background_colors, {0, 0, 160, 144}, {0, 0, 160, 144});
  for (text_graphic& t : _base_content_chrsq) t = text_graphic(1, 0, white_text, 0, 0, 0, "");
  for (text_graphic& t : _page_content_chrsq) t = text_graphic(1, 0, white_text, 0, 0, 0, "");
  for (text_graphic& t : _base_content_chrsq) t.set_box(upper_panel);
  _exp_label = make_sprite(sheet, 0, clear, clear, clear, white, {56, 144, 16, 8}, {0, 0, 16, 8});
  _lv_label = make_sprite(sheet, 0, clear, clear, clear, white, {88, 144, 16, 8}, {0, 0, 16, 8});
  _divine_spark = make_sprite("dialog/symbols/divine_spark.bmp", 0, clear, clear, clear, white, {0, 0, 8, 8},
                              {152, 0, 8, 8});
  _chip_item_square = make_sprite(sheet, 0, white, 0, 18129, clear, {0, 144, 8, 8}, {64, 41, 8, 8});
  _bow_item_square = make_sprite(sheet, 0, white, 0, 18129, clear, {8, 144, 8, 8}, {96, 41, 8, 8});
  _zav_type_label = make_sprite(sheet, 0, 0, white, clear, clear, {16, 144, 24, 8}, {104, 72, 24, 8});
  build_portrait();
  const unsigned short* c = profile()._colors;
  _chip_item_sprite = make_animatron("sprite/menu_item/nothing.bmp", 0, c, {0, 0, 16, 16}, {72, 40, 16, 16});
  _bow_item_sprite = make_animatron("sprite/menu_item/nothing.bmp", 0, c, {0, 0, 16, 16}, {104, 40, 16, 16});
  _page_cursor = make_sprite(sheet, 0, white, 0, 0, 0, {48, 144, 8, 8}, {0, cursor_y, 8, 8});
  for (int i = 0; i < page_count; ++i) {
    const unsigned short t = page_colors[i];
    _page_icons[i] = make_sprite(sheet, 0, t, t, t, t, {40, 144, 8, 8}, {0, tab_y, 8, 8});
  }
  // This comes last because it writes into the labels, item sprites, tabs and cursor made above;
  // made afterwards, they would lose what it set.
  refresh_content();
}

// Made anew at each refresh, so that a changed _prod or changed colours reach the picture.
void player_screen::build_portrait() {
  _portrait_sprite = make_animatron(get_named_player_portrait_path(profile()._prod), 0, profile()._colors,
                                    {0, 0, 56, 56}, {8, 8, 56, 56});
}

void player_screen::refresh_content() {
  init_upper_content();
  set_page(_page);
}

// The experience follows the level at a distance that grows with the level's digits.
void player_screen::init_upper_content() {
  const boxer_profile& p = profile();
  for (int i = 0; i < 4; ++i) _base_content_chrsq[i].set_font(i < 2 ? 3 : 1);
  // Numbers longer than the Parts' three and five digits are shown in thousands or more.
  char level[16], experience[16];
  number_text(level, sizeof level, "", p._level, level_letters);
  number_text(experience, sizeof experience, "", p._xp, experience_letters);
  // Each digit of the level moves the experience by four pixels: a level of one digit gives x 100,
  // two give 104 and three give 108, with the number itself 15 further right.
  const int x = (static_cast<int>(std::strlen(level)) + 24) * 4;
  _lv_label._dst_rect = {80, 8, 16, 8};
  set_label(_base_content_chrsq[0], 88, 9, level);
  _exp_label._dst_rect = {x, 8, 16, 8};
  set_label(_base_content_chrsq[1], x + 15, 9, experience);
  set_label(_base_content_chrsq[2], 64, 16, label(name_label));
  char name[sizeof p._name + 1];
  upper_field(name, p._name);
  set_label(_base_content_chrsq[3], 64, 24, name);
  load_chip_portrait(&_chip_item_sprite, p._chip_item.get());
  load_bow_item_portrait(&_bow_item_sprite, p._bow_item.get());
  build_portrait();
  // Built after the item pictures are loaded, since they take their place from those sprites'
  // target rectangles. The plain pointers leave the items owned by the profile.
  _chip_item_shiny_graphics = shiny_item_graphics(_chip_item_sprite._target_rect._x,
                                                  _chip_item_sprite._target_rect._y, p._chip_item.get());
  _bow_item_shiny_graphics =
      shiny_item_graphics(_bow_item_sprite._target_rect._x, _bow_item_sprite._target_rect._y, p._bow_item.get());
}

void player_screen::set_page(int page) {
  // Left on the first page asks for -1 and Right on the last for 3, so the number goes through
  // page_wrap with the bounds 0 and 2 before it picks a builder.
  _page = nvl::math::page_wrap(page, 0, page_count - 1);
  if (_page == 0)
    init_status_page();
  else if (_page == 1)
    init_stats_page();
  else
    init_move_page();
  update_page_icons();
}

void player_screen::clear_page() {
  // The pages share these lines, which still carry the last page's settings: right alignment from
  // set_stat, a narrow box from the move names. Both are reset here, or they would show on the
  // page built next.
  for (text_graphic& t : _page_content_chrsq) {
    t.clear();
    t.set_align_right(false);
    t.set_box(page_panel);
  }
}

void player_screen::init_status_page() {
  const boxer_profile& p = profile();
  clear_page();
  set_label(_page_content_chrsq[0], 16, 72, "SP");
  _page_content_chrsq[1].set_xy(32, 72);
  set_fraction(_page_content_chrsq[1], p._status._sp, p._max_sp);
  set_label(_page_content_chrsq[2], 16, 88, "MP");
  _page_content_chrsq[3].set_xy(32, 88);
  set_fraction(_page_content_chrsq[3], p._status._ee, p._max_ee);
  set_label(_page_content_chrsq[4], 16, 104, "STATUS/");
  set_label(_page_content_chrsq[5], 16, 112, "OK");
  _zav_type_label_1 = zav_type_label(p._type[0], 104, 80);
  // A profile with one type holds it in both fields; the second label is then hidden, which also
  // removes one left from an earlier build.
  if (p._type[1] != p._type[0])
    _zav_type_label_2 = zav_type_label(p._type[1], 104, 88);
  else
    _zav_type_label_2.hide();
}

void player_screen::init_stats_page() {
  const boxer_profile& p = profile();
  clear_page();
  struct stat_row {
    const dialog_labels* label;
    int value;
  };
  const stat_row rows[7] = {{&attack_label, p._attack},       {&defense_label, p._defense},
                            {&sp_attack_label, p._zav_attack}, {&sp_defense_label, p._zav_defense},
                            {&hit_label, p._hit},              {&dodge_label, p._dodge},
                            {&control_label, p._control}};
  // One stat a line, its value at the line's end, so that each number stands beside its own label.
  for (int i = 0; i < 7; ++i) {
    // Seven rows of eight pixels start at y 72 and end at 128, the lower edge of the page panel.
    const int y = 72 + 8 * i;
    set_label(_page_content_chrsq[2 * i], 16, y, label(*rows[i].label));
    set_stat(_page_content_chrsq[2 * i + 1], y, rows[i].value);
  }
}

// Each move has four text lines but fills three, for name, "MP" and number; the fourth stays
// cleared.
void player_screen::init_move_page() {
  clear_page();
  for (int m = 0; m < 4; ++m) {
    const move& mv = cache._data._client_moves[m];
    const int y = 72 + 16 * m;
    char name[sizeof mv._name + 1];
    upper_field(name, mv._name);
    // The limit is the name's length or ten, whichever is less, so it never lies past the end. A
    // letter such as Ö takes two bytes in UTF-8, so the cut comes from utf8_cut and not straight
    // from the limit.
    name[utf8_cut(name, std::min(static_cast<int>(std::strlen(name)), move_letters))] = 0;
    set_label(_page_content_chrsq[4 * m], 16, y, name);
    _page_content_chrsq[4 * m].set_box(move_names);
    set_label(_page_content_chrsq[4 * m + 1], 104, y, "MP");
    char mp[16];
    nvl::str::itostr(mp, mv._mp);
    if (mv._mp > 0)
      set_label(_page_content_chrsq[4 * m + 2], 128, y, mp);
    else
      set_label(_page_content_chrsq[4 * m + 2], 128, y, "--");
  }
}

// The current page's tab shows whole, the others only their near half, packed from the left.
void player_screen::update_page_icons() {
  const unsigned short* b = background_colors;
  // Only the third background colour follows the page; it is the same value that fills the current
  // tab, so page and tab match.
  _background_graphics.set_colors(b[0], b[1], page_colors[_page], b[3]);
  int x = tab_x;
  for (int i = 0; i < page_count; ++i) {
    sprite& tab = _page_icons[i];
    // On page 1 the tabs stand at x 136, 140 and 148 with widths 4, 8 and 4; the widths add up to
    // 16 on every page. Tabs after the current one take the right half of the icon, from source x
    // 44, those before it the left half.
    const int w = i == _page ? 8 : 4;
    tab._src_rect = {i > _page ? 44 : 40, 144, w, 8};
    tab._dst_rect = {x, tab_y, w, 8};
    if (i == _page) _page_cursor._dst_rect._x = x;
    x += w;
  }
}

void player_screen::input() {
  using nvl::input;
  // Leaving returns at once, so no page turns in the same call. Keys also work while the sheet is
  // still building up.
  if (input::scan_down_events(SDL_SCANCODE_Z)) return exit_screen();
  if (input::scan_down_events(SDL_SCANCODE_LEFT))
    set_page(_page - 1);
  else if (input::scan_down_events(SDL_SCANCODE_RIGHT))
    set_page(_page + 1);
}

void player_screen::update(int time_elapsed) {
  // The count goes down once per call, whatever time has passed, and the item effects stand still
  // until it reaches zero.
  if (_timer > 0) {
    --_timer;
    return;
  }
  if (_chip_item_shiny_graphics.running()) _chip_item_shiny_graphics.update(time_elapsed);
  if (_bow_item_shiny_graphics.running()) _bow_item_shiny_graphics.update(time_elapsed);
}

void player_screen::draw_status_page_graphics() {
  _zav_type_label.draw(video::_color_surface);
  if (_timer > texts_shown_at) return;
  _zav_type_label_1.draw();
  _zav_type_label_2.draw();
}

// The sheet builds up in three stages: the frame, then the texts, then the pictures.
void player_screen::draw() {
  SDL_Surface* s = video::_color_surface;
  _background_graphics.draw(s);
  if (_page == 0) draw_status_page_graphics();
  for (sprite* part : {&_exp_label, &_lv_label, &_chip_item_square, &_bow_item_square, &_page_cursor})
    part->draw(s);
  for (sprite& tab : _page_icons) tab.draw(s);
  if (_timer > texts_shown_at) return;
  for (const text_graphic& t : _base_content_chrsq) t.draw();
  for (const text_graphic& t : _page_content_chrsq) t.draw();
  // The mask is read at each draw, so this symbol follows the profile without a refresh.
  if (profile()._mask & 0x02) _divine_spark.draw(s);
  if (_timer > 0) return;
  _portrait_sprite.draw(0, 0);
  _chip_item_sprite.draw(0, 0);
  _bow_item_sprite.draw(0, 0);
  if (_chip_item_shiny_graphics.running()) _chip_item_shiny_graphics.draw();
  if (_bow_item_shiny_graphics.running()) _bow_item_shiny_graphics.draw();
}

void player_screen::exit_screen() {
  _gui_::screen::_id = 0;
  set_loading_screen(14, _loading_screen_::fade_in_bit, -1);
}
