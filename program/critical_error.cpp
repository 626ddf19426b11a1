#include "program/critical_error.h"

#include <SDL.h>

#include <cstdio>

#include "gui/components/screen_fader.h"
#include "gui/k_for_kesto_screen.h"
#include "norvane/os/fault_log.h"
#include "platform/audio.h"
#include "platform/connection_error.h"
#include "program/final_steps.h"
#include "platform/fonts.h"
#include "program/frame_loop.h"
#include "program/session.h"
#include "platform/video.h"

namespace {

// Set while the screen shows: a fault recorded while it draws must not open it again.
bool screen_showing = false;

void trace(int no, int count, const char* text) { log_app_event(TRACE, API, no, count, text); }

}  // namespace

void connection_termination_error(unsigned char code) {
  static char line1[connection_error_line_size], line2[connection_error_line_size];
  char* lines[2] = {line1, line2};
  end_session();
  audio::clear_music();
  audio::clear_sound();
  audio::destroy();
  log_app_event(WARNING, API, code, 0, "Lost connection with server... (%i)\n", int(code));
  get_connection_error(lines, code);
  critical_error_recovery(lines);
  // Only reached from inside the screen itself, whose loop goes on.
  shutdown_with(2);
}

void critical_error_recovery(char** lines) {
  if (screen_showing) return;
  // The screen waits for the player, who sends the log as it stands: the packet's walk or the frame
  // it opened inside never ends.
  write_held_records();
  // Nothing can be shown without the window (before the video layer is up or after shutdown).
  if (!video::_window || !video::_color_surface || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    std::printf("ERROR\t%s %s\n", lines[0], lines[1]);
    shutdown_with(1);
  }
  screen_showing = true;
  open_critical_error_screen(lines);
  // A close request taken earlier in this frame already ends the program.
  if (!window_closed) {
    SDL_ShowWindow(video::_window);
    while (critical_error_pass()) SDL_Delay(critical_error_redraw_ms);
  }
  shutdown_with(2);
}

void open_critical_error_screen(char** lines) {
  log_app_event(TRACE, API, 2, 0, "Program shutting down (%i)\n", 2);
  __FONT_NORMAL();
  // The box and its lines take the dialogue colours, which a fade darkens: over a faded picture
  // (the hold after a match, say) they would be one flat colour.
  clear_fader();
  k_for_kesto_screen screen(lines);
}

bool critical_error_pass() {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      trace(3, 7, "Close application event detected\n");
      running = false;
    }
  video::clear();
  k_for_kesto_screen::draw();
  show_picture();
  video::present();
  return running;
}
