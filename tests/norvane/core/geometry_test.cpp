/*
 * Checks the rectangle, pair, pivot, polyline and mesh shapes on small integer cases. The main
 * thing to keep straight is whether contact at an edge counts: for rectangles collides needs real
 * overlap and touches accepts a shared edge, while a mesh has these two names the other way round.
 */
#include "norvane/core/geometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "norvane/core/nvl_math.h"

namespace GLIMMERKIN_TEST_FILE {

using rect = __nvn_rect<int>;

TEST(Rect, CollidesExcludesEdgesTouchesIncludesThem) {
  struct Case {
    rect a, b;
    bool collides, touches;
  } cases[] = {
      {{0, 0, 16, 16}, {16, 0, 16, 16}, false, true},   // shared edge
      {{0, 0, 16, 16}, {15, 15, 16, 16}, true, true},   // one pixel of overlap
      {{0, 0, 16, 16}, {17, 0, 16, 16}, false, false},  // a pixel apart
      {{0, 0, 16, 16}, {0, 16, 16, 16}, false, true},   // shared edge below
      {{0, 0, 16, 16}, {4, 4, 2, 2}, true, true},       // contained
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.collides(c.b), c.collides) << c.b._x << "," << c.b._y;
    // Both tests must give the same answer with the operands swapped.
    EXPECT_EQ(c.b.collides(c.a), c.collides);
    EXPECT_EQ(c.a.touches(c.b), c.touches) << c.b._x << "," << c.b._y;
    EXPECT_EQ(c.b.touches(c.a), c.touches);
  }
}

TEST(Rect, PointsInsideAndCentre) {
  rect r(0, 0, 16, 16);
  EXPECT_TRUE(r.touches(16, 16));
  EXPECT_TRUE(r.touches(0, 0));
  EXPECT_FALSE(r.touches(17, 3));
  EXPECT_TRUE(rect(1, 1, 14, 14).inside(&r));
  // inside is strict: sharing the left edge at 0 is enough to fail.
  EXPECT_FALSE(rect(0, 1, 14, 14).inside(&r));
  // 10 + 5 / 2 = 12 in whole numbers.
  EXPECT_EQ(rect(10, 0, 5, 0).get_center_x(), 12);
  EXPECT_EQ(rect(0, -10, 0, -5).get_center_y(), -12);  // truncated toward zero
  rect c(0, 0, 16, 8);
  c.set_center_x(40);
  c.set_center_y(40);
  // The size stays and the corner moves: 40 - 16 / 2 = 32 and 40 - 8 / 2 = 36.
  EXPECT_EQ(c, rect(32, 36, 16, 8));
}

TEST(Rect, EmptyClearAndConstructors) {
  EXPECT_TRUE(rect().empty());
  // Empty means that all fields are 0, not that the area is: this one has no height but still
  // counts as filled.
  EXPECT_FALSE(rect(0, 0, 1, 0).empty());
  rect r(3, 4);
  EXPECT_EQ(r.get_right(), 3);
  EXPECT_EQ(r.get_bottom(), 4);
  r = rect(1, 2, 3, 4);
  r.clear();
  EXPECT_TRUE(r.empty());
}

TEST(Rect, ExpandGrowsToTheBoundingBox) {
  struct Case {
    // The result is stored as a position and a size, so moving the left edge from 10 to 0 while
    // the right stays at 20 makes the width 20.
    rect a, b, expected;
  } cases[] = {
      {{10, 10, 10, 10}, {0, 0, 5, 5}, {0, 0, 20, 20}},
      {{10, 10, 10, 10}, {25, 30, 5, 5}, {10, 10, 20, 25}},
      {{10, 10, 10, 10}, {12, 12, 2, 2}, {10, 10, 10, 10}},
      {{10, 10, 10, 10}, {0, 12, 40, 2}, {0, 10, 40, 10}},
  };
  for (const Case& c : cases) {
    rect r = c.a;
    r.expand(c.b);
    EXPECT_EQ(r, c.expected) << r._x << " " << r._y << " " << r._w << " " << r._h;
  }
}

TEST(SmallRecords, PairAndQuadruple) {
  EXPECT_TRUE(__TEMPLATE_O2<int>().empty());
  EXPECT_FALSE(__TEMPLATE_O2<int>(0, 1).empty());
  __TEMPLATE_O4<unsigned short> q;
  EXPECT_EQ(q._x + q._y + q._z + q._w, 0);
  __TEMPLATE_O4<char> c('a', 'b', 'c', 'd');
  EXPECT_EQ(c._w, 'd');
}

TEST(Pivot, OwnsACopyOfItsTitle) {
  char title[] = "gate";
  __nvn_pivot<int> p(32, 48, 7, title);
  title[0] = 'x';
  EXPECT_STREQ(p._str.get(), "gate");
  __nvn_pivot<int> copy = p;
  // Each pivot holds its own text, so a copy can outlive its source.
  EXPECT_NE(copy._str.get(), p._str.get());
  EXPECT_STREQ(copy._str.get(), "gate");
  EXPECT_EQ(copy._x, 32);
  EXPECT_EQ(copy._y, 48);
  EXPECT_EQ(copy._id, 7);
  EXPECT_STREQ(__nvn_pivot<int>(0, 0, 0, nullptr)._str.get(), "");
}

TEST(Polyline, CollidesWithTheBoundingBoxEdgesIncluded) {
  // The points run from bottom right to top left, so the box must be sorted to 0..10 by 0..20
  // before it is compared.
  __nvn_polyline<int> line({10, 20}, {0, 0});
  EXPECT_EQ(line.p1()._x, 10);
  EXPECT_EQ(line.p2()._y, 0);
  EXPECT_TRUE(line.collides(rect(10, 20, 5, 5)));
  EXPECT_TRUE(line.collides(rect(-5, -5, 5, 5)));
  // Starts one past the right edge at 10, so there is no contact.
  EXPECT_FALSE(line.collides(rect(11, 0, 5, 5)));
}

TEST(Mesh, PartsAndEdges) {
  nvn_mesh m;
  // A mesh with no parts collides with nothing and reports 0 for its edges and positions.
  EXPECT_FALSE(m.collides(rect(0, 0, 1, 1)));
  EXPECT_EQ(m.get_rand_x(), 0);
  EXPECT_EQ(m.get_left(), 0);
  m.add_rect(rect(0, 0, 32, 32));
  m.add_rect(rect(64, -16, 32, 32));
  EXPECT_EQ(m._size, 2);
  EXPECT_EQ(m.get_left(), 0);
  EXPECT_EQ(m.get_top(), -16);
  // 64 + 32 = 96 from the second part, while the bottom comes from the first, as -16 + 32 is only
  // 16.
  EXPECT_EQ(m.get_right(), 96);
  EXPECT_EQ(m.get_bottom(), 32);
  // touches asks the parts for overlap, collides for contact.
  EXPECT_FALSE(m.touches(rect(32, 0, 8, 8)));
  EXPECT_TRUE(m.collides(rect(32, 0, 8, 8)));
  EXPECT_TRUE(m.touches(rect(31, 0, 8, 8)));
}

TEST(Mesh, RandomPositionsFitATile) {
  // The generator's state is global, so it is saved and put back to keep other tests' draws the
  // same.
  unsigned saved = nvl::math::_rand_state;
  nvn_mesh m;
  m.add_rect(rect(0, 0, 32, 32));
  m.add_rect(rect(100, 200, 48, 16));
  for (int i = 0; i < 200; ++i) {
    int x = m.get_rand_x(), y = m.get_rand_y();
    // A position leaves room for 16 pixels within its part: 32 - 16 = 16, and 100 + 48 - 16 = 132.
    EXPECT_TRUE((x >= 0 && x <= 16) || (x >= 100 && x <= 132)) << x;
    // The second part is just 16 high, which leaves 200 as its only y.
    EXPECT_TRUE((y >= 0 && y <= 16) || y == 200) << y;
  }
  nvl::math::_rand_state = saved;
}

}  // namespace GLIMMERKIN_TEST_FILE
