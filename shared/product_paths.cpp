/*
 * Joins a product's folder and file names into picture paths, and takes the portraits of the
 * player looks from fixed texts instead.
 */
#include "shared/product_paths.h"

smartstr get_portrait_path(const product* p) { return smartstr("portrait/") + p->_folder + p->_portrait; }

smartstr get_miniature_path(const product* p) { return smartstr("miniature/") + p->_folder + p->_miniature; }

smartstr get_named_miniature_path(const product* p) { return p->_miniature[0] ? get_miniature_path(p) : smartstr(); }

namespace {

bool is_player_look(int prod) { return prod >= 190 && prod <= 195; }

}  // namespace

const char* get_player_portrait_path(int prod, int /*bow_item*/) {
  // The order follows the player_look rows of product.cpp, because the index is the number less
  // 190: 193 picks entry 3, fk.bmp.
  static const char* const looks[] = {
      "portrait/player/mk.bmp", "portrait/player/ma.bmp", "portrait/player/ms.bmp",
      "portrait/player/fk.bmp", "portrait/player/fa.bmp", "portrait/player/fs.bmp",
  };
  if (!is_player_look(prod)) return "portrait/player/";
  return looks[prod - 190];
}

const char* get_named_player_portrait_path(int prod) {
  return is_player_look(prod) ? get_player_portrait_path(prod, 0) : "";
}
