/*
 * Checks the table of world token conditions and how get_token finds them by token id. get_token
 * appends after the entries the caller's list already has, raises the size and stops at the
 * capacity it is given. The list receives pointers to the table's own records, so a status written
 * through one list is seen by later lookups.
 */
#include "content/world_tokens_content.h"

#include <gtest/gtest.h>

#include <string>

namespace GLIMMERKIN_TEST_FILE {

class WorldTokens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_tokens_content::init_tokens(); }

  struct found {
    world_token_condition* list[world_tokens_content::max_conditions] = {};
    int size = 0;
  };
  // Each lookup starts from an empty list with room for max_conditions. The pointers in the result
  // belong to the table, so nothing is freed here.
  static found lookup(int id) {
    found f;
    world_tokens_content::get_token(f.list, &f.size, world_tokens_content::max_conditions, id);
    return f;
  }
};

TEST_F(WorldTokens, TwelveConditionsInTableOrder) {
  ASSERT_EQ(world_tokens_content::_size, 12);
  // Token 4 has two conditions, at places 4 and 5, so ids are not unique and a lookup may return
  // more than one record.
  const int ids[] = {17, 18, 19, 7, 4, 4, 12, 1, 3, 6, 2, 10};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(world_tokens_content::_tokens[i]->_id, ids[i]) << i;
  // The suite has already run init_tokens once. A second run must leave twelve entries instead of
  // appending twelve more.
  world_tokens_content::init_tokens();
  EXPECT_EQ(world_tokens_content::_size, 12);
}

TEST_F(WorldTokens, TokenFourHasTheCharacterThenTheEntryway) {
  found f = lookup(4);
  ASSERT_EQ(f.size, 2);
  EXPECT_EQ(f.list[0]->_entity_id, 213);
  EXPECT_EQ(f.list[0]->_map, 0);
  EXPECT_EQ(f.list[1]->_entity_id, 0);
  EXPECT_EQ(f.list[1]->_map, 3);
  EXPECT_EQ(f.list[1]->_entryway_id._x, 1);
  EXPECT_EQ(f.list[1]->_entryway_id._y, 2);
}

TEST_F(WorldTokens, KindsOfCondition) {
  struct row {
    int token, map, entity, region, entry1, entry2;
  };
  // Map 0 is a value of its own: token 10 has it together with region 500, while tokens 17 and 7
  // carry -1. Token 4 is left out because its two conditions would fail the size check below.
  const row rows[] = {
      {17, -1, 0, 0, 0, 0}, {7, -1, 0, 0, 0, 0}, {12, 2, 0, 0, 3, 4}, {1, 5, 0, 0, 0, 0},
      {3, 3, 0, 0, 0, 0},   {6, 9, 0, 0, 0, 0},  {2, 1, 0, 0, 0, 0},  {10, 0, 0, 500, 0, 0},
  };
  for (const row& r : rows) {
    found f = lookup(r.token);
    ASSERT_EQ(f.size, 1) << r.token;
    const world_token_condition& c = *f.list[0];
    EXPECT_EQ(c._map, r.map) << r.token;
    EXPECT_EQ(c._entity_id, r.entity) << r.token;
    EXPECT_EQ(c._region_id, r.region) << r.token;
    EXPECT_EQ(c._entryway_id._x, r.entry1) << r.token;
    EXPECT_EQ(c._entryway_id._y, r.entry2) << r.token;
    EXPECT_EQ(c._status, 0) << r.token;
  }
}

TEST_F(WorldTokens, UnknownTokensFindNothing) {
  for (int id : {5, 0, -1, 11, 500, INT32_MIN, INT32_MAX}) EXPECT_EQ(lookup(id).size, 0) << id;
}

TEST_F(WorldTokens, LookupsAppendAndShareTheRecords) {
  world_token_condition* list[3] = {};
  int size = 0;
  world_tokens_content::get_token(list, &size, 3, 12);
  // Token 12 took place 0, so the two conditions of token 4 go to places 1 and 2 and fill the list
  // exactly.
  world_tokens_content::get_token(list, &size, 3, 4);
  ASSERT_EQ(size, 3);
  EXPECT_EQ(list[0]->_id, 12);
  EXPECT_EQ(list[2]->_id, 4);

  // A token list writes its status into the table's own records.
  list[1]->_status = 1;
  list[2]->_status = 1;
  found again = lookup(4);
  EXPECT_EQ(again.list[0]->_status, 1);
  EXPECT_EQ(again.list[1]->_status, 1);
  // The records outlive this test, so the status goes back to 0 for whatever reads them next.
  list[1]->_status = list[2]->_status = 0;
}

TEST_F(WorldTokens, AFullListTakesNoMoreAndSaysSo) {
  struct fill_case {
    int capacity, size_before, expected_size;
  };
  // Token 4 needs two places. With capacity 1 and size 0 the first condition fits and the second
  // is refused; with capacity 2 and size 2 nothing fits. Each case therefore ends at its capacity
  // and prints the error.
  const fill_case cases[] = {{1, 0, 1}, {2, 1, 2}, {2, 2, 2}, {0, 0, 0}};
  for (const fill_case& c : cases) {
    world_token_condition* list[3] = {};
    world_token_condition guard;
    // A write past the capacity would replace this pointer, which is compared again after the
    // call.
    list[c.capacity < 3 ? c.capacity : 2] = &guard;  // the first entry past the capacity
    int size = c.size_before;
    testing::internal::CaptureStdout();
    world_tokens_content::get_token(list, &size, c.capacity, 4);  // two conditions
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(size, c.expected_size) << c.capacity << " " << c.size_before;
    EXPECT_EQ(list[c.capacity < 3 ? c.capacity : 2], &guard) << c.capacity;
    EXPECT_NE(out.find("ERROR\t(get_token)"), std::string::npos) << out;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
