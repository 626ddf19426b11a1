#pragma once
#include <vector>

#include "game/world/camera.h"
#include "game/events/dialog_controller.h"
#include "game/events/entity_sequence.h"
#include "game/events/event.h"
#include "game/events/icon_controller.h"
#include "game/events/level_order.h"
#include "game/events/post_fx_controller.h"
#include "game/events/video_effect_controller.h"

struct cfm_dialog;

// Where an order of what replaces the level stands when the gate is asked: just sent by the server,
// reached as the level event in the queue, or pending.
enum class order_from { server, queue, pending };
// What the gate lets become of it: kept as the pending change, queued behind what is queued, or
// carried out now.
enum class order_step { keep, queue, now };

// The event player: it plays the global queue from its front every frame, runs what events start
// (camera moves, speeches, entity sequences, pictures, video effects, post-processing), holds input
// while a scripted stretch runs, lets the player skip to a checkpoint, owns the one confirm box
// events open, carries out pending level changes, and draws the interface layers by depth.
class _core_controller_ {
 public:
  // What a handler tells the loop.
  enum : int { KEEP = 1, POP = 2, POP_AND_STOP = 3 };

  bool _running = false;
  int _sleep = 0;
  level_order _queue_world;  // the pending change
  camera_controller _camera_controller;
  dialog_controller _dialog_controller;
  entity_controller _entity_controller;
  post_fx_controller _post_fx;
  icon_controller _icon_controller;
  video_effect_controller _effect_controller;
  std::vector<int> _conditional_events;
  cfm_dialog* _cfm_dialog = nullptr;  // owned
  bool _fade_graphics = false;

  _core_controller_();
  ~_core_controller_();
  _core_controller_(const _core_controller_&) = delete;
  _core_controller_& operator=(const _core_controller_&) = delete;

  void update(int delta_frames);
  void update_queue(int delta_frames);
  // 1 stopped on a held event (or entered again while playing), 2 the queue ran empty, 3 stopped
  // after an event that ends the walk.
  int event_loop(int delta_frames);

  int loop_general(__event* e);
  int loop_dialog(__event* e);
  int loop_battle(__event* e);
  int loop_icon(__event* e);
  int loop_vfx(__event* e);
  int switch_world_event(__event* e);
  int loop_camera(__event* e);
  int switch_entity_event(__event* e);

  bool wait() const;
  bool running() const;
  // Nothing of its own on the picture and nothing queued or playing that could put something there:
  // an interface screen, if one is up, shows alone.
  bool shows_screen_alone() const;
  void input();
  bool try_skip();
  void draw(int x, int y);
  void post_fx();
  // The pending change, on every frame one is pending, as the gate lets it (take_level_order).
  void queue_world();
  // The one place an order of what replaces the level is kept or carried out, as the gate
  // (level_order_gate) answers for where it stands: kept as the pending change, queued as the level
  // event, or carried out now.
  void take_level_order(level_order order, order_from from);
  // Every change of the level the player stands in: what belongs to the level replaced closes
  // unanswered, and nothing is left pending. The room is built (its loading screen lets go), fades
  // in and reports its passage. A level's snapshot ends, the level loads (the level already loaded
  // is not read again), its profile's palette applies, a running loading screen lets go, and the
  // picture fades in from dark when it was hidden or darkening and no fade from dark runs.
  void change_level(level_order order);
  void load_level(int i);
  void clear();
  // What a session left: clear(), the confirm box, the pending level, the dialogue controller's
  // scripted actions, the conditional events and the post-processing, so the next session's
  // event player starts as start-up made it.
  void reset();
  // A match start ends the story being played: the queue goes with its speech, walks, camera moves,
  // waits and YES/NO, so nothing of it waits for a key in the match's opening or opens after the
  // match, and what it would still have given back comes back (give_back_story). A level order in
  // the queue stays pending.
  void end_story();
  // What a story cut short would still have left on the world, given back at once: the player's
  // sleep ends (its rest queued if it was not yet), and the queued events that outlast a story play
  // now, in their order, the messages owed the server among them. The queue is left empty.
  void give_back_story();
  void clear_graphics();
  void clear_delays() { _sleep = 0; }
  bool disable_input() const { return _sleep > 0; }
  void remove_doll();
  void set_battle_background(int bg_id);
  void vfx_color_swap(int i);
  void battle_color_swap(int i);

 private:
  bool _playing = false;  // event_loop is walking the queue
  int play(__event* e, int delta_frames);
  void open_confirm_box(int yes, int no, int asked);
  void close_confirm_box();
  // X answers and closes the box, Up or Down moves its arrow; true when it took one of them.
  bool confirm_box_input();
};

// Whether an event's effect outlasts its story, so that a story cut short still plays it: its kind's
// story span in the event table (game/events/event_ids.h). An event of no kind does not.
bool outlasts_story(const __event& e);

// Created at start-up; null before.
extern _core_controller_* core_controller;

// Whether the core controller needs the frame's input, update and drawing.
bool core_controller_running();

// Clears the core controller's graphics and delays, empties the queue and queues a clear-graphics.
void TEST_CLEAR();

// A new player entity drops the entity sequences; the end of a session empties the queue and resets
// the event player. Each does only the queue's part while there is no core controller.
void clear_entity_controller();
// The one gate of what replaces the level the player stands in, a level or the room, whoever asks.
// It waits, kept pending, before the world (no level loaded yet, and no loading screen held for one:
// the title's CONTINUE and the new character's end hold it until the level comes) and while a match
// is on, its opening included, until the match has ended. Otherwise: an order the server sends is
// queued; the level event, reached, carries it out at once while a fade from dark runs and else
// leaves it pending; the pending change is carried out.
order_step level_order_gate(order_from from);
// The server's order of a level or of the room, taken by take_level_order. Of a run of orders the
// last is carried out: one order waits at most, pending or queued, and a later one takes its place
// there (or, where the gate keeps the later one, takes it out of the queue). A passage report still
// queued belongs to a change already made and goes.
void order_level(level_order order);
// The order that waits, pending or queued; empty when none waits.
level_order level_order_waiting();
void reset_event_player();
// The title screen after the boot presentation (event 76 and the developer's panel): the
// presentation's images handed back, graphics cleared, music 3 looping, the title menu.
void start_title_screen();
