/*
 * Runs the screen fader one update at a time and checks what it leaves in the palette chart, the
 * cached swap stage, a listed entity and drawn text. The fixture builds the loading screen and
 * fader, then points the global world at one it owns. Each test starts a fade and steps it,
 * directly or through update_loading_screen_or_fader when the loading screen takes part. The
 * world, phaser and text hooks are globals, so TearDown puts them back.
 */
#include "gui/components/screen_fader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/gui_hooks.h"
#include "game/draw/text_graphic.h"
#include "game/entities/entity_computer.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/map.h"
#include "norvane/core/palette.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int chart_entries = nvn_palette::SMALL;

std::vector<nvn_color> chart_1() { return std::vector<nvn_color>(palettes[1]._colors.get(), palettes[1]._colors.get() + chart_entries); }

// What the world's reset and then steps of darkening, outdoors or indoors, make of the chart `from`.
// The reset rewrites only the entries its location's presets set; the others keep what `from` holds,
// so an update's chart is worked out from the chart that update found.
std::vector<nvn_color> reset_and_darkened(const std::vector<nvn_color>& from, bool outdoors, int steps) {
  // This overwrites the live chart, so callers copy the shown chart before calling. When the
  // comparison holds, the chart ends up as the fader left it and the next update starts from the
  // right colours.
  for (int i = 0; i < chart_entries; ++i) palettes[1].set_color(i, from[i]);
  world->clear_color_swap();
  for (int s = 0; s < steps; ++s) outdoors ? palettes[1].darken_world_colors() : palettes[1].darken_interior_colors();
  return chart_1();
}

// The fader recolours the world it darkens: its palette chart and every listed entity.
class ScreenFader : public toolkit::scene {
 protected:
  _world_* saved_world = world;
  std::unique_ptr<_world_> own_world = std::make_unique<_world_>();
  std::shared_ptr<entity> walker = std::make_shared<entity_computer>(4, 12, 32, 0);

  void SetUp() override {
    toolkit::scene::SetUp();
    create_loading_screen_and_fader();
    world = own_world.get();
    own_world->_entities.push_back(walker);
  }
  void TearDown() override {
    // The global must let go of own_world before the fixture's members are destroyed, or it would
    // dangle.
    world = saved_world;
    phaser = _phaser_();
    text_hooks = text_graphic_hooks{};
    toolkit::scene::TearDown();
  }
};

TEST_F(ScreenFader, AFadeOutDarkensInThreeStepsAndEndsOnTheSeventeenthUpdate) {
  connect_toolkit_hooks();
  phaser._map = std::make_shared<map>();
  for (int map_id : {1, 5}) {
    SCOPED_TRACE(map_id);
    own_world->_map = std::make_unique<map>();
    own_world->_map->_id = map_id;
    set_fade_out(0);
    EXPECT_EQ(cache._color_swap, 0);
    for (int u = 1; u <= 17; ++u) {
      const std::vector<nvn_color> found = chart_1();
      screen_fader->update(1);
      // Updates 1 to 5 show one step, 6 to 10 two and 11 to 17 three, so the swap stage reads 7, 8
      // and then 9.
      const int steps = u <= 5 ? 1 : u <= 10 ? 2 : 3;
      EXPECT_EQ(cache._color_swap, 6 + steps) << u;
      EXPECT_EQ(walker->_sprite._swap_state, 6 + steps) << u;
      const std::vector<nvn_color> shown = chart_1();
      EXPECT_EQ(shown, reset_and_darkened(found, map_id == 1, steps)) << u;
      EXPECT_EQ(screen_fader->_running, u < 17) << u;
      EXPECT_EQ(gui_hooks.fader_running(), u < 17) << u;
    }
    EXPECT_EQ(screen_fader->_v, 64);
    const std::vector<nvn_color> dark = chart_1();
    clear_fader();
    EXPECT_EQ(cache._color_swap, 0);
    EXPECT_EQ(walker->_sprite._swap_state, 0);
    const std::vector<nvn_color> cleared = chart_1();
    // With zero steps the expected chart is the bare reset of the dark one, and the outdoors
    // argument has no effect.
    EXPECT_EQ(cleared, reset_and_darkened(dark, false, 0));
  }
  EXPECT_TRUE(phaser._map) << "a plain fade keeps the entryway snapshot";
}

TEST_F(ScreenFader, AFadeInBrightensBackToNothing) {
  set_fade_in(0);
  EXPECT_EQ(cache._color_swap, 9);
  // Sixteen updates bring the stage from 9 to 0, but the fader stops only on the seventeenth.
  for (int u = 1; u <= 16; ++u) screen_fader->update(1);
  EXPECT_EQ(screen_fader->_v, -4);
  EXPECT_EQ(cache._color_swap, 0);
  EXPECT_TRUE(screen_fader->_running);
  screen_fader->update(1);
  EXPECT_FALSE(screen_fader->_running);
}

TEST_F(ScreenFader, AFadeOutWithTheLoadingScreenBitHandsOverToAFadingInLoadingScreen) {
  phaser._map = std::make_shared<map>();
  set_fade_out(2 | 8);
  for (int f = 0; f < 17; ++f) update_loading_screen_or_fader(1);
  EXPECT_FALSE(phaser._map) << "the hand-over releases the entryway snapshot";
  // A fresh map makes a second release visible: it must still be there when the fader starts
  // again.
  phaser._map = std::make_shared<map>();
  ASSERT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 60);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  // The loading screen runs through 59 frames of its 60; the sixtieth stops it and starts the
  // fader.
  for (int f = 0; f < 59; ++f) update_loading_screen_or_fader(1);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_FALSE(screen_fader->_running);
  update_loading_screen_or_fader(1);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_EQ(screen_fader->_v, 60);
  EXPECT_TRUE(phaser._map) << "released once only";

  // Bit 4 becomes the loading screen's hold.
  set_fade_out(2 | 4);
  // 17 frames finish the fade, and 61 more go past the 60 that ended the loading screen above.
  for (int f = 0; f < 17 + 61; ++f) update_loading_screen_or_fader(1);
  EXPECT_TRUE(loading_screen->holding());
}

TEST_F(ScreenFader, TextTakesTheDialogueColoursWhileAnyDarknessIsApplied) {
  connect_toolkit_hooks();
  const unsigned short red[4] = {0, 0, 0, drawing::red_id};
  text_graphic text(1, 0, red, 40, 40, 0, "A");
  // Refills the background before each draw, so the pixel read belongs to that draw. The pixel at
  // (40, 40) takes the letter's fourth colour.
  const auto drawn = [&] {
    fill_picture(drawing::colour_of(0));
    text.draw(0, 0);
    return at(40, 40);
  };
  EXPECT_EQ(drawn(), drawing::colour_of(drawing::red_id));
  set_fade_out(0);
  EXPECT_EQ(drawn(), drawing::colour_of(drawing::red_id));  // darkness 0
  screen_fader->update(1);
  EXPECT_EQ(drawn(), drawing::colour_of(cache._dialog_color[3]));
  for (int u = 0; u < 16; ++u) screen_fader->update(1);
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_EQ(drawn(), drawing::colour_of(cache._dialog_color[3]));  // the picture stays dark
  clear_fader();
  EXPECT_EQ(drawn(), drawing::colour_of(drawing::red_id));
}

}  // namespace GLIMMERKIN_TEST_FILE
