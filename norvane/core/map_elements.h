#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_color_id.h"

// Size of an element's text buffer: 511 characters and the terminator.
constexpr int element_text_size = 512;

// A thing placed on a map: a zone, wall or entryway rectangle, a point or an entity, named by its
// product. Each element owns its text; copies get their own.
class element {
 public:
  int _id = 0;
  int _usci = 0;
  int _prod = 0;
  int _type = 0;  // 3 rectangle, 4 point, 5 entity
  char* _str = nullptr;
  __nvn_rect<int> _rect;
  unsigned short _colors[4] = {64001, 64001, 64001, 64001};
  unsigned short _lumen_colors[3] = {64001, 64001, 64001};
  int _lumen = 1;

  // text may be null (an empty text); it is cut at 511 characters.
  element(int id, int type, int prod, const char* text, __nvn_rect<int> rect);
  element(const element& other);
  element& operator=(const element& other);
  virtual ~element();

  virtual void draw(int x, int y, float) {
    (void)x;
    (void)y;
  }

  void init_lumen(nvn_color_id c);
  void set_editor_lumen(int level);
};

class rect_element : public element {
 public:
  rect_element(int id, int prod, const char* text, __nvn_rect<int> rect) : element(id, 3, prod, text, rect) {}
};

class point_element : public element {
 public:
  point_element(int id, int prod, const char* text, __nvn_rect<int> rect) : element(id, 4, prod, text, rect) {}
};

class entity_element : public element {
 public:
  entity_element(int id, int prod, const char* text, __nvn_rect<int> rect) : element(id, 5, prod, text, rect) {}
};
