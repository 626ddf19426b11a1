// Stories that read what the player chose or the server sent: the look the new-character screen
// keeps in scratch slot 0 (any bytes) gives the portrait colours and part two's miniature. The
// first byte picks the story; each input starts with an empty queue, and whatever the story queued
// is released before the next. A colour outside the look tables, or a write into the caller's
// colours for a skin the screen does not offer, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/event_packer.h"
#include "game/icon.h"
#include "game/sprite.h"
#include "globals.h"
#include "sequences/introduction.h"

namespace {

constexpr int slot_count = 8, slot_size = 32;
char slots[slot_count][slot_size];
char* slot_table[slot_count];

bool ready() {
  static const bool started = [] {
    if (!start_fuzz_world("glimmerkin_fuzz_story")) return false;
    for (int i = 0; i < slot_count; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    return true;
  }();
  return started;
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
    if (e._group == event_packer::PICTURE && e._id == 21) miniature = e.attached<icon>();
  if (!miniature || !miniature->_sprite) __builtin_trap();
  const unsigned short* m = miniature->_sprite->_root_colors;
  if (skin_offered() && (m[0] != 0 || m[3] != 64001 || !one_of(m[1], {33021, 34622, 31097}) ||
                         !one_of(m[2], {63306, 63292, 47000})))
    __builtin_trap();
}

using story_case = void (*)(reader&);
constexpr story_case stories[] = {look_story};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ready()) return 0;
  events.clear();
  reader in{data, size};
  stories[in.byte() % (sizeof stories / sizeof stories[0])](in);
  events.clear();
  std::memset(slots, 0, sizeof slots);
  return 0;
}
