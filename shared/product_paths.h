#pragma once
#include "norvane/core/smartstr.h"
#include "shared/product.h"

// Picture paths of catalogue entries, relative to the content folder. A product without a
// portrait or miniature yields the folder path alone.
smartstr get_portrait_path(const product* p);    // "portrait/" + folder + portrait file
smartstr get_miniature_path(const product* p);   // "miniature/" + folder + miniature file
// The miniature path where the product names a miniature file; otherwise an empty text, which names
// no picture (doors, hidden and static objects are never drawn from one of their own).
smartstr get_named_miniature_path(const product* p);

// The 56 x 56 portrait of a player look (products 190 to 195); "portrait/player/" for any other
// product. The bow item does not change it. The text lives for the whole run.
const char* get_player_portrait_path(int prod, int bow_item);
// The portrait of a player look; for any other product an empty text, which names no picture (a
// record not yet come, or one naming no look, shows no portrait).
const char* get_named_player_portrait_path(int prod);
