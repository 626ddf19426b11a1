/*
 * Builds, copies and recolours the elements placed on a map. Each element owns a text buffer of
 * one fixed size, so copying moves whole buffers without measuring the text. init_lumen fills the
 * table of light variants from which set_editor_lumen later picks the first colour.
 */
#include "norvane/core/map_elements.h"

#include <cstring>

#include "norvane/core/color.h"
#include "norvane/norvane.h"

namespace {

void copy_text(char* dst, const char* text) {
  int n = 0;
  if (text)
    for (; n < element_text_size - 1 && text[n]; ++n) dst[n] = text[n];
  dst[n] = 0;
}

}  // namespace

element::element(int id, int type, int prod, const char* text, __nvn_rect<int> rect)
    : _id(id), _usci(nvl::new_usci()), _prod(prod), _type(type), _str(new char[element_text_size]), _rect(rect) {
  copy_text(_str, text);
}

element::element(const element& other)
    : _id(other._id),
      _usci(other._usci),
      _prod(other._prod),
      _type(other._type),
      _str(new char[element_text_size]),
      _rect(other._rect),
      _lumen(other._lumen) {
  std::memcpy(_str, other._str, element_text_size);
  std::memcpy(_colors, other._colors, sizeof _colors);
  std::memcpy(_lumen_colors, other._lumen_colors, sizeof _lumen_colors);
}

element& element::operator=(const element& other) {
  if (this == &other) return *this;
  _id = other._id;
  _usci = other._usci;
  _prod = other._prod;
  _type = other._type;
  // The existing buffer is reused, as all of them have the same size.
  std::memcpy(_str, other._str, element_text_size);
  _rect = other._rect;
  std::memcpy(_colors, other._colors, sizeof _colors);
  std::memcpy(_lumen_colors, other._lumen_colors, sizeof _lumen_colors);
  _lumen = other._lumen;
  return *this;
}

element::~element() { delete[] _str; }

void element::init_lumen(nvn_color_id c) {
  for (int level = 1; level <= 3; ++level) _lumen_colors[level - 1] = static_cast<unsigned short>(lumen(c, level));
}

void element::set_editor_lumen(int level) {
  _lumen = level;
  // Levels 1..3 map to entries 0..2; another level is stored but leaves the colour alone.
  if (level >= 1 && level <= 3) _colors[0] = _lumen_colors[level - 1];
}
