#pragma once
// The pictures the animation toolkit and the status effects name, for the tests and benchmarks that
// play them without the built content.
#include <vector>

#include "tests/kit/pixel_kit.h"

namespace anim_pictures {

// The pictures the toolkit and the status effects name, at their content sizes, each filled with one
// layer: its first unless a script colours another.
struct picture {
  const char* path;
  int w, h, layer;
};
inline constexpr picture pictures[] = {
    {"effects/hit2.bmp", 16, 16, 1},          {"effects/hit3.bmp", 56, 24, 1},
    {"effects/tornado.bmp", 16, 48, 1},       {"effects/wind_attack_l.bmp", 16, 32, 1},
    {"effects/wind_attack_r.bmp", 16, 32, 1}, {"effects/wind_attack_u.bmp", 32, 16, 1},
    {"effects/speaker_l_1.bmp", 16, 16, 2},   {"effects/speaker_l_2.bmp", 16, 16, 2},
    {"effects/speaker_l_3.bmp", 16, 16, 2},   {"effects/stereo_plus.bmp", 16, 16, 2},
    {"effects/stereo_minus.bmp", 16, 16, 2},  {"effects/grapple_l.bmp", 56, 16, 2},
    {"effects/grapple_r.bmp", 56, 16, 2},     {"effects/card.bmp", 48, 16, 2},
    {"effects/zzz.bmp", 32, 16, 1},           {"effects/leaf.bmp", 32, 8, 1},
    {"effects/leaf_r.bmp", 32, 8, 1},         {"effects/long_particle.bmp", 16, 32, 1},
    {"effects/fire.bmp", 56, 16, 1},          {"effects/twirl_0.bmp", 24, 24, 1},
    {"effects/twirl_90.bmp", 24, 24, 1},      {"effects/twirl_180.bmp", 24, 24, 1},
    {"effects/twirl_270.bmp", 24, 24, 1},     {"effects/twirl_small_0.bmp", 16, 16, 1},
    {"effects/twirl_small_90.bmp", 16, 16, 1}, {"effects/twirl_small_180.bmp", 16, 16, 1},
    {"effects/twirl_small_270.bmp", 16, 16, 1}, {"effects/birds_r.bmp", 16, 16, 2},
    {"effects/bird_l.bmp", 32, 16, 2},        {"effects/bird_r.bmp", 32, 16, 2},
    {"effects/hand_grip_l.bmp", 24, 16, 2},   {"effects/hand_grip_r.bmp", 24, 16, 2},
    {"portrait/overlay/positive.bmp", 16, 16, 1}, {"portrait/overlay/negative.bmp", 16, 16, 1},
    {"base/effects/drench/drench-0.bmp", 160, 144, 1},
};

inline void write() {
  for (const picture& p : pictures)
    pixel_kit::write_image(p.path, p.w, p.h,
                           std::vector<unsigned char>(static_cast<size_t>(p.w * p.h), static_cast<unsigned char>(p.layer)));
}

}  // namespace anim_pictures
