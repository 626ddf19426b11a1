// The start-up show from an empty queue: the logo's palette ramp, each scene's span and pieces
// frame by frame, the title at frame 2,027, and where a skip lands.
#include "animation/boot_sequence.h"

#include <gtest/gtest.h>

#include "animation/norvane_animation.h"
#include "norvane/core/palette.h"
#include "tests/animation/show_scene.h"

namespace GLIMMERKIN_TEST_FILE {

// The scenes' first frames: the splash 160, the logo 376, outer space 420, the city 1,071.
constexpr int logo_at = 160, space_at = 536, city_at = 956, title_at = 2027;

class BootShow : public show::scene {
 protected:
  void SetUp() override {
    show::scene::SetUp();
    boot_sequence();
    start();
  }
  const sprite& slot_sprite(int i) const { return *slot(i)->_sprite; }
};

TEST(LogoRamp, IsInPaletteOneAsSoonAsTheShowIsQueued) {
  event_kit::event_session player;
  palettes[1].set_color(110, nvn_color(0x102030, 200));  // whatever a preset left there
  boot_sequence();
  constexpr int alphas[16] = {9, 37, 78, 127, 176, 217, 245, 255, 245, 217, 176, 127, 78, 37, 9, 0};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(palettes[1].get_color(k).a(), alphas[k]) << "entry " << k;
    EXPECT_EQ(palettes[1].get_color(16 + k).a(), alphas[k] / 2) << "entry " << 16 + k;
    EXPECT_EQ(palettes[1].get_color(16 + k).r(), palettes[1].get_color(k).r());
  }
  // Yellow (0xFFEA00 kept at 5 bits a channel) up to entry 3, three quarters gold at entry 15.
  EXPECT_EQ(palettes[1].get_color(3), nvn_color(248, 232, 0, 127));
  EXPECT_EQ(palettes[1].get_color(15), nvn_color(218, 202, 36, 0));
  const nvn_color table[8] = {{248, 248, 248, 255}, {248, 248, 248, 153}, {248, 248, 248, 89},
                              {248, 248, 248, 25},  {218, 202, 36, 178},  {238, 222, 12, 204},
                              {208, 192, 48, 127},  {248, 232, 0, 255}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(palettes[1].get_color(40 + i), table[i]) << "entry " << 40 + i;
  EXPECT_EQ(palettes[1].get_color(110).a(), 0) << "the logo's hidden layers stay hidden";
}

TEST_F(BootShow, TheSplashShowsItsThreePicturesFor160Frames) {
  run_to(logo_at - 1);
  ASSERT_TRUE(slot(0) && slot(1) && slot(2));
  EXPECT_EQ(slot_sprite(0)._dst_rect, __nvn_rect<int>(0, 0, 160, 144));
  EXPECT_EQ(slot_sprite(1)._dst_rect, __nvn_rect<int>(48, 56, 10, 16));
  EXPECT_EQ(slot_sprite(2)._src_rect, __nvn_rect<int>(10, 0, 62, 16));
  EXPECT_EQ(audio::_music_id, 0);
  frame();
  EXPECT_FALSE(slot(1) || slot(2)) << "cleared at frame 160";
  EXPECT_EQ(audio::_music_id, 1) << "the logo's tune";
  ASSERT_TRUE(slot(0)) << "the logo's black plate";
  EXPECT_FALSE(slot(3));
}

TEST_F(BootShow, TheLogoStepsItsColoursEightFramesApart) {
  struct step {
    int frame;
    unsigned short flower[4];
    unsigned short burst[4];
    int burst_x;  // -1: the burst is gone
  };
  const step steps[] = {{168, {110, 110, 110, 110}, {110, 43, 110, 110}, 0},
                        {176, {45, 110, 45, 110}, {43, 42, 110, 110}, 40},
                        {184, {44, 110, 44, 110}, {42, 41, 110, 110}, 80},
                        {192, {41, 41, 41, 110}, {44, 47, 110, 110}, 120},
                        {200, {40, 44, 47, 110}, {}, -1}};
  run_to(167);
  EXPECT_FALSE(slot(3)) << "the flower comes 8 frames after the black plate";
  for (const step& s : steps) {
    run_to(s.frame);
    ASSERT_TRUE(slot(3) && slot(1)) << "frame " << s.frame;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(slot_sprite(3)._swapped_colors[i], s.flower[i]) << "frame " << s.frame << " layer " << i;
      EXPECT_EQ(slot_sprite(1)._swapped_colors[i], s.flower[i]) << "frame " << s.frame << " layer " << i;
    }
    if (s.burst_x < 0) {
      EXPECT_FALSE(slot(2)) << "frame " << s.frame;
      continue;
    }
    ASSERT_TRUE(slot(2));
    EXPECT_EQ(slot_sprite(2)._src_rect, __nvn_rect<int>(s.burst_x, 0, 40, 40)) << "frame " << s.frame;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slot_sprite(2)._swapped_colors[i], s.burst[i]) << "frame " << s.frame;
    frame();
    EXPECT_EQ(slot_sprite(3)._swapped_colors[0], s.flower[0]) << "held until the next step";
  }
}

TEST_F(BootShow, TheSeedHeadsGrowThroughTheSheetAndFade) {
  constexpr const char* sheet = "animation/norvane_animation/growth_sheet.bmp";
  const int cells[16] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 9, 0};
  run_to(199);
  EXPECT_FALSE(effect_of(sheet));
  for (int i = 0; i < 16; ++i) {
    run_to(200 + 8 * i);
    const video_effect* seed = effect_of(sheet);
    ASSERT_TRUE(seed) << "step " << i;
    const int n = cells[i];
    EXPECT_EQ(seed->_sprite._src_rect, __nvn_rect<int>(48 * (n % 5), 48 * (n / 5), 48, 48)) << "step " << i;
    EXPECT_EQ(seed->_sprite._dst_rect, __nvn_rect<int>(56 - (i + 1), 40 - 2 * (i + 1), 48, 48)) << "step " << i;
    EXPECT_EQ(seed->_sprite._swapped_colors[0], 16 + i);
    EXPECT_EQ(seed->_sprite._swapped_colors[1], i);
  }
  run_to(space_at - 1);
  EXPECT_EQ(audio::_music_id, 1);
}

TEST_F(BootShow, OuterSpaceSaucerDriftsThirtyPixelsAndBrightensAtTheEnd) {
  constexpr const char* saucer = "animation/intro_movie/saucer.bmp";
  run_to(space_at - 1);
  EXPECT_FALSE(effect_of(saucer));
  frame();
  EXPECT_EQ(audio::_music_id, 2) << "the intro music with the movie";
  ASSERT_TRUE(slot(0) && slot(1));
  EXPECT_EQ(slot(0)->_z_depth, -1);
  EXPECT_EQ(slot_sprite(1)._dst_rect, __nvn_rect<int>(40, 80, 120, 64));
  ASSERT_TRUE(effect_of("animation/intro_movie/stars_1.bmp"));
  for (int i = 0; i < 62; ++i) {
    run_to(space_at + 6 * i);
    const video_effect* e = effect_of(saucer);
    ASSERT_TRUE(e) << "step " << i;
    EXPECT_EQ(e->_sprite._dst_rect, __nvn_rect<int>(16 + i / 2, 72, 32, 16)) << "step " << i;
    EXPECT_EQ(e->_sprite._swap_state, i < 60 ? 0 : i - 50) << "step " << i;
  }
  run_to(space_at + 372);
  ASSERT_TRUE(effect_of(saucer));
  EXPECT_EQ(effect_of(saucer)->_sprite._swap_state, 12);
  frame();
  EXPECT_FALSE(effect_of(saucer)) << "gone after 372 frames";
  EXPECT_TRUE(effect_of("animation/intro_movie/stars_2.bmp") || effect_of("animation/intro_movie/stars_1.bmp"));
}

TEST_F(BootShow, TheCityRunsItsBoyAndSaucerThenWhitensAndOpensTheTitle) {
  constexpr const char* saucer = "animation/intro_movie/saucer_animated.bmp";
  constexpr const char* guy = "animation/intro_movie/guy.bmp";
  constexpr const char* look_up = "animation/intro_movie/guy_look_up.bmp";
  run_to(city_at);
  // The sky (101 tiles), three clouds, four skyscraper rows, six grass strips and the boy.
  EXPECT_EQ(effect_count(), 101 + 3 + 4 + 6 + 1);
  EXPECT_FALSE(slot(0) || slot(1)) << "outer space cleared";
  ASSERT_TRUE(effect_of(guy));
  run_to(city_at + 239);
  EXPECT_FALSE(effect_of(saucer));
  const int saucer_at = city_at + 240;
  run_to(saucer_at);
  ASSERT_TRUE(effect_of(saucer));
  EXPECT_EQ(effect_of(saucer)->_sprite._dst_rect._x, 93);
  run_to(city_at + 479);
  EXPECT_TRUE(effect_of(guy)) << "running";
  frame();
  EXPECT_TRUE(effect_of(look_up)) << "looking up from frame 480";
  EXPECT_FALSE(effect_of(guy));
  // x = (int)fx with fx = 94 - (i + 1) / 2 at step i: 11 at step 165, 10 from step 166 (10.5).
  run_to(saucer_at + 331);
  EXPECT_EQ(effect_of(saucer)->_sprite._dst_rect._x, 11);
  // It stays at x = 10 until the white screen clears it, 531 frames after it came.
  for (int f : {332, 336, 400, 530}) {
    run_to(saucer_at + f);
    ASSERT_TRUE(effect_of(saucer)) << f;
    EXPECT_EQ(effect_of(saucer)->_sprite._dst_rect, __nvn_rect<int>(10, 40, 56, 32)) << f;
  }
  EXPECT_TRUE(effect_of(look_up)) << "looking up until the white screen";

  // Nine frames of brightening, then the white screen for 300 frames.
  const int white_at = city_at + 240 + 450 + 72 + 9;
  run_to(white_at - 1);
  EXPECT_FALSE(slot(0));
  EXPECT_EQ(effects()[0]->_sprite._swap_state, 12);
  frame();
  ASSERT_TRUE(slot(0));
  EXPECT_EQ(slot_sprite(0)._swapped_colors[0], 63999);
  EXPECT_EQ(effect_count(), 0);
  run_to(title_at - 1);
  ASSERT_TRUE(slot(0));
  EXPECT_FALSE(title_opened());
  EXPECT_EQ(audio::_music_id, 2);
  frame();
  EXPECT_TRUE(title_opened()) << "general event 76 at frame 2,027";
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_FALSE(slot(0));
}

// X in each stretch, and what the frame it is pressed in then plays. The frame loop reads the keys
// before the frame's update: a press in the first frame of a scene finds the scene before it still
// queued, so the logo's first frame and outer space's first frame play on as without the press, and so
// does the white screen's last, which opens the title either way.
TEST_F(BootShow, SkipsLandOnTheIntroMusicOrTheTitle) {
  struct skip_case {
    int frame;
    const char* where;
    int music;  // after the press
    bool title;
    bool changes;  // whether the show after the press differs from the show without it
  };
  const skip_case cases[] = {{100, "splash", 0, false, false},
                             {logo_at - 1, "the splash's last frame", 0, false, false},
                             {logo_at, "the logo's first frame", 1, false, false},
                             {logo_at + 1, "the logo's second frame", 2, false, true},
                             {300, "logo", 2, false, true},
                             {space_at - 1, "the logo's last frame", 2, false, true},
                             {space_at, "outer space's first frame", 2, false, false},
                             {space_at + 1, "outer space's second frame", 3, true, true},
                             {700, "outer space", 3, true, true},
                             {1500, "city", 3, true, true},
                             {title_at - 1, "the white screen's last frame", 3, true, true},
                             {title_at, "the title's first frame", 3, true, false}};
  const auto play_to = [this](int f, bool press) {
    event_kit::fakes::log.clear();
    events.clear();
    core.clear_graphics();
    core.clear_delays();
    audio::_music_id = 0;
    boot_sequence();
    start();
    run_to(f - 1);
    frame(press);
  };
  for (const skip_case& c : cases) {
    play_to(c.frame, false);
    const int unpressed = events.size();
    play_to(c.frame - 1, false);
    const int queued = events.size();
    frame(true);
    EXPECT_EQ(title_opened(), c.title) << c.where;
    EXPECT_EQ(audio::_music_id, c.music) << c.where;
    EXPECT_EQ(events.size() != unpressed, c.changes) << c.where;
    if (c.frame < logo_at) {
      EXPECT_EQ(events.size(), queued) << "the splash cannot be skipped";
      EXPECT_TRUE(slot(1)) << c.where;
      run_to(logo_at);
      EXPECT_EQ(audio::_music_id, 1) << "the logo follows as if nothing were pressed";
      continue;
    }
    if (c.changes && !c.title) {
      EXPECT_FALSE(slot(3)) << "the logo's flower is gone";
      EXPECT_FALSE(effect_of("animation/norvane_animation/growth_sheet.bmp"));
      ASSERT_TRUE(slot(1)) << "the planet, in the frame of the press";
      EXPECT_TRUE(effect_of("animation/intro_movie/saucer.bmp"));
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
