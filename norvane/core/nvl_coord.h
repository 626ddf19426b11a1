#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

namespace nvl {

// The 16-pixel tile grid.
struct coord {
  // (i / 16) * 16, the division toward zero: -8 gives 0.
  static int floor16(int i) { return i / 16 * 16; }
  // i / n + 0.5 in single precision, truncated toward zero, times n: -40 gives -32 on 16.
  // A step of 0 leaves i as it is.
  static int round_n(int i, int n);
  static int round16(int i) { return round_n(i, 16); }
  static int div8_round(int i) { return round_n(i, 8); }
  // n * ((i + n / 2) / n) in integers; a step of 0 leaves i as it is.
  static int ceil_n(int i, int n) { return n == 0 ? i : n * ((i + n / 2) / n); }

  // The larger distance picks the axis; a tie goes vertical; equal points give none.
  static nvn_dir coordinates_to_dir(__TEMPLATE_O2<int> from, __TEMPLATE_O2<int> to);
  static __nvn_rect<int> move_rect(__nvn_rect<int> r, nvn_dir dir, int d);
  // The neighbouring tile position.
  static __nvn_rect<int> rect_fwd(__nvn_rect<int> r, nvn_dir dir) { return move_rect(r, dir, 16); }
  // A figure at (x1, y1) facing dir has (x2, y2) ahead of it on its own 16-pixel row or column.
  static bool looks_at(int x1, int y1, int x2, int y2, nvn_dir dir);
  // Whether a step (dx, dy) from (x, y) reaches or passes (tx, ty); never for a zero step.
  static bool destination_reached(int x, int y, int tx, int ty, int dx, int dy);
};

}  // namespace nvl
