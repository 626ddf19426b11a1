/*
 * Drives one 56 x 56 icon through its image effects, start delay, bobbing, hiding, killing and
 * overlays. The fixture builds the icon from a freshly written image, a test steps it with update,
 * and the outcome is read from the sprite's swap level and rectangles or, after draw, from pixels.
 * Effects act by changing the icon's sprite, so the expectations look there as well as at the
 * effect itself. The overlay tests add a texture file and also read the two post-effect surfaces.
 */
#include "game/draw/icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/draw/overlay.h"
#include "game/draw/sprite.h"
#include "norvane/file_formats/iif.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

class Icon : public scene {
 protected:
  icon* ic = nullptr;

  void SetUp() override {
    scene::SetUp();
    // Every pixel is in slot 1, so the whole icon paints red. Placed at (20, 30) it covers x 20 to
    // 75 and y 30 to 85, the edges the pixel checks below rely on.
    std::vector<unsigned char> pixels(56 * 56, 1);
    pixel_kit::write_image("face.bmp", 56, 56, pixels);
    const unsigned short colors[4] = {red_id, green_id, blue_id, white_id};
    ic = make_icon("face.bmp", 0, colors, {0, 0, 56, 56}, {20, 30, 56, 56}, 2, false);
    // The counter is static and outlives an icon, so without this the pulse levels would depend on
    // which tests ran before.
    icon::testerer = 0;
  }
  void TearDown() override {
    // The fixture owns the icon even after kill, which drops the sprite and the effect but not the
    // icon object.
    delete ic;
    scene::TearDown();
  }

  // Reads through _sprite, so it must not be called once the icon has been killed.
  int level() const { return ic->_sprite->_swap_state; }

  // The swap level after each of n one-frame updates.
  std::vector<int> levels(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      ic->update(1);
      out.push_back(level());
    }
    return out;
  }
};

TEST_F(Icon, BuiltFromItsArgumentsOrATemplate) {
  EXPECT_EQ(ic->_z_depth, 2);
  EXPECT_EQ(ic->_base_rect, __nvn_rect<int>(20, 30, 56, 56));
  EXPECT_EQ(ic->_sprite->_dst_rect, ic->_base_rect);
  icon_template t;
  t._chart = 1;
  std::snprintf(t._filepath, sizeof t._filepath, "face.bmp");
  t._dst_rect = {1, 2, 3, 4};
  t._z = 5;
  t._free = true;
  icon from_template(t);
  EXPECT_EQ(from_template._sprite->_chart, 1);
  EXPECT_EQ(from_template._base_rect, t._dst_rect);
  EXPECT_TRUE(from_template._free);
  EXPECT_EQ(from_template.get_up(), 0);
  EXPECT_EQ(from_template.get_left(), 0);
}

// With a delay of 30, the first 30 one-frame updates leave the effect's timer at 0 and the 31st
// moves it to 1.
TEST_F(Icon, TheStartDelayHoldsBobAndEffect) {
  ic->_timer = 30;
  ic->add_image_effect(icon::STRUCK);
  for (int i = 0; i < 30; ++i) {
    ic->update(1);
    ASSERT_EQ(ic->_effect->_timer, 0) << i;
  }
  ic->update(1);
  EXPECT_EQ(ic->_effect->_timer, 1);
}

// Level 0 shows the root colours. The STRUCK list has 27 entries and the FLASH list 36, their full
// length, so both end on the 0 left when the effect is gone; the WASH list stops at 32, where its
// level stays 9.
TEST_F(Icon, EffectCoursesFollowTheirTables) {
  struct course_case {
    int type;
    std::vector<int> first_levels;  // after each one-frame update
  };
  const course_case cases[] = {
      {icon::STRUCK, {9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 9, 9, 9, 0, 0, 0, 9, 9, 9, 0, 0, 0, 9, 9, 9, 0}},
      {icon::FLASH, {10, 10, 11, 11, 11, 12, 12, 12, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 9, 9, 9, 0,
                     0, 0, 9, 9, 9, 0, 0, 0, 9, 9, 9, 0}},
      {icon::WASH, {10, 10, 11, 11, 11, 12, 12, 12, 11, 11, 11, 10, 10, 10, 2, 2, 2, 6, 6, 6, 5, 5, 5,
                    4, 4, 4, 9, 9, 9, 9, 9, 9}},
  };
  for (const course_case& c : cases) {
    // The same icon serves all three cases, since adding an effect first clears the one before it.
    ic->add_image_effect(c.type);
    EXPECT_EQ(levels(int(c.first_levels.size())), c.first_levels) << c.type;
  }
}

TEST_F(Icon, StruckAndFlashEndThemselvesWashHolds) {
  ic->add_image_effect(icon::STRUCK);
  // STRUCK sets its level when it is added, before any update.
  EXPECT_EQ(level(), 9);
  levels(26);
  ASSERT_NE(ic->_effect, nullptr);
  ic->update(1);  // the 27th
  EXPECT_EQ(ic->_effect, nullptr);
  EXPECT_EQ(level(), 0);

  ic->add_image_effect(icon::FLASH);
  levels(36);
  EXPECT_EQ(ic->_effect, nullptr);

  ic->add_image_effect(icon::WASH);
  levels(500);
  EXPECT_NE(ic->_effect, nullptr);
  EXPECT_EQ(level(), 9);
}

// The timer runs from 1 to 60: level 7 for 1 to 30, level 0 for 31 to 60. Entry i of the list is
// timer (i % 60) + 1.
TEST_F(Icon, BlinkRepeatsEverySixtyFrames) {
  ic->add_image_effect(icon::BLINK);
  const std::vector<int> seen = levels(120);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(seen[i], (i % 60) < 30 ? 7 : 0) << i;
  ic->_effect->_timer = 60;
  ic->update(1);  // t = 61 is taken as 1
  EXPECT_EQ(ic->_effect->_timer, 1);
  EXPECT_EQ(level(), 7);
}

// The counter moves on every fifth update and the levels repeat after 20: update 20 shows 0, and
// updates 21 to 25 repeat the first five.
TEST_F(Icon, PulseStepsOneSharedCounter) {
  ic->add_image_effect(icon::PULSE);
  std::vector<int> seen = levels(25);
  const std::vector<int> expected = {10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                                     10, 10, 10, 10, 10, 0,  10, 10, 10, 10, 11};
  EXPECT_EQ(seen, expected);

  // A second icon on the same effect advances the same counter.
  icon other("face.bmp", 0, 1, 2, 3, 4, {0, 0, 8, 8}, {0, 0, 8, 8}, 1, false);
  other.add_image_effect(icon::PULSE);
  // Five updates of the second icon add one step to wherever the first icon left the counter.
  const int before = icon::testerer;
  for (int i = 0; i < 5; ++i) other.update(1);
  EXPECT_EQ(icon::testerer, before + 1);
}

// After 3 frames the top moves from 30 to 33 and the height drops from 56 to 53, so the lower edge
// stays at 86. The source keeps its y of 0 and loses height too, which cuts the image's bottom
// rows instead of squeezing it.
TEST_F(Icon, SinkingMovesThePictureDownAndShortensIt) {
  ic->add_image_effect(icon::SINK);
  EXPECT_EQ(level(), 0);
  for (int i = 0; i < 3; ++i) ic->update(1);
  EXPECT_EQ(ic->_sprite->_dst_rect, __nvn_rect<int>(20, 33, 56, 53));
  EXPECT_EQ(ic->_sprite->_src_rect, __nvn_rect<int>(0, 0, 56, 53));
  ic->draw(0, 0);
  EXPECT_EQ(at(20, 33), colour_of(red_id));
  EXPECT_EQ(at(20, 32), pixel_kit::black);
  EXPECT_EQ(at(20, 86), pixel_kit::black);
  // Another 60 frames would take the remaining 53 rows below zero; both heights stop at 0.
  ic->update(60);
  EXPECT_EQ(ic->_sprite->_dst_rect._h, 0);
  EXPECT_EQ(ic->_sprite->_src_rect._h, 0);
}

// HIDE removes the running effect and leaves none in its place, so the icon stays hidden through
// any number of updates until reset.
TEST_F(Icon, HidingLastsUntilReset) {
  ic->add_image_effect(icon::BLINK);
  ic->add_image_effect(icon::HIDE);
  EXPECT_EQ(ic->_effect, nullptr);
  ic->draw(0, 0);
  ic->update(100);
  ic->draw(0, 0);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
  ic->reset();
  ic->draw(0, 0);
  EXPECT_EQ(at(75, 85), colour_of(red_id));
  EXPECT_EQ(at(76, 85), pixel_kit::black);
}

// The bob writes y outright as 0 or -1; the base rectangle's y of 30 is not added.
TEST_F(Icon, BobbingSwitchesEveryThreeHundredFrames) {
  ic->_bob = true;
  ic->update(1);
  EXPECT_EQ(ic->_sprite->_dst_rect._y, 0);
  ic->update(300);
  EXPECT_EQ(ic->_sprite->_dst_rect._y, -1);
  ic->update(300);
  EXPECT_EQ(ic->_sprite->_dst_rect._y, 0);
}

// Clearing comes before the new effect is chosen, so an unknown number still ends the current
// effect, restores both rectangles and returns the level to 0.
TEST_F(Icon, ClearingEffectsRestoresThePortraitRectangles) {
  ic->_sprite->_dst_rect = {0, 0, 1, 1};
  ic->add_image_effect(icon::STRUCK);
  EXPECT_EQ(ic->_sprite->_dst_rect, ic->_base_rect);
  EXPECT_EQ(ic->_sprite->_src_rect, __nvn_rect<int>(0, 0, 56, 56));
  ic->add_image_effect(5);  // no such effect: only the clearing
  EXPECT_EQ(ic->_effect, nullptr);
  EXPECT_EQ(level(), 0);
}

// Fractions are cut off, so 1.9 becomes 1, and NaN becomes 0. Only the swapped colours change; the
// root colours, from which a later colour swap is worked out, keep red.
TEST_F(Icon, SetColorTakesFloatsAsTheDrawnColours) {
  const float colors[4] = {1.9f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 1e20f};
  ic->set_color(colors);
  EXPECT_EQ(ic->_sprite->_swapped_colors[0], 1);
  EXPECT_EQ(ic->_sprite->_swapped_colors[1], 2);
  EXPECT_EQ(ic->_sprite->_swapped_colors[2], 0);
  EXPECT_EQ(ic->_sprite->_root_colors[0], red_id);
}

// After kill the icon has no sprite or effect, and each later call, a second kill included, must
// cope with that and do nothing.
TEST_F(Icon, AKilledIconNeitherUpdatesNorDraws) {
  ic->add_image_effect(icon::BLINK);
  ic->kill();
  EXPECT_EQ(ic->_sprite, nullptr);
  EXPECT_EQ(ic->_effect, nullptr);
  ic->update(5);
  ic->draw(0, 0);
  ic->add_image_effect(icon::STRUCK);
  ic->reset();
  ic->kill();
  const float colors[4] = {};
  ic->set_color(colors);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
  EXPECT_EQ(video::load_image("face.bmp")->_w, 56);  // the image stays in the cache
}

class Overlay : public Icon {
 protected:
  void SetUp() override {
    Icon::SetUp();
    // One lit pixel in the texture's corner makes each tile show as exactly one pixel, so tiles
    // can be counted and placed.
    std::vector<unsigned char> texture(16 * 16, 0);
    texture[0] = 1;
    pixel_kit::write_image("texture.bmp", 16, 16, texture);
  }
};

// Speeds lose their fraction before they are added: 3.7 moves 3 a frame, giving 6 and not 7 after
// two. At 18 x wraps to 2. A speed of -20 acts as -4, and y reaches -16 before -20 wraps to -4, so
// a full texture size is a legal offset.
TEST_F(Overlay, ScrollsOnceAnUpdateAndWrapsByTheTextureSize) {
  ic->add_overlay("texture.bmp", 3.7f, -20.0f, red_id);
  ASSERT_NE(ic->_ol, nullptr);
  ASSERT_NE(ic->_effect, nullptr);
  EXPECT_EQ(ic->_effect->_type, icon::OVERLAY);
  std::vector<int> xs, ys;
  for (int i = 0; i < 6; ++i) {
    ic->update(1);
    xs.push_back(ic->_ol->_ol_x);
    ys.push_back(ic->_ol->_ol_y);
  }
  EXPECT_EQ(xs, (std::vector<int>{3, 6, 9, 12, 15, 2}));
  EXPECT_EQ(ys, (std::vector<int>{-4, -8, -12, -16, -4, -8}));
}

// Adding these speeds unreduced would overflow an int within a few updates.
TEST_F(Overlay, FarTooFastSpeedsStayWithinOneTexture) {
  overlay o("texture.bmp", 0, 1, 0, 0, 0, 2147483647, -2147483647 - 1);
  for (int i = 0; i < 100; ++i) {
    o.update(1);
    ASSERT_LE(std::abs(o._ol_x), 16);
    ASSERT_LE(std::abs(o._ol_y), 16);
  }
}

TEST_F(Overlay, StampsTheShapeAndTilesTheTextureTenByNine) {
  ic->add_overlay("texture.bmp", 0, 0, red_id);
  ic->draw(0, 0);
  // Listed row by row, as lit_pixels scans, because the vectors are compared in order: 9 rows of
  // 10 tiles fill 160 x 144.
  std::vector<std::pair<int, int>> expected;
  for (int y = 0; y < 144; y += 16)
    for (int x = 0; x < 160; x += 16) expected.emplace_back(x, y);
  EXPECT_EQ(lit_pixels(video::_post_fx_color_surface), expected);
  EXPECT_EQ(pixel_kit::pixel(video::_post_fx_color_surface, 16, 16), colour_of(red_id));
  // The shape in white on the mask, where the icon is.
  EXPECT_EQ(pixel_kit::pixel(video::_post_fx_mask_surface, 20, 30), colour_of(white_id));
  EXPECT_EQ(lit_pixels(video::_post_fx_mask_surface).size(), 56u * 56u);
  EXPECT_EQ(at(20, 30), colour_of(red_id));

  ic->reset();
  EXPECT_EQ(ic->_ol, nullptr);
}

TEST_F(Overlay, TheTimedOverlayFlashesAndThenLetsGo) {
  ic->add_overlay("texture.bmp", 1, 0, red_id);
  // add_overlay starts the untimed kind, so the test switches the type by hand.
  ic->_effect->_type = icon::OVERLAY_TIMED;
  std::vector<int> eleven;
  for (int t = 1; t <= 182; ++t) {
    ic->update(1);
    if (level() == 11) eleven.push_back(t);
    // Clearing the level by hand after update 2 shows that the 11 at update 181 is set anew by the
    // effect and not left over. Update 183 then drops effect and overlay together.
    if (t == 2) ic->_sprite->color_swap(0);
  }
  EXPECT_EQ(eleven, (std::vector<int>{1, 2, 181, 182}));
  EXPECT_NE(ic->_ol, nullptr);
  ic->update(1);
  EXPECT_EQ(ic->_effect, nullptr);
  EXPECT_EQ(ic->_ol, nullptr);
  EXPECT_EQ(level(), 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
