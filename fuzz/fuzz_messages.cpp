// Arbitrary bytes as one received TCP packet, walked through the receive table with the account,
// data-set and match handlers registered, the match connected, and the world's message hooks
// filled (the clock, the player's position and own entity). The first byte picks which screen and game dialogue the
// handlers see open, so that every refresh path runs. What the handlers keep carries from input to
// input, as from packet to packet in a session, so growth without bound shows as the run's memory
// limit; only the world's entities go with each input, as a map change takes them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "animation/match_animations.h"
#include "content/anim_content.h"
#include "content/world_tokens_content.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "game/house/housing_data.h"
#include "game/match/match.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "fuzz/fuzz_shapes.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"
#include "sequences/story_sequences.h"

namespace {

char* fields[NVN_MAX_FRAGMENTS];

const int screens[] = {0, SCREEN_PLAYER, SCREEN_WALLET, SCREEN_ITEMS, SCREEN_CONTACTS,
                       SCREEN_LOGIN, SCREEN_TRADE, SCREEN_RECYCLE};
int open_screen = 0;
int open_dialog = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Short messages are reported on standard output; a run of millions would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  world_tokens_content::init_tokens();
  register_stories();
  tcp_dispatch::init_dataset_ptrs();
  housing_content::init_housing_items();
  gui_hooks.screen_id = [] { return open_screen; };
  gui_hooks.game_dialog_id = [] { return open_dialog; };
  anim_content::init_animations();
  static _world_ the_world;
  static _player_ the_player;
  world = &the_world;
  player = &the_player;
  // A start reaches the real match controller, whose start queues its transition and then refuses
  // the next starts while the intermission it began waits.
  static _match_ the_match;
  match = &the_match;
  connect_match_hooks();
  register_match_animations();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > static_cast<size_t>(NVN_PACKET_CAPACITY) + 1) return 0;
  open_screen = screens[data[0] & 7];
  open_dialog = data[0] & 0x08 ? DIALOG_BUY_LIST : data[0] & 0x10 ? DIALOG_SELL_LIST : 0;
  // After the screen's byte, a packet as it came when it starts with a keyword's length byte, else
  // messages made from the receive table's shapes.
  std::string packet(reinterpret_cast<const char*>(data + 1), size - 1);
  if (size > 1 && data[1] != 3) packet = fuzz_shapes::packet(data + 2, size - 2);
  int count = break_packet(fields, packet.data(), static_cast<int>(packet.size()));
  cache._logged_in = true;  // the server's messages come in a session
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
  world->_entities.clear();
  player->_entity.reset();
  return 0;
}
