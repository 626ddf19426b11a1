// A level order through the receive table and the frame loop, and what the picture does: in the
// world with the fader at rest the new level simply shows (no fade to dark); during a match, its
// opening included, the order, and the room alike, is kept until the match ends, and then lets go of
// the after-match loading screen; under a door's held loading screen it never waits behind a notice.
// The fader reports a fade only while one runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/events/core_controller.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "game/world/level.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

constexpr int ordered_level = 2;

std::string ordered_level_change() { return keyword(11, 1) + byte(0) + i32(ordered_level); }
// The room (13,7): a 4 x 3 floor of tileset 1 and palette 0, every tile in palette row 1.
std::string room_order() { return keyword(13, 7) + field(std::string{4, 3, 1, 0} + std::string(12, 1)); }

class LevelOrderPicture : public match_kit::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    create_gui();
    give_entity();
    world->_map->_id = ordered_level;
  }
  void TearDown() override {
    destroy_gui();
    clear_fader();
    scene::TearDown();
  }
  bool frames_until(const std::function<bool()>& done, int limit, std::initializer_list<SDL_Scancode> keys = {}) {
    for (int i = 0; i < limit && !done(); ++i) frame(keys);
    return done();
  }
  static bool fading_in() { return screen_fader->_running && screen_fader->_velocity < 0; }
};

TEST_F(LevelOrderPicture, TheFaderReportsAFadeOnlyWhileOneRuns) {
  EXPECT_EQ(gui_hooks.fader_velocity(), 0) << "before any fade";
  set_fade_out(0);
  EXPECT_GT(gui_hooks.fader_velocity(), 0);
  ASSERT_TRUE(frames_until([] { return !screen_fader->_running; }, 60));
  EXPECT_EQ(gui_hooks.fader_velocity(), 0) << "dark, at rest";
  set_fade_in(0);
  EXPECT_LT(gui_hooks.fader_velocity(), 0);
  ASSERT_TRUE(frames_until([] { return !screen_fader->_running; }, 60));
  EXPECT_EQ(gui_hooks.fader_velocity(), 0) << "bright, at rest";
}

// The server orders the level where the player stands, the fader at rest after a fade from dark
// (or never run): the order is carried out and no frame darkens.
TEST_F(LevelOrderPicture, ALevelOrderInTheWorldShowsTheLevelWithoutAFadeToDark) {
  for (const bool faded_before : {true, false}) {
    SCOPED_TRACE(faded_before);
    if (faded_before) {
      set_fade_in(0);
      ASSERT_TRUE(frames_until([] { return !screen_fader->_running; }, 60));
    }
    frames(5);
    deliver(ordered_level_change());
    int dark_frames = 0;
    for (int i = 0; i < 60; ++i) {
      frame();
      if (screen_fader->_running || screen_fader->_v > 0) ++dark_frames;
    }
    EXPECT_EQ(dark_frames, 0);
    EXPECT_FALSE(level_order_waiting()) << "the order was carried out";
    clear_fader();
  }
}

// The order comes while the start's fade from dark runs: it is kept, and the loading screen the
// match's end holds lets go once the match has ended.
TEST_F(LevelOrderPicture, ALevelOrderDuringTheMatchsOpeningIsKeptUntilTheMatchEnds) {
  deliver(start(0) + side(1, 1, own_side) + side(1, 2, others));
  ASSERT_TRUE(frames_until(fading_in, 1500)) << "the start's fade from dark";
  deliver(ordered_level_change());
  ASSERT_TRUE(frames_until([] { return match->_running && !loading_screen->_running; }, 1500));
  deliver(event(2, 8, {}));
  ASSERT_TRUE(frames_until([] { return !match->_running; }, 600, {SDL_SCANCODE_Z}));
  EXPECT_TRUE(frames_until([] { return !loading_screen->_running; }, 900))
      << "the after-match loading screen still holds; level pending " << level_order_waiting()._target;
}

// What replaces the level he stands in, the level order and the room alike, comes in the packet ahead
// of a match's start, during its opening, or while it runs: it is kept until the match has ended, and
// then lets go of the loading screen the match's end holds, the level or the room in place.
TEST_F(LevelOrderPicture, WhatReplacesTheLevelDuringAMatchIsKeptUntilTheMatchEnds) {
  struct replacing {
    const char* name;
    std::string (*bytes)();
    bool (*in_place)();
  };
  const replacing kinds[] = {
      {"the level order", ordered_level_change, [] { return !meta._set && world->_map != nullptr; }},
      {"the room", room_order, [] { return meta._set; }},
  };
  enum class moment { ahead_of_the_start, in_the_opening, in_the_match };
  const std::pair<moment, const char*> moments[] = {{moment::ahead_of_the_start, "in the packet ahead of the start"},
                                                    {moment::in_the_opening, "during the opening"},
                                                    {moment::in_the_match, "while the match runs"}};
  connect_housing_hooks();
  for (const replacing& kind : kinds)
    for (const auto& [when, when_name] : moments) {
      SCOPED_TRACE(std::string(kind.name) + " " + when_name);
      const std::string match_start = start(0) + side(1, 1, own_side) + side(1, 2, others);
      if (when == moment::ahead_of_the_start) {
        deliver(kind.bytes() + match_start);
      } else {
        deliver(match_start);
        if (when == moment::in_the_opening)
          ASSERT_TRUE(frames_until(fading_in, 1500)) << "the start's fade from dark";
        else
          ASSERT_TRUE(frames_until([] { return match->_running && !loading_screen->_running; }, 1500));
        deliver(kind.bytes());
      }
      ASSERT_TRUE(frames_until([] { return match->_running && !loading_screen->_running; }, 1500));
      EXPECT_FALSE(meta._set) << "the room was built in the match";
      deliver(event(2, 8, {}));
      ASSERT_TRUE(frames_until([] { return !match->_running; }, 600, {SDL_SCANCODE_Z}));
      EXPECT_TRUE(frames_until([] { return !loading_screen->_running; }, 900))
          << "loading screen running " << loading_screen->_running << ", holding " << loading_screen->holding()
          << "; level pending " << level_order_waiting()._target;
      EXPECT_TRUE(kind.in_place());
      // The next case starts on the plain ground again.
      meta = _meta_();
      housing_data = _housing_data_();
      world->_map = world_kit::borrowed(ground.m.get());
      world->_map->_id = ordered_level;
      core_controller->_queue_world = {};
      events.clear();
      clear_fader();
    }
  housing_hooks = default_house_hooks;
}

// A door's loading screen holds for its level; a notice comes ahead of the order, in one packet or
// two. No key reaches a notice under the loading screen: it waits until the player is free, outside
// the event player's queue, so the level order queued there never waits behind it: the level loads,
// the loading screen lets go, and the notice is read in the world.
TEST_F(LevelOrderPicture, ALevelOrderUnderAHeldLoadingScreenNeverWaitsBehindANotice) {
  const std::string notice = keyword(12, 1) + text("GIFT BOX") + field(std::string("\x01\x00", 2));
  for (const bool one_packet : {true, false}) {
    SCOPED_TRACE(one_packet ? "one packet" : "two packets");
    __entryway__transition(nvn_dir(), 32, 32);
    ASSERT_TRUE(frames_until([] { return loading_screen->_running && loading_screen->holding(); }, 300));
    if (one_packet) {
      deliver(notice + ordered_level_change());
    } else {
      deliver(notice);
      frame();
      deliver(ordered_level_change());
    }
    EXPECT_TRUE(frames_until([] { return !loading_screen->_running; }, 600))
        << "still holding; level pending " << level_order_waiting()._target;
    EXPECT_TRUE(frames_until(
        [] {
          return !loading_screen->_running && box().running() &&
                 std::string(box()._str).find("GIFT BOX") != std::string::npos;
        },
        300))
        << "the notice shows once the level is there";
    events.clear();
    box().clear();
    core_controller->clear();
    clear_fader();
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
