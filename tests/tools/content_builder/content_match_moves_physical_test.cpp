// The physical, brain, foul and animal moves played on the built content: every picture they show is
// one the builder made, and every source rectangle they cut lies inside its picture.
#include <gtest/gtest.h>

#include <string>

#include "animation/match_animations.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/move_dispatch.h"
#include "shared/match_records.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/tools/content_builder/cut_check.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

class ContentMatchMovesPhysical : public content_cuts {
 protected:
  void SetUp() override {
    content_cuts::SetUp();
    connect_match_hooks();
    register_match_animations();
  }
  void TearDown() override {
    battle_controller = match_controller();
    content_cuts::TearDown();
  }

  // Three portraits; the move aimed at the middle one, or at the doll.
  void play_move(int id, int pos) {
    events.clear();
    player.core->_icon_controller.clear();
    zav_doll_is_live = false;
    boxer_profile b;
    b._prod = 106;
    for (int p = 0; p < 3; ++p) battle_controller.add_icon(3, b, p, false);
    move_animations[id](pos, 0);
    play("id " + std::to_string(id) + " on slot " + std::to_string(pos));
  }
};

TEST_F(ContentMatchMovesPhysical, EveryMoveCutsOnlyFromItsPicture) {
  const int ranges[3][2] = {{1, 31}, {66, 77}, {200, 210}};
  for (const auto& r : ranges)
    for (int id = r[0]; id <= r[1]; ++id) {
      ASSERT_TRUE(move_animations[id]) << id;
      for (int pos : {1, 5}) play_move(id, pos);
    }
  EXPECT_GT(cuts.checked, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
