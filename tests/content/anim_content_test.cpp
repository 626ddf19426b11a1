/*
 * Checks the two lookups an entity's picture depends on: from an operation number to a folder
 * word, and from a text key to a sequence of frames. The tests share one table, filled once, and
 * find it through the keys that key() joins together or through keys written out in full. The last
 * test tries to add to that table but must leave it as it was, so the tests hold in whatever order
 * they run.
 */
#include "content/anim_content.h"

#include <gtest/gtest.h>

#include <string>

namespace GLIMMERKIN_TEST_FILE {

class AnimContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { anim_content::init_animations(); }

  // The key an entity builds: its prefix, its operation's folder word and the facing word.
  static std::string key(const char* prefix, int opr, const char* facing) {
    // Operation 6 with no prefix and "up" gives "bike/up". The operation must be one that
    // anim_path knows, since adding its null result to a string is undefined.
    return std::string(prefix) + anim_content::anim_path(opr) + facing;
  }
};

TEST_F(AnimContent, OperationPaths) {
  struct row {
    int opr;
    const char* path;
  };
  const row rows[] = {{0, "walk/"},  {4, "walk/"},  {5, "swim/"},  {6, "bike/"},  {7, "idle/"},  {10, "fish/"},
                      {13, "walk/"}, {16, "net/"},  {22, "idle/"}, {23, "walk/"}, {29, "walk/"}, {30, "idle/"},
                      {31, "ebike/"}, {34, "/"},    {36, "fish/"}, {39, "idle/"}, {40, "/"}};
  for (const row& r : rows) EXPECT_STREQ(anim_content::anim_path(r.opr), r.path) << r.opr;
  // One step past either end, -1 and 41, already gives null, while 40 still gives "/".
  for (int opr : {-1, 41, 1000, INT32_MIN}) EXPECT_EQ(anim_content::anim_path(opr), nullptr) << opr;
}

TEST_F(AnimContent, SequenceFrames) {
  struct row {
    const char* key;
    animation_frame first, second;
  };
  const row rows[] = {
      {"walk/up", {32, 0, 16, 16, 0, 0, 0}, {48, 0, 16, 16, 0, 0, 0}},
      {"walk/go/horiz", {64, 0, 16, 16, 0, 0, 0}, {80, 0, 16, 16, 0, 0, 1}},
      {"swim/go/down", {0, 16, 16, 16, 0, 0, 0}, {0, 16, 16, 16, 0, 0, 1}},
      {"bike/go/up", {32, 16, 16, 16, 0, 0, 0}, {48, 16, 16, 16, 0, 0, 1}},
      {"cart/go/down", {32, 80, 16, 16, 0, 0, 0}, {48, 80, 16, 16, 0, 0, 1}},
      {"bug/walk/horiz", {32, 0, 8, 8, 0, 0, 0}, {40, 0, 8, 8, 0, 1, 1}},
      {"bug/walk/go/horiz", {0, 0, 8, 8, 0, 0, 0}, {8, 0, 8, 8, 0, 2, 1}},
      {"xl/walk/down", {0, 24, 24, 24, 0, 0, 0}, {0, 24, 24, 24, 0, 0, 1}},
  };
  // The last value has to be compared too: the two frames of "swim/go/down" differ in nothing
  // else.
  auto same = [](const animation_frame& a, const animation_frame& b) {
    return a._x == b._x && a._y == b._y && a._w == b._w && a._h == b._h && a._offset_x == b._offset_x &&
           a._offset_y == b._offset_y && a._anim_flip == b._anim_flip;
  };
  for (const row& r : rows) {
    const animation_sequence* seq = anim_content::find(r.key);
    ASSERT_NE(seq, nullptr) << r.key;
    EXPECT_EQ(seq->_len, 2) << r.key;
    EXPECT_TRUE(same(seq->_frames[0], r.first)) << r.key;
    EXPECT_TRUE(same(seq->_frames[1], r.second)) << r.key;
    // The slot after the last frame must still hold its default values.
    EXPECT_TRUE(same(seq->_frames[2], animation_frame{})) << r.key;
  }
  // A sequence added under a new key changes this total.
  EXPECT_EQ(anim_content::_anim_sequences.size(), 27u);
}

TEST_F(AnimContent, EntityKeys) {
  EXPECT_NE(anim_content::find(key("", 6, "up").c_str()), nullptr);
  // Compares addresses, so both keys must lead to the same stored entry, not to equal copies.
  EXPECT_EQ(anim_content::find(key("", 6, "horiz").c_str()), anim_content::find("bike/horiz"));
  EXPECT_NE(anim_content::find(key("bug/", 1, "horiz").c_str()), nullptr);
  // Fishing faces down only; swimming has no up-facing sequence on the move.
  EXPECT_EQ(anim_content::find(key("", 10, "up").c_str()), nullptr);
  EXPECT_EQ(anim_content::find("swim/go/up"), nullptr);
  EXPECT_EQ(anim_content::find(""), nullptr);
}

TEST_F(AnimContent, FirstSequenceOfAKeyStays) {
  // Length 1 and x 99 both differ from the stored 2 and 32, so replacing either one would show.
  animation_sequence other;
  other._len = 1;
  other._frames[0]._x = 99;
  anim_content::add_animation("walk/up", other);
  EXPECT_EQ(anim_content::find("walk/up")->_frames[0]._x, 32);
  EXPECT_EQ(anim_content::find("walk/up")->_len, 2);
}

}  // namespace GLIMMERKIN_TEST_FILE
