/*
 * Checks how an item is assigned to a pocket, how an inventory stores items and how an optional
 * item is copied. The inventory tests add to and erase from one list and watch its count and its
 * vector together. The ownership test changes one copy and looks at the other.
 */
#include "shared/item.h"

#include <gtest/gtest.h>

#include <cstring>

namespace GLIMMERKIN_TEST_FILE {

item named(const char* name, long long usci = 0) {
  item it;
  std::strncpy(it._name, name, sizeof it._name - 1);
  it._usci = usci;
  return it;
}

// Mask bit 0x02 decides first and gives pocket 2. Without it, type 4 gives pocket 3 and the other
// types here give 1: mask 0x7D lacks the bit, so type 3 lands in 1.
TEST(PocketType, MaskThenTypeDecide) {
  struct row {
    char type;
    char mask;
    int pocket;
  };
  const row rows[] = {
      {0, 0, 1}, {4, 0, 3}, {0, 0x02, 2}, {4, 0x02, 2}, {6, 0x08, 1}, {4, 0x10, 3}, {-1, -1, 2}, {3, 0x7D, 1},
  };
  for (const row& r : rows) {
    item it;
    it._type = r.type;
    it._mask = r.mask;
    EXPECT_EQ(get_pocket_type(&it), r.pocket) << int(r.type) << " " << int(r.mask);
  }
}

TEST(Inventory, AddKeepsCopiesAndEraseClosesTheGap) {
  inventory inv;
  EXPECT_EQ(inv._size, 0);
  item a = named("apple", 1), b = named("bag", 2), c = named("cup", 3);
  EXPECT_EQ(inv.add(&a), 1);
  EXPECT_EQ(inv.add(&b), 1);
  EXPECT_EQ(inv.add(&c), 1);
  std::strcpy(a._name, "changed");
  EXPECT_STREQ(inv._item[0]._name, "apple");
  EXPECT_EQ(inv._size, 3);

  // Erasing index 1 moves the cup down from index 2.
  EXPECT_EQ(inv.erase(1), 1);
  ASSERT_EQ(inv._size, 2);
  EXPECT_EQ(inv._item[0]._usci, 1);
  EXPECT_EQ(inv._item[1]._usci, 3);

  EXPECT_EQ(inv.erase(0), 1);
  EXPECT_EQ(inv.erase(0), 1);
  EXPECT_EQ(inv._size, 0);
  EXPECT_TRUE(inv._item.empty());
}

TEST(Inventory, RefusesWhatWouldBreakItsCount) {
  inventory inv;
  item it = named("x");
  EXPECT_EQ(inv.add(nullptr), 0);
  EXPECT_EQ(inv.erase(0), 0);
  for (int i = 0; i < inventory::capacity; ++i) ASSERT_EQ(inv.add(&it), 1);
  EXPECT_EQ(inv._size, 127);
  EXPECT_EQ(inv.add(&it), 0);
  EXPECT_EQ(inv._size, 127);
  // A full inventory ends at index 126, so 127 is already outside.
  EXPECT_EQ(inv.erase(127), 0);
  EXPECT_EQ(inv.erase(-1), 0);
  EXPECT_EQ(inv._size, 127);
  inv.clear();
  EXPECT_EQ(inv._size, 0);
  EXPECT_TRUE(inv._item.empty());
}

TEST(OwnedItem, CopiesAreDeep) {
  owned_item a;
  EXPECT_FALSE(a);
  a.set(named("bow"));
  owned_item b = a;
  ASSERT_TRUE(b);
  EXPECT_NE(a.get(), b.get());
  std::strcpy(b->_name, "cap");
  EXPECT_STREQ(a->_name, "bow");
  owned_item none;
  b = none;
  EXPECT_FALSE(b);
  EXPECT_TRUE(a);
}

}  // namespace GLIMMERKIN_TEST_FILE
