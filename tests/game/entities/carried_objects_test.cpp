// The car and the bug net an entity carries.
#include <gtest/gtest.h>

#include <string>

#include "game/entities/bait.h"
#include "game/entities/bug_catcher.h"
#include "game/map/source_tile.h"
#include "game/entities/car.h"
#include "game/entities/wear.h"
#include "content/wear_content.h"
#include "game/net/exchange.h"
#include "game/world/world.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::lit_box;
using namespace entity_kit;

constexpr int look = 190;

// Sets up an empty scene with a car picture for entities that carry something. The tests place an
// entity, give it an operation or an object, and look at the drawn pixels or at the state after
// some updates.
class Carried : public drawing::scene {
 protected:
  entity_world fixture;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
    pixel_kit::write_image("miniature/vehicle/car0.bmp", 48, 56, std::vector<unsigned char>(48 * 56, 2));
  }
  void TearDown() override {
    // The local player and the outgoing packet are shared state. One test fills both, and the next
    // must not inherit them.
    fixture.own._entity.reset();
    outgoing_packet().clear();
    drawing::scene::TearDown();
  }
};

// For a rider at (40, 60) the upright car is 16 x 32 and starts 20 rows higher. Sideways it is 32
// x 24, starts 12 rows higher and reaches 8 pixels out on either side of the 16-pixel cell.
TEST_F(Carried, TheCarIsDrawnRaisedByItsFacing) {
  const std::shared_ptr<entity> rider = fixture.place(2, look, 40, 60);
  rider->set_opr(entity::OPR_CAR);
  ASSERT_NE(rider->_car, nullptr);
  const struct {
    nvn_dir dir;
    __nvn_rect<int> box;
  } cases[] = {{nvn_dir::UP, {40, 40, 16, 32}},
               {nvn_dir::DOWN, {40, 40, 16, 32}},
               {nvn_dir::LEFT, {32, 48, 32, 24}},
               {nvn_dir::RIGHT, {32, 48, 32, 24}}};
  for (const auto& c : cases) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    rider->_dir = c.dir;
    rider->draw_bottom_half(0, 0);
    rider->draw_upper_half(0, 0);
    EXPECT_EQ(lit_box(), c.box) << int(c.dir.get_char());
  }
}

// The angler in slot 0 (red), the rod in slot 1 (green), the float in slot 2 (blue): cast downwards,
// the rod's 9 x 9 square starts inside the angler's cell and is drawn over him, the float below him.
TEST_F(Carried, TheRodAndTheFloatAreDrawnOverTheAngler) {
  constexpr int sheet = 128;
  // The angler's whole sheet is filled with slot 0, so whichever frame is cut from it shows red
  // and nothing else.
  pixel_kit::write_image(get_miniature_path(shared::get_prod(look)).c_str(), sheet, sheet,
                         std::vector<unsigned char>(sheet * sheet, 1));
  pixel_kit::write_image("miniature/effect/rod.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
  pixel_kit::write_image("miniature/effect/bait.bmp", 16, 8, std::vector<unsigned char>(16 * 8, 3));
  const unsigned short colours[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};
  const std::shared_ptr<entity> angler = fixture.place(2, look, 40, 60);
  angler->set_color(colours);
  angler->_dir = nvn_dir::DOWN;
  const auto draw = [&] {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    angler->draw_bottom_half(0, 0);
    angler->draw_upper_half(0, 0);
  };
  // Counts the pixels of a rectangle that have the given colour; each comparison adds 1 or 0.
  const auto count = [&](__nvn_rect<int> r, unsigned short id) {
    int n = 0;
    for (int y = r._y; y < r._y + r._h; ++y)
      for (int x = r._x; x < r._x + r._w; ++x) n += pixel_kit::pixel(video::_color_surface, x, y) == drawing::colour_of(id);
    return n;
  };
  // Measured from the angler at (40, 60), the rod starts at (+7, +11) and the float at (+8, +24).
  const __nvn_rect<int> rod{47, 71, 9, 9}, bait{48, 84, 8, 8};
  draw();
  // Checked before casting: if no red reached this square, the full green count below would say
  // nothing about which is drawn on top.
  ASSERT_GT(count(rod, drawing::red_id), 0) << "the angler reaches into the rod's square";
  angler->set_opr(entity::OPR_FISHING);
  ASSERT_NE(angler->_bait, nullptr);
  draw();
  EXPECT_EQ(count(rod, drawing::green_id), 9 * 9);
  EXPECT_EQ(count(bait, drawing::blue_id), 8 * 8);
}

// The sheet covers a sleeper's lower half even when a car was toggled on in its sleep.
TEST_F(Carried, ASleepingRidersLowerHalfIsNotDrawn) {
  const std::shared_ptr<entity> bed = fixture.place(50, 12, 64, 80);
  const std::shared_ptr<entity> rider = fixture.place(2, look, 40, 60);
  rider->start_sleep(bed.get());
  // The order is the point here: the car arrives after the sleep has begun, so sheet and car exist
  // together.
  rider->set_car(true);
  ASSERT_NE(rider->_bed_sheet, nullptr);
  ASSERT_NE(rider->_car, nullptr);
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  rider->draw_bottom_half(0, 0);
  EXPECT_EQ(lit_box(), (__nvn_rect<int>{0, 0, 0, 0}));
}

// Neither a second set_car(true) nor the car operation replaces the car; the pointer stays the
// same. The walk from y 32 to y 64 covers two cells of 16 and leaves two puffs. Changing to
// another operation removes the car, and removing it again is harmless.
TEST_F(Carried, OneCarAtMostAndADustPuffOnEachNewStep) {
  const std::shared_ptr<entity> rider = fixture.place(2, look, 32, 32);
  rider->set_car(true);
  const car* first = rider->_car.get();
  rider->set_car(true);
  EXPECT_EQ(rider->_car.get(), first);
  rider->set_opr(entity::OPR_CAR);
  EXPECT_EQ(rider->_car.get(), first);
  world_kit::lent_map lent(fixture.layout);
  rider->set_dest_coord(32, 64);
  world_kit::step_frames(0, 60, [&](int) { rider->update(fixture.m(), 1); });
  EXPECT_EQ(rider->get_rect()._y, 64);
  EXPECT_EQ(world->_world_effects._back.size(), 2u);
  rider->set_opr(entity::OPR_RUN);
  EXPECT_EQ(rider->_car, nullptr);
  rider->set_car(false);
  EXPECT_EQ(rider->_car, nullptr);
}

// The stage is noted before each update until the net is gone. The limit of 100 keeps the loop
// finite should the swing never end. Every stage must be seen at least 7 times, one less than its
// 8 frames, to allow for a step at the border.
TEST_F(Carried, TheNetShowsFiveStagesOfEightFramesAndTheSwingEndsInOperation3) {
  const std::shared_ptr<entity> swinger = fixture.place(2, look, 32, 32);
  swinger->set_opr(entity::OPR_CATCHING);
  ASSERT_NE(swinger->_bug_catcher, nullptr);
  std::vector<int> stages;
  int frames = 0;
  while (swinger->_bug_catcher && frames < 100) {
    stages.push_back(swinger->_bug_catcher->_frame_index);
    swinger->update(fixture.m(), 1);
    ++frames;
  }
  EXPECT_EQ(swinger->_opr, entity::OPR_RUN);
  EXPECT_NEAR(frames, 48, 2);
  for (int stage = 0; stage <= 4; ++stage)
    EXPECT_GE(std::count(stages.begin(), stages.end(), stage), 7) << stage;
  // A net on its own needs no map: 8 * 4 = 32 updates take it from stage 0 to stage 4.
  bug_catcher net;
  for (int i = 0; i < 8 * 4; ++i) net.update(nullptr, 1);
  EXPECT_EQ(net._frame_index, 4);
  EXPECT_EQ(net._net._target_rect, __nvn_rect<int>(1, 16, 8, 8));
}

TEST_F(Carried, AfterTheSwingTheWalkAnimatesUnmirroredAndNoMissingNameIsAskedFor) {
  const std::shared_ptr<entity> swinger = fixture.place(2, look, 32, 32);
  // Captured over the whole swing, because a missing animation name would be reported on the
  // standard output while the frames change.
  testing::internal::CaptureStdout();
  swinger->set_opr(entity::OPR_CATCHING);
  for (int frames = 0; swinger->_bug_catcher && frames < 100; ++frames) swinger->update(fixture.m(), 1);
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_EQ(swinger->_bug_catcher, nullptr);
  EXPECT_EQ(said.find("check_anim_path"), std::string::npos) << said;
  EXPECT_EQ(swinger->_anim_transform, 0);
  ASSERT_NE(swinger->_fs, nullptr);
  EXPECT_STREQ(swinger->_anim_path, "walk/down");
  // Walking down, the stepping frame shows halfway through each cell.
  world_kit::lent_map lent(fixture.layout);
  swinger->set_dest_coord(32, 64);
  // Stays true once frame 1 has been seen, since the walk may well end on another frame.
  bool stepped = false;
  world_kit::step_frames(0, 60, [&](int) {
    swinger->update(fixture.m(), 1);
    stepped = stepped || swinger->_frame_index == 1;
  });
  EXPECT_EQ(swinger->get_rect()._y, 64);
  EXPECT_TRUE(stepped);
}

// The other player swings first, with a bug right below, and the packet must stay empty. Then the
// local player swings over two entities in the same spot, of which only the one with look 81 is
// reported.
TEST_F(Carried, OnlyTheLocalPlayersSwingOverABugReportsACatch) {
  const std::shared_ptr<entity> own = fixture.place(1, look, 32, 32);
  fixture.own._entity = own;
  const std::shared_ptr<entity> other = fixture.place(2, look, 96, 32);
  fixture.place(3, 81, 32, 48);  // below the local player: the net's first stage
  fixture.place(4, 81, 96, 48);
  fixture.place(5, 85, 32, 48);  // not counted
  outgoing_packet().clear();
  other->set_opr(entity::OPR_CATCHING);
  other->update(fixture.m(), 1);
  EXPECT_EQ(outgoing_packet()._len, 0);
  own->set_opr(entity::OPR_CATCHING);
  own->update(fixture.m(), 1);
  // The text contains zero bytes, so its length of 15 is given; without it the string would end at
  // the first one. The literal is split because a hex escape takes in every hex digit that
  // follows, and the C and A of CATCH are such digits.
  const std::string expected{"\x07" "CATCH \0" "\x01\x02" "\x02 \0" "\x01\x63", 15};
  EXPECT_EQ(std::string(outgoing_packet()._str, outgoing_packet()._len), expected);
}

// A float cast left from (100, 50), following a water tile whose frame the test turns.
class Fishing : public ::testing::Test {
 protected:
  entity_world fixture;
  source_tile water;
  std::shared_ptr<entity> angler;

  void SetUp() override {
    water._anim = 3;
    // The shared list gets a pointer to a member of this fixture, so TearDown must empty it before
    // the tile is gone.
    loaded_source_tiles._animated.push_back(&water);
    angler = fixture.place(2, look, 100, 50);
    // The facing has to be set before the cast, which takes the places of rod and float from it.
    angler->_dir = nvn_dir::LEFT;
    angler->set_opr(entity::OPR_FISHING);
  }
  void TearDown() override { loaded_source_tiles._animated.clear(); }

  // Sets the tile's frame by hand before the update, so a test decides exactly when a crest comes.
  void frame(int water_frame) {
    water._frame_id = water_frame;
    angler->update(fixture.m(), 1);
  }
};

// The float starts 16 pixels left of the angler, at 84, and the rod 8 pixels left, at 92. A crest
// counts when frame 3 is entered from another frame, and each of the first 16 moves the float one
// pixel back, up to 100. The seventeenth brings the fish and no further movement.
TEST_F(Fishing, TheFloatDriftsOnEachCrestAndAFishBitesOnTheSeventeenth) {
  ASSERT_NE(angler->_bait, nullptr);
  EXPECT_EQ(angler->_bait->_bait._target_rect._x, 84);
  EXPECT_EQ(angler->_bait->_bait._target_rect._y, 50);
  EXPECT_EQ(angler->_bait->_rod._target_rect._x, 92);
  for (int crest = 1; crest <= 16; ++crest) {
    frame(2);
    frame(3);
    frame(3);  // staying on the crest is not a new one
    ASSERT_EQ(angler->_bait->_bait._target_rect._x, 84 + crest) << crest;
    ASSERT_FALSE(angler->_bait->_baited);
  }
  frame(0);
  frame(3);
  EXPECT_TRUE(angler->_bait->_baited);
  EXPECT_EQ(angler->_bait->_bait._target_rect._x, 100);
  // Baited, it bobs: a dip on frames 0 and 1, counted once each time.
  frame(0);
  frame(1);
  frame(2);
  frame(0);
  EXPECT_EQ(angler->_bait->_bob_counter, 2);
}

// With no animated tile there is no crest to follow, so 100 updates leave the float at 84. The
// hooked operation sets _baited directly, without any crest.
TEST_F(Fishing, WithoutWaterTilesTheFloatRestsUntilTheServerMakesAFishBite) {
  loaded_source_tiles._animated.clear();
  for (int i = 0; i < 100; ++i) frame(3);
  EXPECT_EQ(angler->_bait->_bait._target_rect._x, 84);
  EXPECT_FALSE(angler->_bait->_baited);
  angler->set_opr(entity::OPR_FISH_HOOKED);
  EXPECT_TRUE(angler->_bait->_baited);
  // A new cast replaces the bait.
  const bait* old = angler->_bait.get();
  // Cast downwards, the float goes to (+8, +24) from the angler at (100, 50), hence (108, 74).
  angler->_dir = nvn_dir::DOWN;
  angler->set_opr(entity::OPR_FISHING);
  EXPECT_NE(angler->_bait.get(), old);
  EXPECT_EQ(angler->_bait->_coord._x, 108);
  EXPECT_EQ(angler->_bait->_coord._y, 74);
}

TEST_F(Carried, WearCodeThreeDrawsTheCapAndCodeZeroTakesItOff) {
  wear_content::init_wear();
  pixel_kit::write_image("miniature/bow/cap.bmp", 32, 32, std::vector<unsigned char>(32 * 32, 2));
  const std::shared_ptr<entity> e = fixture.place(2, look, 40, 60);
  e->set_wear(3);
  ASSERT_NE(e->_bow, nullptr);
  EXPECT_EQ(e->_bow->_height, 4);
  e->_dir = nvn_dir::UP;
  e->draw_bow_item(0, 0);
  // Facing up on frame 0: at (x, y + offset - 3), the picture's 16 x 16 up view.
  EXPECT_EQ(lit_box(), __nvn_rect<int>(40, 53, 16, 16));
  e->set_wear(0);
  EXPECT_EQ(e->_bow, nullptr);
  e->set_wear(3);
  // Where char is signed this value turns negative, so the lookup has to cope with codes below
  // zero as well. Code 3 was put on first so that there is a cap to lose.
  e->set_wear(static_cast<char>(200));  // no picture
  EXPECT_EQ(e->_bow, nullptr);
}

}  // namespace GLIMMERKIN_TEST_FILE
