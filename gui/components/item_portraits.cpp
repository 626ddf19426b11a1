/*
 * Chooses a portrait by the item's id alone, and falls back to the empty frame with its own
 * colours when the id has no picture.
 */
#include "gui/components/item_portraits.h"

#include "shared/item.h"

namespace {

struct chip_look {
  int id;
  const char* file;
  unsigned short c1, c2, c3;
};

// Ids 150 to 152 share one bitmap and differ only in their colours, so the table holds both.
constexpr chip_look chip_looks[] = {
    {150, "portrait/item/zav_chip_standard.bmp", 57960, 62882, 63298},
    {151, "portrait/item/zav_chip_standard.bmp", 18118, 24823, 37954},
    {152, "portrait/item/zav_chip_standard.bmp", 925, 31455, 38061},
    {4, "portrait/item/chip_01.bmp", 33600, 9, 63200},
    {5, "portrait/item/chip_02.bmp", 33600, 9, 56484},
};

constexpr const char* null_portrait = "portrait/item/null.bmp";

void load_null(animatron* dst) {
  dst->_sprite.set_colors(0, 24533, 64001, 64001);
  dst->load_texture(null_portrait);
}

}  // namespace

void load_chip_portrait(animatron* dst, const item* chip) {
  // A null chip is looked up as id 0, which no row of the table holds, so it ends at the empty
  // frame.
  const int id = chip ? chip->_id : 0;
  for (const chip_look& look : chip_looks) {
    if (look.id != id) continue;
    dst->_sprite.set_colors(0, look.c1, look.c2, look.c3);
    return dst->load_texture(look.file);
  }
  load_null(dst);
}

// The yo-yo and the cap keep the colours the owner gave.
void load_bow_item_portrait(animatron* dst, const item* bow) {
  // As with the chip, null becomes id 0 and matches neither picture.
  const int id = bow ? bow->_id : 0;
  if (id == 203) return dst->load_texture("portrait/item/yoyo.bmp");
  if (id == 209) return dst->load_texture("portrait/item/cap.bmp");
  load_null(dst);
}
