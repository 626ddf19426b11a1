// The falling coin as the event player plays it: its pictures and places step by step, the pace of
// two coins queued a wait apart, and its sound.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animation/screen_transitions.h"
#include "game/events/core_controller.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "tests/gui/components/toolkit_scene.h"

namespace {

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

}  // namespace
