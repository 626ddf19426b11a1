// A match the server drives with any bytes: starts (10,1), match events (10,3), sides (10,4) and
// the option, item and move lists (4,9), (4,3), (4,2) arrive through the real dispatcher beside
// fuzzed keys, and the frame loop's own input and update run the match, its intermission or the
// world between them; the last step of an input draws. The match, its queues and the event player
// carry from input to input as in a session, so a flood that grows without bound shows as the run's
// memory limit. The player's entity comes and goes with a bit of the input, so both starts run.
// Every move id without an animation of its own gets a stand-in that opens on its target's portrait
// and strikes it, so the fight's kinds and the move dispatch reach the doll, the portraits and their
// flashes for every id; the move and status animations play over their pictures.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "animation/match_animations.h"
#include "animation/match_effect.h"
#include "program/frame_loop.h"
#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/move_dispatch.h"
#include "game/net/exchange.h"
#include "gui/screens/loading_screen.h"
#include "tests/kit/anim_pictures.h"

namespace {

constexpr int max_steps = 8;

const char keywords[][3] = {{10, 1, 0}, {10, 3, 0}, {10, 4, 0}, {4, 9, 0}, {4, 3, 0}, {4, 2, 0}};
// Left and right turn the match menu's ally box and move its target.
const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,     SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
                             SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN};

std::unique_ptr<_core_controller_> core;
std::unique_ptr<_match_> the_match;
std::shared_ptr<entity> own;

void stand_in_move(int pos, int) {
  ves::get_icon(0, pos);
  epq::icon_effect(pos, 2);
}

void press(reader& in) {
  const SDL_Scancode k = keys[in.byte() % std::size(keys)];
  fuzz_key(k, true);
  input();
  fuzz_key(k, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_match", core)) return 1;
  anim_pictures::write();  // the move and status animations' pictures
  the_match = std::make_unique<_match_>();
  match = the_match.get();
  connect_match_hooks();
  register_match_animations();
  own = std::make_shared<entity>();
  own->_usci = 1;
  for (int id = 0; id < 256; ++id) {
    if (move_animations[id]) continue;
    const move_row row = {static_cast<unsigned char>(id), stand_in_move};
    add_move_rows(&row, 1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  player->_entity = in.byte() & 1 ? own : nullptr;
  // A match's end holds the loading screen until the next level loads, which no message here
  // brings: the hold ends as that load would end it.
  if (!battle_controller._intermission && loading_screen->holding()) loading_screen->unhold();
  for (int n = 0; n < max_steps && in.size; ++n) {
    nvl::input::clear();
    switch (in.byte() % 3) {
      case 0: deliver_fuzzed(in, keywords); break;
      case 1: press(in); break;
      default: update(1); break;
    }
  }
  draw();
  outgoing_packet().clear();
  return 0;
}
