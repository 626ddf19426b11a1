// The nice moves played on the built content: every picture they show is one the builder made, and
// every source rectangle they cut lies inside its picture.
#include <gtest/gtest.h>

#include <string>

#include "animation/match_action_animation_nice.h"
#include "game/draw/video_effect.h"
#include "game/match/match_controller.h"
#include "game/match/match_doll.h"
#include "game/match/move_dispatch.h"
#include "shared/match_records.h"
#include "tests/tools/content_builder/cut_check.h"

namespace GLIMMERKIN_TEST_FILE {

class ContentNiceMoves : public content_cuts {
 protected:
  void SetUp() override {
    content_cuts::SetUp();
    add_nice_move_rows();
  }
  void TearDown() override {
    for (move_animation& m : move_animations) m = nullptr;
    battle_controller = match_controller();
    content_cuts::TearDown();
  }

  // Five portraits, so that every slot a move reads holds one, and the doll made on demand.
  void place() {
    _core_controller_& core = *player.core;
    events.clear();
    core._icon_controller.clear();
    core._effect_controller.clear();
    zav_doll_is_live = false;
    boxer_profile b;
    b._prod = 106;
    for (int pos = 0; pos < 5; ++pos) battle_controller.add_icon(5, b, pos, false);
  }
};

TEST_F(ContentNiceMoves, EveryMoveCutsOnlyFromItsPictures) {
  for (int id = 32; id <= 65 && !HasFatalFailure(); ++id)
    for (int pos : {1, 3, 5}) {
      place();
      const int before = cuts.checked;
      move_animations[id](pos, 0);
      const std::string what = "id " + std::to_string(id) + " on slot " + std::to_string(pos);
      play(what);
      EXPECT_GT(cuts.checked, before) << what << " showed nothing";
    }
}

}  // namespace GLIMMERKIN_TEST_FILE
