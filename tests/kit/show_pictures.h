#pragma once
// The pictures of the start-up show and the title scene, for the tests and benchmarks that play
// them without the built content.
#include <vector>

#include "tests/kit/pixel_kit.h"

namespace show_pictures {

// The pictures the show and the title scene name, at their content sizes, each filled with its
// first layer (the rights line with its second, which the scene colours).
struct picture {
  const char* path;
  int w, h, layer;
};
inline constexpr picture pictures[] = {
    {"pixels.bmp", 16, 16, 1},
    {"animation/k_for_kesto_screen/logotype.bmp", 72, 16, 1},
    {"animation/norvane_animation/logotype.bmp", 64, 40, 1},
    {"animation/norvane_animation/formation.bmp", 160, 40, 1},
    {"animation/norvane_animation/growth_sheet.bmp", 240, 96, 1},
    {"animation/intro_movie/stars_1.bmp", 160, 144, 1},
    {"animation/intro_movie/stars_2.bmp", 160, 144, 1},
    {"animation/intro_movie/planet.bmp", 120, 64, 1},
    {"animation/intro_movie/saucer.bmp", 32, 16, 1},
    {"animation/intro_movie/clouds.bmp", 80, 24, 1},
    {"animation/intro_movie/gradient.bmp", 8, 24, 1},
    {"animation/intro_movie/skyscrapers.bmp", 104, 56, 1},
    {"animation/intro_movie/grass.bmp", 168, 64, 1},
    {"animation/intro_movie/guy.bmp", 192, 112, 1},
    {"animation/intro_movie/guy_look_up.bmp", 192, 112, 1},
    {"animation/intro_movie/saucer_animated.bmp", 168, 64, 1},
    {"animation/title_screen/gradient.bmp", 8, 32, 1},
    {"animation/title_screen/star_cluster.bmp", 24, 8, 1},
    {"animation/title_screen/main_title_logo.bmp", 152, 48, 1},
    {"animation/title_screen/rights_reserved.bmp", 136, 8, 2},
    {"animation/title_screen/clouds.bmp", 104, 24, 1},
    {"animation/title_screen/saucer.bmp", 184, 32, 1},
    {"animation/title_screen/saucer_fx.bmp", 16, 16, 1},
    {"animation/title_screen/shooting_star.bmp", 8, 8, 1},
};

inline void write() {
  for (const picture& p : pictures)
    pixel_kit::write_image(p.path, p.w, p.h, std::vector<unsigned char>(static_cast<size_t>(p.w * p.h), p.layer));
}

}  // namespace show_pictures
