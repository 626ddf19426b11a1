// A move aimed at one portrait touches no other: on one, two or three opponents, aimed at the first,
// the second or the doll, the moves that nudge or recolour a portrait leave every other at its place
// in every frame and in its own colours, and the moves that read other slots never make the doll
// while the target is on the other side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/match_action_animation_animal.h"
#include "animation/match_action_animation_brain.h"
#include "animation/match_action_animation_heat.h"
#include "animation/match_action_animation_nice.h"
#include "animation/match_action_animation_physical.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::frame_report;

struct aimed_move {
  const char* name;
  void (*move)(int, int);
  bool nudges;  // the target itself leaves its place for a while
};
const aimed_move aimed_moves[] = {
    {"bounce", move_effect_bounce, true},       {"shove", move_effect_shove, true},
    {"bruise", move_effect_bruise, false},      {"footwork", move_effect_footwork, true},
    {"brace", move_effect_brace, true},         {"cornerman", move_effect_cornerman, true},
    {"pounce", move_effect_pounce, true},
};

using MatchMovesTarget = anim_frames::scene;

TEST_F(MatchMovesTarget, OnlyTheTargetLeavesItsPlaceOrItsColours) {
  constexpr int doll = 5;
  for (int opponents : {1, 2, 3}) {
    for (int target : {0, 1, doll}) {
      if (target != doll && target >= opponents) continue;
      for (const aimed_move& m : aimed_moves) {
        SCOPED_TRACE(std::string(m.name) + " on " + std::to_string(opponents) + ", target " + std::to_string(target));
        fresh(opponents);
        // Each portrait in colours of its own, so that the target's colours on another would show.
        std::vector<__nvn_rect<int>> places;
        for (int s = 0; s < opponents; ++s) {
          const unsigned short c = static_cast<unsigned short>(1000 * (s + 1));
          core._icon_controller.at(s)->_sprite->set_colors(0, c, static_cast<unsigned short>(c + 1), 63999);
          places.push_back(place(s));
        }
        m.move(target, 0);
        const std::vector<frame_report> frames = played();
        bool target_moved = false;
        for (const frame_report& f : frames) {
          for (int s = 0; s < opponents; ++s) {
            if (s == target) {
              target_moved = target_moved || anim_frames::slot(f, s)->rect != places[static_cast<size_t>(s)];
              continue;
            }
            ASSERT_EQ(anim_frames::slot(f, s)->rect, places[static_cast<size_t>(s)]) << "slot " << s << ", frame " << f.frame;
          }
          if (target == doll && anim_frames::slot(f, doll))
            target_moved = target_moved || anim_frames::slot(f, doll)->rect != __nvn_rect<int>(52, 44, 56, 56);
        }
        for (int s = 0; s < opponents; ++s) {
          if (s == target) continue;
          const unsigned short* shown = core._icon_controller.at(s)->_sprite->_swapped_colors;
          EXPECT_EQ(shown[1], 1000 * (s + 1)) << "slot " << s;
          EXPECT_EQ(shown[2], 1000 * (s + 1) + 1) << "slot " << s;
        }
        if (m.nudges) {
          EXPECT_TRUE(target_moved);
        }
      }
    }
  }
}

TEST_F(MatchMovesTarget, MovesAtTheOtherSideNeverMakeTheDoll) {
  const struct {
    const char* name;
    void (*move)(int, int);
  } moves[] = {{"hopping fire", move_effect_hopping_fire}, {"run amok", move_effect_run_amok},
               {"chroma shift", move_effect_chroma_shift}, {"fist bump", move_effect_fist_bump},
               {"mimic", move_effect_mimic},               {"life drain", move_effect_life_drain},
               {"swirl", move_effect_swirl},               {"pounce", move_effect_pounce},
               {"sugar rush", move_effect_sugar_rush}};
  for (int opponents : {1, 2, 3}) {
    for (int target = 0; target < opponents; ++target) {
      for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m.name) + " on " + std::to_string(opponents) + ", target " + std::to_string(target));
        fresh(opponents);
        m.move(target, 0);
        EXPECT_EQ(core._icon_controller.at(5), nullptr);
        for (const frame_report& f : played()) ASSERT_EQ(anim_frames::slot(f, 5), nullptr) << "frame " << f.frame;
      }
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
