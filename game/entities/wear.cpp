/*
 * Loads a worn item's picture by its number and turns it to the view that fits a direction.
 */
#include "game/entities/wear.h"

#include "content/wear_content.h"

void wear::set(unsigned char id) {
  if (id == 3) _height = 4;
  _id = id;
  const char* path = wear_content::_wear_paths[id];
  _fig.load_texture(path ? path : "0");
}

void wear::direction(nvn_dir dir) {
  if (dir == nvn_dir::UP)
    _fig.set_src_rect_xy(0, 0);
  else if (dir == nvn_dir::DOWN)
    _fig.set_src_rect_xy(0, 16);
  else if (dir == nvn_dir::LEFT || dir == nvn_dir::RIGHT)
    _fig.set_src_rect_xy(16, 0);
  // LEFT and RIGHT share one view, so the flip has to tell them apart.
  _fig.flip(dir);
}
