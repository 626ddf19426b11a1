/*
 * Shows a zav chip's framed picture as a timed flash, then hands the chip's type on as a question.
 * The constructor picks type and colours from the chip entity; after that update moves a step
 * counter up to settled, input turns it back, and the update that reaches zero calls exit. Picture
 * and frame take the same swap level at each step, so they change together. Separate helpers load
 * item portraits into an animatron and build the map screen's two text arguments, and the
 * registration at the end ties the menu and those arguments to the hub.
 */
#include "gui/menus/zav_chip_menu.h"

#include <cstdio>

#include "game/draw/animatron.h"
#include "game/entities/entity.h"
#include "game/gui_hooks.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "platform/input.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_str.h"
#include "sequences/zav_lab.h"
#include "shared/item.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "platform/video.h"

namespace {

constexpr int chip_product = 53;
constexpr int picture_size = 56;
const __nvn_rect<int> frame_rect = {56, 48, 48, 60};

struct chip_kind {
  unsigned short second_colour;
  int type;
  unsigned short colours[3];
};
const chip_kind chip_kinds[] = {{9080, 3, {12290, 57185, 63999}}, {18078, 1, {21558, 53898, 63999}}};
const chip_kind heat_chip = {0, 2, {56256, 58529, 63999}};

// The chip is recognised by its second swapped colour alone: 9080 gives type 3 and 18078 type 1. A
// null chip or any other colour falls through to the heat chip, so a result always exists.
const chip_kind& kind_of(const entity* chip) {
  for (const chip_kind& k : chip_kinds)
    if (chip && chip->_sprite._swapped_colors[1] == k.second_colour) return k;
  return heat_chip;
}

// The swap level of a flash step; -1 keeps the current one.
int level_at(int timer) {
  // Rising, steps 1 to 7 show level 9, 8 to 11 level 8, 12 to 15 level 7, and 16 level 0. Falling,
  // the kept steps hold the level they came from: 11 to 9 stay at 7, and 7 to 5 at 8.
  if (timer == 0 || timer >= zav_chip_menu::settled) return 0;
  if (timer <= 4) return 9;
  if (timer == 8) return 8;
  if (timer >= 12) return 7;
  return -1;
}

struct portrait_file {
  int id;
  const char* file;
  unsigned short c1, c2, c3;
};
const portrait_file chip_files[] = {{150, "zav_chip_standard.bmp", 57960, 62882, 63298},
                                    {151, "zav_chip_standard.bmp", 18118, 24823, 37954},
                                    {152, "zav_chip_standard.bmp", 925, 31455, 38061},
                                    {4, "chip_01.bmp", 33600, 9, 63200},
                                    {5, "chip_02.bmp", 33600, 9, 56484}};
const portrait_file null_file = {0, "null.bmp", 24533, 64001, 64001};

void load_item_portrait(animatron* dst, const char* file) {
  char path[64];
  std::snprintf(path, sizeof path, "portrait/item/%s", file);
  dst->load_texture(path);
}

void set_root_colours(animatron* dst, const portrait_file& f) {
  unsigned short* c = dst->_sprite._root_colors;
  c[0] = 0;
  c[1] = f.c1;
  c[2] = f.c2;
  c[3] = f.c3;
}

}  // namespace

zav_chip_menu::zav_chip_menu(entity* chip) : _dialog(frame_rect) {
  _gui_::game_dialog::_id = id;
  const chip_kind& k = kind_of(chip);
  _type = k.type;
  const unsigned short colours[4] = {0, k.colours[0], k.colours[1], k.colours[2]};
  const smartstr path = get_portrait_path(shared::get_prod(chip ? chip->_prod : chip_product));
  _sprite = make_sprite(path.c_str(), 0, colours, {0, 0, picture_size, picture_size},
                        {frame_rect._x - 4, frame_rect._y + 1, picture_size, picture_size});
}

// One step a frame, whatever the elapsed count.
void zav_chip_menu::update(int) {
  _timer += _rate;
  int level = level_at(_timer);
  if (level < 0) level = _sprite._swap_state;
  // Stopping at both ends keeps the counter within 0 to 16. The count starts at 0 but is stepped
  // before this test, so 0 is met only on the way back.
  if (_timer == 0 || _timer >= settled) _rate = 0;
  _sprite.color_swap(level);
  _dialog.color_swap(level);
  if (_timer == 0) exit();
}

void zav_chip_menu::input() {
  // Keys count only while the flash stands still; one pressed during the brightening is ignored,
  // and the next update after an accepted key goes to step 15.
  if (_rate == 0 && nvl::input::game_key_down()) _rate = -1;
}

void zav_chip_menu::draw() {
  _dialog.draw(0, 0, cache._dialog_color);
  _sprite.draw(video::_color_surface);
}

void zav_chip_menu::exit() const {
  // The question is asked before the dialogue is closed, while this menu's type is still at hand.
  ask_about_chip_while_open(static_cast<char>(_type));
  _gui_::game_dialog::close_gui();
}

void load_chip_portrait(animatron* dst, const item* chip) {
  const int id = chip ? chip->_id : 0;
  const portrait_file* f = &null_file;
  // No entry has id 0, so a null chip keeps the null picture, as an unlisted id does.
  for (const portrait_file& c : chip_files)
    if (c.id == id) f = &c;
  set_root_colours(dst, *f);
  load_item_portrait(dst, f->file);
}

void load_bow_item_portrait(animatron* dst, const item* bow) {
  const int id = bow ? bow->_id : 0;
  if (id == 203) return load_item_portrait(dst, "yoyo.bmp");
  if (id == 209) return load_item_portrait(dst, "cap.bmp");
  set_root_colours(dst, null_file);
  load_item_portrait(dst, null_file.file);
}

char** make_map_screen_arg(entity* map_object) {
  // Wide enough for any int, sign included.
  static char map_id[16], location[16];
  // The array points into the static buffers, so each call overwrites the texts an earlier caller
  // still holds. Without a map or an object the matching text is "0".
  static char* args[2] = {map_id, location};
  const int map = world && world->_map ? world->_map->_id : 0;
  const int at = map_object ? nvl::str::strtoi(map_object->_name) : 0;
  std::snprintf(map_id, sizeof map_id, "%d", map);
  std::snprintf(location, sizeof location, "%d", at);
  return args;
}

namespace {

zav_chip_menu& menu_at(void* menu) { return *static_cast<zav_chip_menu*>(menu); }

}  // namespace

void register_zav_chip_menu() {
  _gui_::builders.zav_chip = [](entity* chip) { _gui_::d.store(zav_chip_menu(chip)); };
  _gui_::routes[zav_chip_menu::id] = {&typeid(zav_chip_menu), [](void* m, _player_*) { menu_at(m).input(); },
                                      [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                                      [](void* m) { menu_at(m).draw(); }};
  gui_hooks.make_map_screen_arg = make_map_screen_arg;
}
