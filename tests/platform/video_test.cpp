/*
 * Checks drawing and presenting down to single pixels, in SDL windows of pixel size 1, 2, 3 and 6.
 * Draws go into the 160 x 144 picture video::_color_surface; showing a frame scales it into the
 * window, rewriting only the changed parts unless the window asks for a redraw. The fast copies
 * for opaque draws are held to SDL's own blits of the same layers, and the kept map cells to
 * chart_based_draw. Palettes and the image cache outlive a test, so the tests put back the entries
 * they change and release the images they load.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/globals.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/tile_graphic.h"
#include "norvane/core/palette.h"
#include "tests/kit/pixel_kit.h"
#include "tests/norvane/fault_log_capture.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

using pixel_kit::rgb;

// The ids add up like the colours they select: 62400 + 1560 + 39 is 63999, white. Full red is 234
// here while green and blue reach 255, so an expected red of 255 would fail.
constexpr unsigned short red_id = 62400, green_id = 1560, blue_id = 39, white_id = 63999;
constexpr rgb red{234, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{234, 255, 255};

class Video : public ::testing::Test {
 protected:
  // The window size, and in one test the pixel size, are changed in the global cache; a fresh
  // value keeps them out of the next test.
  void TearDown() override { cache = _cache_(); }
};

TEST_F(Video, WindowSizeTitleAndPlaceFollowThePixelSize) {
  for (int size : {1, 3, 6}) {
    pixel_kit::video_session session(size);
    ASSERT_TRUE(session.ok);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(video::_window, &w, &h);
    SDL_GetWindowPosition(video::_window, &x, &y);
    EXPECT_EQ(w, 160 * size);
    EXPECT_EQ(h, 144 * size);
    EXPECT_EQ(cache._system._window_width, 160 * size);
    EXPECT_EQ(cache._system._window_height, 144 * size);
    // The window must stand centred: on a display 1024 wide, the 480 pixels of size 3 start at 512
    // - 240 = 272.
    const SDL_DisplayMode mode = get_display_mode();
    EXPECT_EQ(x, mode.w / 2 - w / 2) << size;
    EXPECT_EQ(y, mode.h / 2 - h / 2) << size;
    EXPECT_STREQ(SDL_GetWindowTitle(video::_window), "Glimmerkin Ver. 2411");
    EXPECT_TRUE(SDL_GetWindowFlags(video::_window) & SDL_WINDOW_HIDDEN);
  }
}

TEST_F(Video, OnePicturePixelBecomesOneBlockOfThePixelSize) {
  for (int size : {1, 3, 6}) {
    pixel_kit::video_session session(size);
    ASSERT_TRUE(session.ok);
    video::clear();
    pixel_kit::put(video::_color_surface, 5, 7, red);
    pixel_kit::put(video::_color_surface, 159, 143, blue);
    pixel_kit::show_frame();
    // The loops take in a border one pixel wide around the block, so a block that is too large or
    // shifted fails as well. At size 3 the block of picture pixel 5, 7 is x 15 to 17 and y 21 to
    // 23, and the loops run from 14 to 18 and from 20 to 24.
    for (int y = 7 * size - 1; y <= 8 * size; ++y) {
      for (int x = 5 * size - 1; x <= 6 * size; ++x) {
        const bool inside = x >= 5 * size && x < 6 * size && y >= 7 * size && y < 8 * size;
        EXPECT_EQ(pixel_kit::window_pixel(x, y), inside ? red : pixel_kit::black) << size << ": " << x << "," << y;
      }
    }
    EXPECT_EQ(pixel_kit::window_pixel(160 * size - 1, 144 * size - 1), blue);
    EXPECT_EQ(pixel_kit::window_pixel(159 * size - 1, 144 * size - 1), pixel_kit::black);
  }
}

TEST_F(Video, ClearStartsABlackPictureAndTransparentOverlayLayers) {
  pixel_kit::video_session session(2);
  ASSERT_TRUE(session.ok);
  pixel_kit::fill(video::_color_surface, red);
  SDL_FillRect(video::_post_fx_mask_surface, nullptr, 0xFFFFFFFF);
  pixel_kit::fill(video::_post_fx_color_surface, green);
  video::clear();
  for (SDL_Surface* s : {video::_color_surface, video::_post_fx_mask_surface, video::_post_fx_color_surface}) {
    // A sample is enough here: the step of 37 shares no factor with the width 160, so the 623
    // pixels tested are spread over all columns.
    for (int i = 0; i < 160 * 144; i += 37) EXPECT_EQ(pixel_kit::pixel(s, i % 160, i / 160), pixel_kit::black);
  }
  Uint8 r, g, b, a;
  // The comparison above looks at colours without alpha, but a cleared mask must also be
  // transparent, so its alpha is read separately.
  SDL_GetRGBA(get_pixel32(video::_post_fx_mask_surface, 80, 70), video::_post_fx_mask_surface->format, &r, &g, &b, &a);
  EXPECT_EQ(a, 0);
  SDL_BlendMode mode;
  SDL_GetSurfaceBlendMode(video::_post_fx_mask_surface, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

TEST_F(Video, OverlayShowsColouredMaskedPixelsOnly) {
  pixel_kit::video_session session(1);
  ASSERT_TRUE(session.ok);
  // A layer with red in its lowest byte checks that the overlay converts colours instead of
  // copying raw pixels. The exact value compared at the end of the loop is in the picture's own
  // format.
  SDL_Surface* other_format =
      SDL_CreateRGBSurface(0, 160, 144, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  ASSERT_NE(other_format, nullptr);
  for (SDL_Surface* layer : {video::_post_fx_color_surface, other_format}) {
    video::clear();
    clear_pixel_data(*layer);
    SDL_Surface* mask = video::_post_fx_mask_surface;
    pixel_kit::fill(video::_color_surface, blue);
    const Uint32 opaque = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
    put_pixel32(mask, 1, 0, opaque);
    put_pixel32(mask, 2, 0, opaque);
    // The mask's alpha decides, not its colour, and 1 is enough: this black, almost transparent
    // mask pixel lets the green through at full strength.
    put_pixel32(mask, 3, 0, SDL_MapRGBA(mask->format, 0, 0, 0, 1));
    pixel_kit::put(layer, 1, 0, red);
    pixel_kit::put(layer, 2, 0, pixel_kit::black);  // black never shows, whatever the mask
    pixel_kit::put(layer, 3, 0, green);
    pixel_kit::put(layer, 4, 0, green);  // no mask here
    video::draw_overlay_surface(*video::_color_surface, *mask, *layer);
    EXPECT_EQ(pixel_kit::picture_pixel(0, 0), blue);
    EXPECT_EQ(pixel_kit::picture_pixel(1, 0), red);
    EXPECT_EQ(pixel_kit::picture_pixel(2, 0), blue);
    EXPECT_EQ(pixel_kit::picture_pixel(3, 0), green);
    EXPECT_EQ(pixel_kit::picture_pixel(4, 0), blue);
    EXPECT_EQ(get_pixel32(video::_color_surface, 1, 0), SDL_MapRGB(video::_color_surface->format, 234, 0, 0));
  }
  SDL_FreeSurface(other_format);
}

// Rows without a masked pixel are passed over whole: a lone masked pixel still shows wherever it is.
TEST_F(Video, OverlayFindsALoneMaskedPixelAnywhereInItsRow) {
  pixel_kit::video_session session(1);
  ASSERT_TRUE(session.ok);
  SDL_Surface* mask = video::_post_fx_mask_surface;
  const Uint32 opaque = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
  // The spots are both ends of the first row, the middle, and both ends of the last row, so a
  // search that stops short at either end of a row would miss one.
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {80, 71}, {159, 143}, {0, 143}}) {
    video::clear();
    pixel_kit::fill(video::_color_surface, blue);
    pixel_kit::fill(video::_post_fx_color_surface, green);
    put_pixel32(mask, x, y, opaque);
    video::draw_overlay_surface(*video::_color_surface, *mask, *video::_post_fx_color_surface);
    EXPECT_EQ(pixel_kit::picture_pixel(x, y), green) << x << "," << y;
    // Neighbours are taken to the left and above, or to the right and below where the spot lies in
    // column or row 0, so the check stays inside the picture.
    EXPECT_EQ(pixel_kit::picture_pixel(x == 0 ? 1 : x - 1, y), blue) << x << "," << y;
    EXPECT_EQ(pixel_kit::picture_pixel(x, y == 0 ? 1 : y - 1), blue) << x << "," << y;
  }
}

// Paints the window itself, as another window covering ours would leave it.
void scribble_on_window(rgb c) { pixel_kit::fill(SDL_GetWindowSurface(video::_window), c); }

void push_window_event(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.windowID = SDL_GetWindowID(video::_window);
  SDL_PushEvent(&event);
  while (SDL_PollEvent(&event)) {
  }
}

TEST_F(Video, APictureIsPresentedInTheFrameItChanges) {
  pixel_kit::video_session session(2);
  ASSERT_TRUE(session.ok);
  pixel_kit::fill(video::_color_surface, red);
  pixel_kit::show_frame();
  EXPECT_EQ(pixel_kit::window_pixel(0, 0), red);
  // One pixel is enough, in any row.
  for (int y : {0, 71, 143}) {
    pixel_kit::put(video::_color_surface, 159, y, blue);
    pixel_kit::show_frame();
    // Size 2 makes picture pixel 159 the window columns 318 and 319. Column 319 is inside the new
    // block, and 317 is the last column of its left neighbour, which must keep the red.
    EXPECT_EQ(pixel_kit::window_pixel(319, 2 * y + 1), blue) << y;
    EXPECT_EQ(pixel_kit::window_pixel(317, 2 * y), red) << y;
  }
}

TEST_F(Video, AnUnchangedPictureIsPresentedAgainOnlyWhenTheWindowAsks) {
  pixel_kit::video_session session(3);
  ASSERT_TRUE(session.ok);
  pixel_kit::fill(video::_color_surface, green);
  pixel_kit::show_frame();
  // The scribble reveals writes to the window: white that survives a frame was not painted over,
  // and green in its place means that the picture was presented again.
  scribble_on_window(white);
  pixel_kit::show_frame();
  EXPECT_EQ(pixel_kit::window_pixel(100, 100), white) << "an unchanged picture is not presented again";

  for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESIZED,
                     SDL_WINDOWEVENT_SIZE_CHANGED}) {
    scribble_on_window(white);
    push_window_event(what);
    pixel_kit::show_frame();
    EXPECT_EQ(pixel_kit::window_pixel(100, 100), green) << int(what);
    EXPECT_EQ(pixel_kit::window_pixel(479, 431), green) << int(what);
  }
  // Another window's events and events that need no redraw leave the window as it is.
  scribble_on_window(white);
  // An exposure with another window's id must be ignored, and so must the move of our own window
  // sent after it.
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  other.window.event = SDL_WINDOWEVENT_EXPOSED;
  other.window.windowID = SDL_GetWindowID(video::_window) + 1;
  SDL_PushEvent(&other);
  push_window_event(SDL_WINDOWEVENT_MOVED);
  pixel_kit::show_frame();
  EXPECT_EQ(pixel_kit::window_pixel(100, 100), white);
}

// The window as a full present leaves it: the whole shown picture scaled into a surface of the window's
// size and format.
SDL_Surface* full_present() {
  SDL_Surface* screen = SDL_GetWindowSurface(video::_window);
  // The surface takes the window's own format, so that scaling gives the same pixel values as a
  // present would. The caller must free it, and it is null when it cannot be created.
  SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, screen->format->BitsPerPixel,
                                                     screen->format->format);
  SDL_Rect src{0, 0, 160, 144}, dst{0, 0, cache._system._window_width, cache._system._window_height};
  if (want) SDL_BlitScaled(video::_post_fx_surface, &src, want, &dst);
  return want;
}

// The window's pixels that differ from a full present's, and the first of them.
struct window_difference {
  int count = 0, x = -1, y = -1;
};

window_difference differs_from_full_present() {
  window_difference d;
  SDL_Surface* screen = SDL_GetWindowSurface(video::_window);
  SDL_Surface* want = full_present();
  // A count of -1 keeps a surface that could not be created from looking like a window without
  // differences.
  if (!want) return {-1};
  for (int y = 0; y < screen->h; ++y) {
    for (int x = 0; x < screen->w; ++x) {
      if (pixel_kit::pixel(screen, x, y) == pixel_kit::pixel(want, x, y)) continue;
      if (d.count++ == 0) d.x = x, d.y = y;
    }
  }
  SDL_FreeSurface(want);
  return d;
}

void fill_rect(int x, int y, int w, int h, rgb c) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(video::_color_surface, &r,
               SDL_MapRGB(video::_color_surface->format, Uint8(c.r), Uint8(c.g), Uint8(c.b)));
}

// Each step changes the picture (or the window, or nothing) and presents once; the window must then show
// what a full present of the picture shows, whatever the steps before it left.
TEST_F(Video, APartlyChangedPictureLeavesTheWindowAsAFullPresentWould) {
  // The order of the steps matters: each starts from what the last one left in the picture and the
  // window. Putting the same pixel back, for example, tests something only because the red pixel
  // was presented just before.
  const struct {
    const char* what;
    void (*step)();
  } steps[] = {
      {"a first picture", [] { pixel_kit::fill(video::_color_surface, green); }},
      {"one pixel", [] { pixel_kit::put(video::_color_surface, 80, 70, red); }},
      {"the same pixel back", [] { pixel_kit::put(video::_color_surface, 80, 70, green); }},
      {"two far corners",
       [] {
         pixel_kit::put(video::_color_surface, 0, 0, blue);
         pixel_kit::put(video::_color_surface, 159, 143, red);
       }},
      {"both ends of one row",
       [] {
         pixel_kit::put(video::_color_surface, 0, 30, red);
         pixel_kit::put(video::_color_surface, 159, 30, blue);
       }},
      {"one row", [] { fill_rect(0, 50, 160, 1, white); }},
      {"two blocks a few rows apart",
       [] {
         fill_rect(20, 60, 8, 8, red);
         fill_rect(100, 70, 8, 8, blue);
       }},
      {"a V widening row by row",
       [] {
         // Row 100 gets one pixel at column 108, where blue replaces red, and row 116 gets columns
         // 92 and 124. Each row's changed span is wider than the one above, so the area to repaint
         // has to grow on both sides.
         for (int i = 0; i < 17; ++i) {
           pixel_kit::put(video::_color_surface, 108 - i, 100 + i, red);
           pixel_kit::put(video::_color_surface, 108 + i, 100 + i, blue);
         }
       }},
      {"a row in every tenth",
       [] {
         // Fifteen bars, in rows 3 to 143, each starting at the column equal to its row number:
         // many small changes with unchanged rows between them.
         for (int y = 3; y < 144; y += 10) fill_rect(y % 150, y, 10, 1, y % 20 ? red : blue);
       }},
      {"everything", [] { pixel_kit::fill(video::_color_surface, blue); }},
      {"nothing", [] {}},
      {"one pixel beside scribbles on the window",
       [] {
         // The scribble covers far more than the picture change, so repainting the one green pixel
         // alone would leave white behind; the exposed event has to force a whole present.
         scribble_on_window(white);
         push_window_event(SDL_WINDOWEVENT_EXPOSED);
         pixel_kit::put(video::_color_surface, 159, 0, green);
       }},
      {"nothing, the window exposed", [] {
         scribble_on_window(white);
         push_window_event(SDL_WINDOWEVENT_EXPOSED);
       }},
  };
  for (int size : {1, 3, 6}) {
    pixel_kit::video_session session(size);
    ASSERT_TRUE(session.ok);
    for (const auto& s : steps) {
      s.step();
      pixel_kit::show_frame();
      const window_difference d = differs_from_full_present();
      EXPECT_EQ(d.count, 0) << "pixel size " << size << ", " << s.what << ": first at " << d.x << "," << d.y;
    }
  }
}

// Only the changed part is scaled into the window: what lies far from it stays as the window had it.
TEST_F(Video, OnlyTheChangedPartsOfThePictureAreWrittenToTheWindow) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> changed;
    // One rectangle around both far corners would take in the whole picture, so the two changes
    // must be written separately for the middle pixel 80, 72 to stay white. In a changed row the
    // rest is spared too: a change at column 80 leaves column 90 alone.
    std::pair<int, int> untouched;  // a picture pixel whose block keeps the window's scribble
  } cases[] = {
      {"one pixel", {{80, 70}}, {90, 70}},
      {"one pixel, the rest of its row", {{80, 70}}, {159, 70}},
      {"two far corners", {{0, 0}, {159, 143}}, {80, 72}},
      {"two far corners, the other corners", {{0, 0}, {159, 143}}, {159, 0}},
      {"both ends of one row", {{0, 30}, {159, 30}}, {80, 20}},
  };
  pixel_kit::video_session session(3);
  ASSERT_TRUE(session.ok);
  pixel_kit::fill(video::_color_surface, green);
  pixel_kit::show_frame();
  for (const auto& c : cases) {
    scribble_on_window(white);
    for (auto [x, y] : c.changed) pixel_kit::put(video::_color_surface, x, y, red);
    pixel_kit::show_frame();
    for (auto [x, y] : c.changed) {
      // 3 * x and 3 * x + 2 are the first and last column of a picture pixel's block at size 3, so
      // two opposite corners are checked; the untouched block is read at its centre.
      EXPECT_EQ(pixel_kit::window_pixel(3 * x, 3 * y), red) << c.what;
      EXPECT_EQ(pixel_kit::window_pixel(3 * x + 2, 3 * y + 2), red) << c.what;
    }
    const auto [ux, uy] = c.untouched;
    EXPECT_EQ(pixel_kit::window_pixel(3 * ux + 1, 3 * uy + 1), white) << c.what;
    // Back to an all-green picture and a fully repainted window, so that the next case starts with
    // no changes but its own.
    for (auto [x, y] : c.changed) pixel_kit::put(video::_color_surface, x, y, green);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    pixel_kit::show_frame();
  }
}

TEST_F(Video, ANewPixelSizeFillsTheNewWindowWithTheSamePicture) {
  pixel_kit::video_session session(2);
  ASSERT_TRUE(session.ok);
  pixel_kit::fill(video::_color_surface, red);
  pixel_kit::put(video::_color_surface, 159, 143, blue);
  pixel_kit::show_frame();
  cache._pixel_size = 4;
  video::update_window_position_and_size();
  pixel_kit::show_frame();
  // At size 4 the window is 640 x 576 and the blue block starts at 636, 572, which puts 635, 571
  // in the red pixel diagonally before it. The picture itself did not change, so the resize has to
  // bring about the whole repaint.
  EXPECT_EQ(pixel_kit::window_pixel(639, 575), blue);
  EXPECT_EQ(pixel_kit::window_pixel(635, 571), red);
}

TEST_F(Video, AFreshWindowShowsTheFirstPictureEvenWhenItMatchesTheLastWindows) {
  // The second run draws the same blue as the first, so a comparison with a picture remembered
  // from the closed window would find nothing to present and leave the scribble.
  for (int run = 0; run < 2; ++run) {
    pixel_kit::video_session session(1);
    ASSERT_TRUE(session.ok);
    scribble_on_window(white);
    pixel_kit::fill(video::_color_surface, blue);
    pixel_kit::show_frame();
    EXPECT_EQ(pixel_kit::window_pixel(10, 10), blue) << run;
  }
}

TEST_F(Video, ThePlainFramebufferIsTheDefaultAndTheLogSaysWhichPathWasTaken) {
  // The test needs an unset variable to start from; a value already in the environment would take
  // precedence and hide the default.
  ASSERT_EQ(SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
  fault_log_capture capture;
  {
    pixel_kit::video_session session(1);
    ASSERT_TRUE(session.ok);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    EXPECT_EQ(SDL_GetRenderer(video::_window), nullptr);
    const unsigned code = generate_code(TRACE, VIDEO, 0, 7);
    std::string line = "\t";
    for (int i = 0; i < 6; ++i) line += digit_to_hex_char(code >> (20 - 4 * i) & 0xF);
    EXPECT_NE(capture.log().find(line + "\n"), std::string::npos) << capture.log();
  }
  // The user's own choice stays.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
  {
    pixel_kit::video_session session(1);
    ASSERT_TRUE(session.ok);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "1");
  }
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

TEST(Clip, RectanglesAreCutToThePicture) {
  // Cutting at the left or top moves the source start by the same amount: x -5 with width 16
  // becomes x 0, width 11, source x 5. A rectangle with nothing left keeps a zero or negative
  // width in dst, while the source stays at least 1 wide and inside its image: -20 with width 16
  // gives width -4, source x 15 and source width 1. The last two rows reach towards the limits of
  // int: INT_MIN plus INT_MAX is -1, and that is the size expected.
  const struct {
    SDL_Rect dst, src;
    SDL_Rect want_dst, want_src;
  } cases[] = {
      {{-5, 10, 16, 16}, {0, 0, 16, 16}, {0, 10, 11, 16}, {5, 0, 11, 16}},
      {{150, 10, 16, 16}, {0, 0, 16, 16}, {150, 10, 10, 16}, {0, 0, 10, 16}},
      {{160, 0, 16, 16}, {0, 0, 16, 16}, {160, 0, 0, 16}, {0, 0, 1, 16}},
      {{10, -3, 8, 8}, {8, 8, 8, 8}, {10, 0, 8, 5}, {8, 11, 8, 5}},
      {{10, 140, 8, 8}, {0, 0, 8, 8}, {10, 140, 8, 4}, {0, 0, 8, 4}},
      {{-20, 0, 16, 8}, {0, 0, 16, 8}, {0, 0, -4, 8}, {15, 0, 1, 8}},
      {{-1000000000, 0, 2000000000, 8}, {0, 0, 2000000000, 8}, {0, 0, 160, 8}, {1000000000, 0, 160, 8}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 4, 4}, {0, 0, -1, -1}, {3, 3, 1, 1}},
  };
  for (const auto& c : cases) {
    SDL_Rect d = c.dst, s = c.src;
    clip(d, s);
    EXPECT_EQ(d.x, c.want_dst.x) << c.dst.x;
    EXPECT_EQ(d.y, c.want_dst.y) << c.dst.x;
    EXPECT_EQ(d.h, c.want_dst.h) << c.dst.x;
    EXPECT_EQ(s.x, c.want_src.x) << c.dst.x;
    EXPECT_EQ(s.y, c.want_src.y) << c.dst.x;
    EXPECT_EQ(s.w, c.want_src.w) << c.dst.x;
    EXPECT_EQ(s.h, c.want_src.h) << c.dst.x;
    EXPECT_EQ(d.w, c.want_dst.w) << c.dst.x;
  }
}

TEST(SdlError, UpperCasedAndBounded) {
  SDL_SetError("window could not be created: %s", "no display");
  EXPECT_STREQ(get_sdl_error(), "WINDOW COULD NOT BE CREATED: NO DISPLAY");
  SDL_SetError("%s", std::string(600, 'e').c_str());
  EXPECT_EQ(std::string(get_sdl_error()), std::string(255, 'E'));
}

TEST(OutOfBounds, TouchingTheEdgeIsStillIn) {
  // An edge that only touches counts as inside: x 160, or x -16 with width 16, is still in, and
  // one step further is out. With x and width both INT_MAX the right edge does not fit in an int,
  // so the answer must not rest on that sum.
  const struct {
    SDL_Rect r;
    bool out;
  } cases[] = {
      {{160, 0, 16, 16}, false}, {{161, 0, 16, 16}, true},  {{-16, 0, 16, 16}, false},
      {{-17, 0, 16, 16}, true},  {{0, 144, 8, 8}, false},   {{0, 145, 8, 8}, true},
      {{0, -9, 8, 8}, true},     {{-1000000000, 0, 16, 16}, true}, {{INT_MAX, 0, INT_MAX, 1}, true},
      {{INT_MIN, 0, INT_MAX, 1}, true},
  };
  for (const auto& c : cases) {
    SDL_Rect r = c.r;
    __nvn_rect<int> n(r.x, r.y, r.w, r.h);
    EXPECT_EQ(out_of_bounds(r), c.out) << r.x << "," << r.y;
    EXPECT_EQ(out_of_bounds(n), c.out) << r.x << "," << r.y;
  }
}

// A 16 x 2 image: the top row slots 0, 1, 2, 3 repeated, the bottom row transparent but for slot 3 at
// its ends.
std::unique_ptr<iif> stripe_image() {
  std::vector<unsigned char> pixels(32, 0);
  // Pixel value 0 is transparent and values 1 to 4 pick slots 0 to 3, hence the 1 + x % 4. Indexes
  // 16 and 31 are the two ends of the bottom row.
  for (int x = 0; x < 16; ++x) pixels[x] = static_cast<unsigned char>(1 + x % 4);
  pixels[16] = pixels[31] = 4;
  auto bytes = pixel_kit::qif(16, 2, pixels);
  auto image = std::make_unique<iif>();
  make_iif_from_file_data(image.get(), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  return image;
}

class ChartBasedDraw : public Video {
 protected:
  // Members are destroyed in reverse order, so the image's surfaces are freed while the session is
  // still open; declared the other way round, they would outlive it.
  pixel_kit::video_session session{1};
  std::unique_ptr<iif> image = stripe_image();
  const unsigned short colors[4] = {red_id, green_id, blue_id, white_id};

  void draw(int x, int y, int w = 16, int h = 2, int chart = 0, const unsigned short* c = nullptr) {
    __nvn_rect<int> src(0, 0, 16, 2), dst(x, y, w, h);
    video::draw::chart_based_draw(image.get(), chart, c ? c : colors, &src, &dst, video::_color_surface);
  }
};

TEST_F(ChartBasedDraw, PaintsEachMaskInItsColour) {
  ASSERT_TRUE(session.ok);
  video::clear();
  draw(10, 20);
  const rgb expected[4] = {red, green, blue, white};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel_kit::picture_pixel(10 + x, 20), expected[x % 4]) << x;
  EXPECT_EQ(pixel_kit::picture_pixel(10, 21), white);
  EXPECT_EQ(pixel_kit::picture_pixel(11, 21), pixel_kit::black);
  EXPECT_EQ(pixel_kit::picture_pixel(9, 20), pixel_kit::black);
  EXPECT_EQ(pixel_kit::picture_pixel(26, 20), pixel_kit::black);
}

TEST_F(ChartBasedDraw, ClipsAtThePictureEdges) {
  ASSERT_TRUE(session.ok);
  video::clear();
  draw(-5, 0);
  // Source x 5 onwards lands at x 0: slot 1 (green) first.
  EXPECT_EQ(pixel_kit::picture_pixel(0, 0), green);
  EXPECT_EQ(pixel_kit::picture_pixel(10, 0), white);
  EXPECT_EQ(pixel_kit::picture_pixel(11, 0), pixel_kit::black);
  EXPECT_EQ(pixel_kit::picture_pixel(10, 1), white);

  video::clear();
  draw(150, 142);
  EXPECT_EQ(pixel_kit::picture_pixel(150, 142), red);
  EXPECT_EQ(pixel_kit::picture_pixel(159, 142), green);
  EXPECT_EQ(pixel_kit::picture_pixel(150, 143), white);

  // out_of_bounds counts 160 and -16 as still in, though clipping leaves them no width, while the
  // other two are out. All four must leave row 0 black.
  for (int x : {160, 161, -16, -1000000000}) {
    video::clear();
    draw(x, 0);
    for (int px = 0; px < 160; ++px) ASSERT_EQ(pixel_kit::picture_pixel(px, 0), pixel_kit::black) << x;
  }
}

TEST_F(ChartBasedDraw, TransparentAndPartlyTransparentColours) {
  ASSERT_TRUE(session.ok);
  video::clear();
  pixel_kit::fill(video::_color_surface, blue);
  const unsigned short keyed[4] = {NVN_COLOR_CHROMA_KEY, green_id, NVN_COLOR_CHROMA_KEY, white_id};
  draw(0, 0, 16, 2, 0, keyed);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 0), blue);
  EXPECT_EQ(pixel_kit::picture_pixel(1, 0), green);
  EXPECT_EQ(pixel_kit::picture_pixel(2, 0), blue);

  // Half-transparent red over blue on chart 2, blended by SDL.
  palettes[2].set_color(7, nvn_color(200, 0, 0, 128));
  const unsigned short half[4] = {7, 7, 7, 7};
  draw(0, 4, 16, 2, 2, half);
  const rgb mixed = pixel_kit::picture_pixel(0, 4);
  // The red adds 200 * 128 / 255, about 100, and the blue behind it keeps 255 * 127 / 255, that is
  // 127. The ranges leave room for rounding.
  EXPECT_GT(mixed.r, 80);
  EXPECT_LT(mixed.r, 120);
  EXPECT_GT(mixed.b, 110);
  EXPECT_LT(mixed.b, 140);
  palettes[2].set_color(7, nvn_color(0, 0, 0, 0));

  // An unknown chart draws nothing rather than reading outside the palettes.
  video::clear();
  draw(0, 0, 16, 2, 3);
  draw(0, 0, 16, 2, -1);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 0), pixel_kit::black);
}

TEST_F(ChartBasedDraw, ScaledDrawsStretchTheSource) {
  ASSERT_TRUE(session.ok);
  video::clear();
  draw(0, 0, 32, 4);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 0), red);
  EXPECT_EQ(pixel_kit::picture_pixel(1, 0), red);
  // With both directions doubled, source column 1 starts at column 2 and source row 1 at row 2, so
  // row 3 shows the white left end of the bottom row.
  EXPECT_EQ(pixel_kit::picture_pixel(2, 0), green);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 3), white);
}

TEST_F(ChartBasedDraw, TintedDrawsScaleChartZeroColours) {
  ASSERT_TRUE(session.ok);
  video::clear();
  const int ids[4] = {red_id, green_id, blue_id, white_id};
  // The first three are factors for red, green and blue, applied to each slot, not one factor per
  // slot: white in slot 3 is halved although half[3] is 1.0. 234 * 0.5 is 117, cut to 112, and 255
  // * 0.5 is 127, cut to 120.
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  SDL_Rect src{0, 0, 16, 2}, dst{0, 0, 16, 2};
  video::draw::img4_tint(image.get(), ids, half, &src, &dst, video::_color_surface);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 0), (rgb{112, 0, 0}));  // 117 rounded down to a multiple of 8
  EXPECT_EQ(pixel_kit::picture_pixel(1, 0), (rgb{0, 120, 0}));
  EXPECT_EQ(pixel_kit::picture_pixel(3, 0), (rgb{112, 120, 120}));
}

// The direct copies of opaque draws must give exactly SDL's pixels: compare against SDL's own tinted
// blit of the same layers, at random places with random masks and clip rectangles; stretched draws
// also at random sizes, larger and smaller than the source.
void expect_sdls_pixels(std::mt19937& rng, bool stretched) {
  SDL_Surface* reference = nvl::surface::create(160, 144);
  ASSERT_NE(reference, nullptr);
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + int(rng() % 12), h = 1 + int(rng() % 12);
    std::vector<unsigned char> pixels(size_t(w * h));
    for (auto& p : pixels) p = static_cast<unsigned char>(rng() % 6);
    auto bytes = pixel_kit::qif(w, h, pixels);
    iif img;
    make_iif_from_file_data(&img, reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    // A grey mask pixel exercises the channel arithmetic, not just white.
    if (rng() % 2) put_pixel32(img._surface[rng() % 4], int(rng() % w), int(rng() % h), 0x00806040);
    unsigned short ids[4];
    for (auto& id : ids) id = static_cast<unsigned short>(rng() % 64000);
    const int sx = int(rng() % 8) - 4, sy = int(rng() % 8) - 4;
    // The source may start up to 4 pixels before the layer or 3 pixels into it, and the target may
    // begin 10 pixels before the picture or lie wholly past it, so both rectangles are tested
    // beyond their edges.
    __nvn_rect<int> src(sx, sy, w, h), dst(int(rng() % 180) - 10, int(rng() % 164) - 10, w, h);
    if (stretched) {
      // About three rounds in four take a source that starts inside the layer but may run past its
      // far edge; the rest keep the shifted one from above.
      if (rng() % 4) src = {int(rng() % w), int(rng() % h), 1 + int(rng() % w), 1 + int(rng() % h)};
      dst._w = 1 + int(rng() % 170);
      dst._h = 1 + int(rng() % (rng() % 2 ? 150 : 12));
    }
    SDL_Rect clip_rect{int(rng() % 40), int(rng() % 40), 100, 90};
    const bool clipped = rng() % 2;

    pixel_kit::fill(video::_color_surface, {8, 16, 24});
    pixel_kit::fill(reference, {8, 16, 24});
    SDL_SetClipRect(video::_color_surface, clipped ? &clip_rect : nullptr);
    SDL_SetClipRect(reference, clipped ? &clip_rect : nullptr);

    video::draw::chart_based_draw(&img, 0, ids, &src, &dst, video::_color_surface);
    // The reference repeats the steps around the draw, bounds test and clip included, and leaves
    // only the copying of pixels to SDL. It comes second because SDL_SetSurfaceColorMod stays in
    // force on the image's layers and must not tint the draw under test.
    if (!out_of_bounds(dst)) {
      SDL_Rect s{src._x, src._y, src._w, src._h}, d{dst._x, dst._y, dst._w, dst._h};
      clip(d, s);
      for (int i = 0; i < 4; ++i) {
        const nvn_color c = palettes[0].get_color(ids[i]);
        SDL_SetSurfaceColorMod(img._surface[i], Uint8(c.r()), Uint8(c.g()), Uint8(c.b()));
        // SDL writes the clipped rectangle back into the target it is given, so each layer gets
        // fresh copies of both.
        SDL_Rect ls = s, ld = d;
        SDL_BlitScaled(img._surface[i], &ls, reference, &ld);
      }
      img.reset();
    }
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x)
        ASSERT_EQ(get_pixel32(video::_color_surface, x, y), get_pixel32(reference, x, y))
            << "round " << round << " at " << x << "," << y;
  }
  SDL_SetClipRect(video::_color_surface, nullptr);
  SDL_FreeSurface(reference);
}

TEST_F(ChartBasedDraw, GivesExactlySdlsPixels) {
  ASSERT_TRUE(session.ok);
  // A fixed seed gives the same 300 rounds on each run, so a failure can be found again by the
  // round number it prints.
  std::mt19937 rng(1997);
  expect_sdls_pixels(rng, false);
}

TEST_F(ChartBasedDraw, StretchedDrawsGiveExactlySdlsPixels) {
  ASSERT_TRUE(session.ok);
  std::mt19937 rng(2024);
  expect_sdls_pixels(rng, true);
}

// Overlapping layers, keyed and not, drawn in one pass must leave what SDL leaves copying them one
// after another: the last covering layer wins, transparent colours and missing layers show nothing.
TEST_F(ChartBasedDraw, OverlappingLayersGiveSdlsLayerByLayerPixels) {
  ASSERT_TRUE(session.ok);
  // Layer i covers columns i..i+4 of every row (white, grey on row 1); layer 2 has no key and
  // covers everything (black where it is empty).
  auto layered = [](bool missing_layer_1) {
    auto img = std::make_unique<iif>();
    img->_w = 8;
    img->_h = 3;
    for (int i = 0; i < 4; ++i) {
      if (missing_layer_1 && i == 1) continue;
      SDL_Surface* layer = nvl::surface::create(8, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = i; x < i + 5; ++x) put_pixel32(layer, x, y, y == 1 ? 0x00806040 : nvl::surface::white);
      if (i != 2) nvl::surface::key_black(layer);
      img->_surface[i] = layer;
    }
    return img;
  };
  const unsigned short opaque[4] = {red_id, green_id, blue_id, white_id};
  const unsigned short some_clear[4] = {red_id, NVN_COLOR_CHROMA_KEY, blue_id, NVN_COLOR_CHROMA_KEY};
  // With the top layer clear, layer 2 shows. Having no key, it paints black where it is empty and
  // hides layers 0 and 1 completely.
  const unsigned short top_clear[4] = {green_id, white_id, red_id, NVN_COLOR_CHROMA_KEY};
  const SDL_Rect inner_clip{3, 1, 150, 140};
  const struct {
    const char* name;
    const unsigned short* ids;
    bool missing_layer_1;
    SDL_Rect dst;
    const SDL_Rect* clip_rect;
  } cases[] = {
      {"inside", opaque, false, {20, 30, 8, 3}, nullptr},
      {"left edge", opaque, false, {-3, 0, 8, 3}, nullptr},
      {"bottom right corner", some_clear, false, {155, 142, 8, 3}, nullptr},
      {"clip rectangle", top_clear, false, {0, 0, 8, 3}, &inner_clip},
      {"missing layer", opaque, true, {150, 10, 8, 3}, &inner_clip},
      {"missing layer, top clear", top_clear, true, {-6, 141, 8, 3}, nullptr},
  };
  SDL_Surface* reference = nvl::surface::create(160, 144);
  ASSERT_NE(reference, nullptr);
  // A background that is not black makes the black pixels of the layer without a key visible to
  // the comparison.
  const Uint32 background = nvl::surface::rgb(8, 16, 24);
  for (const auto& c : cases) {
    auto img = layered(c.missing_layer_1);
    for (SDL_Surface* surface : {video::_color_surface, reference}) {
      SDL_SetClipRect(surface, nullptr);
      pixel_kit::fill(surface, {8, 16, 24});
    }
    SDL_SetClipRect(video::_color_surface, c.clip_rect);
    SDL_SetClipRect(reference, c.clip_rect);
    __nvn_rect<int> src(0, 0, 8, 3), dst(c.dst.x, c.dst.y, c.dst.w, c.dst.h);
    video::draw::chart_based_draw(img.get(), 0, c.ids, &src, &dst, video::_color_surface);

    SDL_Rect s{0, 0, 8, 3}, d = c.dst;
    clip(d, s);
    for (int i = 0; i < 4; ++i) {
      const nvn_color col = palettes[0].get_color(c.ids[i]);
      if (!img->_surface[i] || col.a() == 0) continue;
      SDL_SetSurfaceColorMod(img->_surface[i], Uint8(col.r()), Uint8(col.g()), Uint8(col.b()));
      SDL_Rect ls = s, ld = d;
      SDL_BlitSurface(img->_surface[i], &ls, reference, &ld);
    }
    img->reset();
    int drawn = 0;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x) {
        const Uint32 want = get_pixel32(reference, x, y);
        // Two untouched pictures would also match; the count proves that the case drew something.
        drawn += want != background;
        ASSERT_EQ(get_pixel32(video::_color_surface, x, y), want) << c.name << " at " << x << "," << y;
      }
    EXPECT_GT(drawn, 0) << c.name;
  }
  SDL_SetClipRect(video::_color_surface, nullptr);
  SDL_FreeSurface(reference);
}

// A map cell drawn from its kept tinted pixels gives chart_based_draw's pixels wherever it lands and
// whatever clips it, and follows its colours as the palette changes them: to another colour, to
// transparent, to half transparent (which SDL draws), and back.
TEST_F(ChartBasedDraw, CellsGiveChartBasedDrawsPixelsAndFollowTheirColours) {
  ASSERT_TRUE(session.ok);
  // Reds 10, 20, 30, 40 are the cell's four slots; 200 is no slot, a pixel its masks leave uncovered.
  SDL_Surface* image = nvl::surface::create(8, 8);
  ASSERT_NE(image, nullptr);
  const int reds[5] = {10, 20, 30, 40, 200};
  // 3 and 5 share no factor, so each row of 8 runs through all five reds, and a shift by one
  // column or row changes the pixels.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) put_pixel32(image, x, y, nvl::surface::rgb(Uint8(reds[(x * 3 + y) % 5]), 0, 0));
  tile_graphic cell(image, 0);
  SDL_FreeSurface(image);
  ASSERT_EQ(cell._color_size, 4);

  const int chart = video::draw::cell_chart;
  nvn_color kept[4];
  // The palette entries belong to the whole program; these four are saved here and put back at the
  // end.
  for (int i = 0; i < 4; ++i) kept[i] = palettes[chart].get_color(cell._colors[i]);
  const nvn_color first[4] = {{200, 0, 0, 255}, {0, 160, 0, 255}, {0, 0, 120, 255}, {80, 80, 80, 255}};
  const SDL_Rect inner_clip{3, 2, 150, 139};
  const struct {
    const char* name;
    SDL_Rect src, dst;
    const SDL_Rect* clip_rect;
  } cases[] = {
      {"inside", {0, 0, 8, 8}, {20, 30, 8, 8}, nullptr},
      {"left and top edges", {0, 0, 8, 8}, {-3, -5, 8, 8}, nullptr},
      {"bottom right corner", {0, 0, 8, 8}, {155, 140, 8, 8}, nullptr},
      {"clip rectangle", {0, 0, 8, 8}, {0, 0, 8, 8}, &inner_clip},
      {"part of the cell", {2, 3, 5, 3}, {40, 40, 5, 3}, nullptr},
      {"source past the cell", {-2, 5, 8, 8}, {60, 60, 8, 8}, &inner_clip},
      {"stretched", {0, 0, 8, 8}, {70, 70, 16, 12}, nullptr},
  };
  // The changes add up: each sets one slot, and the others keep what the steps before gave them.
  // From the third change on slot 1 stays transparent, so the half transparent and the last opaque
  // colour are tested beside a gap.
  const struct {
    const char* name;
    int slot;
    nvn_color colour;
  } changes[] = {
      {"first colours", 0, first[0]},
      {"another colour", 2, {0, 255, 255, 255}},
      {"a transparent slot", 1, {0, 0, 0, 0}},
      {"a half transparent slot", 3, {255, 255, 0, 128}},
      {"opaque again", 3, {255, 0, 255, 255}},
  };
  for (int i = 0; i < 4; ++i) palettes[chart].set_color(cell._colors[i], first[i]);
  SDL_Surface* reference = nvl::surface::create(160, 144);
  ASSERT_NE(reference, nullptr);
  for (const auto& change : changes) {
    // Only the palette is told of the new colour, so the cell has to notice by itself that its
    // kept pixels are out of date.
    palettes[chart].set_color(cell._colors[change.slot], change.colour);
    // Each case twice: the second draw copies what the first kept.
    for (int round = 0; round < 2; ++round)
      for (const auto& c : cases) {
        for (SDL_Surface* surface : {video::_color_surface, reference}) {
          SDL_SetClipRect(surface, nullptr);
          pixel_kit::fill(surface, {8, 16, 24});
          SDL_SetClipRect(surface, c.clip_rect);
        }
        __nvn_rect<int> src(c.src.x, c.src.y, c.src.w, c.src.h), dst(c.dst.x, c.dst.y, c.dst.w, c.dst.h);
        video::draw::cell_draw(&cell, &src, &dst, video::_color_surface);
        video::draw::chart_based_draw(&cell._iif, chart, cell._colors, &src, &dst, reference);
        int drawn = 0;
        for (int y = 0; y < 144; ++y)
          for (int x = 0; x < 160; ++x) {
            const Uint32 want = get_pixel32(reference, x, y);
            drawn += want != nvl::surface::rgb(8, 16, 24);
            ASSERT_EQ(get_pixel32(video::_color_surface, x, y), want)
                << change.name << ", " << c.name << ", round " << round << " at " << x << "," << y;
          }
        EXPECT_GT(drawn, 0) << change.name << ", " << c.name;
      }
  }
  for (int i = 0; i < 4; ++i) palettes[chart].set_color(cell._colors[i], kept[i]);
  SDL_SetClipRect(video::_color_surface, nullptr);
  SDL_FreeSurface(reference);
}

TEST(FlipSurface, MirrorsByFlags) {
  SDL_Surface* s = nvl::surface::create(3, 2);
  ASSERT_NE(s, nullptr);
  auto fill = [&] {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) put_pixel32(s, x, y, Uint32(10 * y + x));
  };
  // Each pixel holds 10 * y + x, so a value names the place it came from. Flag 1 swaps left and
  // right, and the top left becomes 2; flag 2 swaps top and bottom, and it becomes 10; flag 3 does
  // both and gives 12. 4 and -1 change nothing, although -1 has both low bits set.
  const struct {
    int flags;
    Uint32 top_left, top_right, bottom_left;
  } cases[] = {{0, 0, 2, 10}, {4, 0, 2, 10}, {-1, 0, 2, 10}, {1, 2, 0, 12}, {2, 10, 12, 0}, {3, 12, 10, 2}};
  for (const auto& c : cases) {
    fill();
    EXPECT_EQ(flip_surface(s, c.flags), s);
    EXPECT_EQ(get_pixel32(s, 0, 0), c.top_left) << c.flags;
    EXPECT_EQ(get_pixel32(s, 2, 0), c.top_right) << c.flags;
    EXPECT_EQ(get_pixel32(s, 0, 1), c.bottom_left) << c.flags;
  }
  // Outside the surface nothing is read or written.
  put_pixel32(s, 3, 0, 99);
  put_pixel32(s, -1, 0, 99);
  EXPECT_EQ(get_pixel32(s, 3, 0), 0u);
  EXPECT_EQ(get_pixel32(s, 0, 2), 0u);
  SDL_FreeSurface(s);
}

class ImageCache : public Video {
 protected:
  program_folder folder;
  void TearDown() override {
    // Cached images outlive the test and are found by name, so without this a later test could get
    // an image read from a folder that is gone.
    video::nuke_textures();
    Video::TearDown();
  }
};

TEST_F(ImageCache, ReadsEachImageOnceAndSharesIt) {
  pixel_kit::write_image("pixels.bmp", 2, 1, {1, 4});
  iif* first = video::load_image("pixels.bmp");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_w, 2);
  EXPECT_EQ(first->_h, 1);
  // iif_id grows with each attempt to read an image, so an unchanged value shows that the cache
  // answered without going to the disk.
  const int reads = iif_id;
  EXPECT_EQ(video::load_image("pixels.bmp"), first);
  EXPECT_EQ(iif_id, reads);
  // The same file named with another extension, or a stray character after it, is another entry.
  for (const char* name : {"pixels.png", "pixels.bmpx"}) {
    iif* other = video::load_image(name);
    ASSERT_NE(other, nullptr) << name;
    EXPECT_NE(other, first);
    EXPECT_EQ(other->_w, 2) << name;
  }
}

TEST_F(ImageCache, AMissingImageFallsBackOnceToTheErrorImage) {
  pixel_kit::write_error_image(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  testing::internal::CaptureStdout();
  iif* fallback = video::load_image("missing.bmp");
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->_w, 3);
  EXPECT_NE(out.find("ERROR\tFailed loading image! (missing.bmp)"), std::string::npos) << out;

  // The missing image is not looked up again, and the fallback (now gone from the disk) is shared.
  std::remove((std::string(system_storage::get_content_directory()) + "error.bmp").c_str());
  const int reads = iif_id;
  testing::internal::CaptureStdout();
  EXPECT_EQ(video::load_image("missing.bmp"), fallback);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(iif_id, reads);
  testing::internal::CaptureStdout();
  EXPECT_EQ(video::load_image("also/missing.bmp"), fallback);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(iif_id, reads + 1);  // its own attempt only

  // Releasing one path keeps the fallback for the others.
  video::remove_map("missing.bmp");
  // The two paths share one image, so dropping the first must not free it; otherwise this line
  // would read the width from freed memory.
  EXPECT_EQ(video::load_image("also/missing.bmp")->_w, 3);
}

TEST_F(ImageCache, WithoutAFallbackTheCacheHoldsNull) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(video::load_image("nothing.bmp"), nullptr);
  EXPECT_EQ(video::load_image("nothing.bmp"), nullptr);
  testing::internal::GetCapturedStdout();
  __nvn_rect<int> src(0, 0, 8, 8), dst(0, 0, 8, 8);
  const unsigned short ids[4] = {};
  // With neither an image nor a target surface, the draw must return before it uses either.
  video::draw::chart_based_draw(video::load_image("nothing.bmp"), 0, ids, &src, &dst, nullptr);
}

TEST_F(ImageCache, ReleasingByImageDropsItsEntry) {
  pixel_kit::write_image("a.bmp", 1, 1, {1});
  iif* a = video::load_image("a.bmp");
  ASSERT_NE(a, nullptr);
  const int reads = iif_id;
  video::free_iif_from_video(a);
  iif* again = video::load_image("a.bmp");
  ASSERT_NE(again, nullptr);
  // a is freed and must not be used from here on. The counter, not the pointer, proves the new
  // read, since a new image may get the old address.
  EXPECT_EQ(iif_id, reads + 1);
  iif stranger;
  // An id of -5 matches no cached image, so freeing the stranger, like freeing null, must leave
  // the entry for a.bmp in place.
  stranger._id = -5;
  video::free_iif_from_video(&stranger);
  video::free_iif_from_video(nullptr);
  EXPECT_EQ(video::load_image("a.bmp"), again);
}

}  // namespace GLIMMERKIN_TEST_FILE
