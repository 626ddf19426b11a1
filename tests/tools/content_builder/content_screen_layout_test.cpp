// Screen backgrounds as the builder lays them out: where a screen draws a text or a figure on its
// background, the ground there is one slot whose colour that text or figure reads on.
#include <gtest/gtest.h>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(ContentScreenLayout, TextsAndFiguresStandOnAGroundOfOneSlot) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  struct ground {
    const char* path;
    int x, y, w, h;
    int slot;
    const char* what;
  };
  // The new character screen cuts its square (48, 40, 64, 56) in black, blue, white and black: the
  // row labels in black at (56, 48 + 16 row) and the figure at (84, 64) stand on white, the square's
  // frame is blue.
  const ground grounds[] = {
      {"dialog/new_player_screen.bmp", 56, 48, 16, 9, 2, "first row label"},
      {"dialog/new_player_screen.bmp", 56, 64, 16, 9, 2, "second row label"},
      {"dialog/new_player_screen.bmp", 56, 80, 16, 9, 2, "third row label"},
      {"dialog/new_player_screen.bmp", 84, 64, 16, 16, 2, "figure"},
      {"dialog/new_player_screen.bmp", 48, 88, 3, 8, 1, "square's frame"},
  };
  for (const ground& g : grounds) {
    const built_content::image p = built_content::read_image(g.path);
    ASSERT_GE(p.w, g.x + g.w) << g.path;
    ASSERT_GE(p.h, g.y + g.h) << g.path;
    int off = 0;
    for (int j = g.y; j < g.y + g.h; ++j)
      for (int i = g.x; i < g.x + g.w; ++i) off += p.px[static_cast<size_t>(j * p.w + i)] != g.slot + 1;
    EXPECT_EQ(off, 0) << g.what << ": pixels off slot " << g.slot;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
