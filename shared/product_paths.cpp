#include "shared/product_paths.h"

smartstr get_portrait_path(const product* p) { return smartstr("portrait/") + p->_folder + p->_portrait; }

smartstr get_miniature_path(const product* p) { return smartstr("miniature/") + p->_folder + p->_miniature; }

smartstr get_named_miniature_path(const product* p) { return p->_miniature[0] ? get_miniature_path(p) : smartstr(); }

const char* get_player_portrait_path(int prod, int /*bow_item*/) {
  static const char* const looks[] = {
      "portrait/player/mk.bmp", "portrait/player/ma.bmp", "portrait/player/ms.bmp",
      "portrait/player/fk.bmp", "portrait/player/fa.bmp", "portrait/player/fs.bmp",
  };
  if (prod < 190 || prod > 195) return "portrait/player/";
  return looks[prod - 190];
}
