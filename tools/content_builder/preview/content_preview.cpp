// Draws font sheets and a few placeholders of a built content folder through the program's own
// drawing, and saves the pictures side by side, scaled 3x, as a PNG file.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <string>

#include "game/draw/text_graphic.h"
#include "platform/globals.h"
#include "norvane/file_formats/iif.h"
#include "norvane/core/palette.h"
#include "norvane/os/storage.h"
#include "platform/resource_manager.h"
#include "platform/video.h"

namespace {

// Enlargement of a 160 x 144 scene on the sheet. The gap between scenes is scaled too: 4 * 3 = 12
// pixels, so the sheet is 2 * 480 + 12 = 972 wide and 432 high.
constexpr int scale = 3;
// Colour ids of chart 0 for slots 0..3: white, a light blue, a dark teal and black.
constexpr unsigned short tones[4] = {63999, 42687, 13364, 0};

// Source and destination have the same size, so pixels are copied 1:1. The target is the shared
// video::_color_surface, so video must be initialised before a scene runs.
void draw_image(const char* path, int sx, int sy, int w, int h, int x, int y) {
  __nvn_rect<int> src(sx, sy, w, h), dst(x, y, w, h);
  video::draw::chart_based_draw(video::load_image(path), 0, tones, &src, &dst, video::_color_surface);
}

// Loads the image first to learn its size, then lets draw_image load it by path again. An image
// that fails to load leaves its spot empty.
void draw_whole(const char* path, int x, int y) {
  iif* image = video::load_image(path);
  if (image) draw_image(path, 0, 0, image->_w, image->_h, x, y);
}

// A box of w x h pixels from the 8 x 8 pieces of a nine-slice frame.
void draw_box(const char* path, int x, int y, int w, int h) {
  for (int j = 0; j < h; j += 8)
    for (int i = 0; i < w; i += 8) {
      // The first column or row takes piece 0, the last piece 16 and those between piece 8. With w
      // = 56, i = 0 gives 0, 8 to 40 give 8, and 48 gives 16. The first test wins, so a box 8 wide
      // shows only its left edge. Sides should be multiples of 8, or the last piece sticks out: w
      // = 20 draws up to 24.
      const int sx = i == 0 ? 0 : (i + 8 >= w ? 16 : 8), sy = j == 0 ? 0 : (j + 8 >= h ? 16 : 8);
      draw_image(path, sx, sy, 8, 8, x + i, y + j);
    }
}

void text(int font, int x, int y, const char* s) {
  text_graphic t(font, 0, tones, x, y, 0, s);
  t.draw();
}

void fonts_scene() {
  draw_box("dialog/dialog_base.bmp", 0, 0, 160, 144);
  text(1, 8, 8, "GLIMMERKIN fonts");
  text(1, 8, 20, "The quick brown");
  text(1, 8, 30, "fox jumps over");
  text(1, 8, 40, "0123456789 $!?");
  text(4, 8, 54, "Chat: Hello there! How");
  text(4, 8, 62, "are you today? (6x7)");
  text(5, 8, 76, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  text(5, 8, 86, "12:30 3/4");
  text(3, 8, 98, "0123456789 /. DILNPT dinopv");
  text(6, 8, 108, "0123456789");
  draw_box("dialog/dialog_light.bmp", 96, 104, 56, 32);
  text(1, 104, 116, "OK");
  draw_image("dialog/arrow_right.bmp", 0, 0, 8, 8, 128, 116);
}

void placeholders_scene() {
  draw_whole("animation/title_screen/main_title_logo.bmp", 4, 2);
  draw_whole("portrait/player/ma.bmp", 4, 52);
  // Six 16 x 16 cells from the top of the picture; the next loop takes those at y = 32. The last
  // cell ends at 64 + 5 * 16 + 16 = 160, the scene's right edge.
  for (int col = 0; col < 6; ++col) draw_image("miniature/player/ma.bmp", col * 16, 0, 16, 16, 64 + col * 16, 52);
  for (int col = 0; col < 6; ++col) draw_image("miniature/player/ma.bmp", col * 16, 32, 16, 16, 64 + col * 16, 70);
  draw_box("dialog/dialog_special.bmp", 64, 88, 48, 24);
  for (int k = 0; k < 4; ++k) draw_image("dialog/symbols/arrow_u.bmp", 0, 0, 8, 8, 116 + k * 10, 92);
  draw_image("dialog/symbols/arrow_l.bmp", 0, 0, 8, 8, 116, 102);
  draw_image("dialog/symbols/arrow_r.bmp", 0, 0, 8, 8, 126, 102);
  draw_image("dialog/symbols/arrow_d.bmp", 0, 0, 8, 8, 136, 102);
  draw_whole("dialog/type_labels.bmp", 4, 112);
  draw_whole("dialog/loading.bmp", 4, 132);
  draw_whole("effects/heart.bmp", 104, 112);
  draw_whole("effects/star.bmp", 122, 112);
  draw_whole("dialog/map_cursor.bmp", 140, 112);
  draw_whole("animation/k_for_kesto_screen/logotype.bmp", 84, 128);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: content_preview PROGRAM_FOLDER OUT.png\n");
    return 2;
  }
  // A driver chosen in the environment is kept; otherwise the dummy driver lets the tool run
  // without a display. SDL reads this when video starts, so it must be set before
  // SDL_InitSubSystem.
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  system_storage::establish_program_filepath((std::string(argv[1]) + "/glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  cache._pixel_size = 1;
  video::init_video();
  resource_manager::init_fonts();
  void (*scenes[])() = {fonts_scene, placeholders_scene};
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, 2 * 160 * scale + scale * 4, 144 * scale, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 40, 40, 40));
  int x = 0;
  for (auto scene : scenes) {
    // Both scenes draw on the same surface, so it is cleared each time to keep the first from
    // showing through the second.
    SDL_FillRect(video::_color_surface, nullptr, SDL_MapRGB(video::_color_surface->format, 250, 250, 245));
    scene();
    SDL_Rect dst{x, 0, 160 * scale, 144 * scale};
    SDL_BlitScaled(video::_color_surface, nullptr, sheet, &dst);
    x += 160 * scale + scale * 4;
  }
  // The result is held until the cleanup is done and then becomes the exit code.
  const int result = IMG_SavePNG(sheet, argv[2]);
  SDL_FreeSurface(sheet);
  video::destroy();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return result == 0 ? 0 : 1;
}
