#include "gui/toolkit.h"

#include <memory>

#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/message_openers.h"
#include "game/text_graphic.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/components/screen_shaker.h"
#include "gui/components/speech_dialog.h"
#include "gui/screens/loading_screen.h"
#include "norvane/os/fault_log.h"

namespace {

void trace(int no, int count, const char* text) { log_app_event(TRACE, API, no, count, text); }

void open_prompt_now(const char* text) { prompt_dialog.open_instant_prompt(text); }

}  // namespace

void create_loading_screen_and_fader() {
  static std::unique_ptr<_loading_screen_> loading;
  static std::unique_ptr<_screen_fader_> fader;
  loading = std::make_unique<_loading_screen_>();
  fader = std::make_unique<_screen_fader_>();
  loading_screen = loading.get();
  screen_fader = fader.get();
}

void prepare_prompt() { prompt_dialog.init(); }

speech_dialog& hub_speech_dialog() {
  static const std::unique_ptr<speech_dialog> box = std::make_unique<speech_dialog>();
  return *box;
}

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
  text_hooks.fader_running = fader_darkens_text;
  msg_hooks.set_loading_screen = set_loading_screen;
  msg_hooks.open_instant_prompt = open_prompt_now;
  msg_hooks.reward_prompt = [](const char*) { open_reward_prompt(); };

  gui_hooks.open_speech = open_speech;
  gui_hooks.move_speech_forward = [] { hub_speech_dialog().advance(); };
  gui_hooks.speech_running = [] { return hub_speech_dialog().running(); };
  gui_hooks.speech_final_letter = [] { return hub_speech_dialog().final_letter(); };
  gui_hooks.open_instant_prompt = open_prompt_now;
  gui_hooks.prompt_running = [] { return prompt_dialog._running; };
  gui_hooks.set_fade_in = set_fade_in;
  gui_hooks.set_fade_out = set_fade_out;
  gui_hooks.clear_fader = clear_fader;
  gui_hooks.fader_running = [] { return screen_fader && screen_fader->_running; };
  gui_hooks.set_loading_screen = set_loading_screen;
  gui_hooks.loading_screen_holding = [] { return loading_screen && loading_screen->holding(); };
  gui_hooks.unhold_loading_screen = [] {
    if (loading_screen) loading_screen->unhold();
  };
  gui_hooks.set_screen_offset = [](int shaker, int x, int y) {
    if (shaker < 0 || shaker > 2) return;
    screen_offset[shaker]._x = x;
    screen_offset[shaker]._y = y;
  };
}

bool loading_screen_running() { return loading_screen && loading_screen->_running; }

bool toolkit_blocks_input() { return loading_screen_running() || (screen_fader && screen_fader->_running); }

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

void draw_loading_screen() {
  trace(7, 0, "Drawing loading screen\n");
  loading_screen->draw();
}
