// Arbitrary bytes as one received position datagram over a world of walking entities, then a step
// of the world and the client's own datagram, as the UDP exchange does it each third frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "game/entities/entity.h"
#include "game/messages/entity_messages.h"

namespace {

// Ids the records may name: plain walkers, an entryway and an entity a scene holds.
constexpr int walkers = 6;

void populate() {
  world->_entities.clear();
  for (int i = 1; i <= walkers; ++i) world->add_entity(i, 191, "walker", 16 * i, 32);
  world->add_entity(7, 12, "ed", 64, 64);
  world->add_entity(8, 191, "held", 80, 80)->_mask[2] |= entity::M2_HELD;
  player->_entity = world->_entities.front();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The walkers' missing images are reported on standard output, once an input.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return start_fuzz_world("fuzz_udp_positions") ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;  // the largest datagram
  populate();
  std::vector<char> datagram(data, data + size);
  udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
  world->update(world->_map.get(), &world->_entities, 1);
  char own[10];
  if (player_has_entity()) make_entity_udp_packet(own);
  return 0;
}
