// Arbitrary bytes, or messages made from the receive table's shapes, as one received TCP packet,
// split and walked through the full receive table the way an exchange does it, then a world step and
// a draw over what the handlers placed. What the handlers keep carries from input to input, as from
// packet to packet in a session, the event queue included (nothing plays it here, so it holds what
// the server may pile up), and growth without bound shows as the run's memory limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "animation/match_animations.h"
#include "fuzz/fuzz_shapes.h"
#include "fuzz/fuzz_video.h"
#include "fuzz/fuzz_world.h"
#include "game/house/housing_data.h"
#include "game/match/match.h"
#include "game/messages/receive_table.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "norvane/core/packet.h"
#include "platform/globals.h"

namespace {

char* fields[NVN_MAX_FRAGMENTS];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Short messages are reported on standard output; a run of millions would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  tcp_dispatch::init_dataset_ptrs();
  housing_content::init_housing_items();
  // The snapshot, override and map-change handlers act on a world and the player's entity; the
  // interface's messages reach the real hub, chat log and prompt, whose images have a folder of their
  // own beside the fallback picture; a match start reaches the real match controller.
  if (!start_fuzz_world("fuzz_handle_packets")) return 1;
  resource_manager::init_fonts();
  fuzz_box_images();
  write_fallback_image(std::filesystem::temp_directory_path() / "glimmerkin_fuzz_boxes" / "base");
  create_loading_screen_and_fader();
  prepare_prompt();
  connect_toolkit_hooks();
  create_gui();
  static _match_ the_match;
  match = &the_match;
  connect_match_hooks();
  register_match_animations();
  return 0;
}

// An input that starts as a packet does, with a keyword's length byte (as every committed seed
// does), is the packet itself, in the session the inputs before it left open or not; any other is a packet of messages made from the receive table's
// shapes, in a session, most of them whole and some cut at a field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(NVN_PACKET_CAPACITY)) return 0;  // one receive takes at most this much
  std::string made;
  if (size > 0 && data[0] != 3) {
    made = fuzz_shapes::packet(data + 1, size - 1);
    data = reinterpret_cast<const uint8_t*>(made.data());
    size = made.size();
    cache._logged_in = true;
  }
  int count = break_packet(fields, reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
  world->update(world->_map.get(), &world->_entities, 1);
  world->draw(world->_map.get(), &world->_entities);
  return 0;
}
