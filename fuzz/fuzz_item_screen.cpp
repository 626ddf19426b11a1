// The item screen open through the hub's starter while fuzzed inventories arrive through the real
// (3,11) handler, fuzzed feedback codes through unpack_item_feedback and fuzzed keys press, at most
// eight steps an input and the picture drawn on the last. The screen, its pockets, its menu and box
// carry over from input to input; a screen that left is opened again. Whatever arrives, the pockets
// hold at most 127 items and CANCEL, the cursor stands inside its pocket, and every message sent is
// a whole use, wear, toss or wallet request, or the moves request of a move offer.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_chat.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "game/net/exchange.h"
#include "game/messages/interface_messages.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "gui/dialog_rect.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/storage.h"
#include "tests/kit/pixel_kit.h"

namespace {

constexpr int max_steps = 8;

char slots[scratch_slot_count][scratch_slot_size];
char* slot_table[scratch_slot_count];
char* fields[NVN_MAX_FRAGMENTS];

// A program folder of the target's own whose pictures are 4 x 4, every slot used: the font, the box
// frames, the arrows, the background and the marks. Every piece the screen cuts is clipped to what
// the picture holds, so each draw runs its whole way for a few pixels and an input's one drawing
// stays cheap; pictures smaller than their pieces are content the program must take anyway.
void write_small_images() {
  const std::string folder = (std::filesystem::temp_directory_path() / "glimmerkin_fuzz_item_screen/").string();
  system_storage::establish_program_filepath((folder + "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  std::vector<unsigned char> px(16);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i % 5);
  for (const char* path : {"font/standard.bmp", "dialog/arrow_right_i.bmp", "dialog/arrow_right_o.bmp",
                           "dialog/legs_screen.bmp", "dialog/arrow_right.bmp", "dialog/symbols/bowtie.bmp",
                           "dialog/symbols/zav_chip.bmp", "dialog/dots/dot.bmp", "pixels.bmp"})
    pixel_kit::write_image(path, 4, 4, px);
  for (const char* path : dialog_rect::style_texture) pixel_kit::write_image(path, 4, 4, px);
}

const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,    SDL_SCANCODE_UP,
                             SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};
// The ids the screen treats apart: the potion, the tonic, the album, CANCEL's and the wallet.
const int special_ids[] = {4, 52, 76, 113, 255};

// A left screen is opened again at once, the loading screen it started and any screen it deferred
// undone.
void open_item_screen() {
  loading_screen->release();
  loading_screen->_running = false;
  clear_fader();
  _gui_::pending_screen = nullptr;
  _gui_::start_item_screen(false, slot_table);
}

std::string field(const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; }

std::string fuzzed_text(reader& in) {
  std::string s;
  for (int n = in.byte() % 48; n > 0 && in.size; --n) s += static_cast<char>(in.byte());
  return field(s);
}

// One (3,11) inventory: a fuzzed count, then per item a small usci (so that items share them), an
// id that is often one of the special ones, fuzzed texts and the five type, stack and mask bytes.
void receive_inventory(reader& in) {
  std::string wire = field({3, 11, 0}) + field(std::string(1, static_cast<char>(in.byte())));
  for (int i = 0; i < 127 && in.size; ++i) {
    const uint8_t pick = in.byte();
    const int id = pick & 0x80 ? special_ids[pick % std::size(special_ids)] : pick;
    wire += field(std::string{static_cast<char>(pick & 0x0F), 0, 0, 0});
    wire += field(std::string{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), 0, 0});
    wire += fuzzed_text(in) + fuzzed_text(in) + field(std::string(4, 0)) + field(std::string(4, 0));
    std::string tail;
    for (int b = 0; b < 5; ++b) tail += static_cast<char>(in.byte());
    wire += field(tail);
  }
  const int count = break_packet(fields, wire.data(), static_cast<int>(wire.size()));
  cache._logged_in = true;  // the server's messages come in a session
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

void receive_feedback(uint8_t code) {
  const std::string wire = field(std::string(1, static_cast<char>(code)));
  const int count = break_packet(fields, wire.data(), static_cast<int>(wire.size()));
  packet_explorer pe(fields, count);
  unpack_item_feedback(&pe);
  free_packet(fields, count);
}

void press(uint8_t op) {
  const SDL_Scancode k = keys[op % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  _gui_::screen::input();
  fuzz_key(k, false);
}

// Every message appended: a (12,1), (12,2) or (12,3) keyword with its one-byte index, (4,8) with
// the player's four-byte id, or (4,4) alone, the moves a move offer in an inventory's packet asks for.
void check_sent() {
  const nvn_packet& out = outgoing_packet();
  for (int at = 0; at < out._len;) {
    if (out._len - at < 4 || out._str[at] != 3 || out._str[at + 3] != 0) __builtin_trap();
    if (out._str[at + 1] == 4 && out._str[at + 2] == 4) {
      at += 4;
      continue;
    }
    if (out._len - at < 6) __builtin_trap();
    const char group = out._str[at + 1], number = out._str[at + 2], length = out._str[at + 4];
    const bool item_message = group == 12 && number >= 1 && number <= 3 && length == 1;
    const bool wallet = group == 4 && number == 8 && length == 4;
    if (!item_message && !wallet) __builtin_trap();
    at += 5 + length;
  }
}

void check() {
  for (int page = 0; page < 3; ++page) {
    const std::vector<item>& pocket = item_screen::get_pocket(page);
    if (pocket.empty() || pocket.size() > item_screen::pocket_capacity + 1) __builtin_trap();
  }
  const int index = item_screen::get_item_index();
  if (item_screen::_cursor_pos < 0 || item_screen::_cursor_pos >= item_screen::rows || item_screen::_scroll_pos < 0 ||
      index >= static_cast<int>(item_screen::get_pocket(item_screen::_page).size()))
    __builtin_trap();
  if (item_screen::_cfm_dialog && !item_screen::menu_open()) __builtin_trap();
  check_sent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (silence_stdout() != 0 || !fuzz_video_ready()) return 1;
  write_small_images();
  for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
  cache._scratch_pad = slot_table;
  std::strcpy(cache._data._client_prof._name, "ANNA");
  tcp_dispatch::init_dataset_ptrs();
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  create_gui();
  open_item_screen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  outgoing_packet().clear();
  // Now and then the opening reveal plays out again.
  if (_gui_::screen::_id != item_screen::id || (size && data[0] == 0xFF)) open_item_screen();
  for (int step = 0; step < max_steps && in.size; ++step) {
    const uint8_t op = in.byte();
    if (op % 8 == 0)
      receive_inventory(in);
    else if (op % 8 == 1)
      receive_feedback(in.byte());
    else
      press(op >> 3);
    // The reveal counts its updates down; each step is one.
    if (_gui_::screen::_id == item_screen::id) _gui_::screen::update(1);
    if (_gui_::screen::_id != item_screen::id) open_item_screen();
    check();
  }
  _gui_::screen::draw();
  return 0;
}
