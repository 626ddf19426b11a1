// Video-effect scripts come from content and server-driven builders: any sequence of steps with any
// arguments must play, draw and be released within its frame and its buffers.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_vfx_steps.h"
#include "fuzz/fuzz_video.h"
#include "game/draw/patterns.h"
#include "game/draw/video_effect.h"
#include "platform/globals.h"
#include "norvane/file_formats/iif.h"
#include "platform/video.h"

namespace {

using fuzz_vfx::make_step;
using fuzz_vfx::test_image;

// Enough frames for waits, loops and sparks to run out; each frame may paint a few pictures, so
// more frames would only repeat that work.
constexpr int max_updates = 16;
// Steps beyond this add nothing a shorter script does not reach.
constexpr int max_steps = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192 || !fuzz_video_ready()) return 0;
  reader in{data, size};
  const int updates = in.byte() % max_updates;
  video_effect master;
  video_effect fx;
  fx._sprite._iif = test_image();
  fx._sprite._src_rect = {0, 0, 4, 4};
  fx._sprite._dst_rect = {in.byte(), in.byte(), 4, 4};
  fx._mask = static_cast<char>(in.byte() & video_effect::LOOPS);
  if (in.byte() & 1) fx._master = &master;
  for (int n = 0; n < max_steps && in.size > 0; ++n) fx.push_back(make_step(in));
  for (int i = 0; i < updates; ++i) {
    fx.update();
    fx.draw(i % 3 - 1, 0);
  }
  fx.free_me();
  master.free_me();
  return 0;
}
