/*
 * Checks how an entity turns operation and facing into an animation, and how that is drawn whole,
 * in halves and with a worn item. The fixture writes a picture whose slots have four different
 * colours, so one pixel tells which part of a frame landed there and whether it was mirrored.
 * start_opr chooses the frames, the draw calls paint them, and the helpers read columns of the
 * surface back.
 */
#include <gtest/gtest.h>

#include "game/entities/wear.h"
#include "norvane/os/fault_log.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

using drawing::colour_of;

constexpr int person = 203;  // mask byte 1: halves, upper half unmirrored, animated standing
constexpr unsigned short slot_colours[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};

class EntityDrawing : public drawing::scene {
 protected:
  entity_world fixture;
  std::shared_ptr<entity> e;

  void SetUp() override {
    drawing::scene::SetUp();
    write_miniature(person);
    e = fixture.place(1, person, 40, 40);
    e->set_color(slot_colours);
  }
  // Needed between draws in one test, since pixels of the previous draw would otherwise be read as
  // part of the next.
  void clear_picture() { pixel_kit::fill(video::_color_surface, pixel_kit::black); }

  // The picture rows 30 to 59 at column x: the slot each shows, -1 for black.
  std::vector<int> column(int x) {
    std::vector<int> slots;
    for (int y = 30; y < 60; ++y) {
      int slot = -1;
      for (int s = 0; s < 4; ++s)
        if (at(x, y) == colour_of(slot_colours[s])) slot = s;
      slots.push_back(slot);
    }
    return slots;
  }
  // The first and one past the last lit row of column x.
  std::pair<int, int> lit_rows(int x) {
    const std::vector<int> c = column(x);
    int first = -1, end = -1;
    for (int i = 0; i < int(c.size()); ++i)
      if (c[i] >= 0) {
        if (first < 0) first = 30 + i;
        end = 31 + i;
      }
    return {first, end};
  }
  // Whether the frame's column 0 (slot 3) landed on the right edge of the sprite at x 40..55.
  bool mirrored_at_row(int y) { return at(55, y) == colour_of(slot_colours[3]); }
};

// At y 40 the 16-row frame starts at 36 and ends before 52. In the second draw the height -6 and
// the offset 2 are added, 40 - 4 - 6 + 2 = 32, and column 44 moves to 47 with the x offset 3.
TEST_F(EntityDrawing, ANewEntityFacesDownRunningAndDrawsWalkDownFourPixelsUp) {
  EXPECT_EQ(e->_dir, nvn_dir::DOWN);
  EXPECT_EQ(e->_opr, entity::OPR_RUN);
  EXPECT_STREQ(e->anim._path, "walk/down");
  EXPECT_STREQ(e->_anim_path, "walk/down");
  e->draw(0, 0);
  EXPECT_EQ(lit_rows(44), std::make_pair(36, 52));
  EXPECT_EQ(at(44, 36), colour_of(slot_colours[0]));
  EXPECT_EQ(at(44, 40), colour_of(slot_colours[1]));
  EXPECT_EQ(at(44, 43), colour_of(slot_colours[2]));
  EXPECT_EQ(at(40, 45), colour_of(slot_colours[3]));

  clear_picture();
  e->_z = -6;
  e->draw(3, 2);
  EXPECT_EQ(lit_rows(47), std::make_pair(32, 48));
}

TEST_F(EntityDrawing, HalvesSplitWhereTheMaskSaysAndTheUpperHalfMirrorsByItsBit) {
  struct facing {
    nvn_dir dir;
    bool whole_mirrored;
  };
  for (facing f : {facing{nvn_dir::UP, false}, facing{nvn_dir::DOWN, false}, facing{nvn_dir::LEFT, false},
                   facing{nvn_dir::RIGHT, true}})
    for (bool low_split : {false, true})
      for (bool unmirrored_bit : {false, true}) {
        SCOPED_TRACE(testing::Message() << "facing " << int(f.dir) << " split bit " << low_split << " upper bit "
                                        << unmirrored_bit);
        // The mask is replaced before start_opr, so that facing and mask agree by the time the
        // halves are drawn.
        e->_mask[1] = static_cast<unsigned char>(entity::M1_HALVES | (low_split ? entity::M1_LOW_SPLIT : 0) |
                                                 (unmirrored_bit ? entity::M1_UPPER_UNMIRRORED : 0));
        e->start_opr(0, f.dir);
        // The split moves only the top of the lower half, to row 40 or 43. The upper half keeps
        // its 8 rows, 36 to 43, so with the split at 4 the halves overlap by four rows.
        const int s = low_split ? 7 : 4;

        clear_picture();
        e->draw_bottom_half(0, 0);
        EXPECT_EQ(lit_rows(47), std::make_pair(36 + s, 52));
        // Row 48 belongs to the lower half under both splits, and row 38, used below, only to the
        // upper half.
        EXPECT_EQ(mirrored_at_row(48), f.whole_mirrored);

        clear_picture();
        e->draw_upper_half(0, 0);
        EXPECT_EQ(lit_rows(47), std::make_pair(36, 44));
        // The unmirrored variant mirrors every facing but left against the frame's own flip.
        const bool upper_mirrored = unmirrored_bit ? f.dir != nvn_dir::LEFT : f.whole_mirrored;
        EXPECT_EQ(mirrored_at_row(38), upper_mirrored);
        EXPECT_EQ(e->_transform, f.dir == nvn_dir::RIGHT ? 1 : f.dir == nvn_dir::UP ? 2 : 0) << "restored";
      }
}

TEST_F(EntityDrawing, TheWornItemSitsThreeRowsAboveTheUpperHalf) {
  write_miniature(person);
  // The worn item borrows the top four rows of the person's own picture, so the slot 3 colour of
  // its first column shows where its left edge lands: x 41 and not 40. Its rows are 40 - 4 - 3 =
  // 33 up to 36.
  e->_bow = std::make_shared<wear>(animatron(get_miniature_path(shared::get_prod(person)).c_str(), 0, slot_colours[0],
                                             slot_colours[1], slot_colours[2], slot_colours[3], {0, 0, 16, 4},
                                             {0, 0, 16, 4}));
  e->_dir = nvn_dir::LEFT;
  e->draw_bow_item(0, 0);
  // Left: one pixel right; frame 0: no drop; position y + offset - 3.
  EXPECT_EQ(lit_rows(48), std::make_pair(33, 37));
  EXPECT_EQ(at(40, 34), pixel_kit::black);
  EXPECT_EQ(at(41, 34), colour_of(slot_colours[3]));
}

// Operation 0 keeps the current operation and takes just the new facing, with the frames that
// belong to it.
TEST_F(EntityDrawing, StartWithOperationZeroOnlyTurns) {
  e->start_opr(0, nvn_dir::LEFT);
  EXPECT_EQ(e->_opr, entity::OPR_RUN);
  EXPECT_EQ(e->_dir, nvn_dir::LEFT);
  EXPECT_STREQ(e->anim._path, "walk/horiz");
  // Written directly to bring about the state; the bike asked for next is then not started, and
  // the entity walks instead.
  e->_opr = 41;
  e->start_opr(entity::OPR_BIKE, nvn_dir::LEFT);
  EXPECT_EQ(e->_opr, entity::OPR_WALK) << "codes above 40 fall back to walking first";
}

// anim._path takes the new key even though no frames exist for it, while _anim_path keeps the last
// one that was found. The operation changes all the same, and the crop and the drawn rows stay as
// they were.
TEST_F(EntityDrawing, AnUnknownKeyIsLoggedAndThePreviousFramesKeepShowing) {
  e->update_animation(9);
  const __nvn_rect<int> crop = e->_crop_rect;
  {
    fault_log_capture capture;
    // Changing the root is enough to make the next key, ghost/bike/up, one that has no frames.
    std::snprintf(e->anim._root, sizeof e->anim._root, "%s", "ghost/");
    e->start_opr(entity::OPR_BIKE, nvn_dir::UP);
    EXPECT_EQ(e->_opr, entity::OPR_BIKE);
    EXPECT_STREQ(e->anim._path, "ghost/bike/up");
    EXPECT_STREQ(e->_anim_path, "walk/down");
    EXPECT_NE(capture.log().find("\t090000\n"), std::string::npos) << capture.log();
  }
  EXPECT_EQ(e->_crop_rect, crop);
  e->draw(0, 0);
  EXPECT_EQ(lit_rows(44), std::make_pair(36, 52));
}

}  // namespace GLIMMERKIN_TEST_FILE
