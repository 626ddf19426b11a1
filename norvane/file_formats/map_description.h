#pragma once
#include <string>

#include "norvane/core/map.h"

// A readable map description for making content, one directive a line ('#' starts a comment):
//   version N            format version byte (default 1)
//   mask N               flag bits; 4 adds the second layer (default 1)
//   size W H             size in tiles; must have a size code (10a^2 x 10b^2)
//   tileset W H NAME     a tileset of W x H tiles from the image NAME
//   rect ID PROD X Y W H [TEXT]   an element with a rectangle
//   place ID PROD X Y [TEXT]      an element of 16 x 16 pixels
//   layer N              then H lines of W gids each, for layer 0 or 1
// The element's class follows its product, as in the map file.
namespace nvl::map_description {

// Fills m (cleared first). Returns 0, or the number of the first faulty line with error set.
int parse(map* m, const std::string& text, std::string& error);

}  // namespace nvl::map_description
