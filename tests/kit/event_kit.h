#pragma once
// Event-player tests: a fresh core controller and an empty queue for the length of a test, and
// recording stand-ins for what events ask of the interface, the match and the house: each call is
// one line, e.g. "speech_open down HELLO 0". The speech box's state, the hub and prompt running,
// the fader's velocity and the match's doll and controller are set by the test; the confirm boxes
// and text reels the fakes make are counted while alive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/match_hooks.h"
#include "game/message_hooks.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"

namespace event_kit {

using calls = std::vector<std::string>;

// The confirm box and the text reel the fakes make: the box answers its selected choice.
struct fake_box {
  int func1 = 0, func2 = 0;
  int selected = 1;
  __nvn_rect<int> rect;
};
struct fake_reel {
  bool running = true;
};

struct fakes {
  static inline calls log;
  static inline int speech_state = 0;
  static inline int speech_z = 2;
  static inline bool hub_running = false;
  static inline bool prompt_running = false;
  static inline int fader_velocity = 0;
  static inline bool doll_shows = false;
  static inline bool match_controller_empty = true;
  static inline int boxes = 0;  // confirm boxes alive
  static inline int reels = 0;  // text reels alive
  static inline int screen_id = 0;  // the hub's active screen
  static inline bool loading_held = false;  // a loading screen runs and holds until a level lets it go

  static void note(const std::string& line) { log.push_back(line); }
  static std::string dir(nvn_dir d) { return d == nvn_dir::UP ? "up" : d == nvn_dir::DOWN ? "down" : std::to_string(int(d)); }

  static void install() {
    log.clear();
    speech_state = 0;
    speech_z = 2;
    hub_running = prompt_running = doll_shows = false;
    match_controller_empty = true;
    fader_velocity = 0;
    loading_held = false;
    boxes = reels = 0;

    interface_hooks& g = gui_hooks;
    g.speech_open = [](const char* text, nvn_dir d, char mask) {
      note("speech_open " + dir(d) + " " + text + " " + std::to_string(int(mask)));
      speech_state = 1;
    };
    g.speech_running = [] { return speech_state != 0; };
    g.speech_state = [] { return speech_state; };
    g.speech_z = [] { return speech_z; };
    g.speech_clear = [] {
      note("speech_clear");
      speech_state = 0;
    };
    g.speech_advance = [] { note("speech_advance"); };
    g.speech_draw = [](int x, int y) { note("speech_draw " + std::to_string(x) + " " + std::to_string(y)); };
    g.make_text_reel = [](int a, int b, int c) {
      note("text_reel " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
      ++reels;
      return reinterpret_cast<text_reel*>(new fake_reel);
    };
    g.update_text_reel = [](text_reel*, int) {};
    g.draw_text_reel = [](text_reel*, int x, int y) { note("draw_text_reel " + std::to_string(x) + " " + std::to_string(y)); };
    g.text_reel_running = [](const text_reel* r) { return reinterpret_cast<const fake_reel*>(r)->running; };
    g.destroy_text_reel = [](text_reel* r) {
      --reels;
      delete reinterpret_cast<fake_reel*>(r);
    };
    g.open_blinking_prompt = [](const char* text) { note(std::string("prompt ") + text); };
    g.prompt_running = [] { return prompt_running; };
    g.draw_prompt = [] { note("draw_prompt"); };
    g.make_question_box = [](int asked, int f1, int f2, __nvn_rect<int> r) {
      note("cfm question " + std::to_string(asked) + " " + std::to_string(f1) + " " + std::to_string(f2) + " " +
           std::to_string(r._x) + " " + std::to_string(r._y) + " " + std::to_string(r._w) + " " + std::to_string(r._h));
      ++boxes;
      return reinterpret_cast<cfm_dialog*>(new fake_box{f1, f2, 1, r});
    };
    g.cfm_get_func = [](const cfm_dialog* b) {
      const fake_box* box = reinterpret_cast<const fake_box*>(b);
      return box->selected == 1 ? box->func1 : box->func2;
    };
    g.cfm_nav = [](cfm_dialog* b, nvn_dir d) {
      note("cfm_nav " + dir(d));
      reinterpret_cast<fake_box*>(b)->selected = d == nvn_dir::UP ? 1 : 2;
    };
    g.cfm_draw = [](cfm_dialog*) { note("cfm_draw"); };
    g.delete_cfm_dialog = [](cfm_dialog* b) {
      --boxes;
      delete reinterpret_cast<fake_box*>(b);
    };
    g.hub_running = [] { return hub_running; };
    g.hub_input = [] { note("hub_input"); };
    g.set_screen_id = [](int id) { note("set_screen_id " + std::to_string(id)); };
    g.start_screen = [](hub_screen s, char** arg) {
      note("start_screen " + std::to_string(int(s)) + (arg ? " args" : ""));
    };
    g.start_learn_move_menu = [](const char* m) { note(std::string("learn_move_menu ") + m); };
    g.game_dialog = [](int v) { note("game_dialog " + std::to_string(v)); };
    g.fader_velocity = [] { return fader_velocity; };
    g.set_fade_in = [](char m) { note("fade_in " + std::to_string(int(m))); };
    g.set_fade_out = [](char m) { note("fade_out " + std::to_string(int(m))); };
    g.loading_running = [] { return loading_held; };
    g.loading_held = [] { return loading_held; };
    g.loading_unhold = [] {
      note("loading_unhold");
      loading_held = false;
    };
    g.set_shaker_offset = [](int i, int x, int y) {
      note("shaker " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    g.copy_shaker = [](int i, const screen_shaker*) { note("copy_shaker " + std::to_string(i)); };
    g.chat_filter_message = [](char* text, unsigned short color) {
      note(std::string("chat ") + text + " " + std::to_string(color));
    };
    g.chat_clear = [] { note("chat_clear"); };

    match_hooks_set& m = match_hooks;
    m.clear = [] { note("match_clear"); };
    m.battle_start_special = [](int n) { note("battle_start_special " + std::to_string(n)); };
    m.create_local_allys = [](int n) { note("create_local_allys " + std::to_string(n)); };
    m.start_learn_move = [](const char* t) { note(std::string("start_learn_move ") + t); };
    m.replace_move_prompt = [] { note("replace_move_prompt"); };
    m.end_of_round_doll = [] { return doll_shows; };
    m.controller_empty = [] { return match_controller_empty; };
    m.set_background = [](int id) { note("set_background " + std::to_string(id)); };
    m.stop_background = [] { note("stop_background"); };
    m.destroy_background = [] { note("destroy_background"); };
    m.color_swap_background = [](int i) { note("color_swap_background " + std::to_string(i)); };

    housing_hooks.start_housing = [] { note("start_housing"); };

    // What the dialog controller's actions press.
    screen_id = 0;
    g.screen_id = [] { return screen_id; };
    g.item_screen_nav = [](nvn_dir d) { note("item_nav " + dir(d)); };
    g.game_menu_open_item_screen = [] { note("open_item_screen"); };
    g.open_game_menu_dialog = [] { note("open_game_menu"); };
    g.chat_input_start = [](const char* text) { note(std::string("chat_input_start \"") + text + "\""); };
    g.chat_input_set_text = [](const char* text) { note(std::string("chat_input_text ") + text); };
  }

  static void remove() {
    gui_hooks = default_interface_hooks;
    match_hooks = default_match_hooks;
    housing_hooks = default_house_hooks;
  }
};

// A fresh core controller over an empty queue with the fakes in place; all undone at the end.
struct event_session {
  _core_controller_* previous = core_controller;
  std::unique_ptr<_core_controller_> core;

  event_session() {
    events.clear();
    fakes::install();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    nvl::input::clear();
  }
  ~event_session() {
    events.clear();
    core.reset();
    core_controller = previous;
    fakes::remove();
    nvl::input::clear();
  }
  event_session(const event_session&) = delete;
  event_session& operator=(const event_session&) = delete;
};

// What one call printed on the standard output. For the call the output goes to one file the test
// program keeps: GoogleTest's capture makes, opens, reads through a stream of its own and removes a
// file at every call, which under the sanitizers took a third of a sweep that captures tens of
// thousands of times.
template <class F>
std::string printed(F&& f) {
  static std::FILE* const file = std::tmpfile();
  const int sink = fileno(file);
  std::fflush(stdout);
  if (ftruncate(sink, 0) != 0 || lseek(sink, 0, SEEK_SET) != 0) ADD_FAILURE() << "the output's file stays full";
  const int saved = dup(STDOUT_FILENO);
  dup2(sink, STDOUT_FILENO);
  f();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string out(static_cast<size_t>(lseek(sink, 0, SEEK_CUR)), '\0');
  if (pread(sink, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) ADD_FAILURE() << "the output unread";
  return out;
}

// A key going down this frame, as the input layer takes it from SDL.
inline void press(SDL_Scancode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  nvl::input::keyboard_down_event(e);
}

}  // namespace event_kit
