/*
 * Checks how pairs of source and destination rectangles turn the finished picture into the shown
 * one. The fixture codes each pixel's place into its colour, so reading a row back tells which
 * column was copied where. Queued events are played by core.update, while core.post_fx runs one
 * pass and moves a running animation on. The tests without the fixture work on bare rectangles, a
 * surface of their own or the queued events.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/events/epq.h"
#include "game/events/post_fx_controller.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/pixel_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using pixel_kit::pixel;

// SDL_Rect is a C struct and brings no comparison of its own.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

class PostFx : public ::testing::Test {
 protected:
  pixel_kit::video_session video;
  event_kit::event_session session;
  _core_controller_& core = *session.core;

  // The finished picture: a pixel's red is its column, its green its row.
  void SetUp() override {
    ASSERT_TRUE(video.ok);
    for (int y = 0; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) pixel_kit::put(video::_color_surface, x, y, {x, y, 0});
    // A copied pixel of row 7 has a green of 7, so white marks the places no pair has reached, and
    // shown_columns gives -1 for them.
    pixel_kit::fill(video::_post_fx_surface, {255, 255, 255});
  }

  // The column of the finished picture that each shown column holds, on row 7.
  static std::vector<int> shown_columns() {
    std::vector<int> columns;
    for (int x = 0; x < picture_width; ++x) {
      const pixel_kit::rgb c = pixel(video::_post_fx_surface, x, 7);
      columns.push_back(c.g == 7 ? c.r : -1);
    }
    return columns;
  }
  // The shown picture moved right by n columns, wrapping around.
  static std::vector<int> moved(int n) {
    std::vector<int> columns;
    // The % operator keeps the sign of its left side, so the width is added before the second one:
    // for n = 2 and x = 0, -2 + 160 gives 158.
    for (int x = 0; x < picture_width; ++x) columns.push_back(((x - n) % picture_width + picture_width) % picture_width);
    return columns;
  }
  static post_processing_effect shift(int n) { return post_processing_effect({0, 0, 160, 144}, {n, 0, 160, 144}, false); }
  // Which shift each pass shows, for passes of the core's post-processing.
  std::vector<int> shown_shifts(int passes) {
    std::vector<int> shifts;
    for (int i = 0; i < passes; ++i) {
      core.post_fx();
      // Stays -1 when the picture matches none of the shifts 0 to 3.
      int found = -1;
      for (int n = 0; n < 4 && found < 0; ++n)
        if (shown_columns() == moved(n)) found = n;
      shifts.push_back(found);
    }
    return shifts;
  }
};

// In the first case the destination's 10 comes off the source's x and both widths: -4 - 10 = -14
// and 160 - 10 = 150, and the destination moves to 0. In the second both widths lose 5, so the
// destination ends at 5 + 155 = 160. A source lying exactly on the picture leaves its pair as it
// was, though the destination ends at 162.
TEST(PostProcessingPairs, FixMovesASourceLeftOfThePictureAndCutsOnePastItsRightEdge) {
  const struct {
    SDL_Rect src, dst, fixed_src, fixed_dst;
  } cases[] = {
      {{-4, 0, 160, 144}, {10, 0, 160, 144}, {-14, 0, 150, 144}, {0, 0, 150, 144}},
      {{10, 0, 160, 144}, {5, 0, 160, 144}, {10, 0, 155, 144}, {5, 0, 155, 144}},
      {{0, 0, 160, 144}, {2, 0, 160, 144}, {0, 0, 160, 144}, {2, 0, 160, 144}},
  };
  for (const auto& c : cases) {
    // fix changes both rectangles in place, so it gets copies.
    SDL_Rect src = c.src, dst = c.dst;
    fix(src, dst);
    EXPECT_TRUE(src == c.fixed_src) << src.x << " " << src.w;
    EXPECT_TRUE(dst == c.fixed_dst) << dst.x << " " << dst.w;
  }
}

TEST(PostProcessingPairs, RecordsHoldTheirOwnBoundedPairs) {
  post_processing_effect a({0, 0, 160, 144}, {1, 0, 160, 144}, true);
  post_processing_effect b = a;
  b._dst[0].x = 9;
  // The smallest int is written as a subtraction because 2147483648 does not fit an int.
  b.add({-2147483647 - 1, 2147483647, 5, 5}, {0, 0, 5, 5});
  EXPECT_EQ(a._dst[0].x, 1) << "a copy shares nothing";
  EXPECT_EQ(a.size(), 1);
  ASSERT_EQ(b.size(), 2);
  EXPECT_EQ(b._src[1].x, -post_processing_effect::coordinate_limit);
  EXPECT_EQ(b._src[1].y, post_processing_effect::coordinate_limit);
}

TEST_F(PostFx, TheIdentityPairShowsThePictureAsItIsAndAShiftWrapsItsLastColumnsToTheLeft) {
  core.post_fx();
  EXPECT_EQ(shown_columns(), moved(0));
  epq::post_proc({0, 0, 160, 144}, {2, 0, 160, 144});
  core.update(1);
  // No pass runs between the update and this check, so playing the event has to apply the pair by
  // itself.
  EXPECT_EQ(shown_columns(), moved(2));
  EXPECT_EQ(shown_columns()[0], 158);
  EXPECT_EQ(shown_columns()[1], 159);
}

TEST_F(PostFx, AnAnimationShowsItsSecondFrameFirstAndKeepsItsLastOrLoops) {
  post_processing_animation a;
  for (int n = 0; n < 3; ++n) a.add(shift(n));
  epq::post_proc_animation(a);
  core.update(1);
  EXPECT_EQ(shown_shifts(4), (std::vector<int>{1, 2, 2, 2}));

  a._loop = 1;
  // Queuing the animation again starts it over: going on from the kept last frame would show 0
  // first, not 1.
  epq::post_proc_animation(a);
  core.update(1);
  EXPECT_EQ(shown_shifts(6), (std::vector<int>{1, 2, 0, 1, 2, 0}));

  // A set frame replaces the looping animation at once and stays.
  epq::post_processing_frame(shift(3));
  core.update(1);
  EXPECT_EQ(shown_columns(), moved(3)) << "applied while the event plays";
  EXPECT_EQ(shown_shifts(3), (std::vector<int>{3, 3, 3}));
}

// The frame set first must be gone, as the left half reads x and not x - 1. The first eight values
// are a source and a destination rectangle, which lay the left 80 columns over the right half:
// column 100 shows 20.
TEST_F(PostFx, General118AddsItsPairOverTheIdentity) {
  epq::post_processing_frame(shift(1));
  const std::array<float, 9> v{0, 0, 80, 144, 80, 0, 80, 144, 1};
  events.general(118, v.data(), 9);
  core.update(1);
  core.post_fx();
  const std::vector<int> columns = shown_columns();
  for (int x = 0; x < 80; ++x) EXPECT_EQ(columns[x], x);
  for (int x = 80; x < 160; ++x) EXPECT_EQ(columns[x], x - 80);
}

// The frame holds no identity pair, so the white from SetUp stays unless one of these copies: a
// source of no width, a pair far outside the picture, a destination of width -3.
TEST_F(PostFx, EmptyAndFarAwayPairsCopyNothing) {
  post_processing_effect e({0, 0, 0, 144}, {0, 0, 160, 144}, false);
  e.add({2147483647, -5, 160, 144}, {-2147483647, 0, 160, 144});
  e.add({0, 0, 160, 144}, {0, 0, -3, 144});
  epq::post_processing_frame(e);
  core.update(1);
  core.post_fx();
  EXPECT_EQ(pixel(video::_post_fx_surface, 50, 7), (pixel_kit::rgb{255, 255, 255}));
}

// A row is 3 pixels and 2 words of padding, so row 1 starts at word 5. Code that took the rows as
// adjoining would go on at word 3 and change the padding.
TEST(PostProcessingPairs, InversionWalksPaddedRowsThroughThePitch) {
  constexpr int w = 3, h = 2, pitch_words = 5;
  std::array<Uint32, pitch_words * h> pixels{};
  pixels.fill(0xAB00CDEF);
  // The surface works on the array's own memory, so the checks can read the array, and
  // SDL_FreeSurface does not free it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, pitch_words * 4, SDL_PIXELFORMAT_XRGB8888);
  ASSERT_NE(s, nullptr);
  Uint32* row1 = pixels.data() + pitch_words;
  pixels[0] = 0x00102030;
  row1[2] = 0x00FFFFFF;
  invert_surface_colors_using_bw_mask(s);
  // Inverting subtracts from 0xFFFFFF, so 0x102030 gives 0xEFDFCF. The mask leaves out the top
  // byte, which XRGB8888 does not use for colour.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xEFDFCFu);
  EXPECT_EQ(row1[2] & 0xFFFFFF, 0u);
  EXPECT_EQ(row1[0] & 0xFFFFFF, 0xFF3210u);
  EXPECT_EQ(pixels[3], 0xAB00CDEFu) << "the padding stays";
  EXPECT_EQ(row1[4], 0xAB00CDEFu);
  SDL_FreeSurface(s);
  invert_surface_colors_using_bw_mask(nullptr);
}

TEST(PostProcessingBuilders, EachEventCarriesItsOwnCopyAndAnUnplayedOneReleasesIt) {
  // Without a fixture, anything left in the shared queue would upset the count and the positions
  // below.
  events.clear();
  post_processing_effect frame({0, 0, 160, 144}, {1, 0, 160, 144}, false);
  post_processing_animation anim;
  anim.add(frame);
  epq::post_proc({0, 0, 160, 144}, {4, 0, 160, 144}, true);
  epq::post_processing_frame(frame);
  epq::post_proc_animation(anim);
  // Changing the originals after queuing shows that the events hold copies: the second still has 1
  // and the animation still has its one frame.
  frame._dst[0].x = 99;
  anim.clear();
  ASSERT_EQ(events.size(), 3);
  // A single pair and a whole frame travel as the same event, 119.
  const int ids[] = {119, 119, 120};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events.at(i)._group, 1);
    EXPECT_EQ(events.at(i)._id, ids[i]);
  }
  ASSERT_NE(events.at(0).attached<post_processing_effect>(), nullptr);
  EXPECT_EQ(events.at(0).attached<post_processing_effect>()->_dst[0].x, 4);
  EXPECT_EQ(events.at(1).attached<post_processing_effect>()->_dst[0].x, 1);
  ASSERT_NE(events.at(2).attached<post_processing_animation>(), nullptr);
  EXPECT_EQ(events.at(2).attached<post_processing_animation>()->size(), 1);
  events.clear();  // the sanitizer build reports what is not released
}

}  // namespace GLIMMERKIN_TEST_FILE
