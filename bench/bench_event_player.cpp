// The event player's share of a frame: the world's entities step and the core controller plays a
// script of two walkers going back and forth with sleeps between, appended again whenever it ends;
// and the cost of appending and playing a run of events that all pop in one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/two_walkers.h"
#include "content/anim_content.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/world/world.h"
#include "norvane/hd_timer.h"
#include "norvane/core/map.h"
#include "tests/kit/pixel_kit.h"

namespace {

void BM_event_player_frame(benchmark::State& state) {
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  anim_content::init_animations();
  _world_ bench_world;
  world = &bench_world;
  world->_map = std::make_unique<map>();
  world->_map->_w = world->_map->_h = 20;
  world->add_entity(7, 203, "walker", 32, 32);
  world->add_entity(8, 203, "walker", 32, 64);
  events.clear();
  _core_controller_ core;
  core_controller = &core;
  hd_timer timer;
  int frame = 0, legs = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++ * 17;
    timer.update_syncronizer(0);
    if (events.empty() && core._entity_controller.empty()) two_walkers::queue_leg(7, 32, legs++);
    for (const std::shared_ptr<entity>& e : world->_entities) e->update(world->_map.get(), 1);
    core.update(1);
  }
  state.counters["legs"] = legs;
  events.clear();
  core_controller = nullptr;
  world = nullptr;
}
BENCHMARK(BM_event_player_frame)->Unit(benchmark::kMicrosecond);

void BM_append_and_play_100_events(benchmark::State& state) {
  _world_ bench_world;
  world = &bench_world;
  events.clear();
  _core_controller_ core;
  for (auto _ : state) {
    for (int i = 0; i < 25; ++i) {
      epq::dialog_speech("HELLO \x06!");
      epq::clear_dialog();
      epq::set_entity_pos(99, 32, 48);
      epq::set_entity_expr(99, 4);
    }
    core.update(1);
  }
  events.clear();
  world = nullptr;
}
BENCHMARK(BM_append_and_play_100_events)->Unit(benchmark::kMicrosecond);

}  // namespace
