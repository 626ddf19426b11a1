// The computer-entity menu standing open on a fuzzed character (its product and name, left in the
// world or removed), while fuzzed group-8 messages, item lists, currencies and snapshots arrive
// through the real dispatcher and fuzzed keys press, each frame stepped by the event player and
// drawn. Whatever arrives, the menu reads and draws inside its lists and boxes, and a talk that
// has ended takes nothing more.
//
// The talk carries over from input to input, ended or not, and an input starts another only when its
// first byte asks: the menu is a 200 KB object built into the hub's slot, and building one for every
// input spent the run in fresh memory pages rather than in the menu.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "gui/gui.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/cpu_entity_menu.h"

namespace {

constexpr int max_ops = 16;
constexpr int usci = 1001;

// The messages that reach the menu or change what it shows: group 8, the goods and the player's
// items, the currencies, and the snapshot that can take the character away.
const char messages[][3] = {{8, 1, 0}, {8, 2, 0}, {8, 3, 0}, {8, 4, 0}, {8, 5, 0}, {8, 6, 0},
                            {8, 8, 0}, {4, 2, 0}, {3, 10, 0}, {3, 11, 0}, {2, 1, 0}};
const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN};
const int products[] = {222, 0, 1, 284, 285, -1};

std::unique_ptr<_core_controller_> core;
bool talked = false;

void frame(reader& in) {
  const SDL_Scancode k = keys[in.byte() % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  gui->input(player);
  fuzz_key(k, false);
  core->update(1);
  gui->update(1);
  _gui_::game_dialog::draw();
}

void open_talk(reader& in) {
  std::shared_ptr<entity> own = world->add_entity(1, 190, "player", 32, 32);
  own->_mask[2] |= entity::M2_LOCAL;
  player->_entity = own;
  char name[entity::name_size] = {};
  for (char& c : name) c = static_cast<char>(in.byte());
  name[sizeof name - 1] = 0;
  const uint8_t pick = in.byte();
  const int prod = pick & 0x80 ? in.word() : products[pick % std::size(products)];
  std::shared_ptr<entity> keeper = world->add_entity(usci, prod, name, 48, 32);
  gui->start_cpu_entity_dialog(keeper.get());
  if (pick & 0x40) world->_entities.clear();  // removed before any answer
}

void close_talk() {
  _gui_::d.reset();
  _gui_::game_dialog::_id = 0;
  _gui_::screen::_id = 0;
  gui->_speech_dialog.clear();
  events.clear();
  outgoing_packet().clear();
  world->_entities.clear();
  player->_entity.reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_cpu_entity_menu", core)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  if (in.byte() % 64 == 0 || !talked) {
    close_talk();
    open_talk(in);
    talked = true;
  }
  for (int op = 0; op < max_ops && in.size; ++op) {
    if (in.byte() & 1)
      deliver_fuzzed(in, messages);
    else
      frame(in);
    outgoing_packet().clear();
  }
  events.clear();
  return 0;
}
