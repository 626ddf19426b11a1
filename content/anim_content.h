#pragma once
#include <map>
#include <string>

// One frame of a sprite sheet animation.
struct animation_frame {
  int _x = 0;
  int _y = 0;
  int _w = 0;
  int _h = 0;
  int _offset_x = 0;
  int _offset_y = 0;
  char _anim_flip = 0;
};

struct animation_sequence {
  int _len = 0;
  animation_frame _frames[8] = {};  // frames past _len stay zero
};

// The folder word of each entity operation and the animation sequences by key ("walk/up",
// "bug/walk/horiz"). Filled once at start-up, read-only afterwards.
struct anim_content {
  static constexpr int operations = 41;

  static const char* _anim_paths[operations];
  static std::map<std::string, animation_sequence, std::less<>> _anim_sequences;

  static void init_animations();
  static void make_animation_paths();
  static void make_animations_sequences();
  // A key already present keeps its first sequence.
  static void add_animation(const char* path, const animation_sequence& seq);

  // The folder word of an operation; null for a number outside 0..40.
  static const char* anim_path(int opr);
  // The sequence of a key, or null when there is none.
  static const animation_sequence* find(const char* key);
};
