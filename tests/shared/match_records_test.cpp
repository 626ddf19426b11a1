/*
 * Checks who owns the data in the records of a match. Events are built from raw buffers that the
 * test then overwrites, and profiles and teams are copied or moved while the source is inspected.
 * Together the cases fix which operations duplicate data and which hand it over.
 */
#include "shared/match_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace GLIMMERKIN_TEST_FILE {

TEST(MatchEvent, KeepsItsOwnValuesAndText) {
  // The value 200 does not fit a signed char and must still read back as 200, so stored values
  // count as unsigned.
  char values[3] = {1, 2, static_cast<char>(200)};
  char text[] = "HIT";
  match_event e(7, 24, values, 3, text);
  values[0] = 9;
  text[0] = 'X';
  EXPECT_EQ(e._id, 7);
  EXPECT_EQ(e._type, 24);
  ASSERT_EQ(e._size, 3);
  EXPECT_EQ(e._values[0], 1);
  EXPECT_EQ(e._values[2], 200);
  ASSERT_TRUE(e._str);
  EXPECT_EQ(*e._str, "HIT");

  match_event copy = e;
  EXPECT_EQ(copy._values, e._values);
  EXPECT_EQ(*copy._str, "HIT");
}

// A null text leaves no string at all, while an empty text gives a string that is present and
// empty. The two must stay distinguishable.
TEST(MatchEvent, EmptyAndLargeCounts) {
  match_event none(1, 3, nullptr, 0, nullptr);
  EXPECT_EQ(none._size, 0);
  EXPECT_TRUE(none._values.empty());
  EXPECT_FALSE(none._str);

  // A count byte above 127 is a count, not a negative number.
  char values[255];
  for (int i = 0; i < 255; ++i) values[i] = static_cast<char>(i);
  match_event big(2, 5, values, static_cast<char>(255), "");
  EXPECT_EQ(big._size, 255);
  EXPECT_EQ(big._values.size(), 255u);
  EXPECT_EQ(big._values[254], 254);
  EXPECT_EQ(*big._str, "");

  // A count without bytes carries nothing.
  match_event missing(3, 5, nullptr, 4, nullptr);
  EXPECT_EQ(missing._size, 0);
}

TEST(BoxerProfile, StartsEmptyAndCopiesDeeply) {
  boxer_profile p;
  EXPECT_EQ(p._usci, 0);
  EXPECT_STREQ(p._name, "");
  EXPECT_EQ(p._items._size, 0);
  EXPECT_FALSE(p._bow_item);
  EXPECT_FALSE(p._chip_item);
  EXPECT_EQ(p._moves[6]._id, 0);
  EXPECT_EQ(p._status._sp, 0);

  item chip;
  std::strcpy(chip._name, "CHIP");
  p._chip_item.set(chip);
  p._items.add(&chip);
  boxer_profile q = p;
  // Different addresses with equal names show that the chip was duplicated and not shared.
  ASSERT_TRUE(q._chip_item);
  EXPECT_NE(q._chip_item.get(), p._chip_item.get());
  EXPECT_STREQ(q._chip_item->_name, "CHIP");
  EXPECT_EQ(q._items._size, 1);
}

TEST(TeamStats, CopyKeepsAndMoveEmptiesTheSource) {
  std::vector<boxer_profile> side(2);
  side[1]._usci = 42;
  team_stats a(5, std::move(side));
  EXPECT_EQ(a._id, 5);
  ASSERT_EQ(a._vec.size(), 2u);

  team_stats copy = a;
  EXPECT_EQ(copy._vec.size(), 2u);
  EXPECT_EQ(a._vec.size(), 2u);

  team_stats moved = std::move(a);
  EXPECT_EQ(moved._id, 5);
  EXPECT_EQ(moved._vec[1]._usci, 42);
  // Reading the source after the move is deliberate: its list must be empty, so no boxer is held
  // twice.
  EXPECT_TRUE(a._vec.empty());

  team_stats assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned._vec.size(), 2u);
  EXPECT_TRUE(moved._vec.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
