// The trade screen opened through the hub's starter, or the one crafting screen of the run, while
// fuzzed packets arrive through the real dispatcher (mostly inventories, client inventories and
// the trade's quick messages 10 to 12, any bytes allowed) and fuzzed keys press. The screens stay
// from input to input, with the inventory last sent; a trade left with Z is opened again. Each input
// is at most eight steps and is drawn once, after them, so an input stays cheap.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "game/events/core_controller.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/crafting_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/trade_screen.h"

namespace {

constexpr int max_steps = 8;

// Keywords as group, number and the third byte, which carries a quick message's sub-code.
const char messages[][3] = {{4, 2, 0},   {4, 2, 0},   {4, 2, 0},   {3, 11, 0},  {3, 11, 0},
                            {3, 11, 0},  {14, 2, 11}, {14, 2, 11}, {14, 2, 12}, {14, 2, 12}};
// An invitation (quick 10) builds the 200 KB player menu over the screen in fresh memory pages, the
// dearest step by far: it comes once in thirty-two messages.
const char invitation[1][3] = {{14, 2, 10}};
const SDL_Scancode keys[] = {SDL_SCANCODE_X,    SDL_SCANCODE_Z,    SDL_SCANCODE_UP,
                             SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};

std::unique_ptr<_core_controller_> core;
std::unique_ptr<crafting_screen> crafting;

// The trousers sheet with every cell the screens cut lit, and the two marks.
void write_screen_images() {
  std::vector<unsigned char> sheet(160 * 136);
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<unsigned char>(i % 5);
  pixel_kit::write_image("dialog/legs_screen.bmp", 160, 136, sheet);
  for (const char* mark : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp"})
    pixel_kit::write_image(mark, 8, 8, std::vector<unsigned char>(64, 2));
}

// One of the favoured keywords, now and then an invitation or any keyword, with its fuzzed bytes.
void deliver(reader& in) {
  const uint8_t pick = in.byte();
  if (pick < 0xE8) return deliver_fuzzed(in, messages);
  if (pick < 0xF0) return deliver_fuzzed(in, invitation);
  const char any[1][3] = {{static_cast<char>(in.byte()), static_cast<char>(in.byte()), static_cast<char>(in.byte())}};
  deliver_fuzzed(in, any);
}

void press(uint8_t op, void (*input)()) {
  const SDL_Scancode k = keys[op % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  input();
  fuzz_key(k, false);
}

// A left trade opens again at once, the fade it started ended.
void open_trade() {
  if (_gui_::screen::_id != trade_screen::id || !_gui_::s.as<trade_screen>()) _gui_::start_trade_screen(false, nullptr);
  clear_fader();
}

void trade_step(reader& in) {
  open_trade();
  const uint8_t op = in.byte();
  if (op & 1)
    deliver(in);
  else
    press(op >> 1, [] { gui->input(nullptr); });
  gui->update(1);
}

// Nothing routes to the crafting screen: it sorts whatever inventory the last packet left.
void crafting_step(reader& in) {
  const uint8_t op = in.byte();
  if (op & 1) {
    deliver(in);
    crafting->open(cache._data._buffer_items, op & 2);
  } else if (op & 2) {
    press(op >> 2, [] { crafting->input(); });
  } else {
    crafting->open_wallet();
    _gui_::pending_screen = nullptr;
  }
  crafting->update(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!start_fuzz_hub("glimmerkin_fuzz_trade_screen", core)) return 1;
  write_screen_images();
  crafting = std::make_unique<crafting_screen>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const bool craft = in.byte() & 1;
  for (int step = 0; step < max_steps && in.size; ++step) craft ? crafting_step(in) : trade_step(in);
  if (craft)
    crafting->draw();
  else if (_gui_::screen::draw)
    _gui_::screen::draw();
  loading_screen->_running = false;
  outgoing_packet().clear();
  return 0;
}
