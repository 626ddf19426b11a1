/*
 * Answers questions about a shape by walking its list of rectangles: the overlap tests stop at the
 * first part that matches, and the edges are extremes over all parts. Random positions first draw
 * a part, which advances the random state kept in nvl::math. The queries read the list itself
 * rather than _size, which add_rect refreshes after each insertion.
 */
#include "norvane/core/geometry.h"

#include <cstring>

#include "norvane/core/nvl_math.h"

std::unique_ptr<char[]> copy_title(const char* title) {
  if (!title) title = "";
  size_t n = std::strlen(title) + 1;
  std::unique_ptr<char[]> copy(new char[n]);
  std::memcpy(copy.get(), title, n);
  return copy;
}

void nvn_mesh::add_rect(const __nvn_rect<int>& r) {
  _rects.push_back(r);
  _size = static_cast<int>(_rects.size());
}

bool nvn_mesh::touches(const __nvn_rect<int>& r) const {
  for (const __nvn_rect<int>& part : _rects)
    if (part.collides(r)) return true;
  return false;
}

bool nvn_mesh::collides(const __nvn_rect<int>& r) const {
  for (const __nvn_rect<int>& part : _rects)
    if (part.touches(r)) return true;
  return false;
}

const __nvn_rect<int>* nvn_mesh::random_part() const {
  // An empty list has to leave here, because size() - 1 below would wrap around.
  if (_rects.empty()) return nullptr;
  return &_rects[nvl::math::rand_range(0, static_cast<unsigned>(_rects.size() - 1))];
}

int nvn_mesh::get_rand_x() const {
  const __nvn_rect<int>* part = random_part();
  // rand_range includes its upper bound: a part at x 32 that is 48 wide gives 32..64, and a tile
  // at 64 ends on the part's right edge, 80.
  return part ? static_cast<int>(nvl::math::rand_range(part->get_left(), part->get_right() - 16)) : 0;
}

int nvn_mesh::get_rand_y() const {
  const __nvn_rect<int>* part = random_part();
  return part ? static_cast<int>(nvl::math::rand_range(part->get_top(), part->get_bottom() - 16)) : 0;
}

template <typename Edge, typename Better>
static int outermost(const std::vector<__nvn_rect<int>>& rects, Edge edge, Better better) {
  if (rects.empty()) return 0;
  int result = edge(rects[0]);
  for (const __nvn_rect<int>& part : rects)
    if (better(edge(part), result)) result = edge(part);
  return result;
}

static bool less(int a, int b) { return a < b; }
static bool greater(int a, int b) { return a > b; }

int nvn_mesh::get_left() const { return outermost(_rects, [](const __nvn_rect<int>& r) { return r.get_left(); }, less); }
int nvn_mesh::get_top() const { return outermost(_rects, [](const __nvn_rect<int>& r) { return r.get_top(); }, less); }
int nvn_mesh::get_right() const {
  return outermost(_rects, [](const __nvn_rect<int>& r) { return r.get_right(); }, greater);
}
int nvn_mesh::get_bottom() const {
  return outermost(_rects, [](const __nvn_rect<int>& r) { return r.get_bottom(); }, greater);
}
