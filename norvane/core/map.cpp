/*
 * Manages a map's tile layers, tilesets and elements and keeps its tile ids consistent. Ids follow
 * from the order and sizes of the tilesets, so removing or swapping tilesets changes the list,
 * rebuilds the derived tables through init_gids and then rewrites the cells. Adding a tileset
 * leaves those tables to a later init_gids call. A layer is one block reached through column
 * pointers, and resizing copies it into a fresh one.
 */
#include "norvane/core/map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_path.h"

namespace {

// Names are compared with the extension ".bmp", so "a", "a.qif" and "a.bmp" name one tileset.
bool names_same_tileset(const char* a, const char* b) {
  char x[nvl::path::capacity], y[nvl::path::capacity];
  nvl::path::copy(x, a);
  nvl::path::copy(y, b);
  nvl::path::fix_extension(x, ".bmp");
  nvl::path::fix_extension(y, ".bmp");
  return std::strcmp(x, y) == 0;
}

// The ids run from 1 across the tilesets in list order; f(pos, first id) for each.
template <typename F>
void number_tilesets(tileset** list, int n, F f) {
  // Id 0 is the empty cell. Tilesets of 100 and 50 tiles give f(0, 1) and f(1, 101).
  int first = 1;
  for (int i = 0; i < n; ++i) {
    f(i, first);
    first += list[i]->_gid_size;
  }
}

template <typename F>
void for_each_cell(map* m, F f) {
  for (gid** layer : m->_layers)
    if (layer)
      for (int x = 0; x < m->_w; ++x)
        for (int y = 0; y < m->_h; ++y) f(layer[x][y]);
}

}  // namespace

map::~map() {
  // Clearing leaves null pointers and zero counts behind, so it may already have run before this.
  nvl::nvq::clear_map(this);
}

namespace nvl {

bool sz::sztoi(int* w, int* h, char code) {
  // Code 23 leaves a = 2 and c = 3, a map of 40 x 90. The loop stops at 10, so code 20 reads as a
  // = 1, c = 10. Codes up to 10 return false, with both sizes written all the same.
  int c = static_cast<unsigned char>(code), a = 0;
  while (c > 10) {
    c -= 10;
    ++a;
  }
  *w = 10 * a * a;
  *h = 10 * c * c;
  return a > 0 && c > 0;
}

void sz::itosz(char* out, int w, int h) {
  // Reverses sztoi: 40 x 90 gives 23. A side that is not ten times a square rounds down, so 50 is
  // coded like 40.
  int a = static_cast<int>(math::sqrt(w / 10));
  int b = static_cast<int>(math::sqrt(h / 10));
  out[0] = static_cast<char>(10 * a + b);
}

unsigned char sz::increment_sz(char* code, int dw, int dh) {
  int c = static_cast<unsigned char>(*code);
  // Each digit moves only if its result stays in 2..8; otherwise that digit is kept. Code 23 with
  // steps 1 and -1 becomes 33, then 32. Adding tens leaves the ones digit alone, so the second
  // test still sees the old one.
  if (1 < dw + c / 10 && dw + c / 10 <= 8) c += 10 * dw;
  if (1 < dh + c % 10 && dh + c % 10 <= 8) c += dh;
  *code = static_cast<char>(c);
  return static_cast<unsigned char>(c);
}

// The columns point into one zeroed block: an unread layer costs no touched memory.
void nvq::alloc_tiles(gid**& t, int w, int h) {
  t = nullptr;
  if (w <= 0 || h <= 0) return;
  gid* cells = static_cast<gid*>(std::calloc(static_cast<size_t>(w) * h, sizeof(gid)));
  t = static_cast<gid**>(std::calloc(w, sizeof(gid*)));
  // Either allocation may have failed; free accepts null, so both can be released without telling
  // which.
  if (!cells || !t) {
    std::free(cells);
    std::free(t);
    t = nullptr;
    return;
  }
  for (int x = 0; x < w; ++x) t[x] = cells + static_cast<size_t>(x) * h;
}

void nvq::dealloc_tiles(gid**& t, int w, int h) {
  (void)h;
  // The first column pointer is also the start of the block that holds all the cells.
  if (t && w > 0) std::free(t[0]);
  std::free(t);
  t = nullptr;
}

void nvq::clear_gids(gid**& t, int x, int y, int x_end, int y_end) {
  for (int i = x; i < x_end; ++i)
    for (int j = y; j < y_end; ++j) t[i][j]._id = 0;
}

// Zero and negative ids empty the cell and return 174, so that code also comes back for a plain
// erase.
int nvq::set_tile_gid(gid* cell, int id) {
  if (id > 0) {
    cell->_id = id;
    return 0;
  }
  cell->_id = 0;
  return 174;
}

int nvq::add_tileset(map* m, const char* file, int w, int h) {
  for (int i = 0; i < m->_tileset_size; ++i) {
    if (names_same_tileset(m->_tilesets[i]->_filepath, file)) {
      std::printf("Error\tload_tileset(clevel*, const char*): Could not add tileset. (already value_already_exist)\n");
      return 171;
    }
  }
  // The list has no spare room, so it is copied into one a slot longer. _first_gids and the
  // graphics list keep their old state until init_gids runs.
  tileset** list = new tileset*[m->_tileset_size + 1];
  for (int i = 0; i < m->_tileset_size; ++i) list[i] = m->_tilesets[i];
  tileset* ts = make_tileset(file, w, h);
  list[m->_tileset_size++] = ts;
  delete[] m->_tilesets;
  m->_tilesets = list;
  m->_gid_size += ts->_gid_size;
  return 0;
}

int nvq::first_gid(tileset** list, int pos) {
  int first = 1;
  for (int i = 0; i < pos; ++i) first += list[i]->_gid_size;
  return first;
}

tileset* nvq::get_tileset(tileset** list, int n, int id) {
  int pos = get_tileset_pos(list, n, id);
  return pos < n ? list[pos] : nullptr;
}

int nvq::get_tileset_pos(tileset** list, int n, int id) {
  // n means not found, which get_tileset turns into null.
  int found = n;
  number_tilesets(list, n, [&](int pos, int first) {
    if (found == n && list[pos]->holds(first, id)) found = pos;
  });
  return found;
}

void nvq::init_gids(map* m) {
  m->_first_gids.assign(m->_tileset_size, 0);
  // Ends one past the last id: sizes 100 and 50 give first ids 1 and 101 and a _gid_size of 151,
  // so a list of that length can be indexed by id.
  m->_gid_size = 1;
  number_tilesets(m->_tilesets, m->_tileset_size, [&](int pos, int first) {
    tileset* ts = m->_tilesets[pos];
    if (!ts->_coords) ts->_coords = new tile_coords[ts->_gid_size];
    m->_first_gids[pos] = first;
    m->_gid_size = first + ts->_gid_size;
  });
  set_tile_graphic(m->_tile_graphics, m->tile_graphic_size, m->_tilesets, m->_tileset_size, m->_gid_size);
}

int nvq::delete_tileset(map* m, int pos) {
  // The last remaining tileset cannot be removed.
  if (m->_tileset_size <= 1 || pos < 0 || pos >= m->_tileset_size) return 173;
  tileset* gone = m->_tilesets[pos];
  // Read before the list shifts and the tileset is released; the cells below are still numbered
  // the old way.
  const int first = first_gid(m->_tilesets, pos), count = gone->_gid_size;
  for (int i = pos; i + 1 < m->_tileset_size; ++i) m->_tilesets[i] = m->_tilesets[i + 1];
  --m->_tileset_size;
  release_tileset(gone);
  // The graphics list still borrows from the released tileset until this rebuilds it.
  init_gids(m);
  // Cells of the removed tileset become empty; later tilesets' cells move down with their ids.
  for_each_cell(m, [&](gid& g) {
    // With sizes 100, 50 and 20, removing the second gives first = 101 and count = 50: cell 160
    // becomes 110, cell 120 becomes 0 and cell 50 stays.
    if (g._id >= first + count) g._id -= count;
    else if (g._id >= first) g._id = 0;
  });
  return 0;
}

void nvq::dealloc_tilesets(tileset**& list, int* n) {
  if (!list) return;
  for (int i = 0; i < *n; ++i) release_tileset(list[i]);
  delete[] list;
  list = nullptr;
  *n = 0;
}

void nvq::alphabetize_tilesets(map* m) {
  for (int pos = 0; pos + 1 < m->_tileset_size;) {
    const signed char* a = reinterpret_cast<const signed char*>(m->_tilesets[pos]->_filepath);
    const signed char* b = reinterpret_cast<const signed char*>(m->_tilesets[pos + 1]->_filepath);
    bool swap = false;
    // The first differing character decides. If one name is the start of the other, the pair keeps
    // its order.
    for (; *a && *b; ++a, ++b) {
      if (*a == *b) continue;
      swap = *b < *a;
      break;
    }
    if (swap) {
      // Swapping here renumbers the cells too. The scan then restarts, since the moved tileset may
      // also belong before earlier ones.
      increment_tileset_pos(m, pos);
      pos = 0;
    } else {
      ++pos;
    }
  }
}

namespace {

// Where the old extent starts in the new one for an anchor's column (0 left, 1 centre, 2 right).
int anchor_offset(int place, int size, int old_size) {
  if (place == 0) return 0;
  if (place == 1) return size / 2 - old_size / 2;
  return size - old_size;
}

}  // namespace

void nvq::realloc_tiles(map* m, int anchor, int w, int h) {
  if (w < 10 || w > 810 || h < 10 || h > 810) return;
  // Anchors 0..8 run row by row from top left to bottom right; 9 acts as 1, top centre.
  static const int columns[10] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 1};
  static const int rows[10] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0};
  if (anchor < 0 || anchor > 9) {
    std::printf("Error\tReAllocateTileSpace: Invalid anchor.\n");
    return;
  }
  const int dx = anchor_offset(columns[anchor], w, m->_w), dy = anchor_offset(rows[anchor], h, m->_h);
  // A positive offset shifts the destination, a negative one crops the source. Centred, a width
  // going from 40 to 90 gives 25, so the old columns land at 25..64; from 90 to 40 it gives -25,
  // and source columns 25..64 land at 0..39.
  __nvn_rect<int> dst(dx < 0 ? 0 : dx, dy < 0 ? 0 : dy, w < m->_w ? w : m->_w, h < m->_h ? h : m->_h);
  __nvn_rect<int> src(dx < 0 ? -dx : 0, dy < 0 ? -dy : 0, dst._w, dst._h);
  for (int i = 0; i < 2; ++i) {
    // The first layer is created even if it was absent, the second only if it exists or the mask
    // asks for it.
    if (i == 1 && !m->_layers[1] && !m->has_second_layer()) continue;
    gid** grid = nullptr;
    alloc_tiles(grid, w, h);
    if (m->_layers[i]) xfr_gids(grid, m->_layers[i], dst, src);
    dealloc_tiles(m->_layers[i], m->_w, m->_h);
    m->_layers[i] = grid;
  }
  m->_w = w;
  m->_h = h;
}

element* nvq::add_element(map* m, int id, int prod, const char* text, __nvn_rect<int> rect) {
  element** list = m->_rects;
  int* count = &m->_rect_size;
  int cap = map_max_rects;
  if (prod == 11) {
    list = m->_points;
    count = &m->_point_size;
    cap = map_max_points;
  } else if (prod >= 12) {
    list = m->_entities;
    count = &m->_entity_size;
    cap = map_max_entities;
  }
  // Tested before anything is allocated, so a full list returns null with nothing to free.
  if (*count >= cap) return nullptr;
  element* e = prod <= 10   ? static_cast<element*>(new rect_element(id, prod, text, rect))
               : prod == 11 ? static_cast<element*>(new point_element(id, prod, text, rect))
                            : static_cast<element*>(new entity_element(id, prod, text, rect));
  list[(*count)++] = e;
  return e;
}

void nvq::clear_elements(element** list, int* n) {
  for (int i = 0; i < *n; ++i) delete list[i];
  *n = 0;
  // Later slots keep their old pointers; the count, not a null entry, marks the end of the list.
  list[0] = nullptr;
}

int nvq::order_elements_numerically(element** list, int n) {
  // Swaps at most one pair a call, so a caller repeats until it gets 0: ids 3, 2, 1 take three
  // swaps and a fourth call that finds none.
  for (int i = 0; i + 1 < n; ++i) {
    if (list[i + 1]->_id < list[i]->_id) {
      element* t = list[i];
      list[i] = list[i + 1];
      list[i + 1] = t;
      return 1;
    }
  }
  return 0;
}

// The gid-to-graphic list borrows from the tilesets, so it goes with them.
void nvq::clear_map(map* m) {
  clear_elements(m->_rects, &m->_rect_size);
  clear_elements(m->_points, &m->_point_size);
  clear_elements(m->_entities, &m->_entity_size);
  delete[] m->_tile_graphics;
  m->_tile_graphics = nullptr;
  m->tile_graphic_size = 0;
  dealloc_tilesets(m->_tilesets, &m->_tileset_size);
  m->_first_gids.clear();
  m->_gid_size = 1;
  for (gid**& layer : m->_layers) dealloc_tiles(layer, m->_w, m->_h);
  m->_mask = 0;
}

}  // namespace nvl

// An id no tileset holds keeps no graphic.
void set_tile_graphic(tile_graphic**& list, int& size, tileset** tilesets, int n, int gid_size) {
  // A size of 0 means there is no list to free, so size and list have to change together.
  if (size != 0) delete[] list;
  // The parentheses zero the array, which leaves null for id 0 and for ids without a tileset.
  list = new tile_graphic*[gid_size]();
  size = gid_size;
  number_tilesets(tilesets, n, [&](int pos, int first) {
    for (int id = first; id < gid_size && id - first < tilesets[pos]->_gid_size; ++id)
      list[id] = get_tile_graphic(tilesets[pos], first, id);
  });
}

void swap_tile_gids(gid* cell, int a, int a_size, int b_size) {
  // With a = 1 and sizes 100 and 50, ids 1..100 become 51..150 and ids 101..150 become 1..50;
  // others stay.
  if (cell->_id >= a && cell->_id < a + a_size) cell->_id += b_size;
  else if (cell->_id >= a + a_size && cell->_id < a + a_size + b_size) cell->_id -= a_size;
}

void increment_tileset_pos(map* m, int pos) {
  if (pos < 0 || pos + 1 >= m->_tileset_size) return;
  tileset* a = m->_tilesets[pos];
  tileset* b = m->_tilesets[pos + 1];
  // Taken before the swap, because the cells are still numbered by the old order when they are
  // rewritten.
  const int first = nvl::nvq::first_gid(m->_tilesets, pos), a_size = a->_gid_size, b_size = b->_gid_size;
  m->_tilesets[pos] = b;
  m->_tilesets[pos + 1] = a;
  nvl::nvq::init_gids(m);
  for_each_cell(m, [&](gid& g) { swap_tile_gids(&g, first, a_size, b_size); });
}

void xfr_gids(gid**& dst, gid**& src, __nvn_rect<int> dst_rect, __nvn_rect<int> src_rect) {
  // Nothing is clipped here: both blocks must lie inside their grids.
  for (int i = 0; i < dst_rect._w; ++i)
    for (int j = 0; j < dst_rect._h; ++j)
      nvl::nvq::set_tile_gid(&dst[dst_rect._x + i][dst_rect._y + j], src[src_rect._x + i][src_rect._y + j]._id);
}
