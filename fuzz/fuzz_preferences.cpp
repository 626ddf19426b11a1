// The settings and server readers on arbitrary file texts (cut to the size the loaders accept), then
// the options screen opened on whatever record they read, under the keys that follow the text (after
// its first zero byte), drawn every frame: every setting stays in its row's range, the arrow on a row
// that can be chosen, and leaving (whose write fails at once here) opens it again.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"
#include "platform/preferences.h"

namespace {

// Drawing the full-screen box is most of a frame's cost; 32 frames reach every row several times.
constexpr int max_frames = 32;

char slots[scratch_slot_count][scratch_slot_size];
char* slot_table[scratch_slot_count];

const SDL_Scancode keys[] = {SDL_SCANCODE_Z,    SDL_SCANCODE_X,    SDL_SCANCODE_UP,
                             SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

void check_screen() {
  const int row = options_screen::_arrow_y_index;
  if (!in(row, 0, options_screen::row_count - 1) || row == options_screen::window_mode_row) __builtin_trap();
  if (!in(cache._text_speed, 0, 2) || !in(cache._language, 0, 1) || !in(cache._window_mode, 0, 1) ||
      !in(cache._pixel_size, 1, 6) || !in(cache._sound_channels, 1, 2) || !in(cache._controller, 0, 1) ||
      !in(cache._border_color, 0, 6))
    __builtin_trap();
}

// A left screen is opened again at once, the fade and the loading screen it started undone.
void open_options() {
  _gui_::pending_screen = nullptr;
  clear_fader();
  loading_screen->release();
  loading_screen->_running = false;
  _gui_::start_option_screen(false, nullptr);
}

void run_options_screen(reader in) {
  open_options();
  for (int frame = 0; frame < max_frames && in.size; ++frame) {
    nvl::input::clear();
    const SDL_Scancode k = keys[in.byte() % std::size(keys)];
    fuzz_key(k, true);
    options_screen::input();
    fuzz_key(k, false);
    if (_gui_::screen::_id != options_screen::id || _gui_::pending_screen) open_options();
    options_screen::update(1);
    options_screen::draw();
    check_screen();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Bad values are reported on standard output once per input; keep the run's output readable.
  if (!std::freopen("/dev/null", "w", stdout)) std::perror("freopen");
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
  if (!fuzz_video_ready()) return 1;
  fuzz_box_images();
  // A plain file where the settings folder would be: leaving writes nothing to the disk.
  std::ofstream(std::string(system_storage::get_program_directory()) + "config") << "not a folder";
  for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
  create_loading_screen_and_fader();
  create_gui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char text[config_text_size];
  const size_t limit = size < sizeof text - 1 ? size : sizeof text - 1;
  const void* end = std::memchr(data, 0, limit);
  const size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : limit;
  std::memcpy(text, data, n);
  text[n] = 0;
  cache = _cache_();
  cache._scratch_pad = slot_table;
  read_config_text(text);
  read_server_text(text);
  if (cache._pixel_size < 1 || cache._pixel_size > 6 || cache._volume < 0 || cache._volume > 128) __builtin_trap();
  if (std::strlen(cache._server_addr) >= sizeof cache._server_addr) __builtin_trap();
  troubleshoot_enabled = 0;  // the fault log stays off the disk
  const size_t keys_at = end ? n + 1 : size;
  run_options_screen({data + keys_at, size - keys_at});
  return 0;
}
