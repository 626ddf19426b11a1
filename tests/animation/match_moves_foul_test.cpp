// The foul moves played through the event player: the papercut's cuts, the row warps of the
// portrait, the blindspot's squares, and the ending every member shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/match_action_animation_foul.h"
#include "game/draw/post_processing.h"
#include "game/events/event_packer.h"
#include "norvane/core/nvl_math.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::frame_report;
using anim_frames::opening;

// The tests look at the foul moves on a single portrait in slot 0, from the recorded queue, from
// the distortion builder called on its own and from the played picture. In the row warps, entry 0
// of a frame comes ahead of the portrait's rows, so row r is entry 1 + r throughout. The last test
// runs twelve moves through one loop and holds them to the same rule for their ending, a flash or
// an overlay.
class MatchMovesFoul : public anim_frames::scene {
 protected:
  void SetUp() override {
    anim_frames::scene::SetUp();
    fresh(1);
  }
  const icon* portrait() const { return core._icon_controller.at(0); }

  // The frames of the first post-processing animation a script queues.
  static std::vector<anim_kit::frame_copy> warp_of(const std::vector<anim_kit::queued>& script) {
    // Events with one frame or none are passed over, so a single still picture is not taken for
    // the warp. A script without a warp gives an empty vector, which the callers' size assertions
    // catch.
    for (const anim_kit::queued& q : script)
      if (q.frames.size() > 1) return q.frames;
    return {};
  }
};

// The cuts queued with each one-frame step, then the closing line and its three flickers, 8 frames apart.
TEST_F(MatchMovesFoul, PapercutQueuesAGrowingLineOfCuts) {
  const std::vector<anim_kit::queued> script = anim_kit::recorded([] { move_effect_papercut(0, 0); });
  std::vector<int> cuts, lengths, gaps;
  int n = 0, length = 0;
  bool opened = false;
  for (const anim_kit::queued& q : script) {
    // Cuts are counted before the wait is looked at, so each entry holds the cuts queued since the
    // previous wait, including those carried by the waiting event itself.
    for (const anim_kit::effect_copy& e : q.effect)
      if (e.image == "effects/cut.bmp") {
        ++n;
        length = e.frames();
      }
    if (q.group == event_packer::GENERAL && q.line.rfind("general 105 ", 0) == 0) {
      // The first wait only opens the count and is not recorded, so the expected lists begin with
      // the second one.
      if (opened) {
        cuts.push_back(n);
        lengths.push_back(n ? length : 0);
        // The prefix "general 105 " has 12 characters; starting at 13 also skips the one in front
        // of the number, and stoi stops at the first character that is not a digit.
        gaps.push_back(std::stoi(q.line.substr(13)));
      }
      opened = true;
      n = 0;
    }
  }
  EXPECT_EQ(cuts, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 7, 7, 7, 7, 7, 7, 0}));
  // The closing line of 7 cuts lasts 11 frames over a wait of 11. Each flicker lasts 4 frames over
  // a wait of 8, which leaves a pause before the next.
  EXPECT_EQ(lengths, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 11, 4, 4, 4, 0}));
  EXPECT_EQ(gaps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 11, 8, 8, 8, 56}));  // then the flash's hold
}

TEST_F(MatchMovesFoul, UndermineGrowsFromNothingAndNeverMovesRowZero) {
  // The animation runs from the given frame up to 100, so 99 leaves one frame, and a start at or
  // past the end leaves none rather than a negative count.
  const struct {
    int from;
    int frames;
  } starts[] = {{0, 100}, {99, 1}, {100, 0}, {150, 0}};
  for (const auto& s : starts) {
    post_processing_animation a;
    undermine_distortion(a, portrait(), s.from);
    EXPECT_EQ(a.size(), s.frames) << s.from;
  }
  post_processing_animation a;
  undermine_distortion(a, portrait(), 0);
  const __nvn_rect<int> p = place(0);
  bool moved = false;
  for (int f = 0; f < a.size(); ++f) {
    const post_processing_effect& frame = a._post_proc_effects[static_cast<size_t>(f)];
    ASSERT_EQ(frame.size(), 1 + p._h);
    EXPECT_EQ(frame._dst[1].x, p._x) << f;  // row 0
    for (int r = 0; r < p._h; ++r) {
      const SDL_Rect& d = frame._dst[static_cast<size_t>(1 + r)];
      EXPECT_EQ(d.y, p._y + r);
      if (f == 0) {
        EXPECT_EQ(d.x, p._x) << r;
      }
      // Without this a distortion that never shifts a row would pass all the checks above.
      moved = moved || d.x != p._x;
    }
  }
  EXPECT_TRUE(moved);
  post_processing_animation none;
  undermine_distortion(none, nullptr, 0);
  EXPECT_EQ(none.size(), 0);
}

TEST_F(MatchMovesFoul, UndermineShowsAShiftedRowHalfway) {
  post_processing_animation a;
  undermine_distortion(a, portrait(), 0);
  const __nvn_rect<int> p = place(0);
  const post_processing_effect& half = a._post_proc_effects[50];
  int row = 0, shift = 0;
  // Finds the row shifted furthest in frame 50 of 100. The comparison is strict, so the first of
  // equal rows wins, and row 0 can't be chosen because its shift is 0.
  for (int r = 0; r < p._h; ++r)
    if (std::abs(half._dst[static_cast<size_t>(1 + r)].x - p._x) > std::abs(shift)) {
      row = r;
      shift = half._dst[static_cast<size_t>(1 + r)].x - p._x;
    }
  ASSERT_GE(std::abs(shift), 3);
  // The row's far edge reaches past the portrait, onto the black beside it.
  const int beyond = shift > 0 ? p._x + p._w + shift - 1 : p._x + shift;
  move_effect_undermine(0, 0);
  anim_kit::timeline t(core);
  while (t.frame < opening + 50) t.step();
  const pixel_kit::rgb white = drawing::colour_of(63999);
  EXPECT_EQ(anim_kit::timeline::at(beyond, p._y + row), white) << row;
  // Row 0 stays in place, so the same column is still black there while the shifted row covers it.
  EXPECT_EQ(anim_kit::timeline::at(beyond, p._y), pixel_kit::black);
  t.run(1000);
  EXPECT_EQ(anim_kit::timeline::at(beyond, p._y + row), pixel_kit::black);
}

TEST_F(MatchMovesFoul, WhimsyWaveStartsFromTheIdentity) {
  const std::vector<anim_kit::frame_copy> warp = warp_of(anim_kit::recorded([] { move_effect_whimsy_wave(0, 0); }));
  ASSERT_EQ(warp.size(), 56u);
  EXPECT_TRUE(anim_frames::unshifted(warp.front()));
  EXPECT_FALSE(anim_frames::unshifted(warp[28]));
}

TEST_F(MatchMovesFoul, YawnPushesTheTopRowDownAtOnce) {
  const std::vector<anim_kit::frame_copy> warp = warp_of(anim_kit::recorded([] { move_effect_yawn(0, 0); }));
  ASSERT_EQ(warp.size(), 96u);
  const __nvn_rect<int> p = place(0);
  // Frame 0 already draws the top row 2 pixels below where it is read from, unlike the whimsy
  // wave, whose first frame is the identity.
  EXPECT_EQ(warp[0][1].dst.y, p._y + 2);
  EXPECT_EQ(warp[0][1].src.y, p._y);
  EXPECT_EQ(warp[0].back().dst.y, p._y + p._h - 1);  // the lowest row hardly moves
}

TEST_F(MatchMovesFoul, BlindspotWavesAssembleOneSquareTheSecondBelow) {
  const __nvn_rect<int> p = place(0);
  const std::vector<anim_kit::effect_copy> squares =
      anim_kit::effects_of(anim_kit::recorded([] { move_effect_blindspot(0, 0); }));
  ASSERT_EQ(squares.size(), 8u);
  // The four 8 by 8 squares tile one 16 by 16 block. Both waves end on the same corners, hence i %
  // 4, and differ only in depth.
  const int corners[4][2] = {{16, 12}, {24, 12}, {16, 20}, {24, 20}};
  for (size_t i = 0; i < squares.size(); ++i) {
    EXPECT_EQ(squares[i].depth, i < 4 ? 1 : 0) << i;
    EXPECT_EQ(squares[i].frames(), 62) << i;
    const anim_kit::step last = squares[i].only(VEE_DST_RECT).back();
    EXPECT_EQ(last.rect(), (__nvn_rect<int>(p._x + corners[i % 4][0], p._y + corners[i % 4][1], 8, 8))) << i;
  }
}

// The flash or the overlay starts only as the last effect runs out (none runs in the next frame), with
// the picture unshifted.
TEST_F(MatchMovesFoul, EveryEndingWaitsForTheEffectsOnAnUnshiftedPicture) {
  const struct {
    const char* name;
    void (*move)(int, int);
    bool overlay;
  } moves[] = {{"low blow", move_animation_low_blow, false}, {"eye poke", move_effect_eye_poke, false},
               {"ear slap", move_effect_ear_slap, false},    {"blindspot", move_effect_blindspot, true},
               {"groin shot", move_effect_groin_shot, false}, {"hair pull", move_effect_hair_pull, false},
               {"papercut", move_effect_papercut, false},    {"yawn", move_effect_yawn, true},
               {"undermine", move_effect_undermine, false},  {"distraction", move_effect_distraction, true},
               {"whimsy wave", move_effect_whimsy_wave, false}, {"scary face", move_effect_scary_face, false}};
  for (const auto& m : moves) {
    fresh(1);
    m.move(0, 0);
    anim_kit::timeline t(core);
    int ending = -1;
    // The frame number is negative before the first step, so one step is taken before busy()
    // counts. The limit of 2000 ends the loop for a move that never finishes.
    while (t.frame < 2000 && (t.frame < 0 || t.busy())) {
      t.step();
      // The check waits one frame because an effect is still drawn in the frame its wait runs out,
      // which may be the very frame the ending starts.
      if (ending >= 0 && t.frame == ending + 1) {
        EXPECT_TRUE(t.last.effects.empty()) << m.name;
      }
      const bool flash = anim_frames::slot(t.last, 0)->effect == 2;
      const bool overlay = core._icon_controller.at(0)->_ol != nullptr;
      if (ending < 0 && (flash || overlay)) {
        ending = t.frame;
        EXPECT_EQ(overlay, m.overlay) << m.name;
        EXPECT_TRUE(anim_frames::unshifted(t.last.post)) << m.name;
      }
    }
    // If no ending was seen, the value is still -1 and fails here.
    EXPECT_GT(ending, opening) << m.name;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
