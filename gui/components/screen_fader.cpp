/*
 * Runs a fade as a darkness that moves by a fixed step each update. A begin call sets its start
 * and direction, update moves it until it has passed either end, and set_darken turns it into
 * colour swaps and palette darkening.
 */
#include "gui/components/screen_fader.h"

#include "game/events/core_controller.h"
#include "game/match/match_controller.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "gui/screens/loading_screen.h"
#include "norvane/core/palette.h"
#include "platform/preferences.h"

_screen_fader_* screen_fader = nullptr;

namespace {

void apply(_screen_fader_& f) { _screen_fader_::set_darken(f._v); }

}  // namespace

void _screen_fader_::begin_fade_out(char mask) {
  _mask = mask;
  _running = true;
  _velocity = step;
  _v = 0;
  apply(*this);
}

void _screen_fader_::begin_fade_in(char mask) {
  _mask = mask;
  _running = true;
  _velocity = -step;
  _v = dark;
  apply(*this);
}

void _screen_fader_::clear() {
  _v = 0;
  _velocity = 0;
  _running = false;
  apply(*this);
}

void _screen_fader_::update(int) {
  // The end is noticed one update after the range is left: a fade-out reaches 64 on its 16th
  // update and stops on the 17th, resting there still dark.
  if (_v < 0 || _v > dark) {
    _running = false;
    if (_mask & loading_screen_bit) {
      clear_phaser();
      // Later updates come through here again while _v stays out of range, so the bit is dropped
      // to hand over once. Mask 6 leaves 4, which passes 2 on.
      _mask &= ~loading_screen_bit;
      set_loading_screen(loading_screen_frames, static_cast<char>(((_mask >> 2) & 3) * 2), -1);
    }
  } else {
    _v += _velocity;
  }
  apply(*this);
}

void _screen_fader_::set_darken(int v) {
  if (world) world->clear_color_swap();
  // Darkness has three levels: 24 gives 2 steps and swap 8.
  const int steps = v <= 0 ? 0 : v <= 20 ? 1 : v <= 40 ? 2 : 3;
  const int swap = steps ? 6 + steps : 0;
  global_swap(swap);
  color_swap_dialog(swap);
  if (core_controller) core_controller->battle_color_swap(swap);
  color_swap_battle_background(steps);
  if (!world || !world->_map) return;
  const bool outdoors = world->_map->_id == 1;
  for (int i = 0; i < steps; ++i) outdoors ? palettes[1].darken_world_colors() : palettes[1].darken_interior_colors();
}

void set_fade_in(char mask) {
  if (screen_fader) screen_fader->begin_fade_in(mask);
}

void set_fade_out(char mask) {
  if (screen_fader) screen_fader->begin_fade_out(mask);
}

void clear_fader() {
  if (screen_fader) screen_fader->clear();
}

bool fader_running() { return screen_fader && screen_fader->_running; }

bool fader_darkens_text() { return screen_fader && screen_fader->_v > 0; }
