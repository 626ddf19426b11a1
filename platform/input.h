#pragma once
#include <SDL.h>

#include <map>

#include "norvane/core/nvn_dir.h"

namespace nvl {

// This frame's keys (down, up, held), the held arrow keys as a d-pad list, and the open game
// controller, whose buttons arrive as keys. The frame loop feeds it; everything else asks.
class input {
 public:
  using key_map = std::map<SDL_Scancode, bool>;

  static constexpr int dpad_capacity = 2;

  static bool _using_key_repeat;
  static key_map _keys_down;
  static key_map _keys_up;
  static key_map _keys_held;
  static SDL_Scancode _last_key_down;
  static SDL_GameController* _game_controller;
  static int _game_controller_key_1;
  static int _dpad_timer;
  static int _dpad_size;
  // Oldest first. A third held direction is left out while two are recorded and takes the place a
  // released one frees, in that same frame.
  static nvn_dir _dpad_dirs[dpad_capacity];

  // The two mapping strings registered with SDL; SDL's own database covers every other device.
  static const char* const controllers[2];

  // Event intake.
  static void init(int using_key_repeat);
  static void clear();
  static void keyboard_down_event(const SDL_Event& event);
  static void keyboard_up_event(const SDL_Event& event);
  static void controller_down_event(const SDL_Event& event);
  static void controller_up_event(const SDL_Event& event);
  static SDL_Scancode controller_conversion(const SDL_Event& event);
  static bool get_key_repeat(SDL_Event* event);
  static SDL_GameController* get_game_controller();

  // Queries about this frame.
  static int scan_down_events(SDL_Scancode key);
  static int scan_up_events(SDL_Scancode key);
  static int scan_held_keys(SDL_Scancode key);
  static key_map get_down_keys();
  static key_map get_up_keys();
  static key_map get_held_keys();
  static bool game_key_down();
  static SDL_Scancode get_last_key_down();
  static int any_action_button();
  static nvn_dir get_dpad_down_dir();
  static nvn_dir get_dpad_up_dir();
  static nvn_dir get_dpad_held_dir();
  static nvn_dir dpad_back();
  static int dpad_timer(int delta_frames);
  static SDL_Scancode dir_to_dpad(nvn_dir dir);

  // The d-pad list: the held directions, oldest first.
  static void update_dpad();
  static void emplace_back_dpad_held(nvn_dir dir);
  static void remove_dpad_held(nvn_dir dir);
  static void remove_dpad(int index);
  static void clear_dpad();

 private:
  static void key_down(SDL_Scancode key);
  static void key_up(SDL_Scancode key);
  static bool is_set(const key_map& keys, SDL_Scancode key);
  static nvn_dir first_arrow(const key_map& keys);
};

}  // namespace nvl
