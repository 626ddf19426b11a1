#include "program/frame_loop.h"

#include "platform/audio.h"
#include "program/final_steps.h"
#include "game/world/camera.h"
#include "game/events/core_controller.h"
#include "game/net/exchange.h"
#include "game/house/housing.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/key_owner.h"
#include "gui/player_free.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"
#include "showcase/developer_keys.h"
#include "platform/video.h"

// The owners of later subsystems take their places in input, update and draw in this order:
// input: the one owner keys_owner() names (gui/key_owner.h): chat input box (nobody), fader or
// loading screen (nobody), match or its opening's event player, the top prompt's X or Z, core
// controller (which hands them to the interface hub), house editor, the player's entity while he is
// free.
// update: chat log, loading screen or fader, then one of the match intermission, the match, or the
// world step (a waiting question, world or entryway snapshot, camera, interface hub, pet dialogue,
// level change, core controller, house editor), then the chat input box closed if the world is
// hidden, then the screen shakers.
// draw: loading screen alone, match alone, or the world (with the chat and pet boxes when it is
// drawn), the house editor and the core controller's layers.

bool run_game = false;
bool window_closed = false;
bool developer_keys = false;

namespace {

void trace(int no, int count, const char* text) { log_app_event(TRACE, API, no, count, text); }

// The finished picture onto the shown one through the post-processing pass; a plain copy before
// the core controller exists.
void post_process() {
  if (core_controller)
    core_controller->post_fx();
  else
    show_picture();
}

// Whether the frame's picture shows the world: neither the loading screen nor a match alone, no
// screen over it, and an entity to follow. With no entity there is no world (the start-up show, the
// title scene).
bool world_shown() {
  return !loading_screen_running() && !(match && match->_running) && world && player && _gui_::screen::_id == 0 &&
         (phaser._entity || player->_entity);
}

// The chat box is drawn over the world only, and holds the keys only while it shows: once the world
// is hidden it closes unsent, so no key typed blind is sent with Return.
void close_hidden_chat_input() {
  if (gui && gui->_chat_input_dialog.running() && !world_shown()) gui->_chat_input_dialog.exit();
}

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

void hand_keys(key_owner owner) {
  switch (owner) {
    case key_owner::fade_or_loading: trace(4, 2, "Input was prevented\n"); return;
    case key_owner::match:
      trace(4, 3, "Handling match input events\n");
      match->input();
      return;
    case key_owner::opening:
      trace(4, 3, "Handling match input events\n");
      core_controller->input();
      return;
    case key_owner::event_player:
      trace(4, 4, "Handling core controller input events\n");
      core_controller->input();
      return;
    case key_owner::room_editor:
      trace(4, 5, "Processing housing-related input events\n");
      housing->input();
      return;
    case key_owner::player:
      trace(4, 7, "Processing player-specific input\n");
      player->input();
      return;
    case key_owner::chat_input: trace(4, 0, "Processing user input and chat functionality active\n"); return;
    case key_owner::nobody:
    case key_owner::top_prompt: return;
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
    // The chat input box is offered every event first; one it takes ends the polling.
    if (gui && gui->text_input(event)) {
      trace(3, 2, "Polling for text input events\n");
      break;
    }
    take_event(event);
  }
}

// The keys go to the one owner keys_owner() names, asked once, after the developer's panel, which
// may start a scene that takes them; the top prompt passes on what is not its X or Z.
void input() {
  // The chat input box reads its own text events: the arrows and the developer's panel wait.
  if (!(gui && gui->_chat_input_dialog.running())) {
    trace(4, 1, "Updating directional input state\n");
    nvl::input::update_dpad();
    // The developer's panel reads the function keys beside whoever owns the frame's input, so a
    // scene can be queued behind a running one.
    if (developer_keys) play_gameplay_prototype();
  }
  const key_owner owner = keys_owner();
  if (owner == key_owner::top_prompt && _gui_::prompt_input()) return;
  hand_keys(owner == key_owner::top_prompt ? keys_owner_under_prompt() : owner);
}

void update(int delta_frames) {
  trace(5, 2, "Checking chat log for new messages\n");
  // Only the log itself: the hub gets its one update of the frame in the world step.
  if (gui && gui->chat_dialog_running()) {
    trace(5, 3, "Chat log is currently active\n");
    gui->_chat_dialog.update(delta_frames);
  }
  update_loading_screen_or_fader(delta_frames);
  if (battle_controller._intermission) {
    trace(5, 6, "Match intermission is in progress\n");
    battle_controller.update_intermission(delta_frames);
  } else if (match && match->_running) {
    trace(5, 7, "Updating match state\n");
    match->update(delta_frames);
  } else {
    update_world_step(delta_frames);
  }
  close_hidden_chat_input();
  update_screen_shakers(delta_frames);
  trace(5, 17, "Updating audio settings and sound states\n");
  audio::update(delta_frames);
}

void update_world_step(int delta_frames) {
  open_waiting_question();
  if (world && player) update_world(delta_frames);
  if (core_controller) {
    if (core_controller->_queue_world) {
      trace(5, 13, "Updating queue world state\n");
      core_controller->queue_world();
    }
    if (core_controller->running() || core_controller->_cfm_dialog) {
      trace(5, 14, "Core controller interface\n");
      core_controller->update(delta_frames);
    }
  }
  if (room_editor_running()) {
    trace(5, 15, "Updating housing information\n");
    housing->update(delta_frames);
  }
}

void update_world(int delta_frames) {
  if (phaser._map) {
    trace(5, 8, "Updating phaser settings\n");
    world->update(phaser._map.get(), &phaser._entities, delta_frames);
  } else if (world->_map && !world->_entities.empty()) {
    trace(5, 9, "Updating game world state\n");
    world->update(world->_map.get(), &world->_entities, delta_frames);
    world->check_entryway_collision(world->_map.get(), player->_entity.get());
  }
  // While an order waits his entity is the ordered level's: the view stays on the level it shows.
  entity* own = level_order_waiting() ? nullptr : player->_entity.get();
  if (entity* followed = phaser._entity ? phaser._entity.get() : own) {
    trace(5, 10, "Updating camera position and settings\n");
    camera.update(followed, delta_frames);
  }
  if (!gui) return;
  if (gui->running()) {
    trace(5, 11, "Updating graphical user interface (GUI)\n");
    gui->update(delta_frames);
  }
  if (gui->_pet_dialog.get()) {
    trace(5, 12, "Updating pet status and actions\n");
    gui->update_pet_dialog(1);
  }
}

namespace {

// Whether the last frame showed an interface screen alone.
bool screen_was_alone = false;

// A screen alone on the picture (no world or loading screen under it, no fade, nothing of the event
// player's over it) that has not changed since it drew the last picture leaves that picture as it
// is. The frame after anything else showed draws, so nothing that went away lingers.
bool picture_still() {
  const bool alone = !loading_screen_running() && _gui_::screen::_id != 0 && !fader_running() &&
                     core_controller && core_controller->shows_screen_alone() && _gui_::screen::unchanged;
  const bool still = alone && screen_was_alone && _gui_::screen::unchanged();
  screen_was_alone = alone;
  return still;
}

// The last trace point of a frame that reaches the window, still or drawn.
void present_frame() {
  trace(7, 8, "Presenting rendered frame to display\n");
  video::present();
}

void draw_overlay_and_present() {
  trace(7, 6, "Drawing overlay elements\n");
  video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
  trace(7, 7, "Applying post-processing effects\n");
  post_process();
  present_frame();
}

// Over the world and under the interface's layers.
void draw_chat_and_pet() {
  if (!gui) return;
  if (gui->_chat_input_dialog.running()) gui->_chat_input_dialog.draw();
  if (gui->chat_dialog_running()) gui->chat_dialog_draw();
  gui->draw_pet_dialog();
}

// The world by the entity it follows, with its chat and pet boxes.
void draw_world() {
  if (phaser._entity) {
    trace(7, 2, "Drawing phaser visual effects\n");
    world->draw(phaser._map.get(), &phaser._entities);
  } else {
    trace(7, 3, "Rendering world environment\n");
    world->draw(world->_map.get(), &world->_entities);
  }
  draw_chat_and_pet();
}

}  // namespace

void draw() {
  if (picture_still()) {
    trace(7, 9, "Picture unchanged\n");
    present_frame();
    return;
  }
  video::clear();
  if (loading_screen_running()) {
    draw_loading_screen();
    post_process();
    video::present();
    return;
  }
  if (match && match->_running) {
    int x = 0, y = 0;
    shaker_offset(0, &x, &y);
    trace(7, 1, "Rendering match graphics\n");
    match->draw(x, y);
    draw_overlay_and_present();
    return;
  }
  if (world_shown()) draw_world();
  if (room_editor_running()) {
    int x = 0, y = 0;
    shaker_offset(1, &x, &y);
    trace(7, 4, "Rendering housing environment\n");
    housing->draw(x, y);
  }
  if (core_controller_running()) {
    int x = 0, y = 0;
    shaker_offset(0, &x, &y);
    trace(7, 5, "Core controller interface\n");
    core_controller->draw(x, y);
  }
  draw_overlay_and_present();
}

int get_delta_frames(hd_timer& timer) { return timer.end_lap(); }
