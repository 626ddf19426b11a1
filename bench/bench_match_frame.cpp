// The frame loop's match branch at pixel size 6: the match's update (playback, event player, speech
// box, the costliest battle background) and its drawing (the background, five portraits of the other
// side, the doll in front of them, one portrait flashing struck again and again, the speech box typing
// a line and the counter reel rolling over it in turn, a tornado, stamina sparkles, a stat overlay and
// a sine wave), then the overlay, the post-processing and the present; beside a bare SDL present of the
// same window. Every battle background alone, updated and drawn, on the built content. Each move
// family's ids surveyed frame by frame in that match, its costliest frame timed alone, and its largest
// script's building.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_action_animation_nice.h"
#include "animation/match_animations.h"
#include "animation/match_effect.h"
#include "animation/match_action_animation_heat.h"
#include "animation/match_action_animation_moisture.h"
#include "animation/match_action_animation_sonic.h"
#include "animation/match_effects.h"
#include "bench/bare_present.h"
#include "platform/fonts.h"
#include "program/frame_loop.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/match_doll.h"
#include "game/match/match_events.h"
#include "game/match/move_dispatch.h"
#include "platform/globals.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "norvane/core/nvl_math.h"
#include "shared/product.h"
#include "tests/kit/anim_pictures.h"
#include "tests/kit/box_images.h"
#include "tests/platform/program_folder.h"

namespace {

constexpr int pixel_size = 6;
constexpr int portraits = 5;
// guard: two layers of the whole picture, the second half transparent, so every pixel is blended
// (BM_battle_background's slowest, thug next).
constexpr int costliest_background = 17;

// The built content (the battle backgrounds' maps) below a program folder; false when the builder
// cannot run. Built once a process and copied: Google Benchmark runs each benchmark more than once,
// each run in a program folder of its own, and the sanitized builder takes a second a run. A copy,
// not links: the runs write their own pictures into it.
bool build_content(const std::string& folder) {
  static const temp_folder built;
  static const bool ok = [] {
    const std::string command = std::string("\"" GLIMMERKIN_BINARY_DIR "/tools/content_builder/content_builder\" \"") +
                                built.path + "base\" > /dev/null";
    return !built.path.empty() && std::system(command.c_str()) == 0;
  }();
  std::error_code ec;
  if (ok) std::filesystem::copy(built.path + "base", folder + "base", std::filesystem::copy_options::recursive, ec);
  return ok && !ec;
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

// The match running as the frame loop plays it: five portraits of the other side and the doll over
// the costliest background, on the built content; all of it undone when the run goes.
struct match_run {
  program_folder folder;
  pixel_kit::video_session session{pixel_size};
  std::unique_ptr<_core_controller_> core;
  std::unique_ptr<_match_> the_match;

  explicit match_run(benchmark::State& state) {
    if (!session.ok) {
      state.SkipWithError("no video");
      return;
    }
    if (!build_content(folder.path)) {
      state.SkipWithError("no content");
      return;
    }
    __FONT_NORMAL();
    pixel_kit::write_box_images();
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
    hub_speech_dialog() = speech_dialog();  // the box outlives a run's pictures: its lines take this run's font
    events.clear();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    connect_match_hooks();
    register_match_animations();
    fill_other_side();
    the_match->_running = true;
    the_match->sync_icons();
    battle_controller.set_background(costliest_background);
    stand_doll(*core);
  }
  ~match_run() {
    events.clear();
    battle_controller.destroy_background();
    match = nullptr;
    core_controller = nullptr;
    cache._match = match_data();
  }
  match_run(const match_run&) = delete;
  match_run& operator=(const match_run&) = delete;
  bool ok() const { return core != nullptr; }
};

void BM_match_frame(benchmark::State& state) {
  match_run run(state);
  if (!run.ok()) return;
  _core_controller_& core = *run.core;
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
}
BENCHMARK(BM_match_frame)->Unit(benchmark::kMicrosecond);

// --- The move animations ---------------------------------------------------------------------------

// A move as the server starts it, aimed at the middle one of the five portraits.
void start_move(int id) {
  const char values[5] = {static_cast<char>(id), 0, 0, 2, 2};
  match_event_executioner::read(match_event(1, 24, values, 5, nullptr));
}

const char typed_line[] = "A WILD HEDGEHOG(S)\nshowed up!";

// A line types whenever the last one is done; true on the frames a line opens.
bool keep_typing() {
  if (hub_speech_dialog().printing()) return false;
  open_speech(2, typed_line, 0);
  return true;
}

// The picture slots as the match shows them, nothing queued, running or shifted.
void settle(match_run& run) {
  events.clear();
  run.core->_effect_controller.clear();
  run.core->_post_fx = post_fx_controller();
  run.core->_sleep = 0;
  run.core->_icon_controller.clear();
  zav_doll_is_live = false;
  run.the_match->sync_icons();
  stand_doll(*run.core);
  open_speech(2, typed_line, 0);  // every play of a move meets the line at the same letter
}

// This thread's CPU time: the machine's other load does not count in a frame.
double thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A frame of a move's script and the least CPU time it took.
struct frame_cost {
  int id = 0, frame = -1;
  double us = 0;
};

// The costliest frames first.
void sort_costliest(std::vector<frame_cost>& costs) {
  std::sort(costs.begin(), costs.end(), [](const frame_cost& a, const frame_cost& b) { return a.us > b.us; });
}

// The five costliest as "id@frame=us", so that a run shows how far the first stands from the next.
std::string top_frames(const std::vector<frame_cost>& costs) {
  std::string top;
  for (size_t i = 0; i < std::min<size_t>(costs.size(), 5); ++i) {
    if (i) top += ' ';
    top += std::to_string(costs[i].id) + "@" + std::to_string(costs[i].frame) + "=" +
           std::to_string(static_cast<int>(costs[i].us)) + "us";
  }
  return top;
}

// Every id of the family played to its end through the frame loop's match branch, a line typing all
// along; every frame's CPU time, costliest first. A frame on which a new line opens is left out: its
// cost is the speech box's, whichever move plays. The family plays once untimed, its pictures then
// loaded as when a match shows a move again, and then timed_rounds times over: a frame's cost is the
// least of its rounds', which lie seconds apart, so that a spell of the machine's own load does not
// stand for a move.
std::vector<frame_cost> survey(match_run& run, const std::vector<int>& ids) {
  constexpr int timed_rounds = 5;
  std::vector<frame_cost> costs;
  std::vector<size_t> first(ids.size());  // where each id's frames start in costs
  for (int round = 0; round <= timed_rounds; ++round)
    for (size_t i = 0; i < ids.size(); ++i) {
      settle(run);
      nvl::math::_rand_state = 777;
      start_move(ids[i]);
      if (round == 1) first[i] = costs.size();
      const size_t end = i + 1 < ids.size() ? first[i + 1] : costs.size();  // read after the first timed round
      for (int f = 0; f < 3000 && (!events.empty() || !run.core->_effect_controller.empty()); ++f) {
        const bool line_opened = keep_typing() || f == 0;  // settle opened the first
        const double begin = thread_cpu_us();
        update(1);
        draw();
        const double us = line_opened ? 0 : thread_cpu_us() - begin;
        const size_t at = first[i] + static_cast<size_t>(f);
        if (round == 1) costs.push_back({ids[i], f, us});
        else if (round > 1 && at < end) costs[at].us = std::min(costs[at].us, us);
      }
    }
  sort_costliest(costs);
  return costs;
}

// The survey's costliest frame timed on its own: the move replayed up to it untimed each time.
void time_frame(benchmark::State& state, match_run& run, const std::vector<frame_cost>& costs) {
  if (costs.empty()) return state.SkipWithError("no frame played");
  const frame_cost worst = costs.front();
  for (auto _ : state) {
    state.PauseTiming();
    settle(run);
    nvl::math::_rand_state = 777;
    start_move(worst.id);
    for (int f = 0; f < worst.frame; ++f) {
      keep_typing();
      update(1);
      draw();
    }
    keep_typing();
    state.ResumeTiming();
    update(1);
    draw();
  }
  state.SetLabel("survey " + top_frames(costs));
  state.counters["survey_us"] = worst.us;
}

// The largest script of the ids (by its effects' steps and its post-processing pairs), built again and
// again in one frame; queued and released untimed.
void time_build(benchmark::State& state, match_run& run, const std::vector<int>& ids) {
  int largest = ids.front();
  size_t most = 0;
  for (int id : ids) {
    settle(run);
    move_animations[id](2, 0);
    size_t size = 0;
    for (const __event& e : events._q) {
      if (const video_effect* v = e.attached<video_effect>()) size += static_cast<size_t>(v->_events_size);
      if (const post_processing_animation* a = e.attached<post_processing_animation>())
        for (const post_processing_effect& p : a->_post_proc_effects) size += static_cast<size_t>(p.size());
    }
    if (size > most) {
      most = size;
      largest = id;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    settle(run);
    state.ResumeTiming();
    move_animations[largest](2, 0);
  }
  events.clear();
  state.SetLabel("id " + std::to_string(largest));
  state.counters["steps_and_pairs"] = static_cast<double>(most);
}

std::vector<int> physical_brain_foul_animal_ids() {
  std::vector<int> ids;
  for (int id = 1; id <= 31; ++id) ids.push_back(id);
  for (int id = 66; id <= 77; ++id) ids.push_back(id);
  for (int id = 200; id <= 210; ++id) ids.push_back(id);
  return ids;
}

void BM_match_moves_physical_brain_foul_animal_costliest_frame(benchmark::State& state) {
  match_run run(state);
  if (!run.ok()) return;
  time_frame(state, run, survey(run, physical_brain_foul_animal_ids()));
}
BENCHMARK(BM_match_moves_physical_brain_foul_animal_costliest_frame)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_match_moves_physical_brain_foul_animal_build(benchmark::State& state) {
  match_run run(state);
  if (!run.ok()) return;
  time_build(state, run, physical_brain_foul_animal_ids());
}
BENCHMARK(BM_match_moves_physical_brain_foul_animal_build)->Unit(benchmark::kMicrosecond);

std::vector<int> nice_ids() {
  std::vector<int> ids;
  for (int id = 32; id <= 65; ++id) ids.push_back(id);
  return ids;
}

void BM_match_moves_nice_costliest_frame(benchmark::State& state) {
  match_run run(state);
  if (!run.ok()) return;
  time_frame(state, run, survey(run, nice_ids()));
}
BENCHMARK(BM_match_moves_nice_costliest_frame)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_match_moves_nice_build(benchmark::State& state) {
  match_run run(state);
  if (!run.ok()) return;
  time_build(state, run, nice_ids());
}
BENCHMARK(BM_match_moves_nice_build)->Unit(benchmark::kMicrosecond);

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

// The match as BM_match_frame sets it up, without the fight pictures: five portraits, the doll, the
// costliest background and a speech box that keeps typing.
struct match_stage {
  program_folder folder;
  pixel_kit::video_session session{pixel_size};
  _core_controller_ core;
  _match_ the_match;
  bool ok = false;

  match_stage() {
    if (!session.ok || !build_content(folder.path)) return;
    __FONT_NORMAL();
    pixel_kit::write_box_images();
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
    hub_speech_dialog() = speech_dialog();
    events.clear();
    core_controller = &core;
    match = &the_match;
    connect_match_hooks();
    register_match_animations();
    fill_other_side();
    anim_pictures::write();
    the_match._running = true;
    the_match.sync_icons();
    battle_controller.set_background(costliest_background);
    stand_doll(core);
    ok = true;
  }
  ~match_stage() {
    events.clear();
    battle_controller.destroy_background();
    match = nullptr;
    core_controller = nullptr;
    cache._match = match_data();
  }
  void keep_typing() {
    if (!hub_speech_dialog().printing()) open_speech(2, "A WILD HEDGEHOG(S)\nshowed up!", 0);
  }
};

// Every moisture, heat and sonic move played on the first portrait through the frame loop's match
// branch, each frame timed: the costliest frames, with their move and frame, in the label. Each
// frame's cost is the least of the iterations', so that a frame the machine interrupted once does
// not stand for the script.
void BM_moisture_heat_sonic_survey(benchmark::State& state) {
  match_stage stage;
  if (!stage.ok) return state.SkipWithError("no video or no content");
  std::vector<frame_cost> costs;
  size_t next = 0;
  for (auto _ : state) {
    next = 0;
    for (int id = 78; id <= 138; ++id) {
      const char values[5] = {static_cast<char>(id), 0, 0, 2, 0};
      match_event_executioner::read(match_event(1, 24, values, 5, nullptr));
      for (int frame = 0; frame < 3000 && (!events.empty() || !stage.core._effect_controller.empty()); ++frame) {
        stage.keep_typing();
        const auto start = std::chrono::steady_clock::now();
        update(1);
        draw();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (next == costs.size()) costs.push_back({id, frame, us});
        costs[next].us = std::min(costs[next].us, us);
        ++next;
      }
    }
  }
  sort_costliest(costs);
  state.SetLabel(top_frames(costs));
  state.counters["frames"] = static_cast<double>(costs.size());
  state.counters["worst_us"] = costs.empty() ? 0 : costs.front().us;
}
BENCHMARK(BM_moisture_heat_sonic_survey)->Iterations(3)->Unit(benchmark::kMillisecond);

// Building the biggest scripts of the families in the frame of their event, after a warm-up build;
// the first build of the process beside it.
void BM_moisture_heat_sonic_build(benchmark::State& state) {
  match_stage stage;
  if (!stage.ok) return state.SkipWithError("no video or no content");
  const int id = static_cast<int>(state.range(0));
  auto build = [id] {
    const auto start = std::chrono::steady_clock::now();
    move_animations[id](0, 0);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    events.clear();
    return us;
  };
  // Run alone (--benchmark_filter), the first build is the first of its process.
  state.counters["first_us"] = build();
  for (auto _ : state) {
    move_animations[id](0, 0);
    state.PauseTiming();
    events.clear();
    state.ResumeTiming();
  }
  const char* names[] = {"rain", "submerge", "incinerate", "breeze"};
  state.SetLabel(names[id == 87 ? 0 : id == 88 ? 1 : id == 110 ? 2 : 3]);
}
BENCHMARK(BM_moisture_heat_sonic_build)->Arg(87)->Arg(88)->Arg(110)->Arg(133)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(pixel_size)->Unit(benchmark::kMicrosecond);

}  // namespace
