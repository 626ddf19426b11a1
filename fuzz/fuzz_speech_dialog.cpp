// Dialogue texts come from the server: any bytes, with any player name, persona, start flags, text
// speed and key presses, must be cut into lines, typed to the end and drawn within the box's tables
// and the picture, and the box must always come to its end.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_video.h"
#include "platform/globals.h"
#include "gui/components/speech_dialog.h"
#include "game/world/player.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"

namespace {

// The player without an entity reads its persona from scratch slot 0's first byte.
char persona_slot[1];
char* scratch_pad[1] = {persona_slot};

void key(Uint32 type) {
  SDL_Event e{};
  e.type = e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_X;
  type == SDL_KEYDOWN ? nvl::input::keyboard_down_event(e) : nvl::input::keyboard_up_event(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1200 || !fuzz_video_ready()) return 0;
  fuzz_box_images();
  static _player_ own;
  player = &own;
  cache._scratch_pad = scratch_pad;
  static const std::unique_ptr<speech_dialog> box = std::make_unique<speech_dialog>();
  reader in{data, size};
  persona_slot[0] = static_cast<char>(in.byte());
  const char flags = static_cast<char>(in.byte());
  cache._text_speed = in.byte() % 4;
  const uint8_t keys = in.byte();
  const int swap = in.byte() % 16;
  char* name = cache._data._client_prof._name;
  std::memset(name, 0, sizeof cache._data._client_prof._name);
  for (int i = 0; i < 10; ++i) name[i] = static_cast<char>(in.byte());
  const std::string text(reinterpret_cast<const char*>(in.data), in.size);  // stops at the first 0 below

  box->make_dialogue_rectangle(nvn_dir(2));
  // The frame is the same for every text; drawing its tiles would only spend the run.
  box->_window_rect.free();
  box->set_string(text.c_str());
  box->_state = speech_dialog::PRINTING;
  box->clear_lines();
  box->reset_letter_num();
  box->start(2, flags, 0, 20);
  box->color_swap(swap);

  // Every wait is answered, so the box must reach its end. Pauses and key locks are cut to one frame
  // and scrolls take a pixel every frame: what they hold back is exercised, not how long.
  nvl::input::clear();
  key(SDL_KEYUP);
  if (keys & 1) key(SDL_KEYDOWN);
  syncronizer::_04 = 1;
  long frame = 0;
  int draws = 0;
  for (; box->busy(); ++frame) {
    if (frame > 1000000) __builtin_trap();
    syncronizer::_frames = static_cast<int>(frame);
    nvl::input::clear();
    if (box->_state >= speech_dialog::PAGE_WAIT || (keys >> (frame % 8)) & 1) key(SDL_KEYDOWN);
    box->_pause_timer = std::min(box->_pause_timer, 1);
    box->_disable_input = std::min(box->_disable_input, 1);
    const int state = box->_state;
    box->input();
    box->update(1);
    // Drawn at the first changes of state and in the middle of the first scrolls: every way of
    // drawing the lines is reached so, without drawing every line of a long text.
    if ((box->_state != state || (box->_scrolling && box->_scroll == 0)) && draws < 6) {
      box->draw(0, 0);
      ++draws;
    }
  }
  box->draw(1, -1);
  box->set_lines_instantanieously(text.c_str());
  box->draw(0, 0);
  box->clear();
  key(SDL_KEYUP);
  return 0;
}
