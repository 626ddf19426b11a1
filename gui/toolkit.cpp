/*
 * Connects the interface toolkit to its callers through two hook tables, text_hooks and gui_hooks,
 * and owns the loading screen, the fader and the hub's dialogue box. The lambdas for the speech
 * box, loading screen and fader look their target up when called, so connecting may come before
 * those objects are made. The speech hooks share the one box from hub_speech_dialog, while the
 * loading and fader code works through the global pointers that create_loading_screen_and_fader
 * sets.
 */
#include "gui/toolkit.h"

#include <memory>

#include "game/gui_hooks.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "game/draw/screen_shaker.h"
#include "gui/components/speech_dialog.h"
#include "gui/components/text_reel.h"
#include "gui/questions.h"
#include "gui/screens/loading_screen.h"
#include "norvane/os/fault_log.h"

namespace {

// The speech_state hook hands the box's state over as a plain int, so the two enums must agree
// number for number; a change to one alone stops the build here.
static_assert(speech_dialog::IDLE == speech_box::idle && speech_dialog::PRINTING == speech_box::typing &&
              speech_dialog::PAGE_WAIT == speech_box::page_wait && speech_dialog::LINE_WAIT == speech_box::line_wait &&
              speech_dialog::END_OF_TEXT == speech_box::final_letter);

void trace(int no, int count, const char* text) { log_app_event(TRACE, API, no, count, text); }

// The event player's confirm box (dialog event 11) and text reel (dialog event 7).
void connect_box_hooks() {
  gui_hooks.make_question_box = make_asked_box;
  gui_hooks.cfm_get_func = [](const cfm_dialog* box) { return box->get_func(); };
  gui_hooks.cfm_nav = [](cfm_dialog* box, nvn_dir dir) { box->nav(dir); };
  gui_hooks.cfm_draw = [](cfm_dialog* box) { box->draw(); };
  gui_hooks.delete_cfm_dialog = [](cfm_dialog* box) { delete_cfm_dialog(box); };
  // The reel is allocated here and belongs to the caller, who must give it back through
  // destroy_text_reel. It keeps company with the hub's box, which this call creates if nothing has
  // used it yet.
  gui_hooks.make_text_reel = [](int prev, int new_value, int max) {
    return new text_reel(&hub_speech_dialog(), prev, new_value, max);
  };
  gui_hooks.update_text_reel = [](text_reel* reel, int frames) { reel->update(frames); };
  gui_hooks.draw_text_reel = [](text_reel* reel, int x, int y) { reel->draw(x, y); };
  gui_hooks.text_reel_running = [](const text_reel* reel) { return reel->_running; };
  gui_hooks.destroy_text_reel = [](text_reel* reel) { delete reel; };
}

}  // namespace

// The static pointers own the two objects; the globals only borrow them. A second call destroys
// the first pair and points the globals at the new one, so a pointer copied elsewhere from the
// globals would then dangle.
void create_loading_screen_and_fader() {
  static std::unique_ptr<_loading_screen_> loading;
  static std::unique_ptr<_screen_fader_> fader;
  loading = std::make_unique<_loading_screen_>();
  fader = std::make_unique<_screen_fader_>();
  loading_screen = loading.get();
  screen_fader = fader.get();
}

void prepare_prompt() { prompt_dialog.init(); }

// The box is built by the first call and lives until the program ends, so the reference stays
// valid throughout. Any speech hook can be that first call, even one that only asks for the state.
speech_dialog& hub_speech_dialog() {
  static const std::unique_ptr<speech_dialog> box = std::make_unique<speech_dialog>();
  return *box;
}

// Resets the shared box for a new text: frame, string, typing state, lines and letter position are
// set before start. A text still being shown is replaced, not queued.
void open_speech(int, const char* text, char mask) {
  speech_dialog& box = hub_speech_dialog();
  box.make_dialogue_rectangle(nvn_dir(2));
  box.set_string(text);
  box._state = speech_dialog::PRINTING;
  box.clear_lines();
  box.reset_letter_num();
  box.start(2, mask, 0, 20);
}

void connect_toolkit_hooks() {
  text_hooks.fader_darkens_text = fader_darkens_text;

  gui_hooks.speech_open = [](const char* text, nvn_dir dir, char mask) { open_speech(dir == nvn_dir::UP ? 1 : 0, text, mask); };
  gui_hooks.speech_running = [] { return hub_speech_dialog().running(); };
  gui_hooks.speech_state = [] { return static_cast<int>(hub_speech_dialog()._state); };
  gui_hooks.speech_z = [] { return hub_speech_dialog()._z; };
  gui_hooks.speech_clear = [] { hub_speech_dialog().clear(); };
  gui_hooks.speech_advance = [] { hub_speech_dialog().advance(); };
  gui_hooks.speech_draw = [](int x, int y) { hub_speech_dialog().draw(x, y); };
  gui_hooks.speech_update = [](int frames) { hub_speech_dialog().update(frames); };
  gui_hooks.speech_draw_indicator = [](int x, int y) { hub_speech_dialog().draw_indicator(x, y); };
  gui_hooks.speech_empty_frame = [] { hub_speech_dialog().make_dialogue_rectangle(nvn_dir(2)); };
  gui_hooks.open_blinking_prompt = [](const char* text) {
    prompt_dialog.open_instant_prompt(text);
    prompt_dialog._blink = true;
  };
  gui_hooks.prompt_running = [] { return prompt_dialog._running; };
  gui_hooks.draw_prompt = [] { prompt_dialog.draw(); };
  gui_hooks.set_fade_in = set_fade_in;
  gui_hooks.set_fade_out = set_fade_out;
  gui_hooks.fader_running = fader_running;
  // The running test comes first because screen_fader is dereferenced only when it holds; an idle
  // fader reads as velocity 0.
  gui_hooks.fader_velocity = [] { return fader_running() ? screen_fader->_velocity : 0; };
  gui_hooks.fader_dark = [] { return screen_fader && screen_fader->_v > 0; };
  gui_hooks.clear_fader = clear_fader;
  gui_hooks.set_loading_screen = set_loading_screen;
  gui_hooks.loading_running = loading_screen_running;
  // True only while the screen runs with the hold bit in its mask; a hold bit left on a stopped
  // screen does not count.
  gui_hooks.loading_held = [] {
    return loading_screen && loading_screen->_running && (loading_screen->_mask & _loading_screen_::hold_bit);
  };
  gui_hooks.loading_unhold = [] {
    if (loading_screen) loading_screen->unhold();
  };
  gui_hooks.loading_holding = [] { return loading_screen && loading_screen->holding(); };
  gui_hooks.loading_release = [] {
    if (loading_screen) loading_screen->release();
  };
  gui_hooks.shaker_offset = shaker_offset;
  gui_hooks.set_shaker_offset = [](int shaker, int x, int y) {
    if (shaker < 0 || shaker > 2) return;
    screen_offset[shaker]._x = x;
    screen_offset[shaker]._y = y;
  };
  // Copies the whole shaker, its motion included, where set_shaker_offset changes just the current
  // x and y. A null source or an index outside 0 to 2 leaves the shakers as they are.
  gui_hooks.copy_shaker = [](int shaker, const screen_shaker* from) {
    if (shaker >= 0 && shaker <= 2 && from) screen_offset[shaker] = *from;
  };
  connect_box_hooks();
}

// Both results are written on each call, also for an unknown shaker, so callers need not preset
// them; neither pointer may be null.
void shaker_offset(int shaker, int* x, int* y) {
  const bool known = shaker >= 0 && shaker <= 2;
  *x = known ? screen_offset[shaker]._x : 0;
  *y = known ? screen_offset[shaker]._y : 0;
}

// Also false before the loading screen has been created, which makes it a fit guard for code that
// dereferences the pointer.
bool loading_screen_running() { return loading_screen && loading_screen->_running; }

// At most one of the two advances per call. A fade that is running when the loading screen appears
// stands still and goes on from the same point once the screen has finished.
void update_loading_screen_or_fader(int frames) {
  if (loading_screen_running()) {
    trace(5, 4, "Loading screen is currently active\n");
    loading_screen->update(frames);
  } else if (screen_fader && screen_fader->_running) {
    trace(5, 5, "Screen fader is transitioning\n");
    screen_fader->update(frames);
  }
}

void update_screen_shakers(int frames) {
  for (screen_shaker& shaker : screen_offset) {
    trace(5, 16, "Adjusting screen offset settings\n");
    shaker.update(frames);
  }
}

// Uses the pointer unchecked, so the loading screen must have been created; loading_screen_running
// tells whether it exists and shows.
void draw_loading_screen() {
  trace(7, 0, "Drawing loading screen\n");
  loading_screen->draw();
}
