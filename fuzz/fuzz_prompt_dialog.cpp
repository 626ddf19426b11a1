// Prompt texts come from the server: any bytes must split into the banner's two lines, blink and
// draw within the text lines and the picture, and the banner must take a key once it stops.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_video.h"
#include "gui/components/prompt_dialog.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096 || !fuzz_video_ready()) return 0;
  fuzz_box_images();
  if (!prompt_dialog._line[0]) prompt_dialog.init();
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at the first 0 below
  prompt_dialog.open_instant_prompt(text.c_str());
  // The banner is the same for every text; drawing its tiles would only spend the run.
  prompt_dialog._winrect.free();
  for (int frame = 0; frame < 201; ++frame) {
    prompt_dialog.update(1);
    if (frame == 0 || frame == 40 || frame == 200) prompt_dialog.draw();  // hidden, shown, steady
  }
  if (prompt_dialog._blink) __builtin_trap();
  SDL_Event e{};
  e.type = e.key.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_Z;
  nvl::input::clear();
  nvl::input::keyboard_down_event(e);
  if (!prompt_dialog.input() || prompt_dialog._running) __builtin_trap();
  e.type = e.key.type = SDL_KEYUP;
  nvl::input::keyboard_up_event(e);
  return 0;
}
