#include "frame_loop.h"

#include "audio.h"
#include "game/exchange.h"
#include "globals.h"
#include "gui/toolkit.h"
#include "input.h"
#include "norvane/os/fault_log.h"
#include "shell.h"
#include "video.h"

// The owners of later subsystems take their places in input, update and draw in this order:
// input: chat input box (nobody), fader or loading screen (nobody), match, core controller, house
// editor, interface hub, the player's entity. update: chat log, loading screen or fader, then the
// match intermission, the match, or the world step (world or entryway snapshot, camera, interface
// hub, pet dialogue, level change, core controller, house editor), then the screen shakers.
// draw: loading screen alone, match alone, or the world with the chat and pet boxes, the house
// editor and the core controller's layers.

bool window_closed = false;

namespace {

void trace(int no, int count, const char* text) { log_app_event(TRACE, API, no, count, text); }

bool close_request(const SDL_Event& event) {
  return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

void take_event(SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) nvl::input::init(cache._system._using_key_repeat);
  if (nvl::input::get_game_controller()) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
      trace(3, 3, "Game controller button pressed\n");
      nvl::input::controller_down_event(event);
    } else if (event.type == SDL_CONTROLLERBUTTONUP) {
      trace(3, 4, "Game controller button released\n");
      nvl::input::controller_up_event(event);
    }
  }
  if (event.type == SDL_KEYDOWN && !nvl::input::get_key_repeat(&event)) {
    trace(3, 5, "Keyboard key pressed\n");
    nvl::input::keyboard_down_event(event);
  } else if (event.type == SDL_KEYUP) {
    trace(3, 6, "Keyboard key released\n");
    nvl::input::keyboard_up_event(event);
  }
  if (close_request(event)) {
    trace(3, 7, "Close application event detected\n");
    run_game = false;
    window_closed = true;
  }
}

}  // namespace

frame_loop::frame_loop() {
  _tcp._win_tcp._connected = false;
  _tcp._win_tcp._connection_strength = tcp_socket::START_STRENGTH;
  _udp._win_udp._connected = false;
  _udp._win_udp._connection_strength = 0;
}

void frame_loop::frame() {
  _timer.begin_lap();
  _timer.update_syncronizer(_delta_frames);
  // Game logic advances one frame a turn whatever the timer measured; only the pulses follow time.
  _delta_frames = 1;
  reset_troubleshooting_file_and_append_errors(true);
  trace(1, 0, "Checking API status\n");
  poll_api(_event);
  trace(1, 1, "Applying API\n");
  input();
  trace(1, 2, "Updating Application Modules\n");
  update(_delta_frames);
  if (!cache._connection_terminated) {
    trace(1, 3, "Checking networking status\n");
    poll_network(_tcp, _udp, _delta_frames);
  }
  trace(1, 4, "Rendering graphics to display\n");
  draw();
  _delta_frames = get_delta_frames(_timer);
}

void poll_api(SDL_Event& event) {
  nvl::input::clear();
  trace(3, 0, "Checking for polling events from the main API\n");
  while (SDL_PollEvent(&event)) {
    trace(3, 1, "Polling for new events from the API\n");
    // Once the chat input box exists it is offered every event first; one it takes ends the polling.
    take_event(event);
  }
}

void input() {
  trace(4, 1, "Updating directional input state\n");
  nvl::input::update_dpad();
  if (toolkit_blocks_input()) {
    trace(4, 2, "Input was prevented\n");
    return;
  }
  // The match, the core controller, the house editor, the hub and the player's entity take the
  // input here, the first that runs, once they exist.
}

void update(int delta_frames) {
  trace(5, 2, "Checking chat log for new messages\n");
  update_loading_screen_or_fader(delta_frames);
  update_screen_shakers(delta_frames);
  trace(5, 17, "Updating audio settings and sound states\n");
  audio::update(delta_frames);
}

void draw() {
  video::clear();
  if (loading_screen_running()) {
    draw_loading_screen();
    show_picture();
    video::present();
    return;
  }
  trace(7, 6, "Drawing overlay elements\n");
  video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
  trace(7, 7, "Applying post-processing effects\n");
  show_picture();
  trace(7, 8, "Presenting rendered frame to display\n");
  video::present();
}

int get_delta_frames(hd_timer& timer) { return timer.end_lap(); }
