// The contacts screen standing open while (4,10) lists arrive through the real dispatcher (any
// count, names of any bytes, any masks, negative and 19-digit codes, or bytes of no shape at all)
// between keys that reach its menu, its erase confirmation and its friend-code keyboard. The screen
// and the list carry over from input to input; a screen that was left opens again. Whatever
// arrives, the selection names a contact or the list is empty, every message sent is whole, and a
// direct message's prefix fits its slot.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "game/net/exchange.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/loading_screen.h"

namespace {

using server_bytes::field;

constexpr int max_steps = 4;
constexpr char list_keyword[1][3] = {{4, 10, 0}};

std::unique_ptr<_core_controller_> core;
char slots[scratch_slot_count][scratch_slot_size];
char* slot_table[scratch_slot_count];

const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,    SDL_SCANCODE_UP,        SDL_SCANCODE_DOWN,
                             SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_W};
const long long codes[] = {0, 42, 123456789012LL, 999999999999LL, 1000000000000000000LL, -1,
                           -9223372036854775807LL - 1, 9223372036854775807LL};

std::string take(reader& in, size_t n) {
  std::string s(reinterpret_cast<const char*>(in.data), n < in.size ? n : in.size);
  in.data += s.size();
  in.size -= s.size();
  return s;
}

std::string le(long long v, int n) {
  std::string b;
  for (int i = 0; i < n; ++i) b += static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
  return b;
}

// A list of well-formed contacts with fuzzed values, its count byte as it comes.
std::string contacts_message(reader& in) {
  std::string bytes = server_bytes::keyword(4, 10);
  const uint8_t count = in.byte();
  bytes += field(std::string(1, static_cast<char>(count)));
  for (int i = 0; i < (count & 0x0F) && in.size; ++i) {
    const uint8_t pick = in.byte();
    const long long code = pick & 0x08 ? static_cast<long long>(in.word()) << 32 | static_cast<uint32_t>(in.word())
                                       : codes[pick % std::size(codes)];
    bytes += field(le(pick & 0x10 ? in.word() : 0, 4)) + field(le(code, 8)) + field(take(in, in.byte() % 32)) +
             field(std::string(1, static_cast<char>(in.byte())));
  }
  return bytes;
}

void press(uint8_t op) {
  const SDL_Scancode k = keys[(op >> 1) % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  _gui_::screen::input();
  fuzz_key(k, false);
}

// A left screen opens again with its countdown spent or, now and then, running.
void open_screen(bool count_down) {
  loading_screen->release();
  loading_screen->_running = false;
  clear_fader();
  _gui_::pending_screen = nullptr;
  _gui_::start_contact_screen(false, slot_table);
  if (!count_down) contact_screen::_timer = 0;
}

// Each message the screen appended: a friend code as 8 bytes after (6,1), (6,4) or (6,5), or a
// position as 1 byte after (6,10). Bytes of no shape can hold a learn-move offer (quick 18), which
// asks for the known moves, (4,4) alone, as it does wherever it arrives.
void check_sent() {
  static constexpr char moves_request[] = {3, 4, 4, 0};
  const nvn_packet& out = outgoing_packet();
  for (int at = 0; at < out._len;) {
    if (out._len - at >= 4 && std::memcmp(out._str + at, moves_request, 4) == 0) {
      at += 4;
      continue;
    }
    if (out._len - at < 6 || std::memcmp(out._str + at, "\x03\x06", 2) != 0 || out._str[at + 3] != 0) __builtin_trap();
    const char number = out._str[at + 2];
    const int width = number == 10 ? 1 : 8;
    if ((number != 1 && number != 4 && number != 5 && number != 10) || out._str[at + 4] != width) __builtin_trap();
    at += 5 + width;
  }
}

void check() {
  const int size = static_cast<int>(cache._data._contacts.size());
  const int pos = contact_screen::get_pos();
  if (contact_screen::_scroll_pos < 0 || contact_screen::_cursor_pos < 0 ||
      contact_screen::_cursor_pos >= contact_screen::row_count || (size > 0 && pos >= size) || (size == 0 && pos != 0))
    __builtin_trap();
  const char* end = static_cast<const char*>(std::memchr(slots[0], 0, sizeof slots[0]));
  if (!end || end - slots[0] > 24) __builtin_trap();
  check_sent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_contact_screen", core)) return 1;
  for (const char* path : {"dialog/arrow_right.bmp", "dialog/symbols/speaker.bmp", "dialog/symbols/kb_bksp.bmp"})
    pixel_kit::write_image(path, 8, 8, std::vector<unsigned char>(64, 2));
  pixel_kit::write_image("font/inst.bmp", 130, 16, std::vector<unsigned char>(130 * 16, 1));
  for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
  cache._scratch_pad = slot_table;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1000) return 0;
  reader in{data, size};
  const uint8_t first = in.byte();
  if (_gui_::screen::_id != contact_screen::id) open_screen(first & 1);
  for (int step = 0; step < max_steps && in.size; ++step) {
    outgoing_packet().clear();
    const uint8_t op = in.byte();
    if (op & 1)
      press(op);
    else if (op & 0x80)  // now and then the keyword and bytes of no shape
      deliver_fuzzed(in, list_keyword);
    else
      server_bytes::receive(contacts_message(in));
    if (_gui_::screen::_id == contact_screen::id) _gui_::screen::update(1);
    check();
    if (_gui_::screen::_id != contact_screen::id) break;
  }
  if (_gui_::screen::_id != contact_screen::id) open_screen(first & 1);
  _gui_::screen::draw();
  return 0;
}
