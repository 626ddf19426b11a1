// Stories that read what the player chose or the server sent: the look the new-character screen
// keeps in scratch slot 0 (any bytes) gives the portrait colours and part two's miniature; the
// kid's talk reads the buffered item list, received as any fields or built in the client with names
// that fill their field to the last byte, and its speeches must stay within their events and play
// through the core controller within its buffers. The first byte picks the story; each input starts with an empty queue, and whatever the story queued
// is released before the next. A colour outside the look tables, or a write into the caller's
// colours for a skin the screen does not offer, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/messages/dataset_messages.h"
#include "game/events/event_packer.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"
#include "sequences/introduction.h"
#include "sequences/side_conversations.h"

namespace {

constexpr int slot_count = 8, slot_size = 32;
char slots[slot_count][slot_size];
char* slot_table[slot_count];

// A received list's fields: its count and seven fields an item, for up to 127 items.
constexpr int max_fields = 1 + 7 * 130;
constexpr int max_built_items = 255;
constexpr int kid_frames = 4;

_core_controller_* ready() {
  static _core_controller_* core = []() -> _core_controller_* {
    if (!start_fuzz_world("glimmerkin_fuzz_story")) return nullptr;
    for (int i = 0; i < slot_count; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    static _core_controller_ the_core;
    core_controller = &the_core;
    return &the_core;
  }();
  return core;
}

bool skin_offered() { return slots[0][1] >= 1 && slots[0][1] <= 3; }

bool one_of(unsigned short c, std::initializer_list<unsigned short> set) {
  for (unsigned short s : set)
    if (c == s) return true;
  return false;
}

// The look's portrait colours and part two's pictures.
void look_story(reader& in) {
  for (char& b : slots[0]) b = static_cast<char>(in.byte());

  constexpr unsigned short mark = 4242;
  unsigned short colors[4] = {mark, mark, mark, mark};
  get_player_color(colors);
  if (!skin_offered()) {
    for (unsigned short c : colors)
      if (c != mark) __builtin_trap();
  } else if (colors[0] != 0 || colors[3] != 63999 ||
             !one_of(colors[1], {37620, 37622, 32818, 32742, 31138, 39262}) ||
             !one_of(colors[2], {63223, 63338, 47086})) {
    __builtin_trap();
  }

  event_sequence_part_two();
  // The miniature is the last picture: the offered skins' colours, else the look's own.
  const icon* miniature = nullptr;
  for (const __event& e : events._q)
    if (e._group == event_packer::PICTURE && e._id == picture_ev::add_icon) miniature = e.attached<icon>();
  if (!miniature || !miniature->_sprite) __builtin_trap();
  const unsigned short* m = miniature->_sprite->_root_colors;
  if (skin_offered() && (m[0] != 0 || m[3] != 64001 || !one_of(m[1], {33021, 34622, 31097}) ||
                         !one_of(m[2], {63306, 63292, 47000})))
    __builtin_trap();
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

// The kid's talk over any item list, played a few frames.
void kid_story(reader& in) {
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
  for (int i = 0; i < kid_frames && !events.empty(); ++i) core_controller->update(1);
}

using story_case = void (*)(reader&);
constexpr story_case stories[] = {look_story, kid_story};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  _core_controller_* core = ready();
  if (!core) return 0;
  events.clear();
  reader in{data, size};
  stories[in.byte() % (sizeof stories / sizeof stories[0])](in);
  events.clear();
  core->clear();
  core->_dialog_controller._events.clear();
  world->_entities.clear();
  player->_entity.reset();
  cache._data._buffer_items.clear();
  std::memset(slots, 0, sizeof slots);
  return 0;
}
