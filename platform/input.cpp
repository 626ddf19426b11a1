#include "platform/input.h"

#include <climits>
#include <cstdio>

#include "norvane/os/fault_log.h"

namespace nvl {

bool input::_using_key_repeat = false;
input::key_map input::_keys_down;
input::key_map input::_keys_up;
input::key_map input::_keys_held;
SDL_Scancode input::_last_key_down = SDL_SCANCODE_UNKNOWN;
SDL_GameController* input::_game_controller = nullptr;
int input::_game_controller_key_1 = 0;
int input::_dpad_timer = 0;
int input::_dpad_size = 0;
nvn_dir input::_dpad_dirs[input::dpad_capacity];

// The second string is one registration whose binding part runs on past its first device.
const char* const input::controllers[2] = {
    "030000001008000001e5000000000000,Hyperkin Cadet,platform:Windows,a:b0,b:b1,back:b8,start:b9,"
    "dpup:-a1,dpdown:+a1,dpleft:-a0,dpright:+a0,",
    "03000000830500006020000000000000,iBuffalo SNES Controller,platform:Windows,a:b1,b:b0,x:b3,y:b2,"
    "back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,dpup:-a1,dpdown:+a1,dpleft:-a0,dpright:+a0,"
    "030000001008000001e5000000000000,NEXT SNES Controller,platform:Windows,a:b0,b:b1,back:b8,start:b9,"
    "dpup:-a0,dpdown:+a1,dpleft:-a1,dpright:+a0,"
    "030000004c050000c405000000000000,PS4 Controller,platform:Windows,a:b1,b:b2,x:b0,y:b3,back:b8,"
    "start:b9,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,",
};

namespace {

void note(const char* text) { log_app_event(0, 0, 0, 0, text); }

// The press counter only needs to stay below 0 once it got there; stopping at -1 keeps a long
// session from running it past the bottom of int.
void count_down(int& counter) {
  if (counter > -1) --counter;
}

// Started here rather than with the window: their device scan would delay the first frame.
constexpr Uint32 device_subsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_SENSOR;

}  // namespace

void input::init(int using_key_repeat) {
  _using_key_repeat = using_key_repeat != 0;
  if (SDL_WasInit(device_subsystems) != device_subsystems && SDL_InitSubSystem(device_subsystems) != 0) {
    // The keyboard still plays the game.
    std::printf("ERROR\tNo game controllers (%s); playing with the keyboard\n", SDL_GetError());
    log_app_event(WARNING, API, 0, 0, "No game controllers (%s)\n", SDL_GetError());
  }
  for (const char* mapping : controllers)
    if (SDL_GameControllerAddMapping(mapping) < 0) note("Mapping error!\n");
  // A plug-in opens controller 0 again; for the device already open SDL hands back the same handle.
  _game_controller = SDL_GameControllerOpen(0);
  if (_game_controller) note("Gamepad detected\n");
}

void input::clear() {
  _last_key_down = SDL_SCANCODE_UNKNOWN;
  count_down(_game_controller_key_1);
  _keys_down.clear();
  _keys_up.clear();
}

void input::key_down(SDL_Scancode key) {
  _keys_down[key] = true;
  _keys_held[key] = true;
  _last_key_down = key;
}

void input::key_up(SDL_Scancode key) {
  _keys_up[key] = true;
  _keys_held[key] = false;
}

void input::keyboard_down_event(const SDL_Event& event) { key_down(event.key.keysym.scancode); }

void input::keyboard_up_event(const SDL_Event& event) { key_up(event.key.keysym.scancode); }

void input::controller_down_event(const SDL_Event& event) {
  if (_game_controller_key_1 < 0) key_down(controller_conversion(event));
}

// Every release is taken: one dropped would leave its key held, and the player walking, until the
// button is pressed and let go again.
void input::controller_up_event(const SDL_Event& event) { key_up(controller_conversion(event)); }

SDL_Scancode input::controller_conversion(const SDL_Event& event) {
  switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A: return SDL_SCANCODE_Z;
    case SDL_CONTROLLER_BUTTON_B: return SDL_SCANCODE_X;
    case SDL_CONTROLLER_BUTTON_X: return SDL_SCANCODE_W;
    case SDL_CONTROLLER_BUTTON_Y: return SDL_SCANCODE_Q;
    case SDL_CONTROLLER_BUTTON_BACK: return SDL_SCANCODE_BACKSPACE;
    case SDL_CONTROLLER_BUTTON_START: return SDL_SCANCODE_ESCAPE;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return SDL_SCANCODE_A;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return SDL_SCANCODE_S;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDL_SCANCODE_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDL_SCANCODE_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDL_SCANCODE_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDL_SCANCODE_RIGHT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

bool input::get_key_repeat(SDL_Event* event) {
  return _using_key_repeat || (event && event->key.repeat != 0);
}

SDL_GameController* input::get_game_controller() { return _game_controller; }

// Lookups use find so that asking about a key never adds it to a map.
bool input::is_set(const key_map& keys, SDL_Scancode key) {
  auto it = keys.find(key);
  return it != keys.end() && it->second;
}

int input::scan_down_events(SDL_Scancode key) { return is_set(_keys_down, key); }
int input::scan_up_events(SDL_Scancode key) { return is_set(_keys_up, key); }
int input::scan_held_keys(SDL_Scancode key) { return is_set(_keys_held, key); }

input::key_map input::get_down_keys() { return _keys_down; }
input::key_map input::get_up_keys() { return _keys_up; }
input::key_map input::get_held_keys() { return _keys_held; }

bool input::game_key_down() {
  for (const auto& [key, down] : _keys_down)
    if (down) return true;
  return false;
}

SDL_Scancode input::get_last_key_down() { return _last_key_down; }

int input::any_action_button() {
  for (SDL_Scancode key : {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE})
    if (is_set(_keys_down, key)) return key;
  return 0;
}

// Scancode order: Right, Left, Down, Up.
nvn_dir input::first_arrow(const key_map& keys) {
  for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP})
    if (is_set(keys, key)) return nvn_dir(key);
  return nvn_dir();
}

nvn_dir input::get_dpad_down_dir() { return first_arrow(_keys_down); }
nvn_dir input::get_dpad_up_dir() { return first_arrow(_keys_up); }
nvn_dir input::get_dpad_held_dir() { return first_arrow(_keys_held); }

nvn_dir input::dpad_back() { return _dpad_size > 0 ? _dpad_dirs[_dpad_size - 1] : nvn_dir(); }

int input::dpad_timer(int delta_frames) {
  if (_dpad_size == 0)
    _dpad_timer = 0;
  else if (delta_frames > 0)
    _dpad_timer = _dpad_timer > INT_MAX - delta_frames ? INT_MAX : _dpad_timer + delta_frames;
  return _dpad_timer;
}

SDL_Scancode input::dir_to_dpad(nvn_dir dir) {
  switch (dir.get_char()) {
    case 1: return SDL_SCANCODE_UP;
    case 2: return SDL_SCANCODE_DOWN;
    case 3: return SDL_SCANCODE_LEFT;
    case 4: return SDL_SCANCODE_RIGHT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// Released directions leave before held ones are added, so a third held arrow, ignored while
// two are recorded, takes a freed place in the same frame.
void input::update_dpad() {
  const SDL_Scancode arrows[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP};
  bool any_held = false;
  for (SDL_Scancode key : arrows)
    if (!scan_held_keys(key)) remove_dpad_held(nvn_dir(key));
  for (SDL_Scancode key : arrows)
    if (scan_held_keys(key)) {
      emplace_back_dpad_held(nvn_dir(key));
      any_held = true;
    }
  if (!any_held) clear_dpad();
}

void input::emplace_back_dpad_held(nvn_dir dir) {
  for (int i = 0; i < _dpad_size; ++i)
    if (_dpad_dirs[i] == dir) return;
  if (_dpad_size < dpad_capacity) _dpad_dirs[_dpad_size++] = dir;
}

void input::remove_dpad_held(nvn_dir dir) {
  for (int i = _dpad_size - 1; i >= 0; --i)
    if (_dpad_dirs[i] == dir) remove_dpad(i);
}

void input::remove_dpad(int index) {
  if (index < 0 || index >= _dpad_size) return;
  for (int i = index; i + 1 < _dpad_size; ++i) _dpad_dirs[i] = _dpad_dirs[i + 1];
  _dpad_dirs[--_dpad_size] = nvn_dir();
}

void input::clear_dpad() {
  for (nvn_dir& dir : _dpad_dirs) dir = nvn_dir();
  _dpad_size = 0;
  _dpad_timer = 0;
}

}  // namespace nvl
