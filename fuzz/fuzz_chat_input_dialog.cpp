// Typed text arrives as whatever the keyboard layer delivers: any bytes in text events, any keys,
// any scripted text for set_text. The box must keep its text within its limit and whole characters,
// lay out its rows and cursor, log and send lines, and draw within the picture.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_chat.h"
#include "fuzz/fuzz_reader.h"
#include "game/net/exchange.h"
#include "gui/dialog/chat_input_dialog.h"

namespace {

const SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_RETURN, SDLK_a, SDLK_SLASH};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return silence_stdout(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chat_dialog* log = fuzz_chat_log(size);
  if (!log) return 0;
  static const std::unique_ptr<chat_input_dialog> box = std::make_unique<chat_input_dialog>(log);
  outgoing_packet().clear();
  log->clear();
  reader in{data, size};
  std::memset(cache._data._client_prof._name, 0, sizeof cache._data._client_prof._name);
  for (size_t i = 0; i + 1 < sizeof cache._data._client_prof._name; ++i)
    cache._data._client_prof._name[i] = static_cast<char>(in.byte());
  box->start("");
  while (in.size > 0) {
    const uint8_t op = in.byte();
    SDL_Event e{};
    switch (op % 5) {
      case 0: {
        e.type = SDL_TEXTINPUT;
        const size_t n = std::min<size_t>(in.byte() % sizeof e.text.text, in.size);
        std::memcpy(e.text.text, in.data, n);
        in.data += n;
        in.size -= n;
        box->other_input(e);
        break;
      }
      case 1:
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = keys[in.byte() % std::size(keys)];
        box->other_input(e);
        break;
      case 2: {
        const size_t n = std::min<size_t>(in.byte(), in.size);
        const std::string text(reinterpret_cast<const char*>(in.data), n);
        in.data += n;
        in.size -= n;
        box->set_text(text.c_str());
        break;
      }
      case 3: box->start(""); break;
      default: box->update(1); break;
    }
  }
  // Drawn once, in the state the input left: the frame costs far more than the typing, and every
  // state an input can reach in the middle is also one another input ends in.
  box->update(1);
  box->draw();
  return 0;
}
