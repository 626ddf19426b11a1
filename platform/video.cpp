#include "platform/video.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/globals.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/tile_graphic.h"
#include "norvane/core/nvl_path.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/palette.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

SDL_Window* video::_window = nullptr;
SDL_Surface* video::_color_surface = nullptr;
SDL_Surface* video::_post_fx_color_surface = nullptr;
SDL_Surface* video::_post_fx_mask_surface = nullptr;
SDL_Surface* video::_post_fx_surface = nullptr;

namespace {

// Images are shared: every path that fell back to "error.bmp" holds the one fallback image.
std::map<std::string, std::shared_ptr<iif>> image_cache;
std::shared_ptr<iif> error_image;
bool error_image_tried = false;

void trace(int count, const char* text) { log_app_event(TRACE, VIDEO, 0, count, text); }

std::shared_ptr<iif> read_image(const char* file) {
  std::unique_ptr<iif> image(load_iif_file(file));
  if (!image || image->_w <= 0 || image->_h <= 0 || !image->_surface[0]) return nullptr;
  return std::shared_ptr<iif>(image.release());
}

std::shared_ptr<iif> fallback_image() {
  if (!error_image_tried) {
    error_image_tried = true;
    error_image = read_image(system_storage::make_system_path(system_storage::get_content_directory(), "error.bmp"));
  }
  return error_image;
}

// The content file of an image path: letter-shifted below the content folder, stored as ".qif".
bool image_file(char* file, const char* path) {
  char joined[nvl::path::capacity];
  if (nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_content_directory(), path)) < 0)
    return false;
  nvl::path::encrypt_path(file, joined);
  if (!*file) return false;
  nvl::path::fix_extension(file, ".qif");
  return true;
}

// A picture changing in more bands of rows than this is presented in this many parts, the last taking in
// the rest. Apart, two small changes cost little more than one (another blit, another rectangle for the
// window), while one part around both scales everything between them.
constexpr int max_parts = 8;
constexpr int compare_block = 8;  // pixels compared at once when a changed row's columns are looked for
static_assert(picture_width % compare_block == 0);

// The first column below `limit` where two rows differ; `limit` when they are the same up to there.
int first_difference(const Uint32* a, const Uint32* b, int limit) {
  int x = 0;
  while (x + compare_block <= limit && std::memcmp(a + x, b + x, sizeof(Uint32) * compare_block) == 0)
    x += compare_block;
  while (x < limit && a[x] == b[x]) ++x;
  return x;
}

// One past the last column from `limit` on where two rows differ; `limit` when they are the same there.
int end_of_difference(const Uint32* a, const Uint32* b, int limit) {
  int x = picture_width;
  while (x - compare_block >= limit &&
         std::memcmp(a + x - compare_block, b + x - compare_block, sizeof(Uint32) * compare_block) == 0)
    x -= compare_block;
  while (x > limit && a[x - 1] == b[x - 1]) --x;
  return x;
}

// The picture the window shows, kept so that a frame presents only what changed since the last: at pixel
// size 6 the scaled blit and the window update are most of a frame, while a cursor or a typed letter
// changes a few hundred of the picture's pixels.
struct shown_picture {
  std::array<Uint32, picture_width * picture_height> pixels{};
  bool valid = false;          // something was presented since the window was made
  bool redraw = false;         // the window lost its content or changed its size
  SDL_Surface* screen = nullptr;
  int screen_w = 0, screen_h = 0;
  // What the last take found changed, in picture pixels: bands of adjacent changed rows, each as wide as
  // its rows changed.
  std::array<SDL_Rect, max_parts> parts{};
  int part_count = 0;

  // Finds the parts of the picture that differ from the one shown (the whole picture when the window needs
  // it again) and takes the picture as the one shown; false when nothing is to be presented.
  bool take(SDL_Surface* picture, SDL_Surface* window_surface) {
    const bool whole = !valid || redraw || window_surface != screen || window_surface->w != screen_w ||
                       window_surface->h != screen_h;
    part_count = 0;
    for (int y = 0; y < picture_height; ++y) {
      const Uint32* row = nvl::surface::row(picture, y);
      Uint32* kept = pixels.data() + y * picture_width;
      if (std::memcmp(kept, row, sizeof(Uint32) * picture_width) == 0) continue;
      if (!whole) add_row(y, kept, row);
      std::memcpy(kept, row, sizeof(Uint32) * picture_width);
    }
    if (whole) {
      parts[0] = SDL_Rect{0, 0, picture_width, picture_height};
      part_count = 1;
    }
    valid = true;
    redraw = false;
    screen = window_surface;
    screen_w = window_surface->w;
    screen_h = window_surface->h;
    return part_count > 0;
  }

  // Row y, which differs from the kept row: it joins the last part when that ends just above it (or when
  // every part is taken), widened to the row's changed columns, else it starts a part of its own. A
  // joining row is looked at only outside the part's columns: once a part spans the picture's width, as
  // when all of the picture changes, its rows cost no more than their comparison.
  void add_row(int y, const Uint32* kept, const Uint32* row) {
    SDL_Rect* last = part_count > 0 ? &parts[part_count - 1] : nullptr;
    if (!last || (y > last->y + last->h && part_count < max_parts)) {
      const int left = first_difference(kept, row, picture_width);
      parts[part_count++] = SDL_Rect{left, y, end_of_difference(kept, row, left) - left, 1};
      return;
    }
    const int x0 = first_difference(kept, row, last->x);
    const int x1 = end_of_difference(kept, row, last->x + last->w);
    *last = SDL_Rect{x0, last->y, x1 - x0, y + 1 - last->y};
  }
};

shown_picture shown;

// Window events arrive while any loop pumps them (the frame loop, the critical-error screen), on this
// thread; a watch sees them all, whoever takes them from the queue.
int SDLCALL watch_window_events(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT || !video::_window || event->window.windowID != SDL_GetWindowID(video::_window))
    return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: shown.redraw = true; break;
    default: break;
  }
  return 0;
}

// The picture is scaled in software already, so SDL's texture-backed window surface (OpenGL, which
// is software GL on a machine without a GPU) only adds an upload and a draw per frame. The plain
// framebuffer is the default; a user's own SDL_FRAMEBUFFER_ACCELERATION still decides.
void prefer_plain_framebuffer() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// SDL picks the window surface's path when the surface is first made; a texture-backed one belongs
// to a renderer of the window (the video layer makes none of its own).
void trace_window_path(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return;
  SDL_RendererInfo info;
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    log_app_event(TRACE, VIDEO, 0, 8, "Window surface drawn through the %s renderer\n", info.name);
  else
    trace(7, "Window surface on the plain framebuffer\n");
}

SDL_Surface* new_picture_surface() { return nvl::surface::create(picture_width, picture_height); }

// A colour-keyed mask copied with colour modulation and no blending: SDL takes its generic
// per-pixel path for that combination, and these loops give the same pixels many times faster.
// They apply only while both surfaces are of the one picture format.
bool plain_tint(SDL_Surface* layer, SDL_Surface* target) {
  SDL_BlendMode mode;
  return layer->format->format == nvl::surface::pixel_format && target->format->format == nvl::surface::pixel_format &&
         !(layer->flags & SDL_RLEACCEL) && SDL_GetSurfaceBlendMode(layer, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

Uint32 tinted(Uint32 p, Uint8 r, Uint8 g, Uint8 b) {
  if (p == nvl::surface::white) return nvl::surface::rgb(r, g, b);
  return nvl::surface::rgb(Uint8(((p >> 16) & 0xFF) * r / 255), Uint8(((p >> 8) & 0xFF) * g / 255),
                           Uint8((p & 0xFF) * b / 255));
}

// One opaque layer of a same-size draw: its mask, its transparent key if it has one, its tint.
struct tint_layer {
  SDL_Surface* surface = nullptr;
  bool keyed = false;
  Uint32 key = 0;
  Uint8 r = 0, g = 0, b = 0;
  Uint32 solid = 0;  // the tint of white, what nearly every covering mask pixel is
};

// Filled in place: a copy of the whole just after its byte-wide writes stalls on every tile.
void set_opaque_layer(tint_layer& t, SDL_Surface* layer, const nvn_color& c) {
  t.surface = layer;
  t.keyed = SDL_GetColorKey(layer, &t.key) == 0;
  t.r = Uint8(c.r());
  t.g = Uint8(c.g());
  t.b = Uint8(c.b());
  t.solid = nvl::surface::rgb(t.r, t.g, t.b);
}

// A covering mask pixel in its layer's tint.
inline Uint32 layer_pixel(Uint32 p, const tint_layer& l) {
  return p == nvl::surface::white ? l.solid : tinted(p, l.r, l.g, l.b);
}

// What lands of a same-size copy from a source of w x h pixels: both corners and the size, the
// rectangles clipped exactly as SDL clips them; false when nothing does.
struct same_size_span {
  long long sx, sy, dx, dy, w, h;
};
bool clip_same_size(const SDL_Rect& s, const SDL_Rect& d, int source_w, int source_h, const SDL_Rect& c,
                    same_size_span& out) {
  long long sx = s.x, sy = s.y, w = s.w, h = s.h, dx = d.x, dy = d.y;
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  w = std::min<long long>(w, source_w - sx);
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  h = std::min<long long>(h, source_h - sy);
  if (long long cut = c.x - dx; cut > 0) w -= cut, dx += cut, sx += cut;
  if (long long cut = dx + w - c.x - c.w; cut > 0) w -= cut;
  if (long long cut = c.y - dy; cut > 0) h -= cut, dy += cut, sy += cut;
  if (long long cut = dy + h - c.y - c.h; cut > 0) h -= cut;
  out = {sx, sy, dx, dy, w, h};
  return w > 0 && h > 0;
}

// Copying layers one after another leaves each pixel in the tint of the last layer that covers it;
// one pass gives that at once, reading the layers from the last and stopping at the first that covers
// (a tile's masks rarely overlap, so most pixels read one or two). A layer without a key covers every
// pixel, so the layers under it are never read. Each row's pointers and the keys are held in locals,
// so the pixel loop reads nothing but pixels: under the sanitizers every other read was checked too.
// All layers are of one size; the rectangles are clipped exactly as SDL clips them.
void tinted_copy(const tint_layer* layers, int count, const SDL_Rect& s, SDL_Surface* target, const SDL_Rect& d) {
  same_size_span span;
  if (!clip_same_size(s, d, layers[0].surface->w, layers[0].surface->h, target->clip_rect, span)) return;
  const long long sx = span.sx, sy = span.sy, dx = span.dx, dy = span.dy, w = span.w, h = span.h;

  int bottom = count - 1;
  while (bottom > 0 && layers[bottom].keyed) --bottom;
  const tint_layer* l = layers + bottom;
  const int shown = count - bottom;  // l[1..] all have keys; l[0] may not
  const Uint32 k0 = l[0].key, k1 = shown > 1 ? l[1].key : 0, k2 = shown > 2 ? l[2].key : 0;
  const Uint32 k3 = shown > 3 ? l[3].key : 0;
  const bool keyed0 = l[0].keyed;
  for (long long y = 0; y < h; ++y) {
    const int row = int(sy + y);
    const Uint32* f0 = nvl::surface::row(l[0].surface, row) + sx;
    const Uint32* f1 = shown > 1 ? nvl::surface::row(l[1].surface, row) + sx : nullptr;
    const Uint32* f2 = shown > 2 ? nvl::surface::row(l[2].surface, row) + sx : nullptr;
    const Uint32* f3 = shown > 3 ? nvl::surface::row(l[3].surface, row) + sx : nullptr;
    Uint32* to = nvl::surface::row(target, int(dy + y)) + dx;
    for (long long x = 0; x < w; ++x) {
      Uint32 p;
      if (shown > 3 && (p = f3[x]) != k3)
        to[x] = layer_pixel(p, l[3]);
      else if (shown > 2 && (p = f2[x]) != k2)
        to[x] = layer_pixel(p, l[2]);
      else if (shown > 1 && (p = f1[x]) != k1)
        to[x] = layer_pixel(p, l[1]);
      else if ((p = f0[x]) != k0 || !keyed0)
        to[x] = layer_pixel(p, l[0]);
    }
  }
}

// A same-size draw whose showing layers are all opaque, of one size and copied directly, in one
// pass; false (nothing drawn) when SDL must draw one of them.
bool copy_opaque_layers(iif& image, const nvn_color* color, const SDL_Rect& s, SDL_Surface* target,
                        const SDL_Rect& d) {
  tint_layer layers[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* layer = image._surface[i];
    const nvn_color& c = color[i];
    if (c.a() == 0) continue;
    if (c.a() != 255 || !plain_tint(layer, target)) return false;
    if (count > 0 && (layer->w != layers[0].surface->w || layer->h != layers[0].surface->h)) return false;
    set_opaque_layer(layers[count++], layer, c);
  }
  if (count > 0) tinted_copy(layers, count, s, target, d);
  return true;
}

// The cell's masks tinted in its colours, made once for those colours: each pixel drawn over a
// background of zeros and over one of ones, so a pixel the masks leave uncovered is the one that
// differs. False (nothing kept) when SDL must draw one of the masks, or a mask is not of the cell's
// size. The masks never change after the cell is made, so the colours alone say when it is stale.
bool tint_cell(tile_graphic& cell, const nvn_color* color, SDL_Surface* target) {
  if (cell._tinted && std::equal(color, color + 4, cell._tinted->colors)) return true;
  cell._tinted.reset();
  // A half-transparent colour is SDL's to draw: known before anything is made for it.
  for (int i = 0; i < 4; ++i)
    if (color[i].a() != 0 && color[i].a() != 255) return false;
  for (SDL_Surface* layer : cell._iif._surface)
    if (layer && (layer->w != tinted_cell::size || layer->h != tinted_cell::size)) return false;
  using surface_ptr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  surface_ptr over_zeros(nvl::surface::create(tinted_cell::size, tinted_cell::size), SDL_FreeSurface);
  surface_ptr over_ones(nvl::surface::create(tinted_cell::size, tinted_cell::size), SDL_FreeSurface);
  if (!over_zeros || !over_ones || target->format->format != over_zeros->format->format) return false;
  SDL_FillRect(over_ones.get(), nullptr, 0xFFFFFFFF);
  const SDL_Rect whole{0, 0, tinted_cell::size, tinted_cell::size};
  if (!copy_opaque_layers(cell._iif, color, whole, over_zeros.get(), whole) ||
      !copy_opaque_layers(cell._iif, color, whole, over_ones.get(), whole))
    return false;
  auto made = std::make_unique<tinted_cell>();
  tinted_cell& t = *made;
  for (int y = 0; y < tinted_cell::size; ++y) {
    const Uint32* zeros = nvl::surface::row(over_zeros.get(), y);
    const Uint32* ones = nvl::surface::row(over_ones.get(), y);
    t.covered[y] = 0;
    for (int x = 0; x < tinted_cell::size; ++x) {
      t.pixels[y][x] = zeros[x];
      if (zeros[x] == ones[x]) t.covered[y] = Uint8(t.covered[y] | 1u << x);
    }
  }
  std::copy(color, color + 4, t.colors);
  cell._tinted = std::move(made);
  return true;
}

// The kept cell copied as tinted_copy would draw its masks: covered pixels only; a row all covered
// at once.
void copy_tinted_cell(const tinted_cell& t, const SDL_Rect& s, SDL_Surface* target, const SDL_Rect& d) {
  same_size_span span;
  if (!clip_same_size(s, d, tinted_cell::size, tinted_cell::size, target->clip_rect, span)) return;
  const unsigned whole_span = (1u << span.w) - 1;
  for (long long y = 0; y < span.h; ++y) {
    const int row = int(span.sy + y);
    const Uint32* from = t.pixels[row] + span.sx;
    const unsigned covered = unsigned(t.covered[row]) >> span.sx & whole_span;
    Uint32* to = nvl::surface::row(target, int(span.dy + y)) + span.dx;
    if (covered == whole_span) {
      std::memcpy(to, from, size_t(span.w) * sizeof *to);
      continue;
    }
    for (long long x = 0; x < span.w; ++x)
      if (covered >> x & 1) to[x] = from[x];
  }
}

// The first of len destination pixels that takes source pixel k or a later one, under SDL's
// nearest-pixel stepping: step in 16.16 fixed point, starting from the middle of the first pixel.
int first_taking(long long k, Uint32 step, int len) {
  if (k == 0) return 0;
  return int(std::min<long long>(len, ((k << 16) - step / 2 + step - 1) / step));
}

// A stretched copy for rectangles that need no clipping: each source pixel covers a block of the
// destination, filled at once. False otherwise (or when the copy shrinks), so SDL must draw.
bool tinted_stretched_copy(SDL_Surface* layer, const SDL_Rect& s, SDL_Surface* target, const SDL_Rect& d, Uint8 r,
                           Uint8 g, Uint8 b) {
  const SDL_Rect& c = target->clip_rect;
  if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.w > layer->w - s.x || s.h > layer->h - s.y ||
      s.w > d.w || s.h > d.h || d.w > 0x7FFF || d.h > 0x7FFF || d.x < c.x || d.y < c.y ||
      d.w > c.x + c.w - d.x || d.h > c.y + c.h - d.y)
    return false;
  Uint32 key = 0;
  const bool keyed = SDL_GetColorKey(layer, &key) == 0;
  const Uint32 step_x = (Uint32(s.w) << 16) / Uint32(d.w), step_y = (Uint32(s.h) << 16) / Uint32(d.h);
  for (int j = 0; j < s.h; ++j) {
    const int top = first_taking(j, step_y, d.h), bottom = first_taking(j + 1, step_y, d.h);
    const Uint32* from = nvl::surface::row(layer, s.y + j) + s.x;
    for (int i = 0; i < s.w; ++i) {
      const int left = first_taking(i, step_x, d.w), right = first_taking(i + 1, step_x, d.w);
      if (keyed && from[i] == key) continue;
      SDL_Rect block{d.x + left, d.y + top, right - left, bottom - top};
      SDL_FillRect(target, &block, tinted(from[i], r, g, b));
    }
  }
  return true;
}

int saturate(long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// One axis of clip: the destination span is cut to [0, limit), the source loses as many pixels
// as the destination but keeps at least one.
void clip_axis(int& dpos, int& dlen, int& spos, int& slen, int limit) {
  long long dp = dpos, dl = dlen, sp = spos, sl = slen;
  if (long long over = dp + dl - limit; over > 0) {
    dl -= over;
    if (sl > 1) sl -= std::min(over, sl - 1);
  }
  if (dp < 0) {
    const long long under = -dp;
    dp = 0;
    dl -= under;
    if (sl > 1) {
      const long long k = std::min(under, sl - 1);
      sp += k;
      sl -= k;
    }
  }
  dpos = saturate(dp);
  dlen = saturate(dl);
  spos = saturate(sp);
  slen = saturate(sl);
}

bool out_of_picture(long long x, long long y, long long w, long long h) {
  return x > picture_width || x + w < 0 || y > picture_height || y + h < 0;
}

}  // namespace

void video::init_video() {
  trace(0, "Initializing video\n");
  trace(1, "Initializing window\n");
  prefer_plain_framebuffer();
  _window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 0, 0,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!_window) {
    log_app_event(APPLICATION_SHUTDOWN, VIDEO, 0, 2, "Window could not be created! (%s)\n", get_sdl_error());
    return;
  }
  trace(3, "Window initialization successful\n");
  SDL_SetWindowResizable(_window, SDL_FALSE);
  update_window_position_and_size();
  center_window();
  trace_window_path(_window);
  shown = shown_picture();
  SDL_AddEventWatch(watch_window_events, nullptr);
  _color_surface = new_picture_surface();
  _post_fx_color_surface = new_picture_surface();
  _post_fx_mask_surface = SDL_CreateRGBSurface(0, picture_width, picture_height, 32, 0x000000FF, 0x0000FF00,
                                               0x00FF0000, 0xFF000000);
  _post_fx_surface = new_picture_surface();
  trace(6, "Graphics initialization successful\n");
}

void video::destroy() {
  trace(0, "Cleaning up video components\n");
  nuke_textures();
  for (SDL_Surface** s : {&_color_surface, &_post_fx_color_surface, &_post_fx_mask_surface, &_post_fx_surface}) {
    SDL_FreeSurface(*s);
    *s = nullptr;
  }
  SDL_DelEventWatch(watch_window_events, nullptr);
  shown = shown_picture();
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
}

void video::clear() {
  SDL_Rect whole{0, 0, cache._system._window_width, cache._system._window_height};
  SDL_FillRect(_color_surface, &whole, SDL_MapRGB(_color_surface->format, 0, 0, 0));
  SDL_SetSurfaceBlendMode(_post_fx_mask_surface, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceBlendMode(_post_fx_color_surface, SDL_BLENDMODE_BLEND);
  clear_pixel_data(*_post_fx_mask_surface);
  clear_pixel_data(*_post_fx_color_surface);
}

void video::draw_overlay_surface(SDL_Surface& dst, SDL_Surface& mask, SDL_Surface& color) {
  if (dst.format->BytesPerPixel != 4 || mask.format->BytesPerPixel != 4 || color.format->BytesPerPixel != 4) return;
  const int w = std::min({dst.w, mask.w, color.w});
  const int h = std::min({dst.h, mask.h, color.h});
  // A mask without an alpha channel counts as opaque everywhere.
  const Uint32 alpha_mask = mask.format->Amask;
  // With the colour layer in the picture's own 8-bit-channel format, a pixel carries over as it is.
  const SDL_PixelFormat* f = color.format;
  const bool same_format = f->format == dst.format->format && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  const Uint32 rgb_mask = f->Rmask | f->Gmask | f->Bmask;
  for (int y = 0; y < h; ++y) {
    const Uint32* m = nvl::surface::row(&mask, y);
    const Uint32* c = nvl::surface::row(&color, y);
    Uint32* d = nvl::surface::row(&dst, y);
    // Most rows of most frames carry nothing on the overlay: a row all zeros (each pixel equal to the
    // next, the first zero) is passed over at the speed of memcmp, any other row tested whole at once.
    if (w > 0 && m[0] == 0 && std::memcmp(m, m + 1, size_t(w - 1) * sizeof *m) == 0) continue;
    if (alpha_mask) {
      Uint32 any = 0;
      for (int x = 0; x < w; ++x) any |= m[x];
      if (!(any & alpha_mask)) continue;
    }
    for (int x = 0; x < w; ++x) {
      if (alpha_mask && !(m[x] & alpha_mask)) continue;
      if (same_format) {
        if (c[x] & rgb_mask) d[x] = (c[x] & rgb_mask) | dst.format->Amask;
        continue;
      }
      Uint8 r, g, b;
      SDL_GetRGB(c[x], f, &r, &g, &b);
      if (r | g | b) d[x] = SDL_MapRGBA(dst.format, r, g, b, 255);
    }
  }
}

void video::present() {
  SDL_Surface* screen = SDL_GetWindowSurface(_window);
  if (!screen || !shown.take(_post_fx_surface, screen)) return;
  const int w = cache._system._window_width, h = cache._system._window_height;
  std::array<SDL_Rect, max_parts> window_parts;
  for (int i = 0; i < shown.part_count; ++i) {
    SDL_Rect src = shown.parts[i];
    const int x0 = src.x * w / picture_width, y0 = src.y * h / picture_height;
    const int x1 = (src.x + src.w) * w / picture_width, y1 = (src.y + src.h) * h / picture_height;
    window_parts[i] = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect dst = window_parts[i];
    SDL_BlitScaled(_post_fx_surface, &src, screen, &dst);
  }
  SDL_UpdateWindowSurfaceRects(_window, window_parts.data(), shown.part_count);
}

void video::update_window_position_and_size() {
  cache._system._window_width = cache._pixel_size * picture_width;
  cache._system._window_height = cache._pixel_size * picture_height;
  SDL_SetWindowSize(_window, cache._system._window_width, cache._system._window_height);
  shown.redraw = true;
}

void video::center_window() {
  const SDL_DisplayMode mode = get_display_mode();
  SDL_SetWindowPosition(_window, mode.w / 2 - cache._system._window_width / 2,
                        mode.h / 2 - cache._system._window_height / 2);
}

namespace {

std::shared_ptr<iif> read_path(const char* path) {
  char file[nvl::path::capacity];
  std::shared_ptr<iif> image = image_file(file, path) ? read_image(file) : nullptr;
  if (!image) {
    std::printf("ERROR\tFailed loading image! (%s)\n", path);
    log_app_event(DEBUG, VIDEO, 0, 0, "Failed loading image! (%s)\n", path);
  }
  return image;
}

// A cached image always has its first layer, unless it was given back.
void read_layers_again(iif& image, const char* path) {
  if (image._surface[0]) return;
  std::shared_ptr<iif> fresh = read_path(path);
  if (!fresh) return;  // it stays empty and draws nothing
  image._w = fresh->_w;
  image._h = fresh->_h;
  std::swap(image._surface, fresh->_surface);
}

}  // namespace

iif* video::load_image(const char* path) {
  if (auto found = image_cache.find(path); found != image_cache.end()) {
    if (found->second) read_layers_again(*found->second, path);
    return found->second.get();
  }
  std::shared_ptr<iif> image = read_path(path);
  if (!image) image = fallback_image();
  iif* result = image.get();
  image_cache.emplace(path, std::move(image));
  return result;
}

void video::release_image(const char* path) {
  auto found = image_cache.find(path);
  if (found != image_cache.end() && found->second && found->second != error_image) found->second->release_surfaces();
}

void video::remove_map(const char* path) { image_cache.erase(path); }

void video::nuke_textures() {
  image_cache.clear();
  error_image.reset();
  error_image_tried = false;
}

void video::free_iif_from_video(iif* image) {
  if (!image) return;
  auto found = std::find_if(image_cache.begin(), image_cache.end(),
                            [&](const auto& entry) { return entry.second && entry.second->_id == image->_id; });
  if (found != image_cache.end()) image_cache.erase(found);
}

namespace {

// The four layers' colours from palette chart `chart`; a missing layer keeps alpha 0 and is passed over.
void layer_colors(const iif& image, int chart, const unsigned short* colors, nvn_color* color) {
  for (int i = 0; i < 4; ++i)
    if (image._surface[i]) color[i] = palettes[chart].get_color(colors[i]);
}

}  // namespace

void video::draw::chart_based_draw(iif* image, int chart, const unsigned short* colors, __nvn_rect<int>* src,
                                   __nvn_rect<int>* dst, SDL_Surface* target) {
  if (!image || out_of_bounds(*dst) || chart < 0 || chart > 2) return;
  SDL_Rect s{src->_x, src->_y, src->_w, src->_h};
  SDL_Rect d{dst->_x, dst->_y, dst->_w, dst->_h};
  clip(d, s);
  if (d.w <= 0 || d.h <= 0) return;
  const bool same_size = s.w == d.w && s.h == d.h;
  nvn_color color[4];
  layer_colors(*image, chart, colors, color);
  // The direct copies leave the layers' modulation alone; only SDL's draws change it and put it back.
  if (same_size && copy_opaque_layers(*image, color, s, target, d)) return;
  bool modulated = false;
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* layer = image->_surface[i];
    const nvn_color& c = color[i];
    if (c.a() == 0) continue;  // fully transparent: the blend would leave every pixel as it was
    const Uint8 r = Uint8(c.r()), g = Uint8(c.g()), b = Uint8(c.b());
    if (c.a() == 255 && plain_tint(layer, target)) {
      if (same_size) {
        tint_layer one;
        set_opaque_layer(one, layer, c);
        tinted_copy(&one, 1, s, target, d);
        continue;
      }
      if (tinted_stretched_copy(layer, s, target, d, r, g, b)) continue;
    }
    modulated = true;
    SDL_SetSurfaceColorMod(layer, r, g, b);
    if (c.a() != 255) {
      SDL_SetSurfaceAlphaMod(layer, Uint8(c.a()));
      SDL_SetSurfaceBlendMode(layer, SDL_BLENDMODE_BLEND);
    }
    SDL_Rect ls = s, ld = d;
    SDL_BlitScaled(layer, &ls, target, &ld);
  }
  if (modulated) image->reset();
}

void video::draw::cell_draw(tile_graphic* cell, __nvn_rect<int>* src, __nvn_rect<int>* dst, SDL_Surface* target) {
  if (!cell || out_of_bounds(*dst)) return;
  SDL_Rect s{src->_x, src->_y, src->_w, src->_h};
  SDL_Rect d{dst->_x, dst->_y, dst->_w, dst->_h};
  clip(d, s);
  if (d.w <= 0 || d.h <= 0) return;
  nvn_color color[4];
  layer_colors(cell->_iif, cell_chart, cell->_colors, color);
  if (s.w == d.w && s.h == d.h && tint_cell(*cell, color, target))
    copy_tinted_cell(*cell->_tinted, s, target, d);
  else
    chart_based_draw(&cell->_iif, cell_chart, cell->_colors, src, dst, target);
}

void video::draw::img4_tint(iif* image, const int* colors, const float* tint, SDL_Rect* src, SDL_Rect* dst,
                            SDL_Surface* target) {
  if (!image) return;
  for (int i = 0; i < 4; ++i) {
    if (!image->_surface[i]) continue;
    nvn_color c = palettes[0].get_color(colors[i]);
    c *= tint;
    SDL_SetSurfaceColorMod(image->_surface[i], Uint8(c.r()), Uint8(c.g()), Uint8(c.b()));
    SDL_BlitScaled(image->_surface[i], src, target, dst);
  }
}

void video::draw::normal_draw(SDL_Surface* src, SDL_Rect* src_rect, SDL_Rect* dst_rect, SDL_Surface* target) {
  SDL_BlitScaled(src, src_rect, target, dst_rect);
}

void clear_pixel_data(SDL_Surface& surface) {
  SDL_FillRect(&surface, nullptr, SDL_MapRGBA(surface.format, 0, 0, 0, 0));
}

void clip(SDL_Rect& dst, SDL_Rect& src) {
  clip_axis(dst.x, dst.w, src.x, src.w, picture_width);
  clip_axis(dst.y, dst.h, src.y, src.h, picture_height);
}

bool out_of_bounds(__nvn_rect<int>& r) { return out_of_picture(r._x, r._y, r._w, r._h); }

bool out_of_bounds(SDL_Rect& r) { return out_of_picture(r.x, r.y, r.w, r.h); }

Uint32 get_pixel32(SDL_Surface* surface, int x, int y) {
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h || surface->format->BytesPerPixel != 4) return 0;
  return nvl::surface::row(surface, y)[x];
}

void put_pixel32(SDL_Surface* surface, int x, int y, Uint32 pixel) {
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h || surface->format->BytesPerPixel != 4) return;
  nvl::surface::row(surface, y)[x] = pixel;
}

SDL_Surface* flip_surface(SDL_Surface* surface, int flags) {
  if (flags < 1 || flags > 3 || !surface || surface->format->BytesPerPixel != 4) return surface;
  SDL_Surface* copy = SDL_DuplicateSurface(surface);
  if (!copy) return surface;
  for (int y = 0; y < copy->h; ++y) {
    for (int x = 0; x < copy->w; ++x) {
      const int tx = flags & 1 ? copy->w - 1 - x : x;
      const int ty = flags & 2 ? copy->h - 1 - y : y;
      put_pixel32(surface, tx, ty, get_pixel32(copy, x, y));
    }
  }
  SDL_FreeSurface(copy);
  return surface;
}

SDL_DisplayMode get_display_mode() {
  SDL_DisplayMode mode{};
  SDL_GetCurrentDisplayMode(0, &mode);
  return mode;
}

const char* get_sdl_error() {
  static char out[256];
  std::snprintf(out, sizeof out, "%s", SDL_GetError());
  for (char& c : out) c = nvl::str::to_upper(c);
  return out;
}
