/*
 * Checks how entities are found, added and removed by id, product, rectangle and mask bits, and
 * how small changes of state reach them. The tests place entities through the shared fixture, call
 * free functions that take an id or a pointer, and read the result from world->_entities or from
 * the entity itself. The player's own entity and the phaser's list are separate from the world's
 * list, so the tests that need them fill them by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/entities/entity_machine.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

class EntityLookup : public ::testing::Test {
 protected:
  entity_world fixture;

  std::vector<int> listed_ids() {
    std::vector<int> ids;
    for (const auto& e : world->_entities) ids.push_back(e->_usci);
    return ids;
  }
};

// The two holders of 7 stand next to each other because a removal that steps on after erasing
// would skip the second. Both must go, leaving 1 and 2 in the order they were placed.
TEST_F(EntityLookup, ErasingAnIdRemovesNeighbouringHoldersAndKeepsTheOthersInOrder) {
  fixture.place(1, walker, 0, 0);
  auto a = std::make_shared<entity_computer>(7, walker, 16, 0);
  auto b = std::make_shared<entity_computer>(7, walker, 32, 0);
  world->_entities.push_back(a);
  world->_entities.push_back(b);
  fixture.place(2, walker, 48, 0);
  erase_entity(7);
  EXPECT_EQ(listed_ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(a.use_count(), 1) << "taken out, not destroyed under its holder";
}

TEST_F(EntityLookup, SafeAddLeavesOneEntityPerIdTheNewOneAtTheEnd) {
  fixture.place(1, walker, 0, 0);
  fixture.place(2, walker, 16, 0);
  auto newer = std::make_shared<entity_computer>(1, walker, 96, 0);
  safe_add_entity(newer);
  EXPECT_EQ(listed_ids(), (std::vector<int>{2, 1}));
  EXPECT_EQ(get_entity(1), newer.get());
}

TEST_F(EntityLookup, SetEntityMaskAddsTheOverrideBitAndIgnoresBytesOutsideTheRecord) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 0, 0);
  // Bit 0x20 is added to the value passed: 0 is stored as 0x20, and 0x02 as 0x22.
  set_entity_mask(1, 2, 0);
  EXPECT_EQ(e->_mask[2], 0x20);
  set_entity_mask(1, 1, 0x02);
  EXPECT_EQ(e->_mask[1], 0x22);
  const std::vector<unsigned char> before(e->_mask, e->_mask + 5);
  // The record has five bytes, so 5 is the first index past it and -1 the last before it. Each bad
  // index must print its error and leave all five bytes as they were.
  for (int index : {7, 5, -1}) {
    testing::internal::CaptureStdout();
    set_entity_mask(1, index, 0x10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR\tset_entity_mask: byte " + std::to_string(index) + " outside 0 to 4\n");
  }
  EXPECT_EQ(std::vector<unsigned char>(e->_mask, e->_mask + 5), before);
}

TEST_F(EntityLookup, ProductZeroIsThePlayersOwnEntityListedOrNot) {
  fixture.place(1, walker, 0, 0);
  EXPECT_EQ(get_entity_prod(0), nullptr);
  // This entity is not put in world->_entities. Product 0 still finds it through the player, while
  // get_temp_id does not find its product 190 and answers 0.
  player->_entity = std::make_shared<entity_computer>(9, 190, 0, 0);
  EXPECT_EQ(get_entity_prod(0), player->_entity.get());
  EXPECT_EQ(get_entity_prod(walker)->_usci, 1);
  EXPECT_EQ(get_temp_id(walker), 1);
  EXPECT_EQ(get_temp_id(190), 0);
}

TEST_F(EntityLookup, RotatingClockwiseAnswersOneOnceInAFullTurn) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 0, 0);
  std::vector<int> answers, facings;
  for (int i = 0; i < 4; ++i) {
    answers.push_back(rotate_clockwise(e.get()));
    facings.push_back(e->_dir);
  }
  // The turn from down to left answers 1 and the other three answer 0, so adding up the answers
  // counts full laps.
  EXPECT_EQ(answers, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(facings, (std::vector<int>{nvn_dir::LEFT, nvn_dir::UP, nvn_dir::RIGHT, nvn_dir::DOWN}));
}

// Propelling sideways and touching anything but a machine trap leave the entity and the machine
// it holds; up, down and the machine traps replace it, and the knock hands over the pushed machine.
TEST_F(EntityLookup, PropellingAndMachineTrapsReplaceTheMachineAndNothingElseDoes) {
  std::shared_ptr<entity> bare = fixture.place(1, walker, 32, 16);
  std::shared_ptr<entity> holder = fixture.place(2, walker, 48, 16);
  // This pointer keeps the first machine alive after it is replaced, so a new machine cannot be
  // given the same address and the comparisons with held stay meaningful.
  const auto held = std::make_shared<entity_machine>(fixture.m(), holder.get(), 0, 0, 0);
  holder->_machine = held;
  const signed char opr = bare->_opr;
  for (nvn_dir dir : {nvn_dir(nvn_dir::LEFT), nvn_dir(nvn_dir::RIGHT), nvn_dir(nvn_dir::NONE)}) {
    entity_propel(1, dir);
    entity_propel(2, dir);
    entity_propel(99, dir);
    EXPECT_EQ(bare->_machine, nullptr) << int(dir);
    EXPECT_EQ(holder->_machine, held) << int(dir);
    EXPECT_EQ(bare->_opr, opr);
    EXPECT_EQ(bare->_z, 0);
    EXPECT_EQ(bare->_target_rect, __nvn_rect<int>(32, 16, 16, 16));
  }
  entity_propel(1, nvn_dir::UP);
  ASSERT_NE(bare->_machine, nullptr);
  EXPECT_EQ(bare->_machine->_type, entity_machine::PROPEL_UP);
  entity_propel(2, nvn_dir::DOWN);
  EXPECT_EQ(holder->_machine->_type, entity_machine::PROPEL_DOWN);
  EXPECT_EQ(holder->_z, -144);

  const struct {
    int trap, type;
  } traps[] = {{30, 30}, {62, 62}, {65, 65}, {66, 66}, {71, entity_machine::PUSHED}, {72, 72}};
  for (const auto& row : traps) {
    // Put back for each row, so that a machine left from the row before cannot pass for a new one.
    holder->_machine = held;
    std::shared_ptr<entity> trap = fixture.place(10, row.trap, 48, 16);
    EXPECT_EQ(check_entity_machine(fixture.m(), holder.get(), trap.get()), 1) << row.trap;
    ASSERT_NE(holder->_machine, held) << row.trap;
    EXPECT_EQ(holder->_machine->_type, row.type) << row.trap;
    holder->clear();
    erase_entity(10);
  }
  holder->_machine = held;
  for (int other : {60, 73, walker}) {
    std::shared_ptr<entity> trap = fixture.place(10, other, 48, 16);
    EXPECT_EQ(check_entity_machine(fixture.m(), holder.get(), trap.get()), 0) << other;
    EXPECT_EQ(holder->_machine, held) << other;
    erase_entity(10);
  }
}

TEST_F(EntityLookup, ColourClassesAndOperationGroups) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 0, 0);
  for (auto [colour, cls] : {std::pair{2841, 10}, {9080, 10}, {11718, 12}, {18078, 12}, {21278, 12}, {49640, 9},
                             {62480, 9}, {62561, 9}, {62761, 9}, {1, 0}}) {
    const unsigned short colours[4] = {0, static_cast<unsigned short>(colour), 0, 0};
    e->set_color(colours);
    EXPECT_EQ(get_color(e.get()), cls) << colour;
  }
  // 14 and 15 fold to 13, 24 and 26 to 22, and the rest stand for themselves. check_opr accepts
  // the group's number as well as the exact operation: 14 answers to both 13 and 14, but 15 does
  // not answer to 14.
  for (auto [opr, folded] : {std::pair{12, 12}, {13, 13}, {14, 13}, {15, 13}, {16, 16}, {21, 21}, {22, 22}, {24, 22},
                             {26, 22}, {27, 27}}) {
    e->_opr = static_cast<signed char>(opr);
    EXPECT_EQ(get_opr(e.get()), folded) << opr;
    EXPECT_EQ(check_opr(e.get(), folded), true) << opr;
    EXPECT_EQ(check_opr(e.get(), 14), opr == 14) << "a member asked for itself is not its group";
  }
}

TEST_F(EntityLookup, RectangleSearchesAndTheSnapshotList) {
  fixture.place(1, walker, 0, 0);
  fixture.place(2, 12, 16, 0);
  fixture.place(3, 12, 64, 0);
  EXPECT_EQ(get_entity_collide({8, 0, 16, 16}).size(), 2u);
  EXPECT_EQ(get_entity_collide({16, 16, 16, 16}).size(), 0u) << "touching edges do not overlap";
  ASSERT_EQ(get_products({0, 0, 80, 16}, 12).size(), 2u);
  EXPECT_EQ(get_products({0, 0, 80, 16}, 12)[1]->_usci, 3);
  // get_products2 looks in the phaser's list, not the world's, so it finds nothing until an entity
  // is added there.
  EXPECT_TRUE(get_products2({0, 0, 80, 16}, 12).empty());
  phaser._entities.push_back(std::make_shared<entity_computer>(4, 12, 32, 0));
  ASSERT_EQ(get_products2({0, 0, 80, 16}, 12).size(), 1u);
  EXPECT_EQ(get_products2({0, 0, 80, 16}, 12)[0]->_usci, 4);
  world->_entities[0]->_mask[0] |= entity::M0_SOLID;
  EXPECT_EQ(get_entity_mask_invade({0, 0, 80, 16}, 0, entity::M0_SOLID), world->_entities[0].get());
  // Byte 9 lies outside the five-byte mask record, so nothing can match and the answer is null.
  EXPECT_EQ(get_entity_mask_invade({0, 0, 80, 16}, 9, 0), nullptr);
}

}  // namespace GLIMMERKIN_TEST_FILE
