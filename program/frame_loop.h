#pragma once
#include <SDL.h>

#include "norvane/hd_timer.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/net/udp_socket.h"

// One turn of the frame loop on the program's one thread: the pending window events into the input
// state, the input to its one owner, the update with one elapsed frame, the server exchange unless
// the connection was declared terminated, the picture back to front, and the sleep to 1/60 s.
struct frame_loop {
  tcp_socket_manager _tcp;
  udp_socket_manager _udp;
  SDL_Event _event{};
  hd_timer _timer{};
  int _delta_frames = 0;

  // No connection is opened here: the exchange connects on the first frame, with the long first
  // wait for the server's greeting.
  frame_loop();

  void frame();
};

// Start-up sets it when it is done and runs frames while it holds; a quit request clears it.
extern bool run_game;
// Set once a quit or window-close request was taken: a screen that waits for one must not wait again.
extern bool window_closed;
// Set by start-up's read_arg when the program was started with "developer-keys": the loop then
// reads the developer's panel of function keys every frame.
extern bool developer_keys;

void poll_api(SDL_Event& event);
void input();
void update(int delta_frames);
// The step of update that runs while no match does: the world, then the core controller's level
// change and its update.
void update_world_step(int delta_frames);
// The world step of update: the entryway snapshot or the world with its entryway test, then the
// camera following the snapshot's player copy or the player's entity.
void update_world(int delta_frames);
void draw();
// Ends the frame's lap (sleeping out the rest of it) and returns the ticks it counted.
int get_delta_frames(hd_timer& timer);
