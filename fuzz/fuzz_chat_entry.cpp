// The chat entry screen opened through the hub's starter on any starting text (any 32 bytes in the
// scratch slot, terminated or not), then any chat lines from the server through the real (14,5)
// handler and any keys, drawn every frame: the typed text stays within its 36 characters, the chat
// log's rows within five, its history within its limit, and every message sent is a whole chat
// message. A left screen is opened again; the hub's chat log keeps its lines from input to input.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_chat.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "game/net/exchange.h"
#include "game/messages/interface_messages.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/packet_explorer.h"

namespace {

constexpr int max_frames = 8;

char slots[scratch_slot_count][scratch_slot_size];
char* slot_table[scratch_slot_count];
char* fields[8];

const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,    SDL_SCANCODE_Q,     SDL_SCANCODE_W,
                             SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT,
                             SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_ESCAPE};

// A left screen is opened again at once, the loading screen it started undone.
void open_chat_entry() {
  loading_screen->release();
  loading_screen->_running = false;
  clear_fader();
  _gui_::start_osk(false, slot_table);
}

std::string take(reader& in, size_t n) {
  std::string s(reinterpret_cast<const char*>(in.data), n < in.size ? n : in.size);
  in.data += s.size();
  in.size -= s.size();
  return s;
}

// One (14,5) line after its keyword: the colour, the name and the message fields as they arrive.
void receive_chat_line(reader& in) {
  std::string wire(1, 4);
  for (int i = 0; i < 4; ++i) wire += static_cast<char>(in.byte());
  for (int f = 0; f < 2; ++f) {
    const std::string payload = take(in, in.byte());
    wire += static_cast<char>(payload.size());
    wire += payload;
  }
  const int count = break_packet(fields, wire.data(), static_cast<int>(wire.size()));
  packet_explorer pe(fields, count);
  unpack_chat_message(&pe);
  free_packet(fields, count);
}

void press_keys(uint8_t op) {
  const SDL_Scancode first = keys[op % std::size(keys)], second = keys[(op >> 4) % std::size(keys)];
  nvl::input::clear();
  fuzz_key(first, true);
  if (op & 0x80) fuzz_key(second, true);
  _gui_::screen::input();
  fuzz_key(first, false);
  if (op & 0x80) fuzz_key(second, false);
}

// Every message the screen appended: keyword (14,4), the command 21 and a text of at most 36 bytes.
void check_sent() {
  const nvn_packet& out = outgoing_packet();
  for (int at = 0; at < out._len;) {
    const char head[] = {3, 14, 4, 0, 2, 21, 0};
    if (out._len - at < 9 || std::memcmp(out._str + at, head, sizeof head) != 0) __builtin_trap();
    const int n = static_cast<unsigned char>(out._str[at + sizeof head]);
    if (n < 1 || n > chat_screen::text_max + 1 || out._str[at + sizeof head + n] != 0) __builtin_trap();
    at += static_cast<int>(sizeof head) + 1 + n;
  }
}

void check() {
  const char* end = static_cast<const char*>(std::memchr(input_str, 0, sizeof input_str));
  if (!end || end - input_str > chat_screen::text_max || chat_screen::_osk._char_max != chat_screen::text_max)
    __builtin_trap();
  const chat_dialog& log = gui->_chat_dialog;
  if (log._row_count < 0 || log._row_count > chat_dialog::shown_rows ||
      log._chat_messages.size() > static_cast<size_t>(chat_dialog::history_limit))
    __builtin_trap();
  check_sent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (silence_stdout() != 0 || !fuzz_video_ready()) return 1;
  fuzz_box_images();
  for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
  cache._scratch_pad = slot_table;
  create_loading_screen_and_fader();
  create_gui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2000) return 0;
  reader in{data, size};
  std::memset(slots[0], 0, sizeof slots[0]);
  const std::string start = take(in, in.byte() % (scratch_slot_size + 1));
  std::memcpy(slots[0], start.data(), start.size());
  outgoing_packet().clear();
  open_chat_entry();
  for (int frame = 0; frame < max_frames && in.size; ++frame) {
    const uint8_t op = in.byte();
    if (op % 4 == 0)
      receive_chat_line(in);
    else
      press_keys(op);
    if (_gui_::screen::_id != chat_screen::id) open_chat_entry();
    _gui_::screen::update(1);
    _gui_::screen::draw();
    check();
  }
  return 0;
}
