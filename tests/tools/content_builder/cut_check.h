#pragma once
// Pictures played on the built content: each sprite checked shows a picture the builder made (not
// the error picture that stands in for a missing one) and cuts its source inside it.
#include <gtest/gtest.h>

#include <string>

#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/kit/event_kit.h"
#include "norvane/file_formats/iif.h"
#include "platform/video.h"

struct cut_check {
  const iif* fallback = nullptr;
  int checked = 0;

  // After the content folder is set and the image cache emptied.
  void start() { fallback = video::load_image("no/such/picture.bmp"); }

  void expect_inside(const sprite& s, const std::string& what, int frame) {
    ++checked;
    ASSERT_NE(s._iif, nullptr) << what << " frame " << frame;
    EXPECT_NE(s._iif, fallback) << what << " frame " << frame << " shows the error picture";
    const __nvn_rect<int>& r = s._src_rect;
    EXPECT_TRUE(r._x >= 0 && r._y >= 0 && r._x + r._w <= s._iif->_w && r._y + r._h <= s._iif->_h)
        << what << " frame " << frame << " cuts (" << r._x << ", " << r._y << ", " << r._w << ", " << r._h
        << ") from a " << s._iif->_w << " x " << s._iif->_h << " picture";
  }
};

// A test over the built content with a fresh event player and an empty image cache.
class content_cuts : public ::testing::Test {
 protected:
  event_kit::event_session player;
  cut_check cuts;

  void SetUp() override {
    ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
    video::nuke_textures();
    cuts.start();
  }
  void TearDown() override { video::nuke_textures(); }

  // Plays the queue to its end, checking every running effect each frame.
  void play(const std::string& what) {
    _core_controller_& core = *player.core;
    core.update(0);
    for (int f = 0; f < 3000 && !HasFatalFailure(); ++f) {
      if (f) core.update(1);
      for (const video_effect* e : core._effect_controller._video_effects) cuts.expect_inside(e->_sprite, what, f);
      if (events.empty() && core._effect_controller.empty() && core._sleep <= 0) return;
    }
    ADD_FAILURE() << what << " did not end";
  }
};
