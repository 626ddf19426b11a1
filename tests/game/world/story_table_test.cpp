// The story table before the stories are put into it: the world may start any of them, and none
// does anything.
#include "game/world/story_table.h"

#include <gtest/gtest.h>

#include "game/events/core_controller.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// The session comes with the fixture, so each test has the event queue that the final check reads.
struct StoryTable : ::testing::Test {
  event_kit::event_session session;
};

TEST_F(StoryTable, AnEntryNoStoryWasPutInStartsNothing) {
  // Empty braces leave each entry at its default, which is the state under test.
  const story_table none{};
  // These entries take no argument and can share one loop; the two that take a number are called
  // separately below.
  for (story start : {none.play_truck_sequence_2, none.introduction_granny_part1_outdoor,
                      none.introduction_granny_part2_indoor, none.gramps_switch, none.play_white_5,
                      none.border_control, none.tutorial_zav_lab_pt2_no, none.granny_explains_stamina_sequence,
                      none.introduction_granny_part3_ending, none.event_sequence_radio_guy_did_you_know_no,
                      none.talk_to_scientist1_back_yes, none.talk_to_scientist1_back_no, none.forest_guard,
                      none.zone_restricted, none.talk_to_scientist1, none.talk_to_scientist1_2,
                      none.talk_to_scientist1_back, none.talk_to_scientist2, none.event_sequence_event_granny_1,
                      none.event_sequence_event_kid, none.event_sequence_dog, none.event_sequence_trucker,
                      none.event_sequence_radio_guy_did_you_know, none.event_sequence_radio_guy_you_never,
                      none.event_sequence_event_picnic_lady_1, none.event_sequence_green_fruit,
                      none.event_sequence_other}) {
    // The check comes before the call, since calling a null entry would crash the run instead of
    // failing the test.
    ASSERT_NE(start, nullptr);
    start();
  }
  ASSERT_NE(none.tutorial_zav_lab_pt2_yes, nullptr);
  // The number is arbitrary here: a default entry has to accept it and do nothing.
  none.tutorial_zav_lab_pt2_yes(3);
  ASSERT_NE(none.hide_zav_chip_at_varnels_lab, nullptr);
  none.hide_zav_chip_at_varnels_lab(17);
  // Nothing in the test empties the queue between the calls, so this one check answers for all of
  // them.
  EXPECT_TRUE(events.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
