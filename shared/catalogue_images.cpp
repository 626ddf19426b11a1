/*
 * Collects picture paths from the products and the clothing table into one list.
 */
#include "shared/catalogue_images.h"

#include <algorithm>
#include <cstring>

#include "content/wear_content.h"
#include "shared/product_paths.h"

std::vector<std::string> catalogue_image_paths() {
  std::vector<std::string> paths;
  // The bound is inclusive, so the fallback product's pictures are listed too.
  for (int id = 0; id <= shared::fallback_product; ++id) {
    const product* p = shared::get_prod(id);
    if (p->_portrait[0]) paths.emplace_back(get_portrait_path(p).c_str());
    if (p->_miniature[0]) paths.emplace_back(get_miniature_path(p).c_str());
    if (p->_ele_type == 4 && p->_portrait[0] && std::strcmp(p->_folder, "player/") == 0)
      paths.emplace_back(get_player_portrait_path(id, 0));
  }
  // An empty first slot means the table is unfilled, and strcmp below needs real strings.
  if (!wear_content::_wear_paths[0]) wear_content::init_wear();
  for (const char* wear : wear_content::_wear_paths)
    if (std::strcmp(wear, "0") != 0) paths.emplace_back(wear);
  // unique drops only neighbouring repeats, so sorting must come first.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}
