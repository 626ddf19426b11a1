// The trivia album and the world map kept open from input to input. For the album, fuzzed (4,8)
// token lists arrive through the real dispatcher before an opening, and fuzzed keys press; for the
// map, a map object with a name of any bytes gives the opening's arguments, and fuzzed keys, hours
// and pulses drive it. Each input runs at most eight frames and draws the last, so an opening's
// 15-frame reveal spans inputs, as do the cards opened and the water's offset.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/trivia_content.h"
#include "content/world_tokens_content.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/gui_hooks.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/map_screen.h"
#include "gui/screens/trivia_screen.h"
#include "norvane/hd_timer.h"
#include "tests/gui/server_bytes.h"

namespace {

constexpr int max_steps = 8;
constexpr int max_tokens = 12;

const SDL_Scancode keys[] = {SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Z,
                             SDL_SCANCODE_X,      SDL_SCANCODE_ESCAPE, SDL_SCANCODE_LEFT,    SDL_SCANCODE_RIGHT};

std::unique_ptr<_core_controller_> core;
std::shared_ptr<entity> own;

// A (4,8) list: a count that may not match, then ids (mostly the trivia tokens) and statuses.
void deliver_tokens(reader& in) {
  using namespace server_bytes;
  std::string bytes = keyword(4, 8) + i32(in.byte() % (max_tokens + 2));
  for (int n = in.byte() % (max_tokens + 1); n > 0 && in.size; --n) {
    const uint8_t pick = in.byte();
    bytes += i32(pick & 0x80 ? in.word() : pick % 24) + byte(in.byte() % 3);
  }
  receive(bytes);
}

void open_album(reader& in) {
  for (int n = in.byte() % 3; n > 0; --n) deliver_tokens(in);
  _gui_::start_trivia_screen(false, nullptr);
  clear_fader();
}

void open_map(reader& in) {
  char name[entity::name_size] = {};
  for (char& c : name) c = static_cast<char>(in.byte());
  name[sizeof name - 1] = 0;
  std::shared_ptr<entity> object = world->add_entity(2000, 27, name, 48, 32);
  _gui_::start_map_screen(false, gui_hooks.make_map_screen_arg(object.get()));
  world->_entities.clear();
}

void set_hour(int hour) {
  ymdhm clock;
  clock.set_time(1, 1, 1, static_cast<unsigned char>(hour), 0);
  world->set_clock(clock);
}

// One frame: any keys of the byte's bits down together, the screen's input and update, and a
// picture on the last step.
void frame(reader& in, bool draw) {
  const uint8_t held = in.byte();
  const uint8_t pulses = in.byte();
  syncronizer::_20 = pulses & 1;
  syncronizer::_60 = (pulses >> 1) & 1;
  syncronizer::_08 = (pulses >> 2) & 1;
  if (pulses & 0x80) set_hour(in.byte() % 24);
  nvl::input::clear();
  for (int k = 0; k < 8; ++k)
    if (held & (1 << k)) fuzz_key(keys[k], true);
  if (_gui_::screen::_id != 0 && _gui_::screen::input) _gui_::screen::input();
  for (int k = 0; k < 8; ++k)
    if (held & (1 << k)) fuzz_key(keys[k], false);
  if (_gui_::screen::_id != 0 && _gui_::screen::update) _gui_::screen::update(1);
  if (draw && _gui_::screen::_id != 0 && _gui_::screen::draw) _gui_::screen::draw();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_album_map", core)) return 1;
  trivia_content::init_trivia();
  world_tokens_content::init_tokens();
  own = world->add_entity(1, 190, "player", 32, 32);
  own->_mask[2] |= entity::M2_LOCAL;
  player->_entity = own;
  world->_entities.clear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const uint8_t mode = in.byte();
  if (_gui_::screen::_id == 0) {
    loading_screen->release();
    mode & 1 ? open_map(in) : open_album(in);
  }
  if (mode & 2) {  // past the opening at once, so that short inputs reach the keys
    trivia_screen::_timer = 0;
    map_screen::_loading_timer = 0;
  }
  const int steps = 1 + in.byte() % max_steps;
  for (int step = 1; step <= steps; ++step) frame(in, step == steps);
  outgoing_packet().clear();
  return 0;
}
