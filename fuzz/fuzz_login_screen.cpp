// The log-in screen under any sequence of server codes (the whole int range), connection ids, keys,
// frames and acceptances: the typed texts stay within their buffers, every message fits its field,
// and the screen opens and closes any number of times.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/message_hooks.h"
#include "gui/gui.h"
#include "gui/screens/keycode_screen.h"
#include "platform/input.h"

namespace {

constexpr int max_ops = 256;
// Drawing a whole screen costs far more than its logic; a few draws reach every state's drawing.
constexpr int max_draws = 8;

char connecting[] = "Connecting...", empty[] = "";
char* first_lines[256] = {connecting, empty};

const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UP,
                             SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};

void check_texts() {
  if (std::strlen(keycode_screen::_serial_no) > keycode_screen::serial_len) __builtin_trap();
  if (std::strlen(keycode_screen::_access_code) > keycode_screen::access_len) __builtin_trap();
  if (keycode_screen::_keypad) {
    const keypad& k = *keycode_screen::_keypad;
    if (k._x < 0 || k._x >= keypad::columns || k._y < 0 || k._y >= keypad::rows || k._set < 0 || k._set >= keypad::layouts)
      __builtin_trap();
  }
}

int server_code(reader& in) {
  const uint8_t kind = in.byte();
  return kind & 0x80 ? in.word() : in.byte();
}

void open_screen(bool with_text) { _gui_::start_login(false, with_text ? first_lines : nullptr); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  if (!fuzz_video_ready()) return 1;
  fuzz_box_images();
  create_gui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  cache._cid = 0;
  open_screen(in.byte() & 1);
  int draws = 0;
  for (int op = 0; op < max_ops && in.size; ++op) {
    outgoing_packet().clear();
    nvl::input::clear();
    const uint8_t what = in.byte();
    switch (what % 6) {
      case 0: cache._cid = in.byte(); break;
      case 1: msg_hooks.login_error_message(server_code(in)); break;
      case 2:
        msg_hooks.close_login_screen();
        open_screen(what & 0x10);
        break;
      case 3: msg_hooks.reset_to_login_screen(); break;
      default: {
        const SDL_Scancode k = keys[in.byte() % std::size(keys)];
        fuzz_key(k, true);
        if (_gui_::screen::_id == keycode_screen::id) {
          keycode_screen::input();
          keycode_screen::update(1);
        }
        fuzz_key(k, false);
        if (what & 0x40 && draws < max_draws) {
          ++draws;
          keycode_screen::draw();
        }
      }
    }
    check_texts();
  }
  keycode_screen::exit_screen();
  outgoing_packet().clear();
  events.clear();
  return 0;
}
