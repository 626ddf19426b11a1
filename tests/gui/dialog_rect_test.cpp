/*
 * Checks how a frame is cut from a 24 x 24 style image into 8 x 8 tiles, where they land and in
 * which colours they are drawn. The fixture writes an image for each style before a test builds
 * its frames. Tiles are stored column by column, and the tests index the list by that order.
 */
#include "gui/dialog_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/box_images.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

using pixel_kit::nine_slice_image;

class DialogRect : public drawing::scene {
 protected:
  void SetUp() override {
    drawing::scene::SetUp();
    for (const char* style : dialog_rect::style_texture) pixel_kit::write_image(style, 24, 24, nine_slice_image());
  }
};

struct tile_place {
  int src_x, dst_x;
};

// Takes the top tile of each column by stepping a whole column at a time, so rows must be the
// frame's real row count; zero would loop without end on a frame that has tiles.
std::vector<tile_place> first_row(const dialog_rect& frame, int rows) {
  std::vector<tile_place> row;
  for (int i = 0; i < frame.size(); i += rows) row.push_back({frame._tile[i]._src_rect._x, frame._tile[i]._dst_rect._x});
  return row;
}

TEST_F(DialogRect, ColumnsAndRowsAreCutNineSliceFashion) {
  dialog_rect frame({0, 112, 160, 48});
  // 160 / 8 = 20 columns times 48 / 8 = 6 rows, so index 119 is the bottom right corner and index
  // 6 opens the second column.
  ASSERT_EQ(frame.size(), 120);
  const sprite& top_left = frame._tile[0];
  EXPECT_EQ(top_left._src_rect, (__nvn_rect<int>{0, 0, 8, 8}));
  EXPECT_EQ(top_left._dst_rect, (__nvn_rect<int>{0, 112, 8, 8}));
  const sprite& bottom_right = frame._tile[119];
  EXPECT_EQ(bottom_right._src_rect, (__nvn_rect<int>{16, 16, 8, 8}));
  EXPECT_EQ(bottom_right._dst_rect, (__nvn_rect<int>{152, 152, 8, 8}));
  // Column by column: the second tile is the first column's second row.
  EXPECT_EQ(frame._tile[1]._src_rect, (__nvn_rect<int>{0, 8, 8, 8}));
  EXPECT_EQ(frame._tile[6]._src_rect, (__nvn_rect<int>{8, 0, 8, 8}));
}

TEST_F(DialogRect, ALastColumnThatDoesNotFitEndsOnTheEdge) {
  struct width_case {
    int width;
    std::vector<tile_place> columns;
  };
  // From x = 10, width 20 puts tiles at 10 and 18 and pulls the last back to 10 + 20 - 8 = 22,
  // over part of its neighbour. A width of 5 still gets one whole tile, which passes the right
  // edge.
  const width_case cases[] = {
      {8, {{0, 10}}},
      {5, {{0, 10}}},
      {16, {{0, 10}, {16, 18}}},
      {20, {{0, 10}, {8, 18}, {16, 22}}},
      {18, {{0, 10}, {8, 18}, {16, 20}}},
      {24, {{0, 10}, {8, 18}, {16, 26}}},
  };
  for (const width_case& c : cases) {
    dialog_rect frame({10, 0, c.width, 8});
    const std::vector<tile_place> row = first_row(frame, 1);
    ASSERT_EQ(row.size(), c.columns.size()) << c.width;
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].src_x, c.columns[i].src_x) << c.width << " column " << i;
      EXPECT_EQ(row[i].dst_x, c.columns[i].dst_x) << c.width << " column " << i;
    }
  }
}

TEST_F(DialogRect, EmptyAndOversizedRectangles) {
  for (__nvn_rect<int> r : {__nvn_rect<int>{0, 0, 0, 0}, __nvn_rect<int>{0, 0, -8, 16}, __nvn_rect<int>{0, 0, 16, 0}})
    EXPECT_EQ(dialog_rect(r).size(), 0) << r._w << "x" << r._h;
  // 2^27 columns by 2^27 rows would overflow an int count, so the frame stops at its capacity; the
  // last tile kept ends at (160, 144).
  dialog_rect huge({0, 0, 1 << 30, 1 << 30});
  EXPECT_EQ(huge.size(), dialog_rect::capacity);
  EXPECT_EQ(huge._tile.back()._dst_rect, (__nvn_rect<int>{152, 136, 8, 8}));
}

TEST_F(DialogRect, StylesRebuildTheSameRectangle) {
  dialog_rect frame(2, {8, 8, 32, 16});
  EXPECT_EQ(frame._tile[0]._iif, video::load_image("dialog/dialog_special.bmp"));
  frame.set_style(1);
  EXPECT_EQ(frame.size(), 8);
  EXPECT_EQ(frame._rect, (__nvn_rect<int>{8, 8, 32, 16}));
  EXPECT_EQ(frame._tile[0]._iif, video::load_image("dialog/dialog_light.bmp"));
  frame.set_style(9);
  EXPECT_EQ(frame._style, 0);
  frame.free();
  EXPECT_EQ(frame.size(), 0);
}

TEST_F(DialogRect, DrawsCornersEdgesAndInsideInTheGivenColours) {
  const unsigned short colors[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};
  dialog_rect frame({0, 0, 40, 24});
  dialog_rect copy = frame;
  frame.free();  // a copy is a frame of its own
  // Drawn at (4, 2), the 40 x 24 frame covers x 4 to 43 and y 2 to 25, so the probes at x = 3 and
  // x = 44 lie just outside.
  copy.draw(4, 2, colors);
  const rgb red = drawing::colour_of(drawing::red_id), green = drawing::colour_of(drawing::green_id),
            blue = drawing::colour_of(drawing::blue_id);
  EXPECT_EQ(at(4, 2), red);
  EXPECT_EQ(at(3, 2), pixel_kit::black);
  EXPECT_EQ(at(12, 2), green);
  EXPECT_EQ(at(14, 12), blue);
  EXPECT_EQ(at(28, 2), green);
  EXPECT_EQ(at(36, 2), red);
  EXPECT_EQ(at(43, 25), red);
  EXPECT_EQ(at(44, 25), pixel_kit::black);
}

}  // namespace GLIMMERKIN_TEST_FILE
