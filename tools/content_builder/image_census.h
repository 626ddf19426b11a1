#pragma once
#include <string>
#include <vector>

// How a placeholder picture is drawn.
enum class paint_style {
  cells,     // outlined cells with frame numbers (the default)
  solid,     // filled with colour slot 0
  clear,     // fully transparent
  font,      // a font sheet at its cell layout
  box,       // nine-slice box frame of 8 x 8 pieces
  arrow,     // an arrow pointing the way its name says
  cursor,    // corner brackets
  screen,    // a full screen: a framed window with its name
  word,      // the name as a word on a plate
  walk,      // a walk sheet of 16 x 16 figures: facing by column pair, step by column
  portrait,  // a framed face with its name
  keypad,    // keys with letters
  scenery,   // sky, stars, clouds, buildings and full-screen overlays, by name
  diploma,   // the trivia card's 8 x 8 frame tiles, each cell in its role, and its hint arrows
  mark,      // a gender mark: the background in colour slot 0, the mark in slot 1
  outline,   // a one-pixel frame in colour slot 0 around a clear inside
  legs,      // the trousers screen: its background over the pieces the item and crafting screens cut
  dot,       // a small dot in colour slot 0 in its cell's corner, the rest clear: a mark beside text
  coin,      // coins: the falling coin's eight pictures of a turn, or the coin symbol in colour slot 0
  furniture, // room tiles of 8 x 8 in all four slots, each marked by its column and row; "x" pictures
             // are the second variation, drawn in other slots and crossed; the floor tilesets carry
             // no marks, only lines
};

// One picture the program names, relative to the content folder, and how to make it.
struct image_entry {
  std::string path;
  int w = 16;
  int h = 16;
  int cell_w = 0;  // 0: one cell the size of the picture
  int cell_h = 0;
  paint_style style = paint_style::cells;
};

// Every picture of the content set: the fixed census and every picture of the catalogue (from the
// program's own tables), sorted by path, without repeats.
std::vector<image_entry> image_census();
