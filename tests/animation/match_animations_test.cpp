// The match fills none of its animation tables itself: the move families' rows, the status pictures
// and the laser pillar's hook come in only through the animations' one registration.
#include "animation/match_animations.h"

#include <gtest/gtest.h>

#include "animation/match_action_animation_animal.h"
#include "animation/match_action_animation_brain.h"
#include "animation/match_action_animation_foul.h"
#include "animation/match_action_animation_heat.h"
#include "animation/match_action_animation_moisture.h"
#include "animation/match_action_animation_nice.h"
#include "animation/match_action_animation_physical.h"
#include "animation/match_action_animation_sonic.h"
#include "animation/match_effects.h"
#include "game/match/match.h"
#include "game/match/move_dispatch.h"
#include "game/match_hooks.h"

namespace GLIMMERKIN_TEST_FILE {

// The hooks, the status pictures and the move table are globals, so entries one test registers
// would outlive it. Clearing both before and after a test means an entry found in one comes from
// its own calls.
class MatchAnimations : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }

  static void clear() {
    match_hooks = default_match_hooks;
    status_pictures = status_picture_entry();
    // The reference matters: a copy would be set to null and the table left as it was.
    for (move_animation& m : move_animations) m = nullptr;
  }
};

using slot_picture = void (*)(int slot);
using stat_picture = void (*)(int slot, unsigned short color);

TEST_F(MatchAnimations, TheMatchPutsNoMoveRowNorAnimationHookInItself) {
  // Built by default, like the value clear() assigns, so the comparison holds whatever a default
  // entry contains, null or not.
  const status_picture_entry none;
  connect_match_hooks();
  for (int id = 0; id < 256; ++id) EXPECT_EQ(move_animations[id], nullptr) << "move id " << id;
  EXPECT_EQ(status_pictures.bruised, none.bruised);
  EXPECT_EQ(status_pictures.stat_grew, none.stat_grew);
}

// One id of each family, its first row.
TEST_F(MatchAnimations, EachFamilyPutsItsRowsInTheMoveTable) {
  // Each id is paired with a different function, so a family registered under another's ids fails
  // here: id 21 must hold move_effect_brain_freeze, not the slap of id 1.
  const struct {
    int id;
    move_animation play;
  } rows[] = {{1, move_effect_slap},       {21, move_effect_brain_freeze}, {32, move_effect_run_amok},
              {41, match_effect_hyperblaster}, {66, move_animation_low_blow}, {78, move_effect_spray_wash},
              {100, move_effect_flash_fry}, {117, move_effect_note_drop},  {200, move_effect_growl}};
  register_match_animations();
  for (const auto& r : rows) EXPECT_EQ(move_animations[r.id], r.play) << "move id " << r.id;
  // Id 0 stays empty even after registration; rows stored one place too low would put id 1's slap
  // here.
  EXPECT_EQ(move_animations[0], nullptr);
}

TEST_F(MatchAnimations, TheStatusPicturesArePutInTheMatchsEntry) {
  // Pointers to members let one loop read each entry by name, so two pictures swapped between
  // entries fail.
  const struct {
    slot_picture status_picture_entry::*entry;
    slot_picture picture;
  } slot_rows[] = {{&status_picture_entry::bruised, status_effect_bruised},
                   {&status_picture_entry::burned, status_effect_burned},
                   {&status_picture_entry::winded, status_effect_winded},
                   {&status_picture_entry::soaked, status_effect_soaked},
                   {&status_picture_entry::yellow_card, status_effect_yellow_card},
                   {&status_picture_entry::red_card, status_effect_red_card},
                   {&status_picture_entry::stamina_boost, status_effect_stamina_boost}};
  register_match_animations();
  for (const auto& r : slot_rows) EXPECT_EQ(status_pictures.*r.entry, r.picture);
  // These two also take a color, so they don't fit slot_rows; the cast fixes which signature is
  // compared.
  EXPECT_EQ(status_pictures.stat_grew, static_cast<stat_picture>(status_effect_plus_stats));
  EXPECT_EQ(status_pictures.stat_dropped, static_cast<stat_picture>(status_effect_negative_stats));
}

}  // namespace GLIMMERKIN_TEST_FILE
