/*
 * Counts down a one-colour cover and then hands over to what lies behind it: set_timer arms it,
 * update runs the count, and release starts queued music and settles the fader. With the hold bit
 * set, the release waits for unhold.
 */
#include "gui/screens/loading_screen.h"

#include "platform/audio.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "platform/video.h"

_loading_screen_* loading_screen = nullptr;

_loading_screen_::_loading_screen_()
    : _sprite(make_sprite("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 160, 144})) {}

void _loading_screen_::set_timer(int time, char mask) {
  _timer = time;
  _mask = mask;
  _running = true;
}

void _loading_screen_::set_color(char chart, short color) {
  _sprite.set_chart(chart);
  _sprite._swapped_colors[0] = static_cast<unsigned short>(color);
}

void _loading_screen_::update(int) {
  if (_timer == 0) return;
  if (--_timer > 0) return;
  _timer = 0;  // a negative time ends like a spent one, and the count stops
  if (!(_mask & hold_bit)) release();
}

void _loading_screen_::unhold() {
  _mask &= ~hold_bit;
  release();
}

// A time of 14 without the hold bit gets here on the 14th update. The queued music id and the
// fade-in bit are used up, so a second release repeats neither and goes to clear_fader.
void _loading_screen_::release() {
  if (_load_midi != -1) {
    audio::play_music(_load_midi, 0);
    _load_midi = -1;
    audio::reset_volume();
  }
  _running = false;
  if (_mask & fade_in_bit) {
    set_fade_in(0);
    _mask &= ~fade_in_bit;
  } else {
    clear_fader();  // a fade-out still running behind it ends at once
  }
}

void _loading_screen_::draw() { _sprite.draw(video::_color_surface); }

void set_loading_screen(int frames, char mask, int music) {
  if (!loading_screen) return;
  loading_screen->set_timer(frames, mask);
  if (music != -1) loading_screen->load_music(music);
}

void leave_to_world() {
  _gui_::screen::_id = 0;
  set_loading_screen(14, _loading_screen_::fade_in_bit, -1);
}
