#pragma once
// The start-up show and the title scene played through the real core controller: frame f at tick
// f, the queue's first frame being frame 0 (as the log-in screen's exit plays it). Music is noted,
// not played, and the program folder holds only the pictures a test writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio.h"
#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "hd_timer.h"
#include "input.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/event_kit.h"

namespace show {

// The pictures the show and the title scene name, at their content sizes, each filled with its
// first layer (the rights line with its second, which the scene colours).
struct picture {
  const char* path;
  int w, h, layer;
};
inline constexpr picture pictures[] = {
    {"pixels.bmp", 16, 16, 1},
    {"animation/k_for_kesto_screen/logotype.bmp", 72, 16, 1},
    {"animation/norvane_animation/logotype.bmp", 64, 40, 1},
    {"animation/norvane_animation/formation.bmp", 160, 40, 1},
    {"animation/norvane_animation/growth_sheet.bmp", 240, 96, 1},
    {"animation/intro_movie/stars_1.bmp", 160, 144, 1},
    {"animation/intro_movie/stars_2.bmp", 160, 144, 1},
    {"animation/intro_movie/planet.bmp", 120, 64, 1},
    {"animation/intro_movie/saucer.bmp", 32, 16, 1},
    {"animation/intro_movie/clouds.bmp", 80, 24, 1},
    {"animation/intro_movie/gradient.bmp", 8, 24, 1},
    {"animation/intro_movie/skyscrapers.bmp", 104, 56, 1},
    {"animation/intro_movie/grass.bmp", 168, 64, 1},
    {"animation/intro_movie/guy.bmp", 192, 112, 1},
    {"animation/intro_movie/guy_look_up.bmp", 192, 112, 1},
    {"animation/intro_movie/saucer_animated.bmp", 168, 64, 1},
    {"animation/title_screen/gradient.bmp", 8, 32, 1},
    {"animation/title_screen/star_cluster.bmp", 24, 8, 1},
    {"animation/title_screen/main_title_logo.bmp", 152, 48, 1},
    {"animation/title_screen/rights_reserved.bmp", 136, 8, 2},
    {"animation/title_screen/clouds.bmp", 104, 24, 1},
    {"animation/title_screen/saucer.bmp", 184, 32, 1},
    {"animation/title_screen/saucer_fx.bmp", 16, 16, 1},
    {"animation/title_screen/shooting_star.bmp", 8, 8, 1},
};

class scene : public drawing::scene {
 protected:
  event_kit::event_session player;
  _core_controller_& core = *player.core;
  int frame_no = 0;

  void SetUp() override {
    drawing::scene::SetUp();
    for (const picture& p : pictures)
      pixel_kit::write_image(p.path, p.w, p.h, std::vector<unsigned char>(static_cast<size_t>(p.w * p.h), p.layer));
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
