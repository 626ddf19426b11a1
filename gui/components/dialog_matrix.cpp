#include "gui/components/dialog_matrix.h"

#include <algorithm>
#include <cstring>

#include "platform/globals.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {

const char back_label[2][32] = {"BACK", "\xC3\x85TER"};  // the Swedish letter folds when drawn

const char* const arrow_filled = "dialog/arrow_right_i.bmp";
const char* const arrow_hollow = "dialog/arrow_right_o.bmp";
constexpr int arrow_size = 8;
constexpr int inset = 8;  // the arrow's column and the first row's top, from the frame's corner
constexpr int letter_w = 8, letter_h = 8;  // font 1's cell and the rows of it that are painted

// Rectangles far outside the picture show nothing more than ones at its edge; bounding them keeps
// every row position an ordinary int.
constexpr int coordinate_limit = 1 << 14;

__nvn_rect<int> bounded(__nvn_rect<int> r) {
  auto b = [](int v) { return std::clamp(v, -coordinate_limit, coordinate_limit); };
  return {b(r._x), b(r._y), b(r._w), b(r._h)};
}

// Only a-z change: the Swedish letters arrive as UTF-8 and must stay intact for the text line.
void to_capitals(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

// Cuts a title after the letters that its row holds; the two bytes of a Swedish letter are one.
void cut_to_letters(char* title, int letters) {
  int at = 0;
  for (int n = 0; title[at] && n < letters; ++n)
    at += swedish_latin1(static_cast<unsigned char>(title[at]), static_cast<unsigned char>(title[at + 1])) ? 2 : 1;
  title[at] = 0;
}

}  // namespace

dialog_matrix_item::dialog_matrix_item() : _title(1, 0, 0, 0, "") {}

dialog_matrix_item::dialog_matrix_item(char id, const char* title) : _title(1, 0, 0, 0, title), _id(id) {
  if (title) std::strncpy(_text, title, title_capacity);
}

dialog_matrix_item::dialog_matrix_item(char id, const char* title, bool enabled) : dialog_matrix_item(id, title) {
  _disabled = !enabled;
}

dialog_matrix_item::dialog_matrix_item(char id, const item& it) : _item(it), _id(id) {
  char name[sizeof it._name + 1];
  shown_title(name, sizeof name);
  _title = text_graphic(1, 0, 0, 0, name);
}

void dialog_matrix_item::shown_title(char* out, int size) const {
  const bool text_entry = _text[0] != 0;
  const char* source = text_entry ? _text : _item._name;
  const size_t limit = text_entry ? sizeof _text : sizeof _item._name;
  const size_t len = std::min(strnlen(source, limit), static_cast<size_t>(size - 1));
  std::memcpy(out, source, len);
  out[len] = 0;
}

dialog_matrix::dialog_matrix() { reset(); }

void dialog_matrix::reset() {
  for (dialog_matrix_row& row : _rows) {
    row._title = text_graphic(1, 0, 0, 0, "");
    row._disabled = false;
  }
  enable_cursor();
  _dialog_rect.free();
  _cursor_y = _scroll_y = _rows_size = 0;
}

void dialog_matrix::start_matrix(const dialog_matrix_item* items, int size, char mask) {
  if (mask & flag_reset) _cursor_y = _scroll_y = 0;
  _mask = mask;
  const int given_limit = (mask & flag_back) ? capacity - 1 : capacity;
  _size = items ? std::clamp(size, 0, given_limit) : 0;
  std::copy(items, items + _size, _items);
  if (mask & flag_back) _items[_size++] = dialog_matrix_item(answer_back, back_label[cache._language == 1 ? 1 : 0], true);

  int c = std::max(_cursor_y, 0);
  while (c < _size && _items[c]._disabled) ++c;
  if (c < _size) {
    _cursor_y = c;
  } else {
    _cursor_y = first_enabled();
    _scroll_y = 0;
  }
  place_cursor();
}

int dialog_matrix::row_height() const { return (_mask & flag_narrow) ? 8 : 16; }

int dialog_matrix::first_enabled() const {
  for (int i = 0; i < _size; ++i)
    if (!_items[i]._disabled) return i;
  return 0;
}

void dialog_matrix::build_dialog(__nvn_rect<int> rect) {
  rect = bounded(rect);
  const int r = row_height();
  // The rows stand inside the frame: a row's letters end a frame's width above the box's bottom.
  const int rows_held = rect._h < 2 * inset + letter_h ? 0 : (rect._h - 2 * inset - letter_h) / r + 1;
  _rows_size = std::clamp(std::min(_size, rows_held), 0, capacity);
  if (_mask & flag_bottom) rect._y -= rect._h;
  // A move lays the list out in the rectangle it has: the frame it holds is that frame already.
  if (!(rect == _dialog_rect._rect) || _dialog_rect._tile.empty()) _dialog_rect.build(rect);
  // A title longer than its row (a name the server sends) shows the letters that fit: a letter fits
  // when the seven columns its glyph may paint stand inside the frame.
  const int letters = std::max(0, (_dialog_rect.inside().get_right() - rect._x - 2 * inset + 1) / letter_w);
  keep_cursor_shown();
  for (int i = 0; i < _rows_size; ++i) {
    const dialog_matrix_item& entry = _items[_scroll_y + i];
    char title[dialog_matrix_item::title_capacity + 1];
    entry.shown_title(title, sizeof title);
    to_capitals(title);
    cut_to_letters(title, letters);
    text_graphic& line = _rows[i]._title;
    line.set_xy(rect._x + 2 * inset, rect._y + inset + r * i);
    line.set_str(title);
    line.set_box(_dialog_rect.inside());
    _rows[i]._disabled = entry._disabled;
  }
  place_cursor();
}

// The shown rows hold the cursor and lie within the entries. The stepping rules keep this on their
// own; a kept cursor or scroll from a longer list, a new rectangle or set_cursor_pos may not.
void dialog_matrix::keep_cursor_shown() {
  if (_rows_size > 0) _scroll_y = std::clamp(_scroll_y, _cursor_y - _rows_size + 1, _cursor_y);
  _scroll_y = std::clamp(_scroll_y, 0, std::max(0, _size - _rows_size));
}

void dialog_matrix::place_cursor() {
  const __nvn_rect<int>& frame = _dialog_rect._rect;
  _cursor._dst_rect = {frame._x + inset, frame._y + inset + row_height() * (_cursor_y - _scroll_y), arrow_size,
                       arrow_size};
}

void dialog_matrix::step_up(bool wrap) {
  if (_cursor_y > 0) {
    --_cursor_y;
    // The first row never holds the cursor while entries above it exist.
    if (_cursor_y - _scroll_y <= 0 && _scroll_y > 0) --_scroll_y;
  } else if (wrap) {
    _cursor_y = _size - 1;
    _scroll_y = _size - _rows_size;
  }
}

// Scrolls by the cursor's index in the whole list: past the box's last row but one, every step
// down scrolls while entries remain below, wherever the cursor sits in the box.
void dialog_matrix::step_down(bool wrap) {
  if (_cursor_y < _size - 1) {
    ++_cursor_y;
    if (_cursor_y >= _rows_size - 1 && _scroll_y + _rows_size < _size) ++_scroll_y;
  } else if (wrap) {
    _cursor_y = _scroll_y = 0;
  }
}

void dialog_matrix::nav(nvn_dir dir) {
  __nvn_rect<int> rect = _dialog_rect._rect;
  if (_mask & flag_bottom) rect._y += rect._h;
  if ((dir == nvn_dir::UP || dir == nvn_dir::DOWN) && _size > 0) {
    const int cursor = _cursor_y, scroll = _scroll_y;
    const bool wrap = _mask & flag_wrap;
    // One pass at most: without an enabled entry in the way the search would never end.
    for (int steps = 0; steps == 0 || (!enabled(_cursor_y) && steps < _size); ++steps)
      dir == nvn_dir::UP ? step_up(wrap) : step_down(wrap);
    if (!enabled(_cursor_y)) {
      // Only disabled entries lie that way: the cursor stays where it was.
      _cursor_y = enabled(cursor) ? cursor : first_enabled();
      _scroll_y = scroll;
    }
  }
  build_dialog(rect);
}

void dialog_matrix::set_cursor_pos(int index) {
  if (_size <= 0) return;
  _cursor_y = std::clamp(index, 0, _size - 1) + 1;
  nav(nvn_dir::UP);
}

kept_entry dialog_matrix::entry_at(int index) const {
  const dialog_matrix_item& entry = _items[index];
  char title[dialog_matrix_item::title_capacity + 1];
  entry.shown_title(title, sizeof title);
  return kept_entry(static_cast<signed char>(entry._id), entry._item._usci, title, sizeof title, entry._item._id);
}

kept_entry dialog_matrix::kept_at(int index) const {
  if (index < 0 || index >= _size) return kept_entry();
  return ::kept_at(index, [this](int i) { return entry_at(i); });
}

int dialog_matrix::find(const kept_entry& kept) const {
  return find_kept(kept, _size, [this](int i) { return entry_at(i); });
}

int dialog_matrix::input() {
  const nvn_dir dir = nvl::input::get_dpad_down_dir();
  if (dir != nvn_dir::NONE) {
    nav(dir);
    return dir;
  }
  // With no entry to choose, X chooses nothing.
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return enabled(_cursor_y) ? get_item_id() : 0;
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return answer_back;
  return 0;
}

void dialog_matrix::set_arrow(const char* image) {
  const __nvn_rect<int> at = _cursor._dst_rect;
  _cursor = make_sprite(image, 0, cache._dialog_color, {0, 0, arrow_size, arrow_size},
                        {at._x, at._y, arrow_size, arrow_size});
}

void dialog_matrix::enable_cursor() { set_arrow(arrow_filled); }

void dialog_matrix::disable_cursor() { set_arrow(arrow_hollow); }

void dialog_matrix::draw(int x, int y) {
  _dialog_rect.draw(x, y, cache._dialog_color);
  if (_rows_size > 0)
    draw_sprite_special_1(&_cursor, x, y, _cursor._chart, cache._dialog_color, video::_color_surface);
  for (int i = 0; i < _rows_size; ++i)
    _rows[i]._title.draw(x, y, _rows[i]._disabled ? cache._dialog_color_dark : cache._dialog_color);
}

dialog_matrix* malloc_matrix(const dialog_matrix_item* items, int size, char mask, __nvn_rect<int> rect) {
  auto* m = new dialog_matrix();
  m->start_matrix(items, size, mask);
  m->build_dialog(rect);
  return m;
}

dialog_matrix* dealloc_matrix(dialog_matrix* m) {
  delete m;
  return nullptr;
}
