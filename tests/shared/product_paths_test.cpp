/*
 * Checks the picture paths built from product records and the list that gathers them. Products are
 * fetched by number, turned into portrait and miniature paths, and later looked up in the
 * catalogue's sorted list. The clothing table and the type names are checked by sample entries.
 */
#include "shared/product_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/wear_content.h"
#include "shared/catalogue_images.h"
#include "shared/zav_type.h"

namespace GLIMMERKIN_TEST_FILE {

// A path is the picture kind, the product's folder and its file name. Without a file the plain
// lookup stops at the folder, so 228 gives "miniature/character/", while the named lookup gives an
// empty text. Numbers 10 and -5 are outside the catalogue and get the fallback's pictures.
TEST(ProductPaths, PortraitAndMiniature) {
  struct row {
    int id;
    const char* portrait;
    const char* miniature;
    const char* named_miniature;  // empty where the product names no miniature file
  };
  const row rows[] = {
      {100, "portrait/creature/4_eel.bmp", "miniature/creature/fish.bmp", "miniature/creature/fish.bmp"},
      {260, "portrait/character/", "miniature/character/mk_1.bmp", "miniature/character/mk_1.bmp"},
      {80, "portrait/bug/", "miniature/bug/bug/tick.bmp", "miniature/bug/bug/tick.bmp"},
      {195, "portrait/player/fs.bmp", "miniature/player/fs.bmp", "miniature/player/fs.bmp"},
      {207, "portrait/pet/", "miniature/pet/dog_1.bmp", "miniature/pet/dog_1.bmp"},
      {228, "portrait/character/", "miniature/character/", ""},
      {12, "portrait/system/", "miniature/system/", ""},
      {20, "portrait/static/", "miniature/static/", ""},
      {10, "portrait/character/mannequin.bmp", "miniature/character/error.bmp", "miniature/character/error.bmp"},
      {-5, "portrait/character/mannequin.bmp", "miniature/character/error.bmp", "miniature/character/error.bmp"},
  };
  for (const row& r : rows) {
    const product* p = shared::get_prod(r.id);
    EXPECT_STREQ(get_portrait_path(p).c_str(), r.portrait) << r.id;
    EXPECT_STREQ(get_miniature_path(p).c_str(), r.miniature) << r.id;
    EXPECT_STREQ(get_named_miniature_path(p).c_str(), r.named_miniature) << r.id;
  }
}

TEST(ProductPaths, PlayerPortraits) {
  // Indexed by product number minus 190, so 192 picks entry 2 and expects
  // "portrait/player/ms.bmp".
  const char* files[] = {"mk", "ma", "ms", "fk", "fa", "fs"};
  for (int prod = 190; prod <= 195; ++prod) {
    std::string expected = std::string("portrait/player/") + files[prod - 190] + ".bmp";
    EXPECT_EQ(get_player_portrait_path(prod, 0), expected);
    // The second argument makes no difference to the path for these products.
    EXPECT_EQ(get_player_portrait_path(prod, 3), expected);
    EXPECT_EQ(get_player_portrait_path(prod, 0), std::string(get_portrait_path(shared::get_prod(prod)).c_str()));
    EXPECT_EQ(get_named_player_portrait_path(prod), expected);
  }
  for (int prod : {12, 189, 196, 0, -1, INT32_MAX}) {
    EXPECT_STREQ(get_player_portrait_path(prod, 0), "portrait/player/");
    EXPECT_STREQ(get_named_player_portrait_path(prod), "") << "names no picture";
  }
}

TEST(WearContent, ThreeClothingPictures) {
  wear_content::init_wear();
  EXPECT_STREQ(wear_content::_wear_paths[3], "miniature/bow/cap.bmp");
  EXPECT_STREQ(wear_content::_wear_paths[8], "miniature/bow/glasses.bmp");
  EXPECT_STREQ(wear_content::_wear_paths[146], "miniature/bow/player_mask/cap_backward.bmp");
  int others = 0;
  // A slot without a picture holds the text "0". Converting to std::string compares characters;
  // comparing the raw pointers would not.
  for (const char* path : wear_content::_wear_paths) others += std::string(path) == "0";
  EXPECT_EQ(others, 253);
}

TEST(ZavType, Names) {
  EXPECT_STREQ(ZAV_TYPE[0], "NULL");
  EXPECT_STREQ(ZAV_TYPE[7], "SOUND");
  EXPECT_STREQ(ZAV_TYPE[12], "STEEL");
}

TEST(CatalogueImages, CoversEveryProductPicture) {
  const std::vector<std::string> paths = catalogue_image_paths();
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  // Equal neighbours are enough to find duplicates, because sorting puts equal paths side by side.
  EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
  // Binary search gives reliable answers only on a sorted list, which is why the order is checked
  // first.
  auto listed = [&paths](const std::string& path) { return std::binary_search(paths.begin(), paths.end(), path); };
  // Runs past both ends of the catalogue, so the fallback's own pictures must be listed too.
  for (int id = -1; id <= 290; ++id) {
    const product* p = shared::get_prod(id);
    // A product without a file name would yield a bare folder, which is no picture and does not
    // belong in the list.
    if (p->_portrait[0]) {
      EXPECT_TRUE(listed(get_portrait_path(p).c_str())) << id;
    }
    if (p->_miniature[0]) {
      EXPECT_TRUE(listed(get_miniature_path(p).c_str())) << id;
    }
  }
  for (const char* path : {"miniature/bug/bug/bee.bmp", "portrait/item/zav_doll.bmp", "miniature/trap/bubble.bmp",
                           "portrait/creature/39_pearcock.bmp", "miniature/bow/player_mask/cap_backward.bmp",
                           "portrait/player/mk.bmp"})
    EXPECT_TRUE(listed(path)) << path;
  for (const std::string& path : paths) {
    EXPECT_TRUE(path.ends_with(".bmp")) << path;
    EXPECT_TRUE(path.starts_with("portrait/") || path.starts_with("miniature/")) << path;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
