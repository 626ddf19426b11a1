// The title scene from an empty queue: when each piece starts, the clouds' and rings' paths, the
// shooting stars' cycle, the pictures of the first frame and repeated openings.
#include "animation/title_screen_animation.h"

#include <gtest/gtest.h>

#include "game/events/epq.h"
#include "norvane/core/nvn_color_id.h"
#include "tests/animation/show_scene.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr const char* clouds = "animation/title_screen/clouds.bmp";
constexpr const char* ring = "animation/title_screen/saucer_fx.bmp";
constexpr const char* saucer = "animation/title_screen/saucer.bmp";
constexpr const char* star = "animation/title_screen/shooting_star.bmp";
constexpr int gradient_effects = 120, clusters = 3, cloud_count = 4;

class TitleScene : public show::scene {
 protected:
  void SetUp() override {
    show::scene::SetUp();
    __title__screen__animation();
    start();
  }
  int count_of(const char* image) const {
    int n = 0;
    while (effect_of(image, n)) ++n;
    return n;
  }
  static bool in_picture(const __nvn_rect<int>& r) {
    return r._w > 0 && r._h > 0 && r._x < 160 && r._y < 144 && r._x + r._w > 0 && r._y + r._h > 0;
  }
  // A star shows when it lies on the picture in a colour that is drawn.
  bool star_shows(int n) const {
    const sprite& s = effect_of(star, n)->_sprite;
    return in_picture(s._dst_rect) && s._swapped_colors[0] != NVN_COLOR_CHROMA_KEY;
  }
};

TEST_F(TitleScene, EverythingButTheLaterRingsAndTheStarsStartsAtOnce) {
  EXPECT_EQ(effect_count(), gradient_effects + clusters + cloud_count + 1 + 1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(slot(i) != nullptr, i == 14 || i == 15 || i == 19) << "slot " << i;
  EXPECT_EQ(count_of(saucer), 1);
  for (int k = 1; k < 6; ++k) {
    run_to(8 * k - 1);
    EXPECT_EQ(count_of(ring), k) << "frame " << frame_no;
    frame();
    EXPECT_EQ(count_of(ring), k + 1) << "frame " << frame_no;
  }
  run_to(47);
  EXPECT_EQ(count_of(star), 0);
  frame();
  EXPECT_EQ(count_of(star), 3) << "48 frames after the start";
  EXPECT_TRUE(events.empty()) << "the scene queued nothing after the stars";
}

TEST_F(TitleScene, CloudsStartPartWayThroughTheirCycleAndDriftAPixelEveryEightFrames) {
  const int first_x[cloud_count] = {-80, -128, 72, 24};
  for (int i = 0; i < cloud_count; ++i) EXPECT_EQ(effect_of(clouds, i)->_sprite._dst_rect._x, first_x[i]) << i;
  EXPECT_EQ(effect_of(clouds, 0)->_sprite._dst_rect, __nvn_rect<int>(-80, 112, 72, 24));
  EXPECT_EQ(effect_of(clouds, 1)->_sprite._dst_rect, __nvn_rect<int>(-128, 104, 32, 16));
  run_to(7);
  EXPECT_EQ(effect_of(clouds, 0)->_sprite._dst_rect._x, -80);
  frame();
  for (int i = 0; i < cloud_count; ++i) EXPECT_EQ(effect_of(clouds, i)->_sprite._dst_rect._x, first_x[i] + 1) << i;
  // Past x = 159 a cloud starts again at -144: the third is there after (159 - 72 + 1) steps.
  run_to(8 * (159 - 72));
  EXPECT_EQ(effect_of(clouds, 2)->_sprite._dst_rect._x, 159);
  run_to(8 * (159 - 72 + 1));
  EXPECT_EQ(effect_of(clouds, 2)->_sprite._dst_rect._x, -144);
}

// Ring k starts at frame 8k and restarts every 34 frames at x = 83 + 2 (its first move plays in the
// frame it restarts), y 72 + f, whatever the saucer's bob; then two pixels right every two frames.
TEST_F(TitleScene, EachRingRestartsEvery34FramesFromTheSaucerAsBuilt) {
  const int f[6] = {0, -4, -8, 0, -4, -8};
  run_to(40);
  ASSERT_EQ(count_of(ring), 6);
  const video_effect* played_saucer = effect_of(saucer);
  for (int k = 0; k < 6; ++k) {
    const video_effect* r = effect_of(ring, k);
    ASSERT_TRUE(r->_master);
    EXPECT_NE(r->_master, played_saucer) << "a still copy, not the bobbing saucer";
    EXPECT_EQ(r->_master->_sprite._dst_rect, __nvn_rect<int>(48, 64, 56, 32));
    EXPECT_EQ(r->_master, effect_of(ring, 0)->_master) << "one copy for the six";
  }
  // In the order of their frames.
  struct probe {
    int ring, frame;
    __nvn_rect<int> dst;
  };
  const probe probes[] = {{1, 42, {85, 68, 16, 16}},  {2, 50, {85, 64, 16, 16}},  {2, 51, {85, 64, 16, 16}},
                          {3, 58, {85, 72, 16, 16}},  {4, 66, {85, 68, 16, 16}},  {0, 68, {85, 72, 16, 16}},
                          {0, 70, {87, 72, 16, 16}},  {1, 76, {85, 68, 16, 16}},  {4, 98, {117, 68, 16, 16}},
                          {0, 100, {117, 72, 16, 16}}, {0, 102, {85, 72, 16, 16}}, {5, 108, {85, 64, 16, 16}}};
  for (const probe& p : probes) {
    run_to(p.frame);
    EXPECT_EQ(effect_of(ring, p.ring)->_sprite._dst_rect, p.dst) << "ring " << p.ring << " frame " << p.frame;
    EXPECT_EQ(p.dst._y, 72 + f[p.ring]);
    if (p.frame == 50) {
      EXPECT_EQ(effect_of(saucer)->_sprite._dst_rect._y, 68) << "the saucer at the bottom of its bob";
    }
  }
}

// The first star sets off 1,048 frames after the start from (196, -4), right of the picture, and
// comes onto it ten steps later, at x 156; every 4,000 frames the same.
TEST_F(TitleScene, TheFirstShootingStarFliesAfter1048FramesAndEvery4000) {
  run_to(48);
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(star_shows(n)) << n;
  for (int cycle = 0; cycle < 2; ++cycle) {
    const int off = 1048 + 4000 * cycle;
    run_to(off - 1);
    EXPECT_FALSE(star_shows(0)) << "waiting above the picture, then far below it, cycle " << cycle;
    frame();
    EXPECT_EQ(effect_of(star, 0)->_sprite._dst_rect, __nvn_rect<int>(196, -4, 8, 8)) << "cycle " << cycle;
    run_to(off + 19);
    EXPECT_FALSE(star_shows(0));
    frame();
    EXPECT_TRUE(star_shows(0)) << "on the picture, cycle " << cycle;
    EXPECT_EQ(effect_of(star, 0)->_sprite._dst_rect, __nvn_rect<int>(156, 36, 8, 8));
    frame();
    EXPECT_TRUE(star_shows(0)) << "held for its two frames";
    frame();
    EXPECT_FALSE(star_shows(0)) << "blinking";
    run_to(off + 2 * 23);
    EXPECT_EQ(effect_of(star, 0)->_sprite._dst_rect, __nvn_rect<int>(104, 88, 8, 8));
    run_to(off + 2 * 25);
    EXPECT_FALSE(star_shows(0)) << "gone below the sky";
  }
}

TEST_F(TitleScene, TheFirstFrameShowsSkyTitleAndRights) {
  draw();
  using drawing::colour_of;
  struct pixel_case {
    int x, y;
    unsigned short id;
    const char* what;
  };
  const pixel_case cases[] = {{4, 60, NVN_COLOR_TITLE_SCREEN_GRADIENT_1, "the dark upper sky"},
                              {4, 140, NVN_COLOR_TITLE_SCREEN_CLOUD_COLOR, "the light band"},
                              {8, 8, NVN_COLOR_TITLE_SCREEN_BROWN, "the logo's corner"},
                              {7, 8, NVN_COLOR_TITLE_SCREEN_GRADIENT_1, "left of the logo"},
                              {13, 136, NVN_COLOR_TITLE_SCREEN_SAUCER_COLOR, "the rights line's corner"},
                              {12, 136, NVN_COLOR_TITLE_SCREEN_CLOUD_COLOR, "left of the rights line"}};
  for (const pixel_case& c : cases) EXPECT_EQ(at(c.x, c.y), colour_of(c.id)) << c.what;
}

TEST_F(TitleScene, OpeningItTenTimesKeepsOneScene) {
  for (int i = 0; i < 10; ++i) {
    core.clear_graphics();
    events.clear();
    core.clear_delays();
    __title__screen__animation();
    start();
    run_to(60);
    ASSERT_EQ(effect_count(), gradient_effects + clusters + cloud_count + 1 + 6 + 3) << "opening " << i;
  }
}

// Over a full queue the saucer is refused and freed as it is handed over: the rings, queued after
// it, read nothing of it. The queue is filled to leave no room, or room for exactly what the scene
// queues before the saucer.
class TitleSceneOverAFullQueue : public show::scene {
 protected:
  void TearDown() override {
    events.clear();
    events._refused = 0;
    show::scene::TearDown();
  }
  // Where the scene's saucer stands in its queue, from an empty one.
  static int saucer_place() {
    __title__screen__animation();
    const iif* picture = video::load_image(saucer);
    int place = 0;
    for (const __event& e : events._q) {
      const video_effect* v = e.attached<video_effect>();
      if (v && v->_sprite._iif == picture) break;
      ++place;
    }
    events.clear();
    return place;
  }
};

TEST_F(TitleSceneOverAFullQueue, TheRingsReadNothingOfTheRefusedSaucer) {
  const int before_saucer = saucer_place();
  ASSERT_LT(before_saucer, event_packer::max_events);
  for (int room : {0, before_saucer}) {
    SCOPED_TRACE(room);
    events.clear();
    events._refused = 0;
    while (events.size() < event_packer::max_events - room) epq::sleep(1);
    __title__screen__animation();
    EXPECT_EQ(events.size(), event_packer::max_events);
    EXPECT_GT(events._refused, 0);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
