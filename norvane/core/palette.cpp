#include "norvane/core/palette.h"

#include <cstdlib>
#include <new>
#include <type_traits>

nvn_palette palettes[3] = {nvn_palette(true), nvn_palette(false), nvn_palette(false)};

namespace {

// All-zero bytes are the zeroed colour, and a colour is a plain record, so calloc's storage holds them.
nvn_color* zeroed_colors() {
  static_assert(std::is_trivially_copyable_v<nvn_color> && std::is_trivially_destructible_v<nvn_color>);
  auto* colors = static_cast<nvn_color*>(std::calloc(nvn_palette::ENTRIES, sizeof(nvn_color)));
  if (!colors) throw std::bad_alloc();
  return colors;
}

}  // namespace

void nvn_palette::release_colors::operator()(nvn_color* colors) const { std::free(colors); }

nvn_palette::nvn_palette(bool full_range) : _colors(zeroed_colors()), _ramps_due(full_range) {}

void nvn_palette::make_8_11_11_color_group(nvn_color* dst, nvn_color base) {
  const float k = 1.0f / 39;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      dst[40 * y + x] = nvn_color(base.r(), static_cast<int>(static_cast<float>(y) * k * static_cast<float>(base.g())),
                                  static_cast<int>(static_cast<float>(x) * k * static_cast<float>(base.b())), 255);
}

void nvn_palette::generate_color_ramps() {
  _ramps_due = false;
  for (int i = 0; i < 40; ++i) make_8_11_11_color_group(&_colors[1600 * i], nvn_color(6 * i, 255, 255, 255));
  _colors[NVN_COLOR_CHROMA_KEY].set_alpha(0);
}

void nvn_palette::init_base_colors() {
  set_color(NVN_COLOR_CHROMA_KEY, nvn_color(0, 0, 0, 0));
  // Entry 15 is left as it was: white lives at 63999.
  const int entries[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, NVN_COLOR_WHITE, 16};
  const int codes[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                       0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0xFF7F7F};
  for (int i = 0; i < 17; ++i) set_color(entries[i], codes[i]);
}

void nvn_palette::world_color_swap(float level) {
  if (level == 7 || level == 8 || level == 9)
    for (int i = 6; i < level; ++i) darken_world_colors();
  else if (level == 10 || level == 11 || level == 12)
    for (int i = 9; i < level; ++i) brighten_world_colors();
}

// The low entries of the ramps of three in the location chart, in the order the steps take them.
static const int world_ramps[] = {4, 7, 10, 13, 16, 19, 22, 25};
// The first entries of the local pairs: building, roof, windows.
static const int local_pairs[] = {29, 31, 33};

void nvn_palette::darken_world_colors() {
  // A first pass over the purple ramp: with the pass below it moves purple two places a step.
  copy(16, 1);
  copy(17, 16);
  copy(18, 17);
  copy(0, 3);
  copy(3, 2);
  copy(2, 1);
  for (int low : world_ramps) {
    copy(low + 2, low + 1);
    copy(low + 1, low);
    copy(low, 1);
  }
  for (int first : local_pairs) {
    copy(first + 1, first);
    copy(first, 1);
  }
}

void nvn_palette::brighten_world_colors() {
  copy(16, 17);
  copy(17, 18);
  copy(18, 0);
  copy(1, 2);
  copy(2, 3);
  copy(3, 0);
  for (int low : world_ramps) {
    copy(low, low + 1);
    copy(low + 1, low + 2);
    copy(low + 2, 0);
  }
  for (int first : local_pairs) {
    copy(first, first + 1);
    copy(first + 1, 0);
  }
}

void nvn_palette::darken_interior_colors() {
  // Interior charts count from their darkest colour at 0; 13 stands alone between two ramps.
  auto ramp = [this](int low) {
    copy(low + 2, low + 1);
    copy(low + 1, low);
    copy(low, 0);
  };
  ramp(1);
  ramp(4);
  ramp(7);
  ramp(10);
  ramp(14);
  copy(13, 0);
  ramp(17);
}

// Walks 0..64000 and only accepts an entry whose every channel distance is at most 2 worse than
// the last accepted one's, so the walk follows the ramps toward the target instead of comparing all.
int find_colors(nvn_palette* p, int hex) {
  nvn_color target(hex);
  int last_r = 255, last_g = 255, last_b = 255, best = 255, best_index = 0;
  for (int i = 0; i <= 64000; ++i) {
    nvn_color c = p->get_color(i);
    int dr = std::abs(c.r() - target.r()), dg = std::abs(c.g() - target.g()), db = std::abs(c.b() - target.b());
    if (dr > last_r + 2 || dg > last_g + 2 || db > last_b + 2) continue;
    last_r = dr;
    last_g = dg;
    last_b = db;
    if (dr + dg + db < best) {
      best = dr + dg + db;
      best_index = i;
    }
  }
  return best_index;
}

int darken_color(int root, int offset) { return offset < -2 ? NVN_COLOR_WORLD_BLACK : root + offset; }

int brighten_color(int root, int offset) { return offset > 2 ? NVN_COLOR_WORLD_WHITE : root + offset; }
