// List menus are filled from what the server sends (shop lists of item records, titles, ids) and
// laid out in rectangles their owners compute. Any entries (up to 25, titles of any length, item
// names without a terminator, none enabled), any mask and rectangle, and any keys must keep every
// index within the list, end every cursor search, keep the cursor's row in the box and draw within
// the picture.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "gui/components/dialog_matrix.h"
#include "platform/input.h"

namespace {

constexpr int max_entries = 25;
constexpr int max_frames = 64;
// A whole list draws its frame tile by tile: drawn at its first frames and at the end, every row,
// arrow and tile position is still reached without spending the run on the same tiles.
constexpr int max_draws = 4;
// Restarts copy up to twenty whole item records and copies move the whole list.
constexpr int max_copying_ops = 6;

// Mostly near the picture, sometimes anywhere in the int range.
int coordinate(reader& in) {
  const uint8_t kind = in.byte();
  if (kind & 0x80) return in.word();
  return static_cast<int8_t>(in.byte()) + (kind & 0x7F);
}

__nvn_rect<int> rectangle(reader& in) {
  const int x = coordinate(in), y = coordinate(in), w = coordinate(in), h = coordinate(in);
  return {x, y, w, h};
}

dialog_matrix_item entry(reader& in) {
  const uint8_t kind = in.byte();
  const char id = static_cast<char>(in.byte());
  if (kind & 1) {
    item it;
    it._id = in.word();
    it._price = in.word();
    it._mask = static_cast<char>(in.byte());
    for (char& c : it._name) c = static_cast<char>(in.byte());  // as many bytes as the record holds
    dialog_matrix_item e(id, it);
    e._disabled = kind & 2;
    return e;
  }
  std::string title(in.byte() % 64, '\0');
  for (char& c : title) c = static_cast<char>(in.byte());
  return dialog_matrix_item(id, title.c_str(), !(kind & 2));
}

const SDL_Scancode keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                             SDL_SCANCODE_RIGHT, SDL_SCANCODE_X, SDL_SCANCODE_Z};

bool any_enabled(const dialog_matrix& m) {
  for (int i = 0; i < m._size; ++i)
    if (!m._items[i]._disabled) return true;
  return false;
}

void check_entries(const dialog_matrix& m) {
  if (m._size < 0 || m._size > dialog_matrix::capacity) __builtin_trap();
  if (m._cursor_y < 0 || m._cursor_y >= std::max(m._size, 1)) __builtin_trap();
  if (any_enabled(m) && m._items[m._cursor_y]._disabled) __builtin_trap();
}

void check_layout(const dialog_matrix& m) {
  if (m._rows_size < 0 || m._rows_size > m._size) __builtin_trap();
  if (m._scroll_y < 0 || m._scroll_y + m._rows_size > m._size) __builtin_trap();
  if (m._rows_size > 0 && (m._cursor_y < m._scroll_y || m._cursor_y >= m._scroll_y + m._rows_size))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096 || !fuzz_video_ready()) return 0;
  fuzz_box_images();
  reader in{data, size};
  // Made once: a list and its entries hold whole item records, and allocating them for every input
  // would spend the run in the allocator. reset() and start_matrix bring a used list to a new one's
  // state.
  static std::vector<dialog_matrix_item> items;
  static const std::unique_ptr<dialog_matrix> lists[2] = {std::make_unique<dialog_matrix>(),
                                                          std::make_unique<dialog_matrix>()};
  items.clear();
  items.reserve(max_entries);
  const int n = in.byte() % (max_entries + 1);
  for (int i = 0; i < n; ++i) items.push_back(entry(in));
  dialog_matrix* list = lists[0].get();
  list->reset();
  list->start_matrix(items.data(), n, static_cast<char>(in.byte()));
  check_entries(*list);
  list->build_dialog(rectangle(in));
  check_layout(*list);

  bool searched = true;  // reset() puts the cursor on entry 0 without looking for an enabled one
  int copying_ops = 0;
  for (int frame = 0; in.size > 0 && frame < max_frames; ++frame) {
    uint8_t op = in.byte();
    if ((op >> 5 == 0 || op >> 5 == 3) && copying_ops++ >= max_copying_ops) op |= 0x80;
    nvl::input::clear();
    switch (op >> 5) {
      case 0:  // start again with the first entries and a new mask
        list->start_matrix(items.data(), in.byte() % (n + 1), static_cast<char>(in.byte()));
        searched = true;
        check_entries(*list);
        list->build_dialog(rectangle(in));
        break;
      case 1:
        list->set_cursor_pos(in.word());
        searched = true;
        break;
      case 2:
        list->reset();
        searched = false;
        if (op & 1) list->build_dialog(rectangle(in));
        break;
      case 3:
        op & 1 ? list->disable_cursor() : list->enable_cursor();
        {
          // Lists travel by value: the copy goes on in place of its original.
          dialog_matrix* other = list == lists[0].get() ? lists[1].get() : lists[0].get();
          *other = *list;
          list = other;
        }
        break;
      default: {  // a frame of keys, all going down together
        const uint8_t pressed = in.byte();
        for (int k = 0; k < 6; ++k)
          if (pressed & (1 << k)) fuzz_key(keys[k], true);
        const nvn_dir dir = nvl::input::get_dpad_down_dir();
        const bool direction = dir != nvn_dir::NONE;
        const bool x = nvl::input::scan_down_events(SDL_SCANCODE_X);
        const bool choosable = list->_size > 0 && !list->_items[list->_cursor_y]._disabled;
        const int expected = choosable ? list->get_item_id() : 0;
        const int answer = list->input();
        if (dir == nvn_dir::UP || dir == nvn_dir::DOWN) searched = true;  // left and right only lay out
        if (!direction && x && answer != expected) __builtin_trap();
        for (SDL_Scancode k : keys) fuzz_key(k, false);
        break;
      }
    }
    if (searched) check_entries(*list);
    check_layout(*list);
    if (frame < max_draws) list->draw(static_cast<int8_t>(op), 0);
  }
  list->draw(0, 0);
  return 0;
}
