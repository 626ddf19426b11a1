// The recycle screen standing open from input to input, reopened when a key has left it, while
// fuzzed messages arrive through the real dispatcher (mostly totals, inventories and rewards, any
// keyword allowed), fuzzed keys press and the event player plays the falling coins. A few steps an
// input, the last drawn. Whatever arrives, the screen reads inside its list, sends only for an item
// it lists, and the coins a reward queues stay bounded.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/recycle_screen.h"

namespace {

constexpr int max_steps = 8;
// Longer lists cost page faults of their large items on every copy, not new paths: nine items fill
// more than the five rows.
constexpr int max_payload = 64;

// The messages the screen takes, then what else an open screen may meet.
const char favoured[][2] = {{3, 10}, {3, 11}, {4, 2}, {8, 7}};
const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN};

std::unique_ptr<_core_controller_> core;

// A keyword followed by up to 63 fuzzed bytes, which the packet reader splits into fields.
void deliver(reader& in) {
  const uint8_t pick = in.byte();
  std::string bytes;
  if (pick & 0x80) {
    bytes = {3, static_cast<char>(in.byte() % 16), static_cast<char>(in.byte() % 32), 0};
  } else {
    const char* k = favoured[pick % std::size(favoured)];
    bytes = {3, k[0], k[1], 0};
  }
  for (int n = in.byte() % max_payload; n > 0 && in.size; --n) bytes += static_cast<char>(in.byte());
  server_bytes::receive(bytes);
}

void press(reader& in) {
  const SDL_Scancode k = keys[in.byte() % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  if (_gui_::screen::_id == recycle_screen::id) _gui_::screen::input();
  fuzz_key(k, false);
}

// The loop's frame with the screen open: the event player's step and the hub's, which steps it again.
void step() {
  core->update(1);
  gui->update(1);
}

void open_screen() {
  _gui_::start_recycle_screen(false, nullptr);
  clear_fader();  // as the loading screen of a deferred start ends the opening's fade-out
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_recycle_screen", core)) return 1;
  _gui_::screen::_z = 2;
  open_screen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  if (_gui_::screen::_id != recycle_screen::id) open_screen();
  for (int n = 0; n < max_steps && in.size; ++n) {
    switch (in.byte() % 3) {
      case 0: deliver(in); break;
      case 1: press(in); break;
      default: step(); break;
    }
  }
  core->draw(0, 0);
  outgoing_packet().clear();
  return 0;
}
