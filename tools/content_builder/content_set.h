#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a content file is: it decides the disk extension and whether the bytes are enciphered.
enum class content_kind { image, map, music, sound };

struct manifest_row {
  std::string logical;  // relative to the content folder, as the program names it
  std::string disk;     // relative to the content folder, as it lies on disk
  content_kind kind;
  size_t size;
  uint32_t checksum;  // FNV-1a over the bytes on disk
};

// A level's spawn cell and doors (16-pixel cells), for the test server.
struct level_record {
  int id = 0;
  std::string file;
  int spawn_x = 0;
  int spawn_y = 0;
  struct door {
    int x, y, target;
    int number;        // the entryway's number on its map, as the server sends it with the entryway
    std::string text;  // the entryway's text; its second letter gives the passage's direction
    int step_off;      // the direction (1 up, 2 down, 3 left, 4 right) a player arriving there steps off
  };
  std::vector<door> doors;
  // A row of free cells where the test server walks other players.
  int lane_x = 0, lane_y = 0, lane_length = 0;
  // The traps the server places on the map, at 16-pixel cells.
  struct trap {
    int x, y, prod;
    std::string name;
  };
  std::vector<trap> traps = {};
  // An ice patch the test server starts a player beside: from ice_x rightwards, a wall after it.
  int ice_x = 0, ice_y = 0, ice_length = 0;
  // The characters the story's sequences look up, at 16-pixel cells; colour is the second of the
  // figure's four colours, 0 for the catalogue's.
  struct character {
    int x, y, prod, colour;
    std::string name;
  };
  std::vector<character> cast = {};
  // The static objects the server places with --props (radio, board, map, recycler), at 16-pixel
  // cells; hidden entities, so the map paints them.
  struct prop {
    int x, y, prod;
    std::string name;
  };
  std::vector<prop> props = {};
  // The cell whose elevator doors the map paints, where the test server stands its elevator
  // (--elevator) whatever the start; a negative column: none.
  int elevator_x = -1, elevator_y = -1;
};

// The content folder being written. Every file goes through add so the manifest lists it.
struct content_set {
  std::string _base;  // ends with '/'
  std::vector<manifest_row> _rows;
  std::vector<level_record> _levels;
  int _errors = 0;

  explicit content_set(std::string base);

  // The disk name below the content folder of a logical path: letters shifted, extension of kind.
  static std::string disk_name(const std::string& logical, content_kind kind);
  static const char* kind_name(content_kind kind);
  static uint32_t checksum(const std::vector<char>& bytes);

  // Writes a file of kind under its disk name; maps and music are enciphered first.
  void add(const std::string& logical, content_kind kind, std::vector<char> bytes);
  // Writes bytes under a name taken as it stands (the image fallback).
  void add_literal(const std::string& name, content_kind kind, const std::vector<char>& bytes);
  // "manifest.tsv": one "file" line per file, then "level" and "door" lines.
  void write_manifest();

 private:
  void write(const std::string& logical, const std::string& disk, content_kind kind, const std::vector<char>& bytes);
};
