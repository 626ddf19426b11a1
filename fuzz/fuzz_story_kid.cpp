// The kid's talk reads the buffered item list, which the server fills: a list received as any
// fields, or built in the client with names that fill their field to the last byte, of any class
// and length, must give speeches that stay within their events, and play through the core
// controller within its buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/core_controller.h"
#include "game/dataset_messages.h"
#include "game/event_packer.h"
#include "norvane/include/packet_explorer.h"
#include "sequences/side_conversations.h"

namespace {

// A received list's fields: its count and seven fields an item, for up to 127 items.
constexpr int max_fields = 1 + 7 * 130;
constexpr int max_built_items = 255;
constexpr int frames = 4;

_core_controller_* ready() {
  static _core_controller_* core = []() -> _core_controller_* {
    if (!start_fuzz_world("glimmerkin_fuzz_story_kid")) return nullptr;
    static _core_controller_ the_core;
    core_controller = &the_core;
    return &the_core;
  }();
  return core;
}

// The fields as the packet reader holds them: length, payload, a zero; the reader gets the payloads.
void receive_list(reader& in) {
  std::vector<std::string> store;
  for (int i = 0; in.size && i < max_fields; ++i) {
    const uint8_t len = in.byte();
    std::string f(1, static_cast<char>(len));
    for (int j = 0; j < len; ++j) f += static_cast<char>(in.byte());
    store.push_back(f + '\0');
  }
  std::vector<char*> at;
  for (std::string& f : store) at.push_back(f.data() + 1);
  packet_explorer pe(at.data(), static_cast<int>(at.size()));
  unpack_buffer_items(&pe);
}

void build_list(reader& in) {
  std::vector<item>& items = cache._data._buffer_items;
  const int n = in.byte() % (max_built_items + 1);
  items.assign(n, item());
  for (item& it : items) {
    it._type = static_cast<char>(in.byte() % 8);
    for (char& c : it._name) c = static_cast<char>(in.byte());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  _core_controller_* core = ready();
  if (!core) return 0;
  reader in{data, size};
  const uint8_t how = in.byte();
  if (how & 1) world->add_entity(41, 216, "kid", 32, 32);
  if (how & 2) player->_entity = world->add_entity(1, 203, "own", 32, 48);
  if (how & 4)
    receive_list(in);
  else
    build_list(in);

  event_sequence_event_kid();
  for (const __event& e : events._q)
    if (strnlen(e._str, sizeof e._str) >= sizeof e._str) __builtin_trap();
  for (int i = 0; i < frames && !events.empty(); ++i) core->update(1);

  events.clear();
  core->clear();
  core->_dialog_controller._events.clear();
  world->_entities.clear();
  player->_entity.reset();
  cache._data._buffer_items.clear();
  return 0;
}
