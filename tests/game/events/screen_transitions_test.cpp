// The falling coin as the event player plays it: its pictures and places step by step, the pace of
// two coins queued a wait apart, and its sound.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/events/screen_transitions.h"
#include "game/events/core_controller.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

const unsigned short coin_colours[4] = {0, 34400, 53840, 63640};

class CoinDrop : public toolkit::scene {
 public:
  std::unique_ptr<_core_controller_> core;

  void SetUp() override {
    scene::SetUp();
    pixel_kit::write_image("dialog/coin_mask.bmp", 24, 128, std::vector<unsigned char>(24 * 128, 2));
    write_file(audio_file_paths[42], wav_file(20));
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
  }
  void TearDown() override {
    events.clear();
    core_controller = nullptr;
    core.reset();
    scene::TearDown();
  }

  void frame() {
    tick();
    core->update(1);
    record_sounds();
  }
  const video_effect& coin(int i) const { return *core->_effect_controller._video_effects.at(static_cast<size_t>(i)); }
};

TEST_F(CoinDrop, EachStepFallsTwoPixelsAndEverySixthTurnsThePicture) {
  VFX_COIN_DROP(coin_colours);
  frame();
  ASSERT_EQ(core->_effect_controller._video_effects.size(), 1u);
  struct step_case {
    int step;
    __nvn_rect<int> src, dst;
  };
  // Step i shows from frame 4 i of the coin; its first frame plays the sound and the first step.
  const step_case cases[] = {{0, {0, 0, 24, 24}, {0, -28, 24, 24}},   {1, {0, 0, 24, 24}, {0, -26, 24, 24}},
                             {5, {0, 0, 24, 24}, {0, -18, 24, 24}},   {6, {0, 24, 24, 16}, {0, -12, 24, 16}},
                             {12, {0, 40, 24, 8}, {0, 4, 24, 8}},     {18, {0, 48, 24, 16}, {0, 12, 24, 16}},
                             {48, {0, 0, 24, 24}, {0, 68, 24, 24}},   {159, {0, 40, 24, 8}, {0, 298, 24, 8}}};
  int at = 0;
  for (const step_case& c : cases) {
    for (; at < c.step * 4; ++at) frame();
    const sprite& s = coin(0)._sprite;
    EXPECT_EQ(s._src_rect, c.src) << "step " << c.step;
    EXPECT_EQ(s._dst_rect, c.dst) << "step " << c.step;
  }
  for (int i = 0; i < 8 && !core->_effect_controller.empty(); ++i) frame();
  EXPECT_TRUE(core->_effect_controller.empty()) << "gone after 640 frames";
  EXPECT_EQ(sounds, (std::vector<toolkit::sound>{{1, 42, 8}}));
  EXPECT_EQ(coin_colours[1], 34400) << "the colours were copied";
}

TEST_F(CoinDrop, TwoCoinsQueuedSixtyFramesApartFallThirtyPixelsApart) {
  VFX_COIN_DROP(coin_colours);
  epq::sleep(60);
  VFX_COIN_DROP(coin_colours);
  for (int i = 0; i < 100; ++i) frame();
  ASSERT_EQ(core->_effect_controller._video_effects.size(), 2u);
  // The pictures of a turn differ in height; each is centred on the line the coin falls along.
  const auto centre = [&](int i) { return coin(i)._sprite._dst_rect._y + coin(i)._sprite._dst_rect._h / 2; };
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(centre(0) - centre(1), 30) << "frame " << 100 + i;
    frame();
  }
  EXPECT_EQ(coin(0)._sprite._root_colors[1], 34400);
}

// The match's start transition as the event player plays it: the bars' growth and the frame the
// loading screen is asked for.
class MatchTransition : public CoinDrop {
 protected:
  static inline bool loading_asked = false;
  int frame_count = 0;

  void SetUp() override {
    CoinDrop::SetUp();
    loading_asked = false;
    gui_hooks.set_loading_screen = [](int frames, char mask, int) { loading_asked = frames == 60 && mask == 2; };
  }
  void step() {
    ++frame_count;
    frame();
  }
  // Frames played before the one that starts the held loading screen.
  int frames_to_loading() {
    loading_asked = false;
    frame_count = 0;
    while (!loading_asked && frame_count < 1000) step();
    return frame_count - 1;
  }
};

TEST_F(MatchTransition, ABarGrowsByAnEighthOfItsChunkEveryThirtyFrames) {
  struct chunk_case {
    int height, step;
  };
  for (const chunk_case c : {chunk_case{96, 12}, chunk_case{16, 2}}) {
    SCOPED_TRACE(c.height);
    events.clear();
    core->_effect_controller.clear();
    _chunk(0, 0, 80, c.height);
    frame();
    ASSERT_EQ(core->_effect_controller._video_effects.size(), 4u);
    // The bars in their queued order: A (up from the middle), C (up from the lower edge), B (down
    // from the top), D (down from the middle).
    for (int i = 0; i < 4; ++i) {
      const __nvn_rect<int> a = coin(0)._sprite._dst_rect, lower = coin(1)._sprite._dst_rect;
      const __nvn_rect<int> b = coin(2)._sprite._dst_rect, d = coin(3)._sprite._dst_rect;
      const int grown = c.step * (i + 1);
      EXPECT_EQ(a, (__nvn_rect<int>{0, c.height / 2 - grown, 40, grown})) << i;
      EXPECT_EQ(lower, (__nvn_rect<int>{0, c.height - grown, 40, grown})) << i;
      EXPECT_EQ(b, (__nvn_rect<int>{40, 0, 40, grown})) << i;
      EXPECT_EQ(d, (__nvn_rect<int>{40, c.height / 2, 40, grown})) << i;
      for (int f = 0; f < 30; ++f) frame();
    }
    for (int f = 0; f < 150 && !core->_effect_controller.empty(); ++f) frame();
    EXPECT_TRUE(core->_effect_controller.empty()) << "each bar lives 240 frames";
  }
}

// The 20-frame lead-in and the bars' 240 frames: the wait lets go in the frame the bars' last sleep
// runs out, though they are removed only the frame after. The challenge's prelude adds its 72.
TEST_F(MatchTransition, TheLoadingScreenStartsAfterTheBarsAndTheChallengePrelude) {
  match_transition_graphics();
  EXPECT_EQ(frames_to_loading(), 20 + 240);
  events.clear();
  core->_effect_controller.clear();
  challenge_match_transition_graphics();
  EXPECT_EQ(frames_to_loading(), 72 + 20 + 240);
}

}  // namespace GLIMMERKIN_TEST_FILE
