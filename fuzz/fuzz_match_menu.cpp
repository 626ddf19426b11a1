// The match menu with any lists and teams: options, moves and items arrive through the real (4,9),
// (4,3) and (4,2) readers (names of any bytes and lengths, ids 0-255, any ranges, empty slots), the
// two sides get up to five fighters with any flags and the menu any sizes, then a few frames of keys
// go to the menu as the match hands them (list input, or targeting input while a choice waits), the
// options list opening whenever the match would open it, and the last frame draws. The menu is the
// hub's and carries its state from input to input, as it does from match to match.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "game/draw/icon.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "gui/menus/match_menu.h"
#include "norvane/hd_timer.h"
#include "platform/video.h"

namespace {

constexpr int max_steps = 8;
constexpr int portraits = 5;

const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                             SDL_SCANCODE_RIGHT};

std::unique_ptr<_core_controller_> core;
std::shared_ptr<icon> portrait;

std::string field(const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; }
std::string byte_field(reader& in) { return field(std::string(1, static_cast<char>(in.byte()))); }
// A text of any bytes and length up to 31, its terminator included or not.
std::string text_field(reader& in) {
  std::string s;
  for (int n = in.byte() % 32; n > 0 && in.size; --n) s += static_cast<char>(in.byte());
  return field(s);
}
std::string keyword(int group, int number) { return field({static_cast<char>(group), static_cast<char>(number), 0}); }

void lists(reader& in) {
  std::string options = keyword(4, 9) + field(std::string(1, static_cast<char>(in.byte() % 8)));
  for (int i = static_cast<unsigned char>(options.back()); i > 0; --i)
    options += byte_field(in) + byte_field(in) + text_field(in) + field("") + byte_field(in);
  std::string moves = keyword(4, 3) + field(std::string(1, static_cast<char>(in.byte() % 9)));
  for (int i = static_cast<unsigned char>(moves.back()); i > 0; --i)
    moves += byte_field(in) + text_field(in) + field("") + byte_field(in) + byte_field(in) + byte_field(in) +
             byte_field(in) + byte_field(in);
  std::string items = keyword(4, 2) + field(std::string(1, static_cast<char>(in.byte() % 7)));
  for (int i = static_cast<unsigned char>(items.back()); i > 0; --i)
    items += field("1234") + field("5678") + text_field(in) + field("") + field("0000") + field("0000") +
             field(std::string(5, '\0'));
  // A short message is read whole or not at all; what is cut off leaves the list as it was.
  server_bytes::receive(options + moves + items);
}

void side(reader& in, std::vector<boxer_profile>& fighters) {
  fighters.assign(in.byte() % (portraits + 1), boxer_profile());
  for (boxer_profile& b : fighters) {
    b._status._effects2 = static_cast<char>(in.byte());
    b._match._played = static_cast<char>(in.byte() & 1);
    b._status._sp = in.byte();
    b._max_sp = in.word();
    for (char& c : b._name) c = static_cast<char>(in.byte());
  }
}

void frame(reader& in, match_menu& menu) {
  nvl::input::clear();
  const uint8_t pressed = in.byte();
  for (size_t k = 0; k < std::size(keys); ++k)
    if (pressed & (1 << k)) fuzz_key(keys[k], true);
  if (!menu._options_dialog && !menu.pending()) {
    menu.open_option_dialog();
    menu.set_ally_dialog(menu._target_pos);
  }
  const int sent = menu.targeting() ? menu.enemy_target_input() : menu.input();
  if (sent == 1) menu.clear();
  syncronizer::_04 = pressed >> 7;
  menu.update(1);
  for (size_t k = 0; k < std::size(keys); ++k)
    if (pressed & (1 << k)) fuzz_key(keys[k], false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_match_menu", core)) return 1;
  portrait = std::make_shared<icon>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  match_menu& menu = gui->_battle_dialog;
  lists(in);
  side(in, cache._match._allys);
  side(in, cache._match._others);
  const uint8_t occupied = in.byte();
  for (int i = 0; i < portraits; ++i) {
    if (occupied & (1 << i))
      core->_icon_controller.insert(i, portrait);
    else
      core->_icon_controller.take_out(i);
  }
  menu._ally_size = static_cast<signed char>(in.byte());
  menu._other_size = static_cast<signed char>(in.byte());
  menu.set_ally_dialog(in.byte() % 6 - 1);
  for (int n = 0; n < max_steps && in.size; ++n) frame(in, menu);
  video::clear();
  menu.targeting() ? menu.draw_ally_dialog(0, 0) : menu.draw(0, 0);
  events.clear();
  outgoing_packet().clear();
  return 0;
}
