// Move animations as the server starts them: kind-24 (a move used) and kind-30 (a charge-up result)
// match events with any bytes, over a fuzzed layout of portraits (0 to 5 on the other side in any
// colour ids, the doll made on demand), handed to the kind table and played through the event player
// to their end. A frame
// is drawn every draw_every frames and at the end, so that every picture an animation places is drawn
// while a long wait costs only its updates. Each input starts from an empty event player.
#include <SDL.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_animations.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "shared/match_records.h"
#include "tests/kit/anim_pictures.h"
#include "platform/video.h"

namespace {

constexpr int max_events = 4;
constexpr int max_values = 8;
// Longer than any animation with its 60-frame sleep; past it the input is cut.
constexpr int max_frames = 3000;
constexpr int draw_every = 64;
constexpr unsigned char kinds[2] = {24, 30};

std::unique_ptr<_core_controller_> core;

void draw_frame() {
  video::clear();
  core->draw(0, 0);
  core->post_fx();
}

// count portraits of the other side whose four colour ids, when the input still holds them, are any.
void place_opponents(int count, reader& in) {
  boxer_profile b;
  b._prod = anim_pictures::portrait_prod;
  std::copy(anim_pictures::portrait_colors, anim_pictures::portrait_colors + 4, b._colors);
  if (in.size)
    for (unsigned short& c : b._colors) c = static_cast<unsigned short>(in.byte() | in.byte() << 8);
  for (int pos = 0; pos < count; ++pos) battle_controller.add_icon(count, b, pos, false);
}

bool busy() { return !events.empty() || !core->_effect_controller.empty() || core->_sleep > 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  if (!start_fuzz_world("glimmerkin_fuzz_move_dispatch")) return 1;
  anim_pictures::write();
  anim_pictures::write_portrait();
  match_event_executioner::init_table();
  connect_match_hooks();
  register_match_animations();  // the move families' rows
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  events.clear();
  core = std::make_unique<_core_controller_>();
  core_controller = core.get();
  zav_doll_is_live = false;
  const int opponents = in.byte() % (match_controller::portrait_slots + 1);
  std::vector<match_event> moves;
  for (int n = 0; n < max_events && in.size; ++n) {
    const unsigned char kind = kinds[in.byte() % 2];
    std::string values;
    for (int v = in.byte() % (max_values + 1); v > 0; --v) values += static_cast<char>(in.byte());
    moves.emplace_back(n, static_cast<char>(kind), values.data(), static_cast<char>(values.size()), nullptr);
  }
  // The portraits' colour ids follow the events (the seed inputs end before them: the usual colours).
  place_opponents(opponents, in);
  for (const match_event& e : moves) match_event_executioner::read(e);
  core->update(0);
  for (int frame = 1; frame < max_frames && busy(); ++frame) {
    core->update(1);
    if (frame % draw_every == 0) draw_frame();
  }
  draw_frame();
  events.clear();
  core_controller = nullptr;
  core.reset();
  battle_controller = match_controller();
  return 0;
}
