#pragma once
// The start-up show and the title scene played through the real core controller: frame f at tick
// f, the queue's first frame being frame 0 (as the log-in screen's exit plays it). Music is noted,
// not played, and the program folder holds only the pictures a test writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/show_pictures.h"

namespace show {

class scene : public drawing::scene {
 protected:
  event_kit::event_session player;
  _core_controller_& core = *player.core;
  int frame_no = 0;

  void SetUp() override {
    drawing::scene::SetUp();
    show_pictures::write();
    audio::_awaiting_mixer = true;
    audio::_music_id = 0;
  }
  void TearDown() override {
    audio::_awaiting_mixer = false;
    audio::_music_id = 0;
    drawing::scene::TearDown();
  }

  // Frame 0: what was queued plays its first steps.
  void start() {
    frame_no = 0;
    syncronizer::_frames = 0;
    core.update(0);
  }
  // The next frame, X pressed in it when asked: input, then the update, as the frame loop runs them.
  void frame(bool press_x = false) {
    ++frame_no;
    syncronizer::_frames = frame_no;
    if (press_x) {
      event_kit::press(SDL_SCANCODE_X);
      core.input();
      nvl::input::clear();
    }
    core.update(1);
  }
  void run_to(int f) {
    while (frame_no < f) frame();
  }

  const icon* slot(int i) const { return core._icon_controller._icons[i].get(); }
  const std::vector<video_effect*>& effects() const { return core._effect_controller._video_effects; }
  int effect_count() const { return static_cast<int>(effects().size()); }
  // The running effect showing this image, the n-th of them in drawing order; null when none.
  const video_effect* effect_of(const char* image, int n = 0) const {
    const iif* picture = video::load_image(image);
    for (const video_effect* e : effects())
      if (e->_sprite._iif == picture && n-- == 0) return e;
    return nullptr;
  }
  bool title_opened() const {
    for (const std::string& line : event_kit::fakes::log)
      if (line.rfind("start_screen", 0) == 0) return true;
    return false;
  }
  // Draws the event player's layers on a black picture.
  void draw() {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    core.draw(0, 0);
  }
};

}  // namespace show
