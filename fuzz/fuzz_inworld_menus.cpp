// The in-world menus standing open on a fuzzed object (its product, operation, name and map id)
// over a map whose examine element carries a fuzzed text: the object menu, the trap menu and the
// player menu, while fuzzed invitations (quick 10 and 14), snapshots removing the object (tag
// (2,13)) and dialogue event 10 with fuzzed values arrive and fuzzed keys press. At most eight
// steps an input, and a frame drawn at its end: the dialogue box's frame costs more to draw than
// all the rest of a step. A step may also let the queue play and the dialogue box type, undrawn.
//
// A menu is a value of some 200 KB (its list's twenty entries), which the hub's slot takes on the
// heap: every menu opened maps fresh pages. So the world, the object and the menu in the slot carry
// over from input to input, and only an input whose first byte says so (one value in eight, never
// the 0 a short input reads) opens a new menu, by its builder or by an invitation, and at most one
// input in sixteen: the fuzzer keeps the inputs that open menus, as they find the most, and would
// otherwise open one nearly every time. A long campaign stays cheap while every menu, object and
// message still meets every other.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "game/world/phaser.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "norvane/hd_timer.h"
#include "norvane/core/packet.h"
#include "platform/globals.h"

namespace {

constexpr int max_steps = 8;
constexpr int open_one_in = 8;
constexpr int inputs_per_open = 16;
constexpr int max_settle_frames = 64;
constexpr int object_usci = 500;
constexpr int examined_id = 7;

const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN};
// Products by menu: the object menu's, the trap menu's, the other players'.
const int static_products[] = {15, 16, 19, 20, 22, 23, 25, 26, 28, 29, 18, 0};
const int trap_products[] = {40, 41, 51, 59, 60, 61, 62, 63, 64, 65, 69, 0};
const int player_products[] = {190, 191, 195, 0};
const int queued_ids[] = {44, 45, 46, 70, 15, 99, 56, 0};

char* fields[NVN_MAX_FRAGMENTS];
std::unique_ptr<_core_controller_> core;
int frame_no = 0;
int inputs_since_open = 0;

void receive(const std::string& bytes) {
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  cache._logged_in = true;  // the server's messages come in a session
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

std::string field(const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; }

std::string i32(int v) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return field(b);
}

// Quick 10 or 14 naming the object, the player, or fuzzed text.
void invite(reader& in) {
  const uint8_t pick = in.byte();
  std::string id = pick & 0x40 ? std::to_string(object_usci) : pick & 0x20 ? "1" : "";
  for (int n = pick & 0x20 ? 0 : pick % 8; n > 0; --n) id += static_cast<char>(in.byte());
  receive(field({14, 2, static_cast<char>(pick & 0x80 ? 10 : 14)}) + field(id + std::string(1, '\0')));
}

// A snapshot that keeps the player's entity and removes the object with tag (2,13).
void remove_object() {
  receive(field({2, 1, 0}) + field({2}) + field({2, 2, 0}) + i32(1) + field({2, 2, 0}) + i32(object_usci) +
          field({2, 13, 0}));
}

void queue_id(reader& in) {
  const uint8_t pick = in.byte();
  const float value = pick & 0x80 ? static_cast<float>(static_cast<int8_t>(in.byte())) : queued_ids[pick % std::size(queued_ids)];
  events.dialog(10, &value, 1);
}

void tick() {
  ++frame_no;
  syncronizer::_frames = frame_no;
  syncronizer::_04 = frame_no % 4 == 0;
}

// One frame as the loop runs it; keys go to the event player while it runs, else to the player.
void frame(SDL_Scancode key, bool draw) {
  tick();
  nvl::input::clear();
  if (key != SDL_SCANCODE_UNKNOWN) fuzz_key(key, true);
  nvl::input::update_dpad();
  if (core->running())
    core->input();
  else if (player->_entity)
    player->input();
  if (key != SDL_SCANCODE_UNKNOWN) fuzz_key(key, false);
  core->update(1);
  gui->update(1);
  if (draw) core->draw(0, 0);
}

// Frames without keys until the queue has played and the box has typed, undrawn.
void settle() {
  for (int i = 0; i < max_settle_frames && (!events.empty() || gui->_speech_dialog.printing()); ++i)
    frame(SDL_SCANCODE_UNKNOWN, false);
}

// The examine element's text: up to 765 fuzzed bytes, which the element cuts at 511.
void write_element(reader& in) {
  map* m = world->_map.get();
  nvl::nvq::clear_elements(m->_entities, &m->_entity_size);
  std::string text;
  for (int n = in.byte() * 3; n > 0 && in.size; --n) text += static_cast<char>(in.byte() | 0x01);
  nvl::nvq::add_element(m, examined_id, 20, text.c_str(), {0, 0, 16, 16});
}

void open_menu(reader& in) {
  std::shared_ptr<entity> own = world->add_entity(1, 190, "player", 32, 32);
  own->_mask[2] |= entity::M2_LOCAL;
  own->update_dir(nvn_dir::RIGHT);
  player->_entity = own;
  const uint8_t kind = in.byte();
  const uint8_t pick = in.byte();
  const int prod = pick & 0x80 ? in.word() : kind % 3 == 0 ? static_products[pick % std::size(static_products)]
                                         : kind % 3 == 1 ? trap_products[pick % std::size(trap_products)]
                                                         : player_products[pick % std::size(player_products)];
  char name[entity::name_size] = {};
  for (char& c : name) c = static_cast<char>(in.byte());
  name[sizeof name - 1] = 0;
  std::shared_ptr<entity> object = world->add_entity(object_usci, prod, name, 48, 32);
  object->set_opr(static_cast<char>(in.byte()));
  object->_static_id = kind & 0x40 ? examined_id : in.word();
  own->interact(object.get());
  if (kind % 3 == 0) gui->start_static_entity_dialog(object.get());
  if (kind % 3 == 1) gui->start_flexible_entity_dialog(object.get());
  if (kind % 3 == 2) gui->start_client_to_client_dialog(object.get(), kind & 0x80);
  if (kind & 0x20) invite(in);
}

void close_menu() {
  _gui_::d.reset();
  _gui_::game_dialog::_id = 0;
  _gui_::screen::_id = 0;
  _gui_::pending_screen = nullptr;
  screen_fader->_running = false;
  gui->_speech_dialog.clear();
  events.clear();
  outgoing_packet().clear();
  phaser = _phaser_();
  world->_entities.clear();
  player->_entity.reset();
  // An invitation's question left open goes with the event player it belongs to.
  if (core->_cfm_dialog) {
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_inworld_menus", core)) return 1;
  cache._text_speed = 2;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  ++inputs_since_open;
  const bool asks = in.byte() % open_one_in == open_one_in - 1;
  if ((asks && inputs_since_open >= inputs_per_open) || !player->_entity) {
    inputs_since_open = 0;
    close_menu();
    write_element(in);
    open_menu(in);
  }
  for (int step = 0; step < max_steps && in.size; ++step) {
    switch (in.byte() % 6) {
      case 0: remove_object(); break;
      case 1: queue_id(in); break;
      case 2: settle(); break;
      default: frame(keys[in.byte() % std::size(keys)], false); break;
    }
    outgoing_packet().clear();
  }
  frame(SDL_SCANCODE_UNKNOWN, true);
  return 0;
}
