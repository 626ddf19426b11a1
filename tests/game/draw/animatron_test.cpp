/*
 * Drives one animatron through its sequences, mirroring, mask pass and cropping, and reads the
 * outcome from its fields and from drawn pixels. new_animation picks the sequence and the way it
 * plays, update gathers ticks and moves the frame, and draw shows the current crop at the target.
 * The fixture's sheet has a few marked pixels, whose place in the picture tells which part was
 * drawn and whether it was mirrored.
 */
#include "game/draw/animatron.h"

#include <gtest/gtest.h>

#include <string>

#include "content/anim_content.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

// A 96 x 16 sheet: slot 1 marks the top-left pixel of the frames at x 64 and 80, slot 2 the pixel
// right of the first mark.
void write_sheet() {
  std::vector<unsigned char> pixels(96 * 16, 0);
  pixels[64] = 1;
  pixels[65] = 2;
  pixels[80] = 1;
  pixel_kit::write_image("walk.bmp", 96, 16, pixels);
}

class Animatron : public scene {
 protected:
  animatron a;

  void SetUp() override {
    scene::SetUp();
    anim_content::init_animations();
    write_sheet();
    // The four ids colour slots 1 to 4 of the sheet, so slot 1 shows red and slot 2 green. With
    // the target at (40, 40), a mark in a frame's top-left pixel lands at x 40.
    a = animatron("walk.bmp", 0, red_id, green_id, blue_id, white_id, {0, 0, 16, 16}, {40, 40, 16, 16});
  }

  // Where the frame's mark lands on a cleared picture: its x, or -1 when nothing is drawn in row y.
  int mark_x(int y = 40) {
    // Cleared first, so that the mark of an earlier draw is not found again.
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    a.draw(0, 0);
    for (int x = 0; x < 160; ++x)
      if (at(x, y) == colour_of(red_id)) return x;
    return -1;
  }
};

TEST_F(Animatron, ALoopingSequenceChangesFrameWhenNineTicksHaveGathered) {
  a.new_animation("walk/down", animatron::LOOP);
  ASSERT_NE(a._fs, nullptr);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(0, 0, 16, 16));
  std::vector<int> changes;
  int frame = a._frame_index;
  // Ticks beyond nine carry over to the next frame. Calls 1 to 3 gather 12, which changes the
  // frame and leaves 3; call 5 reaches 11 and leaves 2; call 7 reaches 10 and leaves 1; call 9
  // reaches exactly 9.
  for (int call = 1; call <= 9; ++call) {
    a.update(4);
    if (a._frame_index != frame) changes.push_back(call);
    frame = a._frame_index;
  }
  EXPECT_EQ(changes, (std::vector<int>{3, 5, 7, 9}));
  // These twelve ticks bring the fifth change. In a loop of two frames an odd number of changes
  // ends on the second frame.
  a.update(4);
  a.update(4);
  a.update(4);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(16, 0, 16, 16));
}

TEST_F(Animatron, StartingTheSameLoopAgainRestartsNothing) {
  a.new_animation("walk/down", animatron::LOOP);
  a.update(9);
  // The five spare ticks show whether the timer survives: a restart would clear them as well as
  // the frame.
  a.update(5);
  ASSERT_EQ(a._frame_index, 1);
  a.new_animation("walk/down", animatron::LOOP);
  EXPECT_EQ(a._frame_index, 1);
  EXPECT_EQ(a._anim_timer, 5);
  a.new_animation("walk/up", animatron::LOOP);
  EXPECT_EQ(a._frame_index, 0);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(32, 0, 16, 16));
}

TEST_F(Animatron, PlayOnceThenReturnLoopsThePreviousAnimationFromItsFirstFrame) {
  a.new_animation("walk/down", animatron::LOOP);
  a.update(9);
  a.new_animation("walk/horiz", animatron::ONCE_THEN_RETURN);
  EXPECT_STREQ(a._return_anim, "walk/down");
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(64, 0, 16, 16));
  a.update(9);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(80, 0, 16, 16));
  // The last frame gets its full nine ticks before the loop comes back. ONCE_THEN_HOLD differs: it
  // freezes as soon as it reaches its last frame.
  a.update(9);
  EXPECT_STREQ(a._anim_path, "walk/down");
  EXPECT_EQ(a._anim_type, animatron::LOOP);
  EXPECT_EQ(a._return_anim[0], 0);
  EXPECT_EQ(a._frame_index, 0);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(0, 0, 16, 16));
  a.update(9);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(16, 0, 16, 16));
}

TEST_F(Animatron, ASecondPlayOnceStartedWhileOneRunsReturnsToTheLoopBeforeBoth) {
  a.new_animation("walk/down", animatron::LOOP);
  a.new_animation("walk/horiz", animatron::ONCE_THEN_RETURN);
  a.update(9);
  a.new_animation("walk/up", animatron::ONCE_THEN_RETURN);
  // The return key still names the loop, not walk/horiz. Otherwise the second play would return to
  // a sequence meant to run once.
  EXPECT_STREQ(a._return_anim, "walk/down");
  // At most ten updates are made, so a play that did not end would fail the checks below instead
  // of hanging the test.
  for (int i = 0; i < 10 && a._anim_type != animatron::LOOP; ++i) a.update(9);
  EXPECT_EQ(a._anim_type, animatron::LOOP);
  EXPECT_STREQ(a._anim_path, "walk/down");
  EXPECT_EQ(a._return_anim[0], 0);
}

TEST_F(Animatron, TheLoopStillNamedAfterAMissingPlayOnceStartsAgain) {
  a.new_animation("walk/down", animatron::LOOP);
  testing::internal::CaptureStdout();
  a.new_animation("no/such", animatron::ONCE_THEN_RETURN);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(a._fs, nullptr);
  ASSERT_STREQ(a._anim_path, "walk/down");
  // The path still says walk/down although no sequence is set. The rule that the same loop is not
  // restarted must therefore also look at _fs, or the animatron would stay without frames.
  a.new_animation("walk/down", animatron::LOOP);
  ASSERT_NE(a._fs, nullptr);
  EXPECT_EQ(a._anim_type, animatron::LOOP);
  a.update(9);
  EXPECT_EQ(a._frame_index, 1);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(16, 0, 16, 16));
}

TEST_F(Animatron, PlayOnceAndHoldEndsOnTheLastFrameFrozen) {
  a.new_animation("walk/horiz", animatron::ONCE_THEN_HOLD);
  a.update(9);
  EXPECT_EQ(a._frame_index, 1);
  EXPECT_EQ(a._anim_type, animatron::FROZEN);
  a.update(90);
  EXPECT_EQ(a._frame_index, 1);
}

TEST_F(Animatron, FreezingRestsAWalkingPairOnItsFirstFrame) {
  a.new_animation("walk/down", animatron::LOOP);
  a.update(9);
  ASSERT_EQ(a._frame_index, 1);
  // Freezing under the same key is not skipped as a repeat: it moves the pair back from frame 1 to
  // frame 0.
  a.new_animation("walk/down", animatron::FROZEN);
  EXPECT_EQ(a._anim_type, animatron::FROZEN);
  EXPECT_EQ(a._frame_index, 0);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(0, 0, 16, 16));
  a.update(100);
  EXPECT_EQ(a._frame_index, 0);
}

TEST_F(Animatron, HugeTickCountsEndWhereWholeLoopsWouldAndReturnAtOnce) {
  a.new_animation("walk/down", animatron::LOOP);
  a.update(9 * 1000001);  // an odd number of frames
  EXPECT_EQ(a._frame_index, 1);
  // This is 238,609,294 whole frames and one tick, so the update has to work out the end frame by
  // division rather than step through them.
  a.update(2147483647);
  EXPECT_LT(a._anim_timer, 9);
}

TEST_F(Animatron, AnUnknownKeyPrintsItsErrorAndLeavesTheAnimatronWithoutASequence) {
  testing::internal::CaptureStdout();
  a.new_animation("no/such", animatron::LOOP);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tcheck_anim_path: Animation not found (no/such)\n");
  EXPECT_EQ(a._fs, nullptr);
  EXPECT_EQ(a._anim_path[0], 0);

  // The update finds no key, says so once and freezes.
  testing::internal::CaptureStdout();
  // The first update prints the error and freezes the animatron, which is why the second prints
  // nothing.
  a.update(9);
  a.update(9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tcheck_anim_path: Animation not found (NULL)\n");
  EXPECT_EQ(a._anim_type, animatron::FROZEN);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(0, 0, 16, 16));

  testing::internal::CaptureStdout();
  // A key longer than the 260-byte field is refused, and its beginning still appears in the
  // message.
  EXPECT_FALSE(a.check_anim_path(std::string(300, 'w')));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Animation not found (www"), std::string::npos);
}

// The key's field holds 260 bytes with its end: a key of 260 characters is kept as its first 259,
// and the sequence is the one that shorter key names.
TEST_F(Animatron, AKeyOfTwoHundredSixtyCharactersIsKeptAsItsFirst259) {
  const std::string full(260, 'k'), cut(259, 'k');
  // The two keys get different sequences, so the crop tells them apart: walk/up starts at x 32 and
  // walk/horiz at x 64.
  anim_content::add_animation(full.c_str(), *anim_content::find("walk/up"));
  anim_content::add_animation(cut.c_str(), *anim_content::find("walk/horiz"));
  a.new_animation(full.c_str(), animatron::LOOP);
  EXPECT_EQ(std::string(a._anim_path), cut);
  EXPECT_EQ(a._fs, anim_content::find(cut.c_str()));
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(64, 0, 16, 16)) << "the first frame of the shorter key's sequence";
  // The table of sequences is shared with the other tests, so both extra keys are taken out again.
  anim_content::_anim_sequences.erase(full);
  anim_content::_anim_sequences.erase(cut);
}

TEST_F(Animatron, FacingAndFrameFlagDecideTheMirror) {
  struct flip_case {
    char facing;
    const char* key;
    int frame;
    bool mirrored;
  };
  // walk/horiz frame 0 has flag 0; walk/go/horiz frame 1 has flag 1.
  const flip_case cases[] = {
      {nvn_dir::UP, "walk/horiz", 0, false},    {nvn_dir::RIGHT, "walk/horiz", 0, true},
      {nvn_dir::RIGHT, "walk/go/horiz", 1, false}, {nvn_dir::LEFT, "walk/go/horiz", 1, true},
      {nvn_dir::DOWN, "walk/horiz", 0, false},  {nvn_dir::NONE, "walk/horiz", 0, true},
      {nvn_dir::UP, "walk/go/horiz", 1, true},
  };
  // Facing RIGHT or NONE mirrors a frame, and a frame flag of 1 turns that choice round: RIGHT
  // with flag 1 is drawn plain, UP with flag 1 mirrored. A mirrored frame of 16 pixels puts its
  // left mark at 40 + 15 = 55.
  for (const flip_case& c : cases) {
    a.new_animation(c.key, animatron::LOOP);
    a.set_frame_index(c.frame);
    a.flip(c.facing);
    EXPECT_EQ(mark_x(), c.mirrored ? 55 : 40) << int(c.facing) << " " << c.key;
  }
}

TEST_F(Animatron, AFlippingFrameIsDrawnWithoutItsXOffset) {
  animation_sequence seq;
  seq._len = 2;
  // The last three values are the x offset, the y offset and the mirror flag. Unmirrored, the mark
  // lands at 40 + 3 = 43 in row 40 + 2 = 42; the mirrored frame below keeps only the y offset.
  seq._frames[0] = {64, 0, 16, 16, 3, 2, 0};
  seq._frames[1] = {80, 0, 16, 16, 3, 2, 1};
  anim_content::add_animation("test/offset", seq);
  a.new_animation("test/offset", animatron::LOOP);
  a.flip(nvn_dir::DOWN);
  EXPECT_EQ(mark_x(42), 43);
  a.set_frame_index(1);
  EXPECT_EQ(mark_x(42), 55);  // mirrored by its own flag, at the target's x
}

TEST_F(Animatron, TheMaskPassPaintsAWhiteSilhouetteButLeavesTheChromaKey) {
  a._sprite.set_colors(red_id, 64001, blue_id, blue_id);
  a.new_animation("walk/horiz", animatron::LOOP);
  // Puts a known colour under the pixel of slot 2, which now has the key 64001, so any paint there
  // would show.
  pixel_kit::put(video::_color_surface, 41, 40, {1, 2, 3});
  a._mask = true;
  a.draw(0, 0);
  EXPECT_EQ(at(40, 40), colour_of(white_id));
  EXPECT_EQ(at(41, 40), (rgb{1, 2, 3}));  // the key's slot is drawn in neither pass

  // The silhouette does not stick to the animatron's colours.
  a._mask = false;
  EXPECT_EQ(mark_x(), 40);
  EXPECT_EQ(a._sprite._swapped_colors[0], red_id);

  // Given colours go to any surface; the silhouette always goes to the picture.
  a._mask = true;
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  const unsigned short greens[4] = {green_id, green_id, green_id, green_id};
  // The offsets 1 and 2 move the mark from (40, 40) to (41, 42) on both surfaces.
  a.draw(1, 2, greens, video::_post_fx_color_surface);
  EXPECT_EQ(pixel_kit::pixel(video::_post_fx_color_surface, 41, 42), colour_of(green_id));
  EXPECT_EQ(at(41, 42), colour_of(white_id));
}

TEST_F(Animatron, DrawCropShowsAnyPartOfTheSheetAnywhere) {
  // Two sheet pixels are stretched over four, so red covers x 10 and 11 and green starts at 12.
  a.draw_crop({64, 0, 2, 1}, {10, 100, 4, 1});
  EXPECT_EQ(at(10, 100), colour_of(red_id));
  EXPECT_EQ(at(12, 100), colour_of(green_id));
  const unsigned short blues[4] = {blue_id, blue_id, blue_id, blue_id};
  a.draw_crop({80, 0, 1, 1}, {0, 0, 1, 1}, blues);
  EXPECT_EQ(at(0, 0), colour_of(blue_id));

  // A crop reaching past the sheet keeps its scale: the part outside is transparent.
  a.draw_crop({64, -1, 2, 2}, {10, 10, 2, 2});
  // Row 10 matches sheet row -1 and stays black, while row 11 shows sheet row 0 with both marks.
  // Had the crop been cut to the sheet, row 0 would have been stretched over both.
  EXPECT_EQ(at(10, 10), pixel_kit::black);
  EXPECT_EQ(at(10, 11), colour_of(red_id));
  EXPECT_EQ(at(11, 11), colour_of(green_id));
}

// Mirrored and overhanging frames are cropped into one scratch kept between draws: a larger frame
// drawn in between must leave no trace in a smaller one.
TEST_F(Animatron, AMirroredFrameDrawsTheSameAfterALargerScratchFrame) {
  a.new_animation("walk/horiz", animatron::LOOP);
  a.flip(nvn_dir::RIGHT);
  const auto mirrored_frame = [&] {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    a.draw(0, 0);
    return lit_pixels(video::_color_surface);
  };
  const std::vector<std::pair<int, int>> alone = mirrored_frame();
  // Mirroring swaps the order of the two marks: red from sheet x 64 goes to 55 and green from x 65
  // to 54.
  ASSERT_EQ(alone, (std::vector<std::pair<int, int>>{{54, 40}, {55, 40}}));
  // Unmirrored and overhanging by 8 rows, so the mark sits inside the next frame's corner of the scratch.
  a.flip(nvn_dir::DOWN);
  a.draw_crop({64, -8, 48, 32}, {0, 100, 48, 32});
  // The eight rows above the sheet come first, so the mark in sheet row 0 lands at 100 + 8.
  EXPECT_EQ(at(0, 108), colour_of(red_id));
  a.flip(nvn_dir::RIGHT);
  EXPECT_EQ(mirrored_frame(), alone);
}

TEST_F(Animatron, LoadTextureKeepsChartAndColoursButNotTheSwap) {
  pixel_kit::write_image("other.bmp", 2, 2, {1, 1, 1, 1});
  // The swap changes the colours in use, so after loading both the state and the first colour must
  // be back to what the fixture set.
  a._sprite.color_swap(12);
  a.set_src_rect(0, 0, 2, 2);
  a.load_texture("other.bmp");
  EXPECT_EQ(a._root_image_ptr, video::load_image("other.bmp"));
  EXPECT_EQ(a._sprite._swap_state, 0);
  EXPECT_EQ(a._sprite._swapped_colors[0], red_id);
  EXPECT_EQ(a._crop_rect, __nvn_rect<int>(0, 0, 2, 2));
  EXPECT_EQ(mark_x(), 40);
}

}  // namespace GLIMMERKIN_TEST_FILE
