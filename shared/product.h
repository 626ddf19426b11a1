#pragma once

// A catalogue entry: what a product number looks like, how big it is and which behaviour flags
// an entity of it starts with. Texts point at the catalogue's constant strings; an empty text
// means the product has no such picture.
struct product {
  int _id = 0;
  int _ele_type = 0;  // 3 map rectangle, 4 everything else
  const char* _name = "";
  unsigned short _mini_color[4] = {};
  unsigned short _portrait_color[4] = {};
  int _w = 0;
  int _h = 0;
  const char* _folder = "";     // with a trailing "/"
  const char* _portrait = "";   // file inside "portrait/" + _folder
  const char* _miniature = "";  // file inside "miniature/" + _folder
  char _mask[4] = {};
};

namespace shared {

// The highest product number; it also holds the record of every number the catalogue lacks.
constexpr int fallback_product = 285;

// The record of a product number, never null: numbers the catalogue lacks (negative ones
// included) give the one fallback record. The same number always gives the same pointer.
product* get_prod(int id);

}  // namespace shared
