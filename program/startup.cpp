#include "program/startup.h"

#include <SDL.h>
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "animation/match_animations.h"
#include "platform/audio.h"
#include "platform/connection_error.h"
#include "program/critical_error.h"
#include "program/final_steps.h"
#include "content/fallback_dialog_content.h"
#include "program/frame_loop.h"
#include "program/session.h"
#include "game/events/core_controller.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "game/messages/entity_messages.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/nvl_str.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "sequences/story_sequences.h"
#include "platform/resource_manager.h"
#include "platform/video.h"

namespace {

constexpr char client_version[] = "2411";

void show_critical_error(const char* line1, const char* line2) {
  char first[connection_error_line_size], second[connection_error_line_size];
  std::snprintf(first, sizeof first, "%s", line1);
  std::snprintf(second, sizeof second, "%s", line2);
  char* lines[2] = {first, second};
  critical_error_recovery(lines);
}

void shutdown_hook(int code) { shutdown_with(code); }

// The window shows its first picture before the slower start-up work (game resources, dialogs).
void show_first_frame() {
  SDL_ShowWindow(video::_window);
  video::clear();
  core_controller->draw(0, 0);
  core_controller->post_fx();
  show_picture();
  video::present();
}

// A remembered hash opens the partner logo screen while the server examines it; without one the
// log-in screen waits for the connection.
void open_first_screen() {
  if (cache._scratch_pad[0][0] != 0) return _gui_::start_k_for_kesto_screen(false, nullptr);
  static char connecting[] = "Connecting...", empty[] = "";
  static char* lines[256] = {connecting, empty};
  _gui_::start_login(false, lines);
}

// One line for each argument the program does not take (a "placeholder" without its screen's id
// among them), naming it and the two it takes; the program goes on without it.
void report_unknown_args(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!argv[i] || std::strcmp(argv[i], "developer-keys") == 0) continue;
    // The screen's id after "placeholder" is its value, whatever it reads.
    if (std::strcmp(argv[i], "placeholder") == 0 && i + 1 < argc) {
      ++i;
      continue;
    }
    std::printf("Argument \"%s\" ignored: the program takes developer-keys and placeholder N\n", argv[i]);
  }
}

}  // namespace

void init_scratchpad() {
  // The slots live for the whole run, so they are start-up's own storage.
  static char slots[scratch_slot_count][scratch_slot_size];
  static char* table[scratch_slot_count];
  std::memset(slots, 0, sizeof slots);
  for (int i = 0; i < scratch_slot_count; ++i) table[i] = slots[i];
  cache._scratch_pad = table;
}

void read_arg(int argc, char** argv) {
  // The "placeholder" switch names the interface hub's first screen; it is read once the hub exists
  // (read_screen_arg).
  cache._argc = argc;
  cache._argv = argv;
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "developer-keys") == 0) developer_keys = true;
  report_unknown_args(argc, argv);
}

void read_screen_arg(int argc, char** argv) {
  for (int i = 0; i + 1 < argc; ++i)
    if (argv[i] && argv[i + 1] && std::strcmp(argv[i], "placeholder") == 0) _gui_::screen::_id = nvl::str::strtoi(argv[i + 1]);
}

bool content_folder_ready() {
  const char* folder = system_storage::get_content_directory();
  if (system_storage::check_if_file_exist(system_storage::make_system_path(folder, "manifest.tsv"))) return true;
  std::printf("ERROR\tNo content in %s (manifest.tsv is missing): a build makes it, so build the program "
              "(scripts/run in the repository's folder) and start it from the build folder\n",
              folder);
  log_app_event(WARNING, RESOURCE_MANAGER, 2, 0, "Content folder missing\n");
  return false;
}

void connect_engine_hooks() {
  fault_hooks.show_critical_error = show_critical_error;
  fault_hooks.shutdown_program = shutdown_hook;
  connect_exchange_hooks();
  connect_receive_hooks();
  sock_hooks.sock_err = sock_err;
  sock_hooks.connection_termination_error = connection_termination_error;
}

void start_game_parts() {
  connect_match_hooks();
  register_match_animations();
  register_stories();
  create_loading_screen_and_fader();
  world = new _world_();
  open_house();
  connect_udp_position_hooks();
  connect_toolkit_hooks();
}

void queue_first_messages() {
  nvn_packet& packet = outgoing_packet();
  packet.clear();
  packet += NETMSG_I_FILE_VERSION;
  packet += client_version;
  char* slot = cache._scratch_pad[0];
  if (slot[0] == 0 || !cache._remember_login) return;
  static_assert(password_size <= scratch_slot_size);
  unsigned char block[password_size];
  encrypt_password(reinterpret_cast<const unsigned char*>(slot), cache._startup_key, block);
  packet += NETMSG_I_AUTHORIZATION_HASH_CODE;
  packet.append_str(reinterpret_cast<const char*>(block), password_size);
  // The whole slot, not only its first byte: the screens read its next bytes as their arguments,
  // and the hash has no business staying in memory.
  std::memset(slot, 0, scratch_slot_size);
}

void keep_one_heap() { mallopt(M_ARENA_MAX, 1); }

void glimmerkin_main(int argc, char** argv) {
  // A peer that closes mid-send must not end the program; the send reports it instead.
  std::signal(SIGPIPE, SIG_IGN);
  keep_one_heap();
  init_scratchpad();
  system_storage::establish_program_filepath();
  system_storage::set_content_filepath("base/");
  reset_troubleshooting_file_and_append_errors(true);
  load_configuration_files();
  // Every screen, the critical-error screen included, draws from the content: without it no window opens.
  if (!content_folder_ready()) std::exit(2);
  read_arg(argc, argv);
  connect_engine_hooks();
  connect_session_hooks();
  SDL_SetMainReady();
  // Only what the window needs starts here, so the first frame shows sooner: audio starts with the
  // mixer (which plays silent where no sound device works), the device subsystems with input, and
  // SDL starts its timer thread itself should anything ever ask for a timer.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::printf("ERROR\tSDL could not start (%s)\n", get_sdl_error());
    std::exit(1);
  }
  video::init_video();
  // The mixer's library and its decoders take longer to load than the window takes to show, so the
  // mixer opens after the first frame; music and sounds asked for before then wait for it.
  audio::_awaiting_mixer = true;
  const std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();
  core_controller = core.get();
  resource_manager::init_fonts();
  create_gui();
  read_screen_arg(cache._argc, cache._argv);
  open_first_screen();
  show_first_frame();
  audio::init_audio(cache._sound_channels);
  // The log-in screen plays nothing: the mixer rests until the first music or sound.
  audio::rest();
  frame_loop loop;
  nvl::input::init(cache._system._using_key_repeat);
  resource_manager::init_game_resources();
  player = new _player_();
  const std::unique_ptr<_match_> the_match = std::make_unique<_match_>();
  match = the_match.get();
  start_game_parts();
  loop._tcp.init_dataset_ptrs();
  prepare_prompt();
  loop._timer.init();
  fallback_dialog_content::init_dialogs();
  queue_first_messages();
  run_game = true;
  while (run_game) loop.frame();
  shutdown_with(2);
}

