#pragma once
#include <SDL.h>

#include "norvane/core/geometry.h"

struct iif;
struct tile_graphic;

inline constexpr int picture_width = 160;
inline constexpr int picture_height = 144;
inline constexpr const char window_title[] = "Glimmerkin Ver. 2411";

// The window, the four 160 x 144 picture surfaces, the frame's clear, overlay and present steps, and
// the image cache. Everything is drawn in software; only present works at window size.
class video {
 public:
  static SDL_Window* _window;
  static SDL_Surface* _color_surface;          // the picture every part draws onto
  static SDL_Surface* _post_fx_color_surface;  // colour layer of the overlay step
  static SDL_Surface* _post_fx_mask_surface;   // with alpha: where the overlay applies
  static SDL_Surface* _post_fx_surface;        // the shown picture, scaled into the window

  // The hidden window at the pixel size, centred, and the surfaces. A window that cannot be made
  // ends the program through the fault log.
  static void init_video();
  static void destroy();
  static void clear();
  static void draw_overlay_surface(SDL_Surface& dst, SDL_Surface& mask, SDL_Surface& color);
  // Scales into the window and updates only the parts of the shown picture that differ from the one
  // presented last; the whole picture when the window asks for it again (exposed, shown, restored,
  // resized, a new pixel size or window surface).
  static void present();
  static void update_window_position_and_size();
  static void center_window();

  // The image of a content path such as "font/standard.bmp", read once and shared; a missing image
  // gives the content folder's "error.bmp", or null when that is missing too. Callers never
  // release what they get.
  static iif* load_image(const char* path);
  // A closed screen's image given back by path: its layers are freed, while the cache keeps the image,
  // which a sprite may still name and which then draws nothing; the next load_image of the path reads
  // the layers again into the same image. The fallback, shared by other paths, stays.
  static void release_image(const char* path);
  static void remove_map(const char* path);
  static void nuke_textures();
  static void free_iif_from_video(iif* image);

  class draw {
   public:
    // Paints the image's four masks in the colours that palette chart `chart` gives for the four
    // colour ids, clipped to the picture.
    static void chart_based_draw(iif* image, int chart, const unsigned short* colors, __nvn_rect<int>* src,
                                 __nvn_rect<int>* dst, SDL_Surface* target);
    // A map cell as chart_based_draw draws it in chart 1: at its own size, copied from the cell's tinted
    // pixels, tinted again only when its colours have changed.
    static constexpr int cell_chart = 1;
    static void cell_draw(tile_graphic* cell, __nvn_rect<int>* src, __nvn_rect<int>* dst, SDL_Surface* target);
    // The four masks in chart 0's colours scaled by a tint; no clipping, no alpha.
    static void img4_tint(iif* image, const int* colors, const float* tint, SDL_Rect* src, SDL_Rect* dst,
                          SDL_Surface* target);
    static void normal_draw(SDL_Surface* src, SDL_Rect* src_rect, SDL_Rect* dst_rect, SDL_Surface* target);
  };
};

// Every pixel transparent black.
void clear_pixel_data(SDL_Surface& surface);
// Shrinks dst to the picture and src with it, never below one source pixel.
void clip(SDL_Rect& dst, SDL_Rect& src);
// True when nothing of the rectangle can reach the picture (touching its edge is not out).
bool out_of_bounds(__nvn_rect<int>& r);
bool out_of_bounds(SDL_Rect& r);
// Pixel access on 32-bit surfaces; coordinates outside the surface read 0 and write nothing.
Uint32 get_pixel32(SDL_Surface* surface, int x, int y);
void put_pixel32(SDL_Surface* surface, int x, int y, Uint32 pixel);
// Mirrors in place: 1 left to right, 2 top to bottom, 3 both; other flags change nothing.
SDL_Surface* flip_surface(SDL_Surface* surface, int flags);
SDL_DisplayMode get_display_mode();
// SDL's last error, upper-cased, in a shared buffer.
const char* get_sdl_error();
