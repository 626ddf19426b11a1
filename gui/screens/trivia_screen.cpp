/*
 * Fills a list of 101 album slots from the collected entries and lets the player walk through it
 * seven rows at a time. The state is static, so the constructor resets it, queues the request for
 * the trivia and builds the album from what the cache holds at that moment. Input changes only the
 * row and the scroll; their sum picks the slot, and each move reloads that slot's picture. While a
 * card is open it takes over input, update and draw, and the list stands still behind it. Leaving
 * releases the card and pictures before control returns to the world.
 */
#include "gui/screens/trivia_screen.h"

#include <cstdio>
#include <cstring>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvl_str.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

// Both vectors are sized together by build_empty_album and share one index. _rows holds borrowed
// pointers to title strings, so those strings must stay alive as long as the rows are read.
std::vector<trivia> _trivia_cards;
std::vector<const char*> _rows;

std::unique_ptr<trivia_card> trivia_screen::_trivia_card;
trivia_scrollbar trivia_screen::_scrollbar;
trivia_cursor trivia_screen::_cursor;
int trivia_screen::_timer = 0;
int trivia_screen::_trivia_size = 101;
int trivia_screen::_rows_count = 7;
int trivia_screen::_row_y = 1;
int trivia_screen::_scroll_y = 0;
int trivia_screen::_pic_index = 0;
sprite trivia_screen::_main_graphics, trivia_screen::_flower_a, trivia_screen::_flower_b, trivia_screen::_flower_c,
    trivia_screen::_flower_wide, trivia_screen::_flower_text, trivia_screen::_trivia_frame, trivia_screen::_pic_1,
    trivia_screen::_pic_2, trivia_screen::_back_button, trivia_screen::_view_button, trivia_screen::_back_button_text,
    trivia_screen::_view_button_text, trivia_screen::_button_borders;
text_graphic trivia_screen::_text_rows[row_capacity];

namespace {

constexpr const char* main_image = "dialog/trivia_screen.bmp";
constexpr const char* frame_image = "dialog/picture/black_bars.bmp";
constexpr unsigned short row_colors[4] = {63999, 63999, 63999, 0};
constexpr unsigned short blank_colors[4] = {26132, 32656, 32700, 37545};
constexpr unsigned short clear_colors[4] = {64001, 64001, 64001, 64001};
const __nvn_rect<int> pic_src(0, 0, 56, 48), pic_dst(3, 8, 56, 48);
const __nvn_rect<int> list_panel(64, 12, 80, 112);  // the sheet's light ground behind the titles
constexpr int rows_from = 5;  // the timer value from which the rows show

// The two layers' paths of the shown picture, kept to release them.
char pic_paths[2][96];

// One row of the table below: where the finished sprite is stored, its image and four colours, and
// the source and target rectangles.
struct fixed_sprite {
  sprite* s;
  const char* image;
  unsigned short colors[4];
  __nvn_rect<int> src, dst;
};

// The background and its decorations, made in this order.
const fixed_sprite fixed[] = {
    {&trivia_screen::_main_graphics, main_image, {0, 410, 226, 63999}, {0, 0, 160, 144}, {0, 0, 160, 144}},
    {&trivia_screen::_flower_a, main_image, {0, 410, 226, 63202}, {8, 64, 16, 16}, {8, 64, 16, 16}},
    {&trivia_screen::_flower_b, main_image, {0, 410, 226, 63202}, {8, 64, 16, 16}, {32, 72, 16, 16}},
    {&trivia_screen::_flower_c, main_image, {0, 410, 226, 63680}, {16, 88, 16, 16}, {16, 88, 16, 16}},
    {&trivia_screen::_flower_wide, main_image, {0, 226, 1040, 63680}, {8, 112, 48, 8}, {8, 112, 48, 8}},
    {&trivia_screen::_flower_text, main_image, {0, 226, 1040, 63314}, {8, 120, 48, 8}, {8, 120, 48, 8}},
    {&trivia_screen::_trivia_frame, frame_image, {0, 0, 0, 0}, {0, 0, 56, 48}, {3, 8, 56, 48}},
    {&trivia_screen::_button_borders, main_image, {0, 226, 31097, 63999}, {8, 144, 136, 8}, {8, 136, 136, 8}},
};

// Writes through f.s, so it suits only entries that name a target; the back button in make_buttons
// has none and goes to make_sprite directly.
void make(const fixed_sprite& f) { *f.s = make_sprite(f.image, 0, f.colors, f.src, f.dst); }

// Gamepad icons with setting 1, keyboard icons otherwise; English labels in language 0 come from
// the picture's own row, moved 8 pixels right, the others from the strip below it.
void make_buttons() {
  const bool pad = cache._controller == 1;
  const fixed_sprite back = pad ? fixed_sprite{nullptr, "dialog/symbols/gp_b.bmp", {15329, 0, 0, 0}, {0, 0, 8, 8},
                                               {19, 136, 8, 8}}
                                : fixed_sprite{nullptr, "dialog/symbols/kb_z.bmp", {31145, 15329, 0, 0}, {0, 0, 8, 8},
                                               {19, 136, 8, 8}};
  const char* view = pad ? "dialog/symbols/gp_select.bmp" : "dialog/symbols/kb_bksp.bmp";
  trivia_screen::_back_button = make_sprite(back.image, 0, back.colors, back.src, back.dst);
  const unsigned short view_colors[4] = {31145, 0, 0, 0};
  trivia_screen::_view_button = make_sprite(view, 0, view_colors, {0, 0, 24, 8}, {92, 136, 24, 8});
  if (cache._language == 0) {
    const unsigned short c[4] = {0, 226, 63999, 63999};
    trivia_screen::_view_button_text = make_sprite(main_image, 0, c, {111, 136, 21, 8}, {119, 136, 21, 8});
    trivia_screen::_back_button_text = make_sprite(main_image, 0, c, {22, 136, 20, 8}, {30, 136, 20, 8});
  } else {
    const unsigned short c[4] = {0, 226, 31097, 63999};
    trivia_screen::_view_button_text = make_sprite(main_image, 0, c, {119, 144, 21, 8}, {119, 136, 21, 8});
    trivia_screen::_back_button_text = make_sprite(main_image, 0, c, {29, 144, 20, 8}, {29, 136, 20, 8});
  }
}

// Both layers share one place and differ in file and colours: the stem "null" gives
// dialog/trivia/null1.bmp and dialog/trivia/null2.bmp. The paths are overwritten here, so free_pic
// must have run first or the earlier images could no longer be released by name.
void make_pic(const char* stem, const unsigned short* colors1, const unsigned short* colors2) {
  std::snprintf(pic_paths[0], sizeof pic_paths[0], "dialog/trivia/%s1.bmp", stem);
  std::snprintf(pic_paths[1], sizeof pic_paths[1], "dialog/trivia/%s2.bmp", stem);
  trivia_screen::_pic_1 = make_sprite(pic_paths[0], 0, colors1, pic_src, pic_dst);
  trivia_screen::_pic_2 = make_sprite(pic_paths[1], 0, colors2, pic_src, pic_dst);
}

// Needs an open card, as it is dereferenced unchecked; the card's own cleanup runs before the
// object is destroyed.
void close_card() {
  trivia_screen::_trivia_card->free_and_exit();
  trivia_screen::_trivia_card.reset();
}

}  // namespace

trivia_screen::trivia_screen() {
  if (_trivia_card) close_card();  // what an earlier opening left
  _scrollbar.init();
  _cursor.init();
  _timer = opening_frames;
  // Set before refresh_album, which sizes the album by it and checks ids against it.
  _trivia_size = 101;
  _rows_count = 7;
  _row_y = 1;
  _scroll_y = 0;
  _pic_index = 0;
  for (const fixed_sprite& f : fixed) make(f);
  // The request only joins the outgoing packet; the album below is filled at once from the tokens
  // already in the cache.
  outgoing_packet() += NETMSG_I_GET_TRIVIA;
  set_fade_out(0);
  make_buttons();
  // All eight rows are prepared, though only the first _rows_count are written and drawn. With
  // seven, the last one stands at y 112, inside the panel that ends at y 124.
  for (int i = 0; i < row_capacity; ++i) {
    _text_rows[i] = text_graphic(1, 0, row_colors, 72, 16 * (i + 1), 0, "");
    _text_rows[i].set_box(list_panel);
  }
  refresh_album();
  update_rows();
  _scrollbar.update(_trivia_size, 1);
  _cursor.update(_trivia_size, 1);
}

// Starts again from an empty album, so an entry no longer among the tokens disappears. The picture
// comes last because its choice depends on the titles just filled in.
void trivia_screen::refresh_album() {
  build_empty_album();
  for (const trivia* p : get_trivia_entries(cache._data._tokens)) {
    // Keeps p->_id - 1 inside the vectors: id 1 goes to slot 0 and id 101 to slot 100, while 0 or
    // 102 is logged and skipped.
    if (p->_id < 1 || p->_id > _trivia_size) {
      std::printf("ERROR\ttrivia entry %i has no slot in the album.\n", p->_id);
      log_app_event(WARNING, API, 9, 0, "Trivia entry %i outside the album\n", p->_id);
      continue;
    }
    trivia& slot = _trivia_cards[p->_id - 1];
    // The slot is a copy, so setting its status leaves the content table's record unchanged.
    slot = *p;
    slot._status = 1;  // a collected entry opens
    _rows[p->_id - 1] = p->_title ? p->_title : "";
  }
  update_pic_index();
}

// Gives every slot the table's entry 0, or a dashed record if there is none yet. A title that
// begins with a dash is what update_pic_index takes as the sign of an empty slot.
void trivia_screen::build_empty_album() {
  static const trivia none = [] {
    trivia t;
    t._title = "----";
    return t;
  }();
  const trivia& blank = trivia_content::_trivia[0] ? *trivia_content::_trivia[0] : none;  // before the table is made
  _trivia_cards.assign(_trivia_size, blank);
  _rows.assign(_trivia_size, blank._title);
}

void trivia_screen::update_rows() {
  for (int i = 0; i < _rows_count; ++i) {
    const int slot = _scroll_y + i;
    const char* title = slot < static_cast<int>(_rows.size()) ? _rows[slot] : "";
    char shown[title_shown + 1] = {};
    // At most nine letters are copied into ten zeroed bytes, so the text is terminated even when
    // the title is cut.
    for (int c = 0; c < title_shown && title[c]; ++c) shown[c] = nvl::str::to_upper(title[c]);
    _text_rows[i].set_str(shown);
  }
}

void trivia_screen::update_pic_index() {
  _pic_index = selected_slot();
  if (_rows[_pic_index][0] == '-') return load_blank_pic();
  load_pic(_pic_index);
}

void trivia_screen::load_pic(int index) {
  free_pic();
  const trivia& t = _trivia_cards[index];
  const size_t len = t._filepath ? std::strlen(t._filepath) : 0;
  // The last four characters are dropped as the file ending, so "abc.bmp" leaves "abc". A stem may
  // have up to 71 characters; with the folder, the layer digit, ".bmp" and the end mark it needs
  // 91 of the 96 bytes in pic_paths. A missing, too short or too long path shows the blank
  // picture.
  if (len < 4 || len - 4 >= sizeof pic_paths[0] - 24) return load_blank_pic();
  char stem[sizeof pic_paths[0]];
  std::memcpy(stem, t._filepath, len - 4);
  stem[len - 4] = 0;
  make_pic(stem, t._colors1, t._colors2);
}

void trivia_screen::load_blank_pic() {
  free_pic();
  make_pic("null", blank_colors, clear_colors);
}

// An empty path means nothing is loaded, so a second call in a row, as when load_pic falls back to
// the blank picture, releases nothing twice.
void trivia_screen::free_pic() {
  for (char* path : pic_paths) {
    if (path[0]) free_iif_from_video(path);
    path[0] = 0;
  }
  _pic_1 = sprite();
  _pic_2 = sprite();
}

void trivia_screen::toggle_trivia_card() {
  if (_trivia_card) return close_card();
  const trivia& t = _trivia_cards[selected_slot()];
  // Slots without a collected entry don't open; refresh_album gives status 1 to those that do.
  if (t._id == 0 || t._status == 0) return;
  _trivia_card = std::make_unique<trivia_card>(t);
}

void trivia_screen::input() {
  if (_trivia_card) {
    // The card sees the input first; an action button closes it only when the card's own input
    // returns 0.
    if (_trivia_card->input() == 0 && nvl::input::any_action_button()) close_card();
    return;
  }
  if (_timer != 0) return;
  if (nvl::input::scan_down_events(SDL_SCANCODE_BACKSPACE)) toggle_trivia_card();
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return free_and_exit();
  const nvn_dir dir = nvl::input::get_dpad_down_dir();
  if (dir == nvn_dir::UP) {
    if (_row_y == 1 && _scroll_y > 0)
      --_scroll_y;
    else if (_row_y != 1)
      --_row_y;
    update_pic_index();
  } else if (dir == nvn_dir::DOWN) {
    // The cursor moves down to row 7 first, then the list scrolls under it. Scrolling stops at 94,
    // since 94 + 7 is no longer below 101; row 7 then selects slot 7 + 94 - 1 = 100, the last.
    if (_row_y == _rows_count && _scroll_y + _rows_count < _trivia_size)
      ++_scroll_y;
    else if (_row_y != _rows_count)
      ++_row_y;
    update_pic_index();
  }
}

void trivia_screen::update(int frames) {
  if (_trivia_card) return _trivia_card->update(frames);
  if (_timer > 0) {
    // Counts calls and ignores the frames argument, so the opening lasts 15 updates. An open card
    // returns earlier and holds the count.
    --_timer;
    return;
  }
  _scrollbar.update(_trivia_size - _rows_count, _scroll_y);
  _cursor.update(_trivia_size, _row_y);
  update_rows();
}

void trivia_screen::draw() {
  if (_trivia_card) return _trivia_card->draw();
  for (sprite* s : {&_main_graphics, &_flower_a, &_flower_b, &_flower_c, &_flower_wide, &_flower_text,
                    &_button_borders, &_back_button, &_view_button, &_view_button_text, &_back_button_text})
    s->draw(video::_color_surface);
  _scrollbar.draw();
  // From 15 down to 6 only the background, buttons and scrollbar show; from 5 the titles join
  // them, and at 0 the cursor and picture.
  if (_timer > rows_from) return;
  for (int i = 0; i < _rows_count; ++i) _text_rows[i].draw(0, 0);
  if (_timer > 0) return;
  _cursor.draw();
  _pic_1.draw(video::_color_surface);
  _pic_2.draw(video::_color_surface);
  // Drawn last because it covers the same rectangle as the two picture layers and must lie over
  // them.
  _trivia_frame.draw(video::_color_surface);
}

// The album's arrays keep their contents until the next opening; no card outlives the screen.
void trivia_screen::free_and_exit() {
  if (_trivia_card) close_card();
  free_pic();
  free_iif_from_video(main_image);
  leave_to_world();
}
