// Every story the world's story table starts, and the bed's rest, cut by the server's match start
// wherever the front of its queue changes kind (at most 20 places, spread over its play), the match
// then ended by the server with no new level. Each story is first played whole, X pressed for its
// pages, up to its end or its question; what that leaves is the measure. After each cut, once
// nothing plays: he is free (no hold or stand-in mark, no master, awake), every other figure bears
// the marks the whole play leaves it and none bears the player's own (0x20, after the whole play
// too), he stands where the cut left him (nothing the story had yet to do places him), the
// server's (2,20) moves him and the camera follows him there, the music's
// volume target is the setting, the music playing and the one paused are those the whole play
// leaves, and the story's tokens reach the server as the whole play sends them. A gift whose pages
// the cut left unread waits through the match, and only then: it never shows in the match, and
// shows once he is free in the level the server orders after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/entities/entity_lookup.h"
#include "game/world/camera.h"
#include "gui/player_free.h"
#include "norvane/hd_timer.h"
#include "platform/audio.h"
#include "sequences/story_sequences.h"
#include "shared/map_profile.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

constexpr int start_x = 128, start_y = 112;
constexpr int stage_bed_x = 64, stage_bed_y = 160;
constexpr int most_cuts = 20, longest_play = 8000;
constexpr unsigned char marks = entity::M2_HELD | entity::M2_STAND_IN;
constexpr int town_piece = 12;  // the music the stage plays as a story starts
constexpr int stage_level = 3;  // the level a gift given back waits for

struct story_case {
  const char* name;
  std::function<void()> start;
};
void PrintTo(const story_case& c, std::ostream* os) { *os << c.name; }

// The story table's entries, every one; the bed's rest beside them.
const story_table& table = default_story_sequences;
static_assert(sizeof(story_table) == 29 * sizeof(story), "a story came into the table: sweep it here too");
const std::vector<story_case> cases = {
    {"truck", [] { table.play_truck_sequence_2(); }},
    {"granny_outdoors", [] { table.introduction_granny_part1_outdoor(); }},
    {"granny_indoors", [] { table.introduction_granny_part2_indoor(); }},
    {"gramps", [] { table.gramps_switch(); }},
    // The same entry with him beside the grandfather (product 213): the talk instead of the call.
    {"gramps_beside",
     [] {
       const entity* gramps = get_entity_prod(213);
       if (gramps && player->_entity) player->_entity->place_at(gramps->get_rect()._x, gramps->get_rect()._y + 16);
       table.gramps_switch();
     }},
    {"lab", [] { table.play_white_5(); }},
    {"border", [] { table.border_control(); }},
    {"lab_yes", [] { table.tutorial_zav_lab_pt2_yes(1); }},
    {"lab_no", [] { table.tutorial_zav_lab_pt2_no(); }},
    {"granny_stamina", [] { table.granny_explains_stamina_sequence(); }},
    {"granny_ending", [] { table.introduction_granny_part3_ending(); }},
    {"radio_no", [] { table.event_sequence_radio_guy_did_you_know_no(); }},
    {"scientist_back_yes", [] { table.talk_to_scientist1_back_yes(); }},
    {"scientist_back_no", [] { table.talk_to_scientist1_back_no(); }},
    // hide_zav_chip_at_varnels_lab is no story: it hides the chip at once and queues nothing, so no
    // match start can cut it (TheHiddenChipIsHiddenAtOnceWithNothingQueued holds it to that).
    {"forest_guard", [] { table.forest_guard(); }},
    {"zone_restricted", [] { table.zone_restricted(); }},
    {"scientist", [] { table.talk_to_scientist1(); }},
    {"scientist_again", [] { table.talk_to_scientist1_2(); }},
    {"scientist_back", [] { table.talk_to_scientist1_back(); }},
    {"scientist2", [] { table.talk_to_scientist2(); }},
    {"granny_talk", [] { table.event_sequence_event_granny_1(); }},
    {"kid", [] { table.event_sequence_event_kid(); }},
    {"dog", [] { table.event_sequence_dog(); }},
    {"trucker", [] { table.event_sequence_trucker(); }},
    {"radio", [] { table.event_sequence_radio_guy_did_you_know(); }},
    {"radio_never", [] { table.event_sequence_radio_guy_you_never(); }},
    {"picnic", [] { table.event_sequence_event_picnic_lady_1(); }},
    {"fruit", [] { table.event_sequence_green_fruit(); }},
    {"other", [] { table.event_sequence_other(); }},
    {"bed_rest",
     [] {
       entity* bed = get_entity(bed_usci);
       if (bed && player && player->_entity) player->_entity->start_sleep(bed);
     }},
};

// What the story leaves: the marks on each figure by id, the volume target, the music playing and
// the one paused, the tokens sent.
struct outcome {
  std::map<int, int> marked;
  int target = 0;
  int music = 0, paused = 0;
  std::vector<std::string> tokens;
};

// The tokens in what the client sent, in order: each world token completed and action token, with
// its number.
std::vector<std::string> tokens_sent() {
  const std::string bytes = sent();
  std::vector<std::string> fields;
  for (size_t at = 0; at < bytes.size(); at += 1 + static_cast<unsigned char>(bytes[at]))
    fields.push_back(bytes.substr(at + 1, static_cast<unsigned char>(bytes[at])));
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (f.size() != 3 || f[2] != 0 || !((f[0] == 3 && f[1] == 9) || (f[0] == 14 && f[1] == 3))) continue;
    if (fields[i + 1].size() != 4) continue;
    int value = 0;
    for (int b = 3; b >= 0; --b) value = value * 256 + static_cast<unsigned char>(fields[i + 1][b]);
    found.push_back(std::to_string(f[0]) + "," + std::to_string(f[1]) + ":" + std::to_string(value));
  }
  return found;
}

class StorySweep : public match_kit::interface_scene, public ::testing::WithParamInterface<story_case> {
 protected:
  world_kit::test_map ground_wide{200, 120};

  void SetUp() override {
    interface_scene::SetUp();
    register_stories();
    world->_map = world_kit::borrowed(ground_wide.m.get());
    // The paces the frame timer gives at 60 frames a second: a scripted camera move goes on them.
    syncronizer::_walk = syncronizer::_run = syncronizer::_car = syncronizer::_run_fast = 1;
  }
  void TearDown() override {
    syncronizer::_walk = syncronizer::_run = syncronizer::_car = syncronizer::_run_fast = 0;
    world->_entities.clear();
    story_sequences = story_table();
    audio::set_volume(0, 0);
    stop_the_music();
    interface_scene::TearDown();
  }

  // The player and every figure a story looks for, by product, with the three chips of the lab's
  // table and a bed; nothing queued, sent, running or waiting for him.
  void set_the_stage() {
    give_entity();
    start_over();
    drop_waiting_questions();
    camera = _camera_();
    own._entity->_prod = hero;
    own._entity->place_at(start_x, start_y);
    int x = 16;
    for (int prod : {212, 213, 209, 210, 216, 208, 270, 280, 206}) {
      world->add_entity(100 + prod, prod, "CAST", x, 64);
      x += 16;
    }
    const unsigned short colours[3] = {62480, 9080, 18078};
    for (int i = 0; i < 3; ++i) {
      const unsigned short c[4] = {0, colours[i], 63217, 63999};
      world->add_entity(50 + i, 53, "CHIP", 32 + 16 * i, 32)->set_color(c);
    }
    world->add_entity(bed_usci, bed_product, "BED", stage_bed_x, stage_bed_y);
    audio::set_volume(cache._volume, cache._volume);
    // With the mixer closed, a piece asked for is noted as the one playing, as before the mixer
    // first opens: no piece here has a file for an open mixer to play.
    stop_the_music();
    audio::destroy();
    audio::_awaiting_mixer = true;
    audio::play_music(town_piece, 0);
  }
  static void stop_the_music() {
    audio::clear_music();
    paused_music = 0;
    paused_mask = 0;
    audio::_awaiting_mixer = false;
  }

  // A story's gift is a received-item notice: its first page names what he received.
  static bool gift_text(const char* text) { return text && std::strstr(text, " received\n"); }
  // Its pages still to be read where the story stands: queued, or up in the speech box.
  static bool gift_unread() {
    return (box().running() && gift_text(box()._str)) ||
           std::any_of(events._q.begin(), events._q.end(), [](const __event& e) { return gift_text(e._str); });
  }
  // The level the server orders after the match, a plain ground, with his entity where he started.
  static void order_a_level() {
    world_kit::test_map level(40, 40);
    world_kit::sheet tiles("kit_sweep_tiles", 1, 1);
    level.add(tiles);
    level.fill(0, level.gid(0, 0));
    ASSERT_TRUE(level.write(std::string("tilemap/") + shared::get_map(stage_level)->_filepath));
    deliver(keyword(11, 1) + byte(0) + i32(stage_level) + keyword(3, 1) + i32(own_usci) + byte(nvn_dir::DOWN) +
            i32(start_x) + i32(start_y) + text("KIM") + i32(hero) + byte(0) + colors(0, 0, 0, 63999));
  }

  static bool asleep() { return player->_entity && player->_entity->_bed_sheet; }
  // Where a cut leaves him: the bed's waking place, a cell right of the bed, while he sleeps; else
  // where he stands.
  static std::pair<int, int> where_the_cut_leaves_him() {
    if (asleep()) return {stage_bed_x + 16, stage_bed_y};
    return {player->_entity->_target_rect._x, player->_entity->_target_rect._y};
  }
  static bool playing() { return core_controller_running() || asleep(); }
  static bool question_up() { return core_controller->_cfm_dialog != nullptr; }
  static int front_kind() {
    if (events.empty()) return -1;
    return events.front()._group * 256 + static_cast<unsigned char>(events.front()._id);
  }

  // One frame of the story's play: X in every other one for its pages, none at its question.
  void story_frame(int i) {
    if (i % 2 && !question_up())
      frame({SDL_SCANCODE_X});
    else
      frame();
  }

  // The figures other than his own that carry the player's own mark, 0x20 on byte 2: none may.
  static std::string others_marked_as_his() {
    std::string found;
    for (const std::shared_ptr<entity>& e : world->_entities)
      if (e != player->_entity && (e->_mask[2] & entity::M2_LOCAL)) found += " " + std::to_string(e->_usci);
    return found;
  }

  static outcome now() {
    outcome o;
    for (const std::shared_ptr<entity>& e : world->_entities) o.marked[e->_usci] = e->_mask[2] & marks;
    o.target = audio::_target_volume;
    o.music = audio::_music_id;
    o.paused = paused_music;
    o.tokens = tokens_sent();
    return o;
  }

};

TEST_P(StorySweep, AMatchStartWhereverItCutsTheStoryLeavesHimFree) {
  const story_case& story = GetParam();
  set_the_stage();
  story.start();
  ASSERT_TRUE(playing()) << story.name << " queues nothing";

  // The whole play, and the frames where the front of the queue changes kind.
  std::vector<int> changes;
  int frames_played = 0;
  for (int last = -2; frames_played < longest_play && playing() && !question_up(); ++frames_played) {
    if (front_kind() != last) changes.push_back(frames_played);
    last = front_kind();
    story_frame(frames_played);
  }
  ASSERT_LT(frames_played, longest_play) << "the story never ends: front " << front_kind() << " queue " << events.size()
                                         << " camera " << !core_controller->_camera_controller.empty() << " entities "
                                         << !core_controller->_entity_controller.empty() << " sleep " << core_controller->_sleep;
  const outcome whole = now();
  EXPECT_EQ(whole.target, cache._volume) << "the whole play";
  EXPECT_EQ(whole.music, town_piece) << "the whole play";
  EXPECT_EQ(whole.paused, 0) << "the whole play";
  EXPECT_EQ(others_marked_as_his(), "") << "the whole play";
  std::vector<int> cuts;
  for (int i = 0; i < most_cuts && i < static_cast<int>(changes.size()); ++i)
    cuts.push_back(changes[changes.size() * i / std::min<size_t>(changes.size(), most_cuts)]);
  RecordProperty("cuts", static_cast<int>(cuts.size()));

  for (int cut : cuts) {
    SCOPED_TRACE("cut at frame " + std::to_string(cut));
    set_the_stage();
    story.start();
    for (int i = 0; i < cut; ++i) story_frame(i);
    const bool gift_cut = gift_unread();
    bool gift_in_match = false;
    const auto gift_shows = [&] { gift_in_match = gift_in_match || (box().running() && gift_text(box()._str)); };
    const std::pair<int, int> left_at = where_the_cut_leaves_him();
    deliver(start(0) + side(1, 1, own_side) + side(1, 2, others));
    ASSERT_TRUE(hurry_until([] { return match->_running && !loading_screen->_running; }, 1500, gift_shows));
    EXPECT_EQ(question_waiting(waiting_kind::item_notice), gift_cut) << "a gift cut unread waits, and only then";
    deliver(event(2, 8, {}));
    ASSERT_TRUE(hurry_until([] { return !match->_running && !playing(); }, 1500, gift_shows));
    EXPECT_FALSE(gift_in_match) << "the gift showed before the match had ended";
    frames(10);

    const entity& him = *own._entity;
    EXPECT_EQ(him._mask[2] & marks, 0) << "mask[2] " << int(him._mask[2]);
    EXPECT_EQ(him.get_master(), nullptr);
    for (const std::shared_ptr<entity>& e : world->_entities) {
      if (e.get() == &him) continue;
      const auto was = whole.marked.find(e->_usci);
      EXPECT_EQ(e->_mask[2] & marks, was == whole.marked.end() ? 0 : was->second) << "figure " << e->_usci;
    }
    EXPECT_EQ(others_marked_as_his(), "");
    EXPECT_EQ(audio::_target_volume, cache._volume);
    EXPECT_EQ(audio::_music_id, whole.music) << "the music playing";
    EXPECT_EQ(paused_music, whole.paused) << "the music paused";
    EXPECT_EQ(tokens_sent(), whole.tokens);
    // Nothing the story would still have done places him: he stands where the cut left him.
    EXPECT_EQ(std::make_pair(him._target_rect._x, him._target_rect._y), left_at) << "where he stands";
    deliver(keyword(2, 20) + i32(640) + i32(480));
    frames(30);
    EXPECT_EQ(him._target_rect._x, 640);
    EXPECT_EQ(him._target_rect._y, 480);
    EXPECT_EQ(camera._mask & _camera_::OVERRIDE, 0);
    EXPECT_TRUE(camera.get_x() <= 640 && 640 < camera.get_x() + 160 && camera.get_y() <= 480 &&
                480 < camera.get_y() + 144)
        << "the camera stands at " << camera.get_x() << ", " << camera.get_y();
    // The gift that waits opens once he is free in the level the server orders after the match.
    if (gift_cut) {
      order_a_level();
      EXPECT_TRUE(hurry_until([] { return box().running() && gift_text(box()._str); }, 600))
          << "the gift never showed after the match";
      world->_map = world_kit::borrowed(ground_wide.m.get());
    }
  }
}

// The table's hidden chip hides the chip of its token's colour there and then: nothing is queued
// that a match start could cut.
TEST_F(StorySweep, TheHiddenChipIsHiddenAtOnceWithNothingQueued) {
  set_the_stage();
  table.hide_zav_chip_at_varnels_lab(17);
  EXPECT_FALSE(playing());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(get_entity(50)->_mask[1] & entity::M1_HIDDEN) << "the red chip";
  EXPECT_FALSE(get_entity(51)->_mask[1] & entity::M1_HIDDEN) << "the green chip";
}

INSTANTIATE_TEST_SUITE_P(Stories, StorySweep, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<story_case>& info) { return std::string(info.param.name); });

}  // namespace GLIMMERKIN_TEST_FILE
