/*
 * Fills the clothing picture table: "0" goes everywhere first, then three numbers get a picture
 * path.
 */
#include "content/wear_content.h"

const char* wear_content::_wear_paths[wear_content::slots] = {};

void wear_content::init_wear() {
  for (const char*& path : _wear_paths) path = "0";
  _wear_paths[3] = "miniature/bow/cap.bmp";
  _wear_paths[8] = "miniature/bow/glasses.bmp";
  _wear_paths[146] = "miniature/bow/player_mask/cap_backward.bmp";
}
