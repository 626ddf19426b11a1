#pragma once

// The pictures of clothing by clothing number; "0" where a number has none.
struct wear_content {
  static constexpr int slots = 256;
  static const char* _wear_paths[slots];

  static void init_wear();
};
