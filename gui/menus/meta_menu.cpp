#include "gui/menus/meta_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "gui/gui.h"
#include "platform/input.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr int equipped = 2;
constexpr int menu_x = 80, menu_bottom = 144, menu_w = 80;
constexpr int row_inset = 8;
constexpr int mark_x = 144;
constexpr int label_length = 5;
constexpr char first_flags = dialog_matrix::flag_bottom | dialog_matrix::flag_wrap | dialog_matrix::flag_reset;
constexpr char furniture_flags =
    dialog_matrix::flag_back | dialog_matrix::flag_bottom | dialog_matrix::flag_narrow | dialog_matrix::flag_wrap;
constexpr unsigned short mark_colours[4] = {NVN_COLOR_BLACK, NVN_COLOR_WHITE, NVN_COLOR_CHROMA_KEY,
                                            NVN_COLOR_CHROMA_KEY};

bool pressed(SDL_Scancode key) { return nvl::input::scan_down_events(key) != 0; }

bool direction(SDL_Scancode key) {
  return key == SDL_SCANCODE_UP || key == SDL_SCANCODE_DOWN || key == SDL_SCANCODE_LEFT || key == SDL_SCANCODE_RIGHT;
}

// The image's name after its folders, cut to five letters: "meta/computer/computer_1" gives "compu".
std::string label_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, label_length);
}

}  // namespace

meta_menu::meta_menu(speech_dialog*, _housing_* editor)
    : _meta(editor),
      _equip_mark(make_animatron("dialog/symbols/bowtie.bmp", 0, mark_colours, {0, 0, 8, 8}, {0, 0, 8, 8})) {
  _running = true;
  open_menu();
}

// Two 16-pixel rows fill the 40-pixel box; Z closes it, so it needs no BACK.
void meta_menu::open_menu() {
  const dialog_matrix_item entries[2] = {dialog_matrix_item(item_entry, "ITEM"), dialog_matrix_item(use_entry, "USE")};
  _listing_furniture = false;
  _matrix.start_matrix(entries, 2, first_flags);
  _matrix.build_dialog({menu_x, menu_bottom, menu_w, 8 * (2 + 3)});
}

// More items than the list holds show the first of them and BACK, in a box no taller than the
// picture, so that an entry's index is still its item's index in the room.
void meta_menu::make_obj_list() {
  dialog_matrix_item entries[dialog_matrix::capacity];
  const int n = std::min(static_cast<int>(meta._items.size()), dialog_matrix::capacity - 1);
  for (int i = 0; i < n; ++i) {
    entries[i] = dialog_matrix_item(furniture_entry, label_of(meta._items[i]._path).c_str());
    // Labels repeat (two chairs): the item's id in the room and its template tell the entries apart.
    entries[i]._item._usci = meta._items[i]._temp_id;
    entries[i]._item._id = meta._items[i]._id;
  }
  _listing_furniture = true;
  _matrix.start_matrix(entries, n, furniture_flags);
  // A row for each item and BACK, and the frame above and below them.
  _matrix.build_dialog({menu_x, menu_bottom, menu_w, std::min(8 * (n + 3), menu_bottom)});
}

void meta_menu::toggle_equipped(housing_item* item) {
  const std::string path = item->_path;
  for (housing_item& other : meta._items)
    if (other._path == path) other._equipped = other._equipped == equipped ? 1 : equipped;
  send_housing_equip(item->_temp_id, item->_equipped);
}

void meta_menu::room_changed() {
  if (!listing_furniture()) return;
  const kept_entry under = _matrix.kept_at(_matrix.get_cursor_pos());
  make_obj_list();
  const int at = _matrix.find(under);
  if (at < 0) return exit();
  _matrix.set_cursor_pos(at);
}

void meta_menu::input() {
  if (_meta && _meta->running()) {
    _meta->input();
    if (pressed(SDL_SCANCODE_Z)) _meta->exit();
    return;
  }
  if (direction(nvl::input::get_last_key_down())) _matrix.input();
  if (pressed(SDL_SCANCODE_Z)) return exit();
  if (!pressed(SDL_SCANCODE_X)) return;
  switch (_matrix.get_item_id()) {
    case dialog_matrix::answer_back:
      return exit();
    case use_entry:
      if (_meta) _meta->start();
      return;
    case item_entry:
      return make_obj_list();
    case furniture_entry:
      if (const int at = _matrix.get_cursor_pos(); at < static_cast<int>(meta._items.size()))
        toggle_equipped(&meta._items[at]);
      return make_obj_list();
    default:
      return;
  }
}

void meta_menu::draw() {
  if (_meta && _meta->running()) return;
  _matrix.draw(0, 0);
  if (listing_furniture()) draw_equip_marks();
}

void meta_menu::exit() {
  _running = false;
  _matrix.exit();
  _gui_::game_dialog::close_gui();
}

bool meta_menu::listing_furniture() const {
  return _matrix.running() && _listing_furniture;
}

// The list draws no marks of its own: each shown row of an equipped item gets one at its right.
void meta_menu::draw_equip_marks() {
  const int row_h = (_matrix._mask & dialog_matrix::flag_narrow) ? 8 : 16;
  const int top = _matrix.get_rect()._y + row_inset;
  for (int i = 0; i < _matrix._rows_size; ++i) {
    const int entry = _matrix._scroll_y + i;
    if (entry >= static_cast<int>(meta._items.size()) || _matrix._items[entry]._id != furniture_entry) continue;
    if (meta._items[entry]._equipped == equipped) _equip_mark.draw(mark_x, top + row_h * i);
  }
}
