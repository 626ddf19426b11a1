/*
 * Looks up map profiles by number and compares them with known rows, then checks that a repeated
 * lookup returns the same object and that numbers outside the table give null.
 */
#include "shared/map_profile.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

TEST(MapProfile, RowsOfTheTable) {
  struct row {
    int id;
    const char* file;
    int palette;
    int music;
    int camera_mode;
  };
  const row rows[] = {
      {1, "green.nvq", 5, 8, 4},
      {2, "green_border_station.nvq", 38, 0, 2},
      {5, "green_cowslip_box_truck.nvq", 14, 0, 2},
      {9, "green_cowslip_varnels_lab.nvq", 13, 7, 4},
      {11, "green_oakridge_school.nvq", 36, 0, 4},
      {16, "green_oakridge_dorvik_house.nvq", 37, 0, 2},
  };
  for (const row& r : rows) {
    map_profile* m = shared::get_map(r.id);
    ASSERT_NE(m, nullptr) << r.id;
    EXPECT_EQ(m->_id, r.id);
    EXPECT_STREQ(m->_filepath, r.file);
    EXPECT_EQ(m->_palette, r.palette);
    EXPECT_EQ(m->_soundtrack, r.music);
    EXPECT_EQ(m->_camera_mode, r.camera_mode);
    EXPECT_EQ(m->_x, 0);
    EXPECT_EQ(m->_y, 0);
  }
}

// Pointers are compared, not contents, so a second lookup that built an equal profile would fail.
TEST(MapProfile, BuiltOnceAndKept) {
  map_profile* lab = shared::get_map(9);
  EXPECT_EQ(shared::get_map(9), lab);
  for (int id = 1; id <= 16; ++id) EXPECT_NE(shared::get_map(id), nullptr) << id;
}

// Tries the neighbours 0 and 17 as well as the integer limits, where careless index arithmetic
// would overflow.
TEST(MapProfile, NoProfileOutsideOneToSixteen) {
  for (int id : {0, -1, 17, 39, 40, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(shared::get_map(id), nullptr) << id;
}

}  // namespace GLIMMERKIN_TEST_FILE
