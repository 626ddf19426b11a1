// The event queue's bound against the stories: each story, queued into an otherwise empty queue with
// every character it looks for about and the longest list a story walks, fits with the room the
// server may take still beside it; so do the developer panel's scenes started all at once. (Two
// scenes queue nothing by design and are left out: the couple's departure and the lab's hidden chips.)
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "animation/boot_sequence.h"
#include "game/events/core_controller.h"
#include "sequences/gramps.h"
#include "sequences/granny.h"
#include "sequences/guards.h"
#include "sequences/introduction.h"
#include "sequences/prototype.h"
#include "sequences/side_conversations.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"
#include "shared/item.h"
#include "showcase/developer_keys.h"
#include "tests/sequences/story_stage.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::alone;

struct named_story {
  const char* name;
  std::function<void()> play;
};

class QueueRoom : public story_stage::stage {
 protected:
  void SetUp() override {
    stage::SetUp();
    player_at(128, 112);
    // Every character a story looks for, by product: the grandparents, the scientists, the kid,
    // the professor, the guards, the onlookers and the three chips on the lab's table.
    int x = 16;
    for (int prod : {212, 213, 209, 210, 216, 208, 270, 280, 206}) {
      fixture.place(100 + prod, prod, x, 64);
      x += 16;
    }
    const unsigned short colours[3] = {62480, 9080, 18078};
    for (int i = 0; i < 3; ++i) {
      const unsigned short c[4] = {0, colours[i], 63217, 63999};
      fixture.place(50 + i, 53, 32 + 16 * i, 32)->set_color(c);
    }
    // The kid praises every shirt the player owns: the server's list at its most, all shirts.
    item shirt;
    shirt._type = 6;
    std::strcpy(shirt._name, "SHIRT");
    cache._data._buffer_items.assign(127, shirt);
  }

  // The longest queue a story leaves, and the story's name; every story must queue something.
  static std::pair<int, std::string> longest(const std::vector<named_story>& stories) {
    std::pair<int, std::string> most{0, ""};
    for (const named_story& s : stories) {
      const int queued = static_cast<int>(alone(s.play).size());
      EXPECT_GT(queued, 0) << s.name;
      if (queued > most.first) most = {queued, s.name};
    }
    return most;
  }
};

TEST_F(QueueRoom, EveryStoryFitsBesideTheServersRoom) {
  const std::vector<named_story> stories = {
      {"truck", event_sequence_truck},
      {"granny part 1", introduction_granny_part1_outdoor},
      {"granny part 2", introduction_granny_part2_indoor},
      {"granny stamina", granny_explains_stamina_sequence},
      {"granny part 3", introduction_granny_part3_ending},
      {"gramps switch", gramps_switch},
      {"gramps talk", tutorial_gramps_pt1_talk_to},
      {"gramps trivia", tutorial_gramps_trivia_entryway},
      {"gramps part 2", gramps_pt2},
      {"border", border_control},
      {"forest guard", forest_guard},
      {"zone restricted", zone_restricted},
      {"introduction", evt_sequence_introduction},
      {"introduction part 2", event_sequence_part_two},
      {"lab part 1", tutorial_zav_lab_pt1},
      {"lab question", [] { tutorial_zav_lab_pt2(1); }},
      {"lab yes", [] { tutorial_zav_lab_pt2_yes(3); }},
      {"lab no", tutorial_zav_lab_pt2_no},
      {"ember ending 2", __ember_ending2},
      {"ember ending", __ember_ending},
      {"ember arrives", __ember_arrives},
      {"ember battle ending", __ember_battle_ending},
      {"pre spawn", __pre_spawn},
      {"item menu", menusss},
      {"fade out", __fade_out},
      {"train", [] { __event_train_intermission(300); }},
      {"airplane", __event_airplane_intermission},
      {"about to leave", about_to_leave},
      {"granny talk", event_sequence_event_granny_1},
      {"scientist 1", talk_to_scientist1},
      {"scientist 1 again", talk_to_scientist1_2},
      {"scientist 1 back", talk_to_scientist1_back},
      {"scientist 1 yes", talk_to_scientist1_back_yes},
      {"scientist 1 no", talk_to_scientist1_back_no},
      {"scientist 2", talk_to_scientist2},
      {"kid", event_sequence_event_kid},
      {"dog", event_sequence_dog},
      {"radio", event_sequence_radio_guy_did_you_know},
      {"radio no", event_sequence_radio_guy_did_you_know_no},
      {"radio never", event_sequence_radio_guy_you_never},
      {"picnic", event_sequence_event_picnic_lady_1},
      {"fruit", event_sequence_green_fruit},
      {"trucker", event_sequence_trucker},
      {"other", event_sequence_other},
      {"neighbour", event_sequence_neighbor},
      {"neighbour 2", event_sequence_neighbor2},
      {"boot", boot_sequence},
      {"title screen", start_title_screen},
      {"new character", play_new_char_1},
  };
  const auto [most, name] = longest(stories);
  RecordProperty("longest_story", name + ", " + std::to_string(most) + " events");
  EXPECT_LE(most + event_packer::max_server_events, event_packer::max_events) << name;
}

// The panel starts every scene whose key went down in one frame, one behind the other.
TEST_F(QueueRoom, TheDeveloperPanelsScenesAllAtOnceFitBesideTheServersRoom) {
  int total = 0;
  for (void (*scene)() : {play_boot_0, play_title_screen, play_new_char_1, play_truck_sequence_2,
                          play_granny_sequence_3, play_gramps_trivia, play_white_5, play_battle_ending,
                          play_start_battle})
    total += static_cast<int>(alone(scene).size());
  RecordProperty("panel_scenes_events", total);
  EXPECT_LE(total + event_packer::max_server_events, event_packer::max_events);
}

}  // namespace GLIMMERKIN_TEST_FILE
