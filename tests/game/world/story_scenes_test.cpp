// The story's scenes played headless on the built levels, with the characters the test server
// places from the manifest: every speech closed as soon as it opens, the queue played to its end,
// and every scripted figure found where its scene last sends it. A scene that queues nothing
// (a story not written yet) is skipped.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/entities/loaded_world.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/world/world.h"
#include "sequences/granny.h"
#include "sequences/guards.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::fakes;

constexpr int story_own_id = 41, own_look = 190, cast_ids = 400, granny = 100022;

struct figure {
  int id, x, y;
};

struct scene {
  const char* name;
  int map;
  int start_x, start_y;  // where the player stands when the scene starts
  void (*play)();
  std::vector<figure> ends;  // by temporary id; 0 the player, a product number stands for its character
};

void PrintTo(const scene& s, std::ostream* os) { *os << s.name; }

class StoryScenes : public ::testing::TestWithParam<scene> {
 protected:
  entity_kit::entity_world fixture;
  event_kit::event_session session;
  std::unique_ptr<map> level;

  void TearDown() override {
    fixture.own._entity.reset();
    world->_entities.clear();
    world->_map.reset();
    level.reset();
  }

  // The level as the world loads it, with its characters and the player; events move figures and
  // the camera for real.
  void enter(int map_id, int x, int y) {
    ASSERT_FALSE(built_content::program_folder().empty());
    std::string file;
    for (const auto& l : built_content::manifest("level"))
      if (std::stoi(l[1]) == map_id) file = l[2];
    level = built_content::read_map(built_content::disk_name("tilemap/" + file));
    ASSERT_NE(level, nullptr);
    level->_id = map_id;
    world->_map = world_kit::borrowed(level.get());
    int k = 0;
    for (const auto& c : built_content::manifest("character"))
      if (std::stoi(c[1]) == map_id)
        world->add_entity(cast_ids + k++, std::stoi(c[4]), c[6].c_str(), std::stoi(c[2]) * 16, std::stoi(c[3]) * 16);
    fixture.own._entity = fixture.place(story_own_id, own_look, x, y);
    fixture.own._entity->_mask[2] |= 0x20;
  }

  // The character a figure names: the player, a character by product, or a scripted number.
  const entity* find(int id) const {
    if (id == 0) return local_player_entity();
    for (const auto& e : world->_entities)
      if (e->_prod == id || e->_usci == id) return e.get();
    return nullptr;
  }

  // Frames of the world and the event player until the queue and the figures' walks are over.
  void play_out() {
    int quiet = 0;
    world_kit::step_frames(1, 60 * 600, [&](int) {
      if (quiet > 120) return;
      fakes::speech_state = 0;
      world->update(world->_map.get(), &world->_entities, 1);
      core_controller->update(1);
      bool walking = false;
      for (const auto& e : world->_entities) walking |= !e->_locomotion.empty();
      quiet = events.empty() && core_controller->_entity_controller.empty() && !walking ? quiet + 1 : 0;
    });
  }
};

TEST_P(StoryScenes, EveryFigureEndsWhereItsSceneSendsIt) {
  const scene& s = GetParam();
  enter(s.map, s.start_x, s.start_y);
  s.play();
  if (events.empty() && core_controller->_entity_controller.empty()) GTEST_SKIP() << s.name << " queues nothing yet";
  play_out();
  for (const figure& f : s.ends) {
    const entity* e = find(f.id);
    ASSERT_NE(e, nullptr) << f.id;
    EXPECT_EQ(e->_target_rect._x, f.x) << f.id;
    EXPECT_EQ(e->_target_rect._y, f.y) << f.id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BuiltLevels, StoryScenes,
    ::testing::Values(scene{"the truck", 5, 64, 112, event_sequence_truck, {{0, 64, 64}}},
                      scene{"the rest home, outdoors", 1, 2464, 1504, introduction_granny_part1_outdoor,
                            {{0, 2512, 1520}}},
                      scene{"the rest home, indoors", 3, 80, 128, introduction_granny_part2_indoor,
                            {{granny, 112, 16}, {0, 96, 16}}},
                      scene{"the lab", 9, 160, 224, tutorial_zav_lab_pt1, {{208, 64, 64}, {0, 80, 64}}},
                      scene{"the forest guard", 1, 1600, 1776, forest_guard, {{270, 1632, 1808}, {0, 1600, 1760}}},
                      scene{"the road guard", 1, 2048, 1376, zone_restricted, {{280, 2080, 1408}, {0, 2048, 1408}}}),
    [](const ::testing::TestParamInfo<scene>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace GLIMMERKIN_TEST_FILE
