// The game menu, the learn-move menu, the pet box and the chip menu, opened on fuzzed entities and
// texts, while fuzzed offers (quick 18), move lists (4,3), removals (2,13) and snapshots (2,1)
// arrive through the real dispatcher and fuzzed keys press: at most eight of these an input, each
// frame stepped and drawn as the frame loop steps and draws it. Whatever arrives,
// the menus read and draw inside their lists and boxes, and a replaced menu or box is released.
//
// The open menu and pet box carry over from input to input, and an input opens another only when a
// byte asks, about one input in nine: a menu is a 200 KB list copied into the hub's slot, and building
// one for every input would spend the run in fresh memory pages rather than in the menus.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "fuzz/fuzz_world.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/menus/game_menu.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/hd_timer.h"
#include "norvane/core/packet.h"
#include "platform/resource_manager.h"
#include "tests/kit/box_images.h"

namespace {

constexpr int max_steps = 8;
constexpr int other_usci = 1001;

// The known moves, a removal and the snapshot that can take the other entity away.
const char messages[][3] = {{4, 3, 0}, {2, 13, 0}, {2, 1, 0}};
// An offer (quick 18) builds the 200 KB learn-move menu in fresh memory pages, the dearest message by
// far: it comes once in thirty-two.
const char offer[1][3] = {{14, 2, 18}};
const SDL_Scancode keys[] = {SDL_SCANCODE_X,      SDL_SCANCODE_Z,         SDL_SCANCODE_UP,  SDL_SCANCODE_DOWN,
                             SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_LEFT};
const int products[] = {196, 197, 198, 199, 200, 201, 207, 53, 0, -1};

// The settings' scratch pad, which the chat entry (Backspace in the world) writes.
char slots[scratch_slot_count][scratch_slot_size];
char* slot_table[scratch_slot_count];
std::unique_ptr<_core_controller_> core;

// One frame as the loop runs it: the keys, the event player, the hub and the pet box.
void frame(reader& in) {
  const SDL_Scancode k = keys[in.byte() % std::size(keys)];
  nvl::input::clear();
  syncronizer::_24 = in.byte() & 1;
  fuzz_key(k, true);
  const bool held = gui_hooks.fader_running() || gui_hooks.loading_running();
  if (!held && gui->running())
    gui->input(player);
  else if (!held)
    player->input();
  fuzz_key(k, false);
  update_loading_screen_or_fader(1);
  core->update(1);
  if (gui->running()) gui->update(1);
  if (gui->_pet_dialog.get()) gui->update_pet_dialog(1);
}

void deliver(reader& in) {
  if (in.byte() % 32 == 0)
    deliver_fuzzed(in, offer);
  else
    deliver_fuzzed(in, messages);
}

void draw() {
  gui->draw_pet_dialog();
  _gui_::game_dialog::draw();
}

// The other entity in front of the player: a pet, a chip or anything, with a fuzzed second colour
// and name.
entity* place_other(reader& in) {
  const uint8_t pick = in.byte();
  const int prod = pick & 0x80 ? in.word() : products[pick % std::size(products)];
  char name[entity::name_size] = {};
  for (char& c : name) c = static_cast<char>(in.byte());
  name[sizeof name - 1] = 0;
  player->_entity->update_dir(nvn_dir::UP);
  std::shared_ptr<entity> other = world->add_entity(other_usci, prod, name, 32, 16);
  other->_sprite.set_colors(0, static_cast<unsigned short>(in.word()), 0, 0);
  return other.get();
}

void open(reader& in) {
  entity* other = place_other(in);
  switch (in.byte() % 64) {
    case 1: gui->open_game_menu_dialog(); break;
    case 2: gui->start_pet_dialog(other, 0); break;
    case 3: gui->start_pet_dialog(nullptr, in.word()); break;
    case 4: gui->start_zav_chip_menu(other); break;
    case 5: gui->start_learn_move_menu(other->_name); break;
    case 6: gui_hooks.make_map_screen_arg(other); break;
    case 7: group_menu().Draw(); break;
    default: break;  // what is open stays
  }
  if (in.byte() & 1) world->_entities.pop_back();  // removed before any frame
}

// What one input leaves that would hold the next: a view opened behind its fade, the fade itself,
// queued events and bytes, the other entity and the party.
void settle() {
  _gui_::screen::_id = 0;
  _gui_::pending_screen = nullptr;
  screen_fader->_running = false;
  loading_screen->_running = false;
  events.clear();
  outgoing_packet().clear();
  world->_entities = {player->_entity};
  cache._data._party.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  if (!start_fuzz_world("glimmerkin_fuzz_game_menu")) return 1;
  resource_manager::init_fonts();
  pixel_kit::write_box_images();
  for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
  cache._scratch_pad = slot_table;
  tcp_dispatch::init_dataset_ptrs();
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  create_gui();
  core = std::make_unique<_core_controller_>();
  core_controller = core.get();
  std::shared_ptr<entity> own = world->add_entity(1, 190, "player", 32, 32);
  own->_mask[2] |= entity::M2_LOCAL;
  player->_entity = own;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  cache._data._party.resize(in.byte() % 8);
  open(in);
  for (int step = 0; step < max_steps && in.size; ++step) {
    if (in.byte() & 1)
      deliver(in);
    else {
      frame(in);
      draw();
    }
  }
  settle();
  return 0;
}
