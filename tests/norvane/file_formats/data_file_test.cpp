/*
 * Checks the record list format in both directions: bytes into an array of entries, and a tree of
 * entries back into bytes. A record is a four-byte id with the low byte first, a type byte, the
 * value and a closing zero. The entry count and the write size are in-out arguments, and text goes
 * into buffers that the caller attaches to an entry beforehand.
 */
#include "norvane/file_formats/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GLIMMERKIN_TEST_FILE {

TEST(DataFile, ReadsEachRecordType) {
  // id 7 char 'q'; id 8 int -2; id 9 text "hi"; id 10 unknown type 5.
  const std::string bytes = std::string("\x07\0\0\0\x01q\0", 7) + std::string("\x08\0\0\0\x02\xfe\xff\xff\xff\0", 10) +
                            std::string("\x09\0\0\0\x03hi\0", 8) + std::string("\x0a\0\0\0\x05\0", 6);
  data_entry e[4];
  char text[8] = {};
  e[2]._str = text;
  e[2]._str_cap = sizeof text;
  data_entry* ptrs[4] = {&e[0], &e[1], &e[2], &e[3]};
  int count = 0;
  EXPECT_EQ(load_data_file(ptrs, 4, count, bytes.data(), static_cast<int>(bytes.size())),
            static_cast<int>(bytes.size()));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(e[0]._id, 7);
  EXPECT_EQ(e[0]._char, 'q');
  EXPECT_EQ(e[1]._int, -2);
  EXPECT_EQ(std::string(text, e[2]._str_len), "hi");
  EXPECT_EQ(e[3]._type, 5);
}

TEST(DataFile, StopsAtAnIncompleteRecordOrFullList) {
  const std::string bytes = std::string("\x01\0\0\0\x02\x05\0\0\0\0", 10) + std::string("\x02\0\0\0\x03unterminated", 17);
  data_entry e[2];
  data_entry* ptrs[2] = {&e[0], &e[1]};
  int count = 0;
  // The second text has no closing zero, so reading ends after the first 10 bytes and the count
  // stays at 1.
  EXPECT_EQ(load_data_file(ptrs, 2, count, bytes.data(), static_cast<int>(bytes.size())), 10);
  EXPECT_EQ(count, 1);
  count = 1;  // only one slot left
  const std::string two = std::string("\x01\0\0\0\x01x\0", 7) + std::string("\x01\0\0\0\x01y\0", 7);
  // Loading appends from the count passed in: x fills slot 1, and the return value 7 is where the
  // y record starts.
  EXPECT_EQ(load_data_file(ptrs, 2, count, two.data(), 14), 7);
  EXPECT_EQ(count, 2);
}

TEST(DataFile, TextsAreCutToTheirBuffer) {
  const std::string bytes = std::string("\x03\0\0\0\x03longer text\0", 17);
  char small[4];
  data_entry e;
  e._str = small;
  e._str_cap = sizeof small;
  data_entry* ptrs[1] = {&e};
  int count = 0;
  EXPECT_EQ(load_data_file(ptrs, 1, count, bytes.data(), 17), 17);
  // The text is cut at four bytes with no terminator, so its end comes from _str_len; the record
  // is still consumed whole.
  EXPECT_EQ(std::string(small, e._str_len), "long");
  data_entry no_buffer;
  ptrs[0] = &no_buffer;
  count = 0;
  EXPECT_EQ(load_data_file(ptrs, 1, count, bytes.data(), 17), 17);
  EXPECT_EQ(no_buffer._str_len, 0);
}

TEST(DataFile, WrittenRecordsReadBack) {
  auto tree = std::make_unique<data_tree>();
  char name[16];
  tree->_entries[40]._str = name;
  tree->_entries[40]._str_cap = sizeof name;
  add_data_point(tree.get(), 3, 'z');
  add_data_point(tree.get(), 12, 123456);
  add_data_point(tree.get(), 40, "Glimmer", 7);
  testing::internal::CaptureStdout();
  add_data_point(tree.get(), 0, 'x');
  add_data_point(tree.get(), data_tree::capacity, 1);
  // Ids 0 and data_tree::capacity are outside the usable range; the size below, 7 + 10 + 13, shows
  // that neither was stored.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("ERROR\t", 0), 0u);

  char buffer[64];
  int size = sizeof buffer;
  EXPECT_EQ(write_data_file(buffer, &size, *tree), 0);
  EXPECT_EQ(size, 7 + 10 + 13);

  data_entry back[3];
  char text[16];
  back[2]._str = text;
  back[2]._str_cap = sizeof text;
  data_entry* ptrs[3] = {&back[0], &back[1], &back[2]};
  int count = 0;
  EXPECT_EQ(load_data_file(ptrs, 3, count, buffer, size), size);
  EXPECT_EQ(back[0]._id, 3);
  EXPECT_EQ(back[0]._char, 'z');
  EXPECT_EQ(back[1]._id, 12);
  EXPECT_EQ(back[1]._int, 123456);
  EXPECT_EQ(back[2]._id, 40);
  EXPECT_EQ(std::string(text, back[2]._str_len), "Glimmer");

  size = 12;  // room for the first record only
  // The size goes in as 12 and comes out as 7: the second record would end at byte 17, so it is
  // left out whole.
  EXPECT_EQ(write_data_file(buffer, &size, *tree), -1);
  EXPECT_EQ(size, 7);
}

}  // namespace GLIMMERKIN_TEST_FILE
