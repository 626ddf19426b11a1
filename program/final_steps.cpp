#include "program/final_steps.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/audio.h"
#include "game/events/event_packer.h"
#include "gui/screens/options_screen.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

// Set once SDL_Quit ran: nothing may touch SDL afterwards.
bool sdl_closed = false;

}  // namespace

void show_picture() { SDL_BlitSurface(video::_color_surface, nullptr, video::_post_fx_surface, nullptr); }

void write_held_records() {
  events.report_refused();
  write_records_held_back();
}

void shutdown_program(char** code) {
  const int c = code && code[0] ? code[0][0] : 1;
  write_held_records();
  log_app_event(TRACE, API, 1, 0, "Program shutting down (%i)\n", c);
  // The close button and SIGTERM end here too: a setting not yet in the file would be lost.
  options_screen::write_unwritten_settings();
  tcp_socket::cleanup_listen_sock();
  if (!sdl_closed) {
    video::destroy();
    audio::destroy();
    SDL_Quit();
    sdl_closed = true;
  }
  if (c == 2) {
    program_exited_with_manual_shutdown();
    std::exit(0);
  }
  std::exit(1);
}

void shutdown_with(int code) {
  char text[2] = {char(code), 0};
  char* table[1] = {text};
  shutdown_program(table);
}
