#pragma once

#include <memory>

class map;
struct tileset;

// Reading a ".nvq" map file of the content folder into a map, with its tile-set images.

// The deciphered bytes of a map file, in a buffer one byte longer; no data when the file cannot be
// read or holds 8 MiB or more.
struct map_file_bytes {
  std::unique_ptr<char[]> data;
  int size = 0;
};
map_file_bytes read_xor_map_file(const char* file);
// Reads, deciphers and parses the file at path (its extension forced to ".nvq") and loads the
// images of its tile sets. 0, or non-zero when the file cannot be read, is larger than the 8 MiB
// buffer leaves room for, or names no file and folder.
int open_xor_map(map* m, const char* path);
// initialize_map, then the map reader over the first size bytes of buffer; the reader's result.
int open_map(map* m, const char* buffer, const char* path, int size);
// Clears m and names it after path's file and folder; 1 when either is missing.
int initialize_map(map* m, const char* buffer, const char* path, int size);
// The tile set's image from the maps folder, cut into its tile graphics; an image that cannot be
// read leaves the set a blank image of its size and a file size of 0.
tileset* load_tileset_graphics(tileset* ts);
// The letter-shifted file of name below the maps folder with its extension forced; file holds
// nvl::path::capacity characters and is left empty when the path does not fit.
void maps_folder_file(char* file, const char* name, const char* extension);
