// The stories put themselves into the world's story table, through which tokens, confirmations and
// map events start them.
#include "sequences/story_sequences.h"

#include <gtest/gtest.h>

#include "sequences/granny.h"
#include "sequences/guards.h"
#include "sequences/side_conversations.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"

namespace GLIMMERKIN_TEST_FILE {

struct StorySequences : ::testing::Test {
  void SetUp() override { story_sequences = story_table(); }
  void TearDown() override { story_sequences = story_table(); }
};

// One entry of each kind of trigger: a token, a confirmation, a map event and a conversation.
TEST_F(StorySequences, RegisteringPutsTheStoriesInTheWorldsTable) {
  const struct {
    story story_table::*entry;
    story start;
  } rows[] = {{&story_table::play_truck_sequence_2, event_sequence_truck},
              {&story_table::play_white_5, tutorial_zav_lab_pt1},
              {&story_table::introduction_granny_part3_ending, introduction_granny_part3_ending},
              {&story_table::forest_guard, forest_guard},
              {&story_table::talk_to_scientist1, talk_to_scientist1},
              {&story_table::event_sequence_other, event_sequence_other}};
  register_stories();
  for (const auto& r : rows) EXPECT_EQ(story_sequences.*r.entry, r.start);
  EXPECT_EQ(story_sequences.tutorial_zav_lab_pt2_yes, &tutorial_zav_lab_pt2_yes);
  EXPECT_EQ(story_sequences.hide_zav_chip_at_varnels_lab, &hide_zav_chip_at_varnels_lab);
}

}  // namespace GLIMMERKIN_TEST_FILE
