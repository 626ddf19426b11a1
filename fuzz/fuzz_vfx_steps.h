#pragma once
// The video-effect script decoder the fuzz targets share: steps of any type with any arguments,
// paths from a few fixed names, and patterns of both kinds.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_reader.h"
#include "game/draw/patterns.h"
#include "game/draw/video_effect.h"
#include "norvane/file_formats/iif.h"

namespace fuzz_vfx {

// A 4 x 4 image using all four slots, so that every draw paints.
inline iif* test_image() {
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
inline const char* const paths[] = {"a.bmp", "font/standard.bmp", "", "pixels.bmp"};

inline video_effect_event* make_step(reader& in) {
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

}  // namespace fuzz_vfx
