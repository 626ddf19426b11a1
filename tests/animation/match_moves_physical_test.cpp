// The physical moves played through the event player: where the blows, sparks and nudges are in
// each frame, when the punch sound starts, and what they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/match_action_animation_physical.h"
#include "game/events/epq.h"
#include "norvane/core/nvl_math.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::frame_report;
using anim_frames::opening;

// The tests play the physical moves, mostly against the middle of three portraits, and compare
// rectangles, sounds, recolouring and pixels with positions taken from place() before the move.
// Frames are counted from opening, where a move's first effect or nudge appears. Tables of
// function pointers hold many moves to one rule, such as the start of the punch sound or the
// unshifted picture at the end. Tests that play several moves call fresh() in between, so that
// each starts from portraits at their places.
constexpr int middle_slot = 1;  // the middle one of three portraits; the nudges move it about its place
const anim_kit::sound punch{1, 37};

// A generator state from which the next draw of rand_range(0, 2) is r.
unsigned state_for(unsigned r) {
  // The formula has to match the step of the generator, or the test forces the wrong blow. States
  // 0, 1 and 2 give remainders 1, 0 and 2, so the search ends within three tries. r must be below
  // 3, because no remainder equals a larger one and the loop would have no end.
  for (unsigned s = 0;; ++s)
    if ((s * 1664525u + 1013904223u) % 3 == r) return s;
}

class MatchMovesPhysical : public anim_frames::scene {
 protected:
  void SetUp() override {
    anim_frames::scene::SetUp();
    fresh(3);
  }
};

TEST_F(MatchMovesPhysical, SlapSweepsItsHandAndShowsTheSpark) {
  const __nvn_rect<int> p = place(middle_slot);
  move_effect_slap(middle_slot, 0);
  const std::vector<frame_report> frames = played();
  const struct {
    // The hand moves one pixel left per frame, so x is p._x + 32 - step: 21 at step 11, 17 at step
    // 15. Once the narrow picture, 8 wide, gives way to the wide one again, x lies 8 further left:
    // step 20 gives 32 - 20 - 8 = 4, and step 31 gives -7.
    int step, x, w;
  } hand[] = {{0, p._x + 32, 16}, {11, p._x + 21, 16}, {12, p._x + 20, 8},
              {15, p._x + 17, 8}, {20, p._x + 4, 16},  {25, p._x - 1, 16}, {31, p._x - 7, 16}};
  for (const auto& h : hand) {
    const anim_kit::effect_state* e = anim_frames::shown(frames[static_cast<size_t>(opening + h.step)], "effects/hand_slap.bmp");
    ASSERT_TRUE(e) << h.step;
    EXPECT_EQ(e->dst, (__nvn_rect<int>(h.x, p._y + 16, h.w, 16))) << h.step;
  }
  // An effect is drawn once more in the frame its last wait runs out.
  EXPECT_EQ(anim_frames::frames_showing(frames, "effects/hand_slap.bmp").size(), 32u + 1);
  const std::vector<int> spark = anim_frames::frames_showing(frames, "effects/hit3.bmp");
  ASSERT_EQ(spark.size(), 20u + 1);
  EXPECT_EQ(spark.front(), opening + 12);  // the 13th frame of the hand's 32
  // The spark starts 12 frames after the hand and lasts 20, so both run out in the same frame,
  // opening + 32.
  EXPECT_EQ(spark.back(), opening + 32);
  EXPECT_EQ(anim_frames::shown(frames[static_cast<size_t>(spark.front())], "effects/hit3.bmp")->dst,
            (__nvn_rect<int>(p._x + 12, p._y + 12, 24, 24)));
}

// The punch sound is queued at a step of the building loop but plays as the blow's effects start.
TEST_F(MatchMovesPhysical, PunchSoundStartsWithItsEffects) {
  const struct {
    const char* name;
    void (*move)(int, int);
  } moves[] = {{"slap", move_effect_slap},           {"jab", move_effect_jab},
               {"hook", move_effect_hook},           {"cross", move_effect_cross},
               {"slam dunk", move_effect_slam_dunk}, {"heavy hitter", move_effect_heavy_hitter},
               {"backhand", move_effect_backhand}};
  for (const auto& m : moves) {
    fresh(3);
    m.move(middle_slot, 0);
    const std::vector<frame_report> frames = played();
    const std::vector<int> running = anim_frames::frames_running(frames);
    // Calling front() on an empty vector is undefined, so a move that starts no effect has to stop
    // the test here.
    ASSERT_FALSE(running.empty()) << m.name;
    EXPECT_EQ(running.front(), opening) << m.name;
    EXPECT_EQ(anim_frames::sound_frame(frames, punch), running.front()) << m.name;
  }
}

TEST_F(MatchMovesPhysical, FullOnAttackDrawsTheBlowAndWaitsTwice) {
  const struct {
    unsigned r;
    void (*blow)(int, int);
  } draws[] = {{0, move_effect_hook}, {1, move_effect_uppercut}, {2, move_effect_cross}};
  for (const auto& d : draws) {
    nvl::math::_rand_state = state_for(d.r);
    const std::vector<anim_kit::queued> full = anim_kit::recorded([] { move_effect_full_on_attack(middle_slot, 0); });
    // The expected script is a wait of opening followed by the blow on its own. The blow brings
    // its own opening wait as well, which is why the effects start at 2 * opening below.
    const std::vector<anim_kit::queued> blow = anim_kit::recorded([&] {
      epq::sleep(opening);
      d.blow(middle_slot, 0);
    });
    EXPECT_TRUE(full == blow) << d.r;
    // The state is set again because the recorded run has already made its draw; the played run
    // must draw the same blow.
    nvl::math::_rand_state = state_for(d.r);
    move_effect_full_on_attack(middle_slot, 0);
    const std::vector<int> running = anim_frames::frames_running(played());
    ASSERT_FALSE(running.empty()) << d.r;
    EXPECT_EQ(running.front(), 2 * opening) << d.r;
  }
}

TEST_F(MatchMovesPhysical, ShovePushesSlotOneHoldsItAndPutsItBack) {
  const __nvn_rect<int> p = place(middle_slot);
  move_effect_shove(middle_slot, 0);
  const std::vector<frame_report> frames = played();
  const auto slot1 = [&](int f) { return anim_frames::slot(frames[static_cast<size_t>(f)], 1)->rect; };
  // The sum is cut to whole pixels, not the offset, so the two directions differ by one: from a
  // place of 40, x becomes 51 (11 right) but y becomes 28 (12 up), as 28.87 loses its fraction.
  const __nvn_rect<int> top(static_cast<int>(p._x + 11.13), static_cast<int>(p._y - 11.13), 56, 56);
  EXPECT_EQ(slot1(opening - 1), p);
  EXPECT_EQ(slot1(opening), (__nvn_rect<int>(p._x + 2, p._y - 2, 56, 56)));
  // Only the direction is checked on the way: x may not fall and y may not rise, while repeated
  // positions are allowed because small steps can cut to the same pixel.
  for (int f = opening + 1; f < opening + 18; ++f) {
    EXPECT_GE(slot1(f)._x, slot1(f - 1)._x) << f;
    EXPECT_LE(slot1(f)._y, slot1(f - 1)._y) << f;
  }
  for (int f = opening + 18; f < opening + 39; ++f) EXPECT_EQ(slot1(f), top) << f;
  EXPECT_EQ(slot1(opening + 39), p);
  const std::vector<int> spark = anim_frames::frames_showing(frames, "effects/hit3.bmp");
  ASSERT_EQ(spark.size(), 20u + 1);  // drawn once more in the frame its wait runs out
  // Twenty frames from here run out at opening + 39, the frame in which the portrait is back at
  // its place.
  EXPECT_EQ(spark.front(), opening + 19);  // the 20th frame, the first one held
  EXPECT_TRUE(anim_frames::unshifted(frames.back().post));
}

TEST_F(MatchMovesPhysical, CornermanSlidesAlongAnArc) {
  const __nvn_rect<int> p = place(middle_slot);
  move_effect_cornerman(middle_slot, 0);
  const std::vector<frame_report> frames = played();
  // Offsets from the portrait's place in the first six frames. The slide to the right keeps
  // gaining speed or holding it, while the height peaks at 8 pixels in the fifth frame and is
  // already falling in the sixth.
  const int offsets[6][2] = {{0, 0}, {1, -3}, {3, -5}, {5, -7}, {8, -8}, {11, -7}};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(anim_frames::slot(frames[static_cast<size_t>(opening + i)], 1)->rect,
              (__nvn_rect<int>(p._x + offsets[i][0], p._y + offsets[i][1], 56, 56)))
        << i;
  EXPECT_EQ(anim_frames::slot(frames[static_cast<size_t>(opening + 66)], middle_slot)->rect, p);  // reset
}

TEST_F(MatchMovesPhysical, HeavyHitterBallRisesFallsAndTheShakeCutsTheSqueeze) {
  const __nvn_rect<int> p = place(middle_slot);
  move_effect_heavy_hitter(middle_slot, 0);
  const std::vector<frame_report> frames = played();
  // Starts at the ball's first height, so the minimum can only move up; the highest point lies 47
  // pixels above that.
  int top = p._y + 8;
  std::vector<int> ball;
  for (const frame_report& f : frames)
    if (const anim_kit::effect_state* e = anim_frames::shown(f, "effects/cannon_ball.bmp")) {
      ball.push_back(f.frame);
      top = std::min(top, e->dst._y);
    }
  ASSERT_EQ(ball.size(), 40u + 1);
  EXPECT_EQ(ball.front(), opening);
  EXPECT_EQ(top, p._y + 8 - 47);
  EXPECT_EQ(anim_frames::shown(frames[static_cast<size_t>(opening)], "effects/cannon_ball.bmp")->dst._y, p._y + 8);
  // The squeeze begins while the ball is still shown, 4 frames before it runs out. Eight frames
  // later the picture is a single piece moved 4 pixels right, so the shake has taken the place of
  // the squeeze by then.
  const int squeeze = opening + 36;
  EXPECT_FALSE(anim_frames::unshifted(frames[static_cast<size_t>(squeeze)].post));
  const anim_kit::frame_copy shake = frames[static_cast<size_t>(squeeze + 8)].post;
  ASSERT_EQ(shake.size(), 1u);
  EXPECT_EQ(shake[0].dst.x, 4);
  EXPECT_TRUE(anim_frames::identity(frames.back().post));
}

// Every member ends with the picture unshifted; with slot 1 empty the nudging members take as long.
TEST_F(MatchMovesPhysical, MembersEndUnshiftedAndKeepTheirLengthWithoutSlotOne) {
  const struct {
    const char* name;
    void (*move)(int, int);
    bool nudges;
  } moves[] = {{"slap", move_effect_slap, false},        {"jab", move_effect_jab, false},
               {"hook", move_effect_hook, false},        {"uppercut", move_effect_uppercut, false},
               {"cross", move_effect_cross, false},      {"grapple", move_effect_grapple, false},
               {"headbutt", move_effect_headbutt, false}, {"bounce", move_effect_bounce, true},
               {"shove", move_effect_shove, true},       {"slam dunk", move_effect_slam_dunk, false},
               {"heavy hitter", move_effect_heavy_hitter, false}, {"body blow", move_effect_body_blow, false},
               {"bruise", move_effect_bruise, true},     {"backhand", move_effect_backhand, false},
               {"flex", move_effect_flex, false},        {"footwork", move_effect_footwork, true},
               {"protective pose", move_effect_protective_pose, false}, {"brace", move_effect_brace, true},
               {"cornerman", move_effect_cornerman, true}};
  for (const auto& m : moves) {
    fresh(3);
    m.move(0, 0);
    const std::vector<frame_report> three = played();
    EXPECT_TRUE(anim_frames::unshifted(three.back().post)) << m.name;
    // Only the members that move slot 1 are played again with that slot empty.
    if (!m.nudges) continue;
    fresh(1);
    m.move(0, 0);
    const std::vector<frame_report> one = played();
    // The nudge's waits have to play even with no portrait to move, or the events queued behind
    // the move would come early. The next check shows that no portrait is made for the empty slot.
    EXPECT_EQ(one.size(), three.size()) << m.name;
    EXPECT_EQ(anim_frames::slot(one.back(), 1), nullptr) << m.name;
  }
}

TEST_F(MatchMovesPhysical, BruiseRecoloursSlotOneAndBringsItsOwnColoursBack) {
  move_effect_bruise(middle_slot, 0);
  const std::vector<anim_kit::queued> script = anim_kit::record();
  std::vector<std::string> colours;
  for (const anim_kit::queued& q : script)
    if (q.line.rfind("picture 16 ", 0) == 0) colours.push_back(q.line);
  // The order matters: the bruise colours and the portrait's own take turns twice, and the own
  // ones are then set once more, so the portrait can't be left bruised.
  EXPECT_EQ(colours, (std::vector<std::string>{"picture 16 [1 0 62887 63349 57189]", "picture 16 [1 0 0 0 63999]",
                                               "picture 16 [1 0 62887 63349 57189]", "picture 16 [1 0 0 0 63999]",
                                               "picture 16 [1 0 0 0 63999]"}));
}

TEST_F(MatchMovesPhysical, BraceAndFootworkLeaveTheTargetAndTheOthersAtTheirPlaces) {
  for (void (*move)(int, int) : {move_effect_brace, move_effect_footwork}) {
    fresh(3);
    const __nvn_rect<int> p = place(0), other = place(1);
    move(0, 0);
    const std::vector<frame_report> frames = played();
    EXPECT_EQ(anim_frames::slot(frames.back(), 1)->rect, other);
    EXPECT_EQ(anim_frames::slot(frames.back(), 0)->rect, p);
  }
}

// Key frames on the composed picture: the portraits white over black, the hand and spark in their
// pictures' colours.
TEST_F(MatchMovesPhysical, KeyFramesInPixels) {
  const __nvn_rect<int> p = place(middle_slot);
  // The hand's picture is in its third layer, the spark's in its first.
  const pixel_kit::rgb white = drawing::colour_of(63999), hand = drawing::colour_of(57189),
                       spark = drawing::colour_of(27815), black = pixel_kit::black;
  {
    move_effect_slap(middle_slot, 0);
    anim_kit::timeline t(core);
    // The steps must rise, since the timeline only runs forward. A column of -1 skips the hand
    // check; the others give the hand's leftmost column, where the pixel to the left must not have
    // its colour.
    const struct {
      int step, column;
    } columns[] = {{0, p._x + 32}, {11, -1}, {12, -1}, {15, p._x + 17}, {25, p._x - 1}};
    for (const auto& c : columns) {
      while (t.frame < opening + c.step) t.step();
      // This pixel lies inside the spark's rectangle but 2 rows above the hand's, which starts at
      // p._y + 16. It therefore turns from white to the spark's colour between steps 11 and 12
      // whatever the hand does.
      if (c.step == 11) {
        EXPECT_EQ(anim_kit::timeline::at(p._x + 14, p._y + 14), white);
      }
      if (c.step == 12) {
        EXPECT_EQ(anim_kit::timeline::at(p._x + 14, p._y + 14), spark);
      }
      if (c.column < 0) continue;
      EXPECT_EQ(anim_kit::timeline::at(c.column, p._y + 20), hand) << c.step;
      EXPECT_NE(anim_kit::timeline::at(c.column - 1, p._y + 20), hand) << c.step;
    }
    t.run(500);
  }
  {
    fresh(3);
    move_effect_shove(middle_slot, 0);
    anim_kit::timeline t(core);
    while (t.frame < opening + 20) t.step();
    const int tx = static_cast<int>(p._x + 11.13), ty = static_cast<int>(p._y - 11.13);
    // Frame 20 is inside the hold. Column tx + 54 is p._x + 65, beyond the portrait's old right
    // edge at p._x + 55, so it is white only if the portrait has moved.
    EXPECT_EQ(anim_kit::timeline::at(tx + 54, ty + 1), white);
    EXPECT_EQ(anim_kit::timeline::at(p._x + 8, p._y + 51), black);  // where its lower left part was
    t.run(500);
  }
  {
    fresh(3);
    move_effect_body_blow(middle_slot, 0);
    anim_kit::timeline t(core);
    // The shake moves the whole picture, so it is read at the leftmost portrait, which has black
    // to its left, and not at the target.
    const int left = place(0)._x;  // the leftmost portrait's first column
    while (t.frame < opening + 20 + 29) t.step();
    EXPECT_EQ(anim_kit::timeline::at(left, p._y + 40), white);
    t.step();  // the fourth shake frame: 4 pixels right
    // With a shift of 4, columns left to left + 3 are uncovered and left + 4 is the first white
    // one; the two checks together fix the distance.
    EXPECT_EQ(anim_kit::timeline::at(left + 3, p._y + 40), black);
    EXPECT_EQ(anim_kit::timeline::at(left + 4, p._y + 40), white);
    t.run(500);
    EXPECT_EQ(anim_kit::timeline::at(left, p._y + 40), white);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
