// The player sheet, the wallet card and the radio, one of them open (or only its id set by hand, as
// general event 12 can) at a fuzzed point of its opening countdown, while fuzzed profiles, moves,
// wallet cards, station lists and selected stations arrive through the real dispatcher and fuzzed
// keys press; drawn on the last of at most eight steps. A screen the input picks again stays open
// from the last input, and the station list and the selected index stay as they stay between
// openings. Whatever arrives, the screens read and draw inside their records, tickets and glyph
// tables.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_deliver.h"
#include "fuzz/fuzz_hub.h"
#include "fuzz/fuzz_keys.h"
#include "game/gui_hooks.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/player_screen.h"
#include "gui/screens/radio_screen.h"
#include "gui/screens/wallet_screen.h"
#include "tests/kit/pixel_kit.h"

namespace {

constexpr int max_steps = 8;

// The profile, the moves, the wallet card, the stations and the quick message of the station.
const char messages[][3] = {{4, 1, 0}, {4, 3, 0}, {4, 15, 0}, {4, 16, 0}, {14, 2, 0}};
const SDL_Scancode keys[] = {SDL_SCANCODE_Z, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                             SDL_SCANCODE_RIGHT, SDL_SCANCODE_X};

struct screen_choice {
  void (*start)(bool, char**);
  int id;
  int* timer;
};
const screen_choice screens[] = {{_gui_::start_player_screen, player_screen::id, &player_screen::_timer},
                                 {_gui_::start_wallet_screen, wallet_screen::id, &wallet_screen::_timer},
                                 {_gui_::start_radio_screen, radio_screen::id, &radio_screen::_timer}};

// Every picture the three screens cut, written once: a picture that cannot be read would be looked
// for on disk again at every opening. "portrait/player/" is the portrait of a product without one.
void write_screen_images() {
  struct picture {
    const char* path;
    int w, h;
  };
  const picture pictures[] = {
      {"dialog/player_screen.bmp", 160, 152}, {"dialog/wallet_screen.bmp", 160, 176}, {"dialog/tickets.bmp", 64, 32},
      {"dialog/type_labels.bmp", 96, 16},     {"dialog/symbols/divine_spark.bmp", 8, 8},
      {"dialog/radio/radio.bmp", 160, 144},   {"dialog/radio/digits.bmp", 80, 48},
      {"dialog/radio/population.bmp", 24, 8}, {"dialog/radio/knob.bmp", 8, 8},
      {"dialog/symbols/arrow_u.bmp", 8, 8},   {"dialog/symbols/arrow_d.bmp", 8, 8},
      {"effects/item_glitter.bmp", 40, 40},   {"font/tiny.bmp", 48, 150},
      {"font/inst.bmp", 130, 16},             {"nodraw.bmp", 56, 56},
      {"sprite/menu_item/nothing.bmp", 16, 16}, {"portrait/player/", 56, 56},
  };
  for (const picture& p : pictures) {
    std::vector<unsigned char> px(static_cast<size_t>(p.w * p.h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i % 5);
    pixel_kit::write_image(p.path, p.w, p.h, px);
  }
  for (const char* look : {"mk", "ma", "ms", "fk", "fa", "fs"})
    pixel_kit::write_image((std::string("portrait/player/") + look + ".bmp").c_str(), 56, 56,
                           std::vector<unsigned char>(56 * 56, 3));
  for (const char* item : {"null", "yoyo", "cap", "chip_01", "chip_02", "zav_chip_standard"})
    pixel_kit::write_image((std::string("portrait/item/") + item + ".bmp").c_str(), 16, 16,
                           std::vector<unsigned char>(16 * 16, 2));
}

// The screen's own operations, as the hub runs them while it is open.
void step(reader& in, int id, bool draw) {
  const SDL_Scancode k = keys[in.byte() % std::size(keys)];
  nvl::input::clear();
  fuzz_key(k, true);
  if (_gui_::screen::_id == id && _gui_::screen::input) _gui_::screen::input();
  fuzz_key(k, false);
  if (_gui_::screen::_id == id && _gui_::screen::update) _gui_::screen::update(1);
  if (draw && _gui_::screen::_id == id && _gui_::screen::draw) _gui_::screen::draw();
}

void close_screen() {
  _gui_::screen::_id = 0;
  _gui_::screen::input = nullptr;
  _gui_::screen::update = nullptr;
  _gui_::screen::draw = nullptr;
  loading_screen->release();
  loading_screen->_running = false;
  clear_fader();
  outgoing_packet().clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::unique_ptr<_core_controller_> core;
  if (!start_fuzz_hub("glimmerkin_fuzz_player_wallet_radio", core)) return 1;
  write_screen_images();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const uint8_t pick = in.byte();
  const screen_choice& s = screens[pick % std::size(screens)];
  if (pick & 0x80) {
    close_screen();
    gui_hooks.set_screen_id(s.id);  // never opened
  } else {
    // A screen still open from the last input stays: an opening per input would cost most of the run.
    if (_gui_::screen::_id != s.id || !_gui_::screen::draw) {
      close_screen();
      s.start(false, nullptr);
    }
    *s.timer = in.byte() % 16;
  }
  const int steps = 1 + in.byte() % max_steps;
  for (int i = 0; i < steps; ++i) {
    if (in.byte() & 1)
      deliver_fuzzed(in, messages);
    else
      step(in, s.id, false);
    outgoing_packet().clear();
  }
  step(in, s.id, true);
  outgoing_packet().clear();
  return 0;
}
