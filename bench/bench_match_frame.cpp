// The frame loop's match branch at pixel size 6: the match's update (playback, event player, speech
// box, the costliest battle background) and its drawing (the background, five portraits of the other
// side, the doll in front of them, one portrait flashing struck again and again, the speech box typing
// a line and the counter reel rolling over it in turn, a tornado, stamina sparkles, a stat overlay and
// a sine wave), then the overlay, the post-processing and the present; beside a bare SDL present of the
// same window. Every battle background alone, updated and drawn, on the built content.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_action_animation_nice.h"
#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "bench/bare_present.h"
#include "fonts.h"
#include "frame_loop.h"
#include "game/draw/post_processing.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/match_doll.h"
#include "game/match/move_dispatch.h"
#include "globals.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "shared/product.h"
#include "tests/kit/anim_pictures.h"
#include "tests/kit/box_images.h"
#include "tests/shell/program_folder.h"

namespace {

constexpr int pixel_size = 6;
constexpr int portraits = 5;
// guard: two layers of the whole picture, the second half transparent, so every pixel is blended
// (BM_battle_background's slowest, thug next).
constexpr int costliest_background = 17;

// The built content (the battle backgrounds' maps) below a program folder; false when the builder
// cannot run.
bool build_content(const std::string& folder) {
  const std::string command =
      std::string("\"" GLIMMERKIN_BINARY_DIR "/tools/content_builder/content_builder\" \"") + folder + "base\" > /dev/null";
  return std::system(command.c_str()) == 0;
}

// Five fighters on the other side, each with a 56 x 56 portrait of four colours.
void fill_other_side() {
  cache._match = match_data();
  for (int i = 0; i < portraits; ++i) {
    boxer_profile b;
    b._usci = 5001 + i;
    b._prod = 106 + i;
    std::snprintf(b._name, sizeof b._name, "FOE%d", i);
    for (int c = 0; c < 4; ++c) b._colors[c] = static_cast<unsigned short>(13098 * c);
    cache._match._others.push_back(b);
    const product* p = shared::get_prod(b._prod);
    std::vector<unsigned char> pixels(56 * 56);
    for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<unsigned char>(1 + (k / 7 + i) % 4);
    pixel_kit::write_image((std::string("portrait/") + p->_folder + p->_portrait).c_str(), 56, 56, pixels);
  }
  std::vector<unsigned char> doll(56 * 56);
  for (size_t k = 0; k < doll.size(); ++k) doll[k] = static_cast<unsigned char>(k % 3);
  pixel_kit::write_image("portrait/character/doll.bmp", 56, 56, doll);
}

// The doll in its colours: made, and the queue played up to its coloured icon.
void stand_doll(_core_controller_& core) {
  create_zav_doll();
  while (!events.empty()) core.update(1);
}

// What the fight shows beside the portraits: a stat overlay scrolling over one, and a sine wave
// over the struck one that loops for the whole run.
void start_fight_pictures() {
  anim_pictures::write();
  epq::picture_overlay(3, "portrait/overlay/positive.bmp", 915, 0, -2);
  post_processing_animation waves;
  waves._loop = 1;
  ves::post_processing_sin_wave(&waves, loop_data(32, 1, 0), {56, 24, 56, 56}, 16, 4);
  epq::post_proc_animation(waves);
}

// A tornado over the first portrait and stamina sparkles on the third, queued again when both are
// done: the sparkles rise while the tornado spins.
bool queue_fight_effects(const _core_controller_& core) {
  if (!events.empty() || !core._effect_controller.empty()) return false;
  const unsigned short funnel[3] = {8038, 8638, 63999};
  ves::tornado(funnel, 24, 40);
  status_effect_stamina_boost(2);
  return true;
}

void BM_match_frame(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  if (!build_content(folder.path)) return state.SkipWithError("no content");
  __FONT_NORMAL();
  pixel_kit::write_box_images();
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  hub_speech_dialog() = speech_dialog();  // the box outlives a run's pictures: its lines take this run's font
  events.clear();
  _core_controller_ core;
  core_controller = &core;
  _match_ the_match;
  match = &the_match;
  connect_match_hooks();
  fill_other_side();
  the_match._running = true;
  the_match.sync_icons();
  battle_controller.set_background(costliest_background);
  stand_doll(core);
  icon* struck = core._icon_controller.at(1);
  start_fight_pictures();
  int lines = 0, flashes = 0, reels = 0, fights = 0;
  bool reel_turned = true;
  for (auto _ : state) {
    // A line types, then the counter rolls over it, then the next line.
    if (!hub_speech_dialog().printing() && !core._dialog_controller.text_reel_running()) {
      if (reel_turned) {
        open_speech(2, "A WILD HEDGEHOG(S)\nshowed up!", 0);
        ++lines;
      } else {
        core._dialog_controller.open_text_reel(40, 0, 40);
        ++reels;
      }
      reel_turned = !reel_turned;
    }
    if (!struck->_effect) {
      struck->add_image_effect(icon::STRUCK);
      ++flashes;
    }
    fights += queue_fight_effects(core);
    update(1);
    draw();
  }
  state.counters["lines"] = lines;
  state.counters["portraits"] = portraits;
  state.counters["flashes"] = flashes;
  state.counters["reels"] = reels;
  state.counters["doll"] = core._icon_controller.at(5) ? 1 : 0;
  state.counters["fights"] = fights;
  events.clear();
  battle_controller.destroy_background();
  match = nullptr;
  core_controller = nullptr;
  cache._match = match_data();
}
BENCHMARK(BM_match_frame)->Unit(benchmark::kMicrosecond);

// One battle background's frame: its update and its drawing onto the picture.
void BM_battle_background(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  if (!build_content(folder.path)) return state.SkipWithError("no content");
  animated_bg bg(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bg.update(1);
    bg.draw(0, 0);
  }
  state.SetLabel(bg._preset->name);
}
// Each preset once: ids 8 to 14 are all test1.
BENCHMARK(BM_battle_background)->DenseRange(1, 8)->DenseRange(15, 24)->Unit(benchmark::kMicrosecond);

// The match of BM_match_frame standing for the move families: five portraits, the doll, the costliest
// background and a speech typing, the moves' pictures written. Torn down with the object.
struct move_stage {
  program_folder folder;
  pixel_kit::video_session session{pixel_size};
  std::unique_ptr<_core_controller_> core;
  std::unique_ptr<_match_> the_match;
  bool ok = false;

  move_stage() {
    if (!session.ok || !build_content(folder.path)) return;
    __FONT_NORMAL();
    pixel_kit::write_box_images();
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
    hub_speech_dialog() = speech_dialog();
    events.clear();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    connect_match_hooks();
    fill_other_side();
    anim_pictures::write();
    the_match->_running = true;
    the_match->sync_icons();
    battle_controller.set_background(costliest_background);
    ok = true;
  }
  ~move_stage() {
    events.clear();
    battle_controller.destroy_background();
    match = nullptr;
    core_controller = nullptr;
    cache._match = match_data();
  }
  // The move on slot 1 from a fresh queue and picture slots, the doll standing and a speech typing.
  void start(int id) {
    events.clear();
    core->_effect_controller.clear();
    core->_post_fx = post_fx_controller();
    core->_sleep = 0;
    the_match->sync_icons();
    stand_doll(*core);
    open_speech(2, "A WILD HEDGEHOG(S)\nshowed up!", 0);
    if (move_animations[id]) move_animations[id](1, 0);
  }
  bool busy() const { return !events.empty() || !core->_effect_controller.empty() || core->_sleep > 0; }
  // One frame of the frame loop's match branch.
  static void frame() {
    update(1);
    draw();
  }
};

// The costliest frame of a family's moves: each id on slot 1 through the frame loop's match branch,
// every frame's CPU time taken in two plays and the smaller of the two kept, so that a stall of the
// machine is not taken for the move's cost; the costliest kept with its id and frame.
struct costliest {
  int id = 0, frame = 0;
  double us = 0;
};
costliest survey(move_stage& stage, int first, int last) {
  std::vector<std::vector<double>> times(static_cast<size_t>(last - first + 1));
  for (int play = 0; play < 2; ++play)
    for (int id = first; id <= last; ++id) {
      std::vector<double>& t = times[static_cast<size_t>(id - first)];
      stage.start(id);
      for (size_t f = 0; f < 3000 && stage.busy(); ++f) {
        const std::clock_t t0 = std::clock();
        move_stage::frame();
        const double us = 1e6 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
        if (f >= t.size()) t.push_back(us);
        t[f] = play == 0 ? us : std::min(t[f], us);
      }
    }
  costliest worst;
  for (int id = first; id <= last; ++id) {
    const std::vector<double>& t = times[static_cast<size_t>(id - first)];
    for (size_t f = 0; f < t.size(); ++f)
      if (t[f] > worst.us) worst = {id, static_cast<int>(f), t[f]};
  }
  return worst;
}

// Which frame of the nice moves (ids 32 to 65) costs most: its id, its frame from the move's start
// and its time.
void BM_nice_moves_survey(benchmark::State& state) {
  move_stage stage;
  if (!stage.ok) return state.SkipWithError("no content");
  costliest worst;
  for (auto _ : state) worst = survey(stage, 32, 65);
  state.counters["id"] = worst.id;
  state.counters["frame"] = worst.frame;
  state.counters["frame_us"] = worst.us;
}
BENCHMARK(BM_nice_moves_survey)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The nice moves' costliest frame alone: the move started again and played up to that frame untimed,
// then the frame itself timed. The id and frame are the survey's (-1 asks for a survey first).
void BM_nice_moves_costliest_frame(benchmark::State& state) {
  move_stage stage;
  if (!stage.ok) return state.SkipWithError("no content");
  costliest at{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0};
  if (at.id < 0) at = survey(stage, 32, 65);
  for (auto _ : state) {
    state.PauseTiming();
    stage.start(at.id);
    for (int f = 0; f < at.frame; ++f) move_stage::frame();
    state.ResumeTiming();
    move_stage::frame();
  }
  state.counters["id"] = at.id;
  state.counters["frame"] = at.frame;
}
BENCHMARK(BM_nice_moves_costliest_frame)->Args({-1, 0})->Iterations(50)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Building one nice move's whole script in the frame its event is handled, on the five portraits.
void BM_nice_move_build(benchmark::State& state) {
  move_stage stage;
  if (!stage.ok) return state.SkipWithError("no content");
  const int id = static_cast<int>(state.range(0));
  stage.start(id);
  events.clear();
  int queued = 0;
  for (auto _ : state) {
    move_animations[id](1, 0);
    state.PauseTiming();
    queued = static_cast<int>(events.size());
    events.clear();
    state.ResumeTiming();
  }
  state.counters["events"] = queued;
}
BENCHMARK(BM_nice_move_build)->DenseRange(32, 65)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(pixel_size)->Unit(benchmark::kMicrosecond);

}  // namespace
