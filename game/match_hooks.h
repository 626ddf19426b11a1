#pragma once

// What events ask of the match and of its controller (the animated background and fighter
// pictures the core controller keeps), until the match exists. The defaults: no match runs, the
// controller is empty, and every operation does nothing.
struct match_hooks_set {
  bool (*running)();
  void (*clear)();  // ends the match
  void (*battle_start_special)(int bg_id);
  void (*create_local_allys)(int count);
  void (*start_learn_move)(const char* move);
  void (*replace_move_prompt)();
  bool (*end_of_round_doll)();
  // Shakes the text reel's shaker, waits for the speech box's final letter, opens the text reel.
  void (*health_counter_event)(int prev_hp, int new_hp, int max_hp);

  // The match controller.
  bool (*controller_empty)();
  void (*controller_update)(int frames);
  void (*set_background)(int bg_id);
  void (*stop_background)();
  void (*tint_background)(const float* rgba);
  void (*color_background)(const float* values);
  void (*color_swap_background)(int step);
  void (*destroy_background)();
};

extern match_hooks_set match_hooks;
extern const match_hooks_set default_match_hooks;
