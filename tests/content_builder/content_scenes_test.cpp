// The start-up show and the title scene played on the built content: every picture they show is
// one the builder made, and every source rectangle they cut lies inside its picture.
#include <gtest/gtest.h>

#include <string>

#include "animation/boot_sequence.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "tests/content_builder/built_content.h"
#include "tests/kit/event_kit.h"
#include "video.h"

namespace {

class ContentScenes : public ::testing::Test {
 protected:
  event_kit::event_session player;
  const iif* fallback = nullptr;
  int checked = 0;

  void SetUp() override {
    ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
    video::nuke_textures();
    fallback = video::load_image("no/such/picture.bmp");
  }
  void TearDown() override { video::nuke_textures(); }

  void expect_inside(const sprite& s, const std::string& what, int frame) {
    ++checked;
    ASSERT_NE(s._iif, nullptr) << what << " frame " << frame;
    EXPECT_NE(s._iif, fallback) << what << " frame " << frame << " shows the error picture";
    const __nvn_rect<int>& r = s._src_rect;
    EXPECT_TRUE(r._x >= 0 && r._y >= 0 && r._x + r._w <= s._iif->_w && r._y + r._h <= s._iif->_h)
        << what << " frame " << frame << " cuts (" << r._x << ", " << r._y << ", " << r._w << ", " << r._h
        << ") from a " << s._iif->_w << " x " << s._iif->_h << " picture";
  }
  // Plays the queue for the frames, checking every picture and effect each frame.
  void play(int frames) {
    _core_controller_& core = *player.core;
    core.update(0);
    for (int f = 0; f < frames && !HasFatalFailure(); ++f) {
      if (f) core.update(1);
      for (int slot = 0; slot < 20; ++slot)
        if (const icon* i = core._icon_controller._icons[slot].get(); i && i->_sprite)
          expect_inside(*i->_sprite, "picture " + std::to_string(slot), f);
      for (size_t n = 0; n < core._effect_controller._video_effects.size(); ++n)
        expect_inside(core._effect_controller._video_effects[n]->_sprite, "effect " + std::to_string(n), f);
    }
  }
};

TEST_F(ContentScenes, TheShowCutsOnlyFromItsPictures) {
  boot_sequence();
  play(2028);
  EXPECT_GT(checked, 2028 * 40);
}

// Past the first shooting star's flight, so that every piece has shown each of its cuts.
TEST_F(ContentScenes, TheTitleSceneCutsOnlyFromItsPictures) {
  __title__screen__animation();
  play(3200);
  EXPECT_GT(checked, 3200 * 130);
}

}  // namespace
