// One frame of a busy scene: 50 walking animatrons, 10 lines of text and 5 scripted video effects
// (one leaving a trail, one drawn as a ring of dots) updated and drawn onto the picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/anim_content.h"
#include "platform/fonts.h"
#include "game/draw/animatron.h"
#include "game/draw/patterns.h"
#include "game/draw/text_graphic.h"
#include "game/draw/video_effect.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/program_folder.h"

namespace {

constexpr unsigned short colors[4] = {62400, 1560, 39, 63999};

// Writes the images the drawables name, so it has to run before they are used. The sheet's pixels
// cycle through 0 to 4, and the font alternates runs of three pixels of 0 and 4.
void write_images() {
  std::vector<unsigned char> sheet(96 * 16);
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<unsigned char>(i % 5);
  pixel_kit::write_image("walk.bmp", 96, 16, sheet);
  std::vector<unsigned char> font(248 * 128);
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<unsigned char>((i / 3) % 2 ? 4 : 0);
  pixel_kit::write_image("font/standard.bmp", 248, 128, font);
  pixel_kit::write_image("spark.bmp", 4, 4, std::vector<unsigned char>(16, 1));
  pixel_kit::write_image("pixels.bmp", 1, 1, {1});
}

// Returns an effect the caller must delete. Its script nudges the rectangle by 1, changes colour
// and sleeps, then undoes both and sleeps again; as the +1 and -1 cancel, looping does not make it
// drift.
video_effect* looping_effect(int i) {
  video_effect* fx = new video_effect("spark.bmp", 0, colors, {0, 0, 4, 4}, {20 * i, 40, 4, 4}, 0);
  fx->push_back(vfx_event(VEE_TOGGLE_LOOP, 0))
      ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 1, 0, 0, 0))
      ->push_back(vfx_event(VEE_COLOR_SWAP, 7))
      ->push_back(vfx_event(VEE_SLEEP, 2))
      ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, -1, 0, 0, 0))
      ->push_back(vfx_event(VEE_COLOR_SWAP, 0))
      ->push_back(vfx_event(VEE_SLEEP, 2));
  // Only the first two effects carry a pattern: effect 0 the trail, effect 1 the ring.
  if (i == 0) fx->push_back(vfx_event(VEE_TRAIL_PATTERN, trail_pattern(0, colors[0])));
  if (i == 1) {
    radial_pattern ring;
    ring.add_circle({80, 72, 10});
    fx->push_back(vfx_event(VEE_RADIAL_PATTERN, ring));
    ring.clear();
  }
  return fx;
}

// The folder and video session come first because the images and surfaces depend on them. All
// building is done before the timed loop, which covers only updating and drawing.
void BM_drawables_scene(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  anim_content::init_animations();
  __FONT_NORMAL();
  write_images();

  std::vector<animatron> walkers;
  const char* const keys[] = {"walk/down", "walk/up", "walk/horiz", "walk/go/horiz"};
  for (int i = 0; i < 50; ++i) {
    // Walkers stand in rows of ten, 16 pixels apart across and 24 down: number 13 starts at x 48,
    // y 24.
    walkers.push_back(make_animatron("walk.bmp", 0, colors, {0, 0, 16, 16}, {(i % 10) * 16, (i / 10) * 24, 16, 16}));
    walkers.back().new_animation(keys[i % 4], animatron::LOOP);
    // Flip values run from 0 to 4 while the animations repeat every four, so neighbouring walkers
    // differ in both.
    walkers.back().flip(static_cast<char>(i % 5));
  }
  // Lines start at y 4 and are 14 pixels apart, the last at 130; odd ones are right-aligned.
  std::vector<text_graphic> texts;
  for (int i = 0; i < 10; ++i)
    texts.emplace_back(1, 0, colors, 4, 4 + 14 * i, i % 2 ? text_graphic::align_right_flag : 0, "Glimmerkin 2411 text");
  std::vector<video_effect*> effects;
  for (int i = 0; i < 5; ++i) effects.push_back(looping_effect(i));

  for (auto _ : state) {
    // Each pass starts from a black picture, so nothing drawn by the previous one is left beneath
    // it.
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    for (animatron& a : walkers) {
      a.update(1);
      a.draw(0, 0);
    }
    for (const text_graphic& t : texts) t.draw();
    for (video_effect* fx : effects) {
      fx->update();
      fx->draw(0, 0);
    }
  }
  for (video_effect* fx : effects) {
    // The vector holds plain pointers, so each effect is released and deleted by hand, outside the
    // timing.
    fx->free_me();
    delete fx;
  }
}
BENCHMARK(BM_drawables_scene)->Unit(benchmark::kMicrosecond);

}  // namespace
