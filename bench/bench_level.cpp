// The level's messages and loads beside what they cannot do without: a snapshot of 127 records
// handled, against its bytes walked with handlers that do nothing; and map 1's level change,
// against reading and deciphering its file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "game/events/event_packer.h"
#include "game/world/map_reader.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "game/messages/receive_table.h"
#include "game/world/world.h"
#include "norvane/core/nvl_path.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/storage.h"
#include "shared/map_profile.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/program_folder.h"

namespace {

// A world and player record of the benchmark's own, with the video layer for the entities' images.
struct level_session {
  program_folder folder;
  pixel_kit::video_session video{1};
  _world_ bench_world;
  _player_ bench_player;
  level_session() {
    anim_content::init_animations();
    world = &bench_world;
    player = &bench_player;
  }
  ~level_session() {
    events.clear();
    world = nullptr;
    player = nullptr;
  }
};

void int_field(nvn_packet& p, int v) { p += v; }

// A snapshot of 127 walkers: id, product, colours, x, y, direction, mask and name each.
nvn_packet snapshot(int step) {
  nvn_packet p;
  p += NETMSG_O_ENTITY_PACKET;
  p += static_cast<char>(127);
  for (int i = 0; i < 127; ++i) {
    p += NETMSG_O_ENTITY_USCI;
    int_field(p, 100 + i);
    p += NETMSG_O_ENTITY_PRODUCT;
    p.append_str("\xBF\x00", 2);
    p += NETMSG_O_ENTITY_COLORS;
    p.append_str("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
    p += NETMSG_O_ENTITY_X;
    int_field(p, 16 * (i % 20) + step % 16);
    p += NETMSG_O_ENTITY_Y;
    int_field(p, 16 * (i / 20));
    p += NETMSG_O_ENTITY_DIR;
    p += static_cast<char>(1 + i % 4);
    p += NETMSG_O_ENTITY_MASK;
    p += static_cast<char>(1);
    p += NETMSG_O_ENTITY_NAME;
    p += "WALKER";
  }
  return p;
}

struct split_packet {
  std::vector<char*> fields = std::vector<char*>(NVN_MAX_FRAGMENTS);
  int count = 0;
  explicit split_packet(const nvn_packet& p) { count = break_packet(fields.data(), p._str, p._len); }
  ~split_packet() { free_packet(fields.data(), count); }
};

void BM_snapshot_127(benchmark::State& state) {
  level_session session;
  if (!session.video.ok) return state.SkipWithError("no video");
  tcp_dispatch::init_dataset_ptrs();
  split_packet first(snapshot(0)), next(snapshot(5));
  tcp_dispatch::handle_packets(first.fields.data(), first.count);  // the walkers exist from here on
  for (auto _ : state) tcp_dispatch::handle_packets(next.fields.data(), next.count);
  state.counters["entities"] = static_cast<double>(world->_entities.size());
}
BENCHMARK(BM_snapshot_127)->Unit(benchmark::kMicrosecond);

// The reference: the same fields walked with handlers that take nothing.
void BM_snapshot_127_walk(benchmark::State& state) {
  split_packet next(snapshot(5));
  for (auto _ : state) walk_packet(next.fields.data(), next.count, is_table_keyword, [](int, int, packet_explorer*) {});
}
BENCHMARK(BM_snapshot_127_walk)->Unit(benchmark::kMicrosecond);

// The built content's program folder, or empty when the builder cannot run.
std::string built_content() {
  static const std::string folder = [] {
    std::string f = std::string(GLIMMERKIN_BINARY_DIR "/bench_level_content/");
    const std::string command =
        std::string("\"" GLIMMERKIN_BINARY_DIR "/tools/content_builder/content_builder\" \"") + f + "base\" > /dev/null";
    return std::system(command.c_str()) == 0 ? f : std::string();
  }();
  return folder;
}

void BM_level_change_map1(benchmark::State& state) {
  level_session session;
  if (!session.video.ok) return state.SkipWithError("no video");
  const std::string content = built_content();
  if (content.empty()) return state.SkipWithError("no content");
  system_storage::establish_program_filepath((content + "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  world->add_entity(1, 203, "player", 2512, 1536);
  player->_entity = world->_entities.front();
  for (auto _ : state) {
    if (world->_map) world->_map->_id = 0;
    world->load_map_and_init_player(1);
    events.clear();
  }
  if (!world->_map || world->_map->_id != 1) state.SkipWithError("map 1 did not load");
}
BENCHMARK(BM_level_change_map1)->Iterations(20)->Unit(benchmark::kMillisecond);

// The reference: map 1's file read into the loader's buffer and deciphered.
void BM_read_decipher_map1(benchmark::State& state) {
  program_folder folder;
  const std::string content = built_content();
  if (content.empty()) return state.SkipWithError("no content");
  system_storage::establish_program_filepath((content + "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  char file[nvl::path::capacity];
  maps_folder_file(file, shared::get_map(1)->_filepath, ".nvq");
  for (auto _ : state) {
    const map_file_bytes bytes = read_xor_map_file(file);
    if (!bytes.data) return state.SkipWithError("no map 1");
    benchmark::DoNotOptimize(bytes.data.get());
  }
}
BENCHMARK(BM_read_decipher_map1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
