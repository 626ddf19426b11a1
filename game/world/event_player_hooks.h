#pragma once

// What the world, its player controller and its tokens ask of the event player above them. The
// event player fills these when it is made; until then none runs, and the defaults say so.
struct event_player_interface {
  // Whether the event player takes the frame: something queued or playing, a box, a screen or a
  // pending level. The world's step and the player's keys stand still while it does.
  bool (*running)();
  // One step of the event player's controllers and queue over the frames given.
  void (*update)(int frames);
  // A colour-swap step on the running video effects and the picture slots.
  void (*color_swap_all)(char state);
  // Whether an order of what replaces the level waits, queued or pending: what the world holds came
  // with it.
  bool (*order_waiting)();
};

extern const event_player_interface default_event_player_hooks;
extern event_player_interface event_player_hooks;
