// The start-up show and the title scene played on the built content: every picture they show is
// one the builder made, and every source rectangle they cut lies inside its picture.
#include <gtest/gtest.h>

#include <string>

#include "animation/boot_sequence.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/tools/content_builder/cut_check.h"
#include "tests/kit/event_kit.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

class ContentScenes : public content_cuts {
 protected:
  // Plays the queue for the frames, checking every picture and effect each frame.
  void play(int frames) {
    _core_controller_& core = *player.core;
    core.update(0);
    for (int f = 0; f < frames && !HasFatalFailure(); ++f) {
      if (f) core.update(1);
      for (int slot = 0; slot < 20; ++slot)
        if (const icon* i = core._icon_controller._icons[slot].get(); i && i->_sprite)
          cuts.expect_inside(*i->_sprite, "picture " + std::to_string(slot), f);
      for (size_t n = 0; n < core._effect_controller._video_effects.size(); ++n)
        cuts.expect_inside(core._effect_controller._video_effects[n]->_sprite, "effect " + std::to_string(n), f);
    }
  }
};

TEST_F(ContentScenes, TheShowCutsOnlyFromItsPictures) {
  boot_sequence();
  play(2028);
  EXPECT_GT(cuts.checked, 2028 * 40);
}

// Past the first shooting star's flight, so that every piece has shown each of its cuts.
TEST_F(ContentScenes, TheTitleSceneCutsOnlyFromItsPictures) {
  __title__screen__animation();
  play(3200);
  EXPECT_GT(cuts.checked, 3200 * 130);
}

}  // namespace GLIMMERKIN_TEST_FILE
