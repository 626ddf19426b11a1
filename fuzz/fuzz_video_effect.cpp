// Video-effect scripts come from content and server-driven builders: any sequence of steps with any
// arguments must play, draw and be released within its frame and its buffers.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "game/patterns.h"
#include "game/video_effect.h"
#include "globals.h"
#include "norvane/file_formats/iif.h"
#include "video.h"

namespace {

// A 4 x 4 image using all four slots, so that every draw paints.
iif* test_image() {
  static iif image;
  static bool made = false;
  if (!made) {
    char bytes[2 + 16] = {4, 4};
    for (int i = 0; i < 16; ++i) bytes[2 + i] = static_cast<char>(1 + i % 4);
    make_iif_from_file_data(&image, bytes, sizeof bytes);
    made = true;
  }
  return &image;
}

// A few fixed names: every new path would stay in the image cache for the run.
const char* const paths[] = {"a.bmp", "font/standard.bmp", "", "pixels.bmp"};

video_effect_event* make_step(reader& in) {
  const VEE type = static_cast<VEE>(in.byte() % 17);  // 15 and 16 are no step type
  int a[8];
  for (int& v : a) v = in.word();
  const uint8_t form = in.byte();
  switch (form % 4) {
    case 0: {
      video_effect_event* e = vfx_event(type, a[0], a[1], a[2], a[3]);
      std::memcpy(e->_i, a, sizeof a);
      return e;
    }
    case 1:
      return vfx_event(type, paths[a[7] & 3], static_cast<char>(a[0]), short(a[1]), short(a[2]), short(a[3]),
                       short(a[4]), short(a[5]), short(a[6]));
    case 2: {
      radial_pattern pattern;
      for (int i = 0; i < (form >> 2) % 4; ++i) pattern.add_circle({a[i] % 200, a[i + 1] % 200, a[i + 2]});
      video_effect_event* e = vfx_event(type, pattern);
      return e;
    }
    default: {
      trail_pattern trail(a[0], a[1]);
      trail._sprite._iif = test_image();
      trail._min_time = a[2] & 63;
      trail._max_time = trail._min_time + (a[3] & 63);
      return vfx_event(type, trail);
    }
  }
}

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
