#include "showcase/developer_keys.h"

#include <SDL.h>

#include "animation/boot_sequence.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match_hooks.h"
#include "gui/gui.h"
#include "input.h"
#include "sequences/gramps.h"
#include "sequences/granny.h"
#include "sequences/prototype.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"

namespace {

struct hot_key {
  SDL_Scancode key;
  void (*play)();
};

constexpr hot_key hot_keys[] = {
    {SDL_SCANCODE_F1, play_boot_0},          {SDL_SCANCODE_F2, play_title_screen},
    {SDL_SCANCODE_F3, play_new_char_1},      {SDL_SCANCODE_F4, play_truck_sequence_2},
    {SDL_SCANCODE_F5, play_granny_sequence_3}, {SDL_SCANCODE_F7, play_gramps_trivia},
    {SDL_SCANCODE_F8, play_white_5},         {SDL_SCANCODE_F10, play_battle_ending},
    {SDL_SCANCODE_F11, play_start_battle},
};

}  // namespace

void play_gameplay_prototype() {
  for (const hot_key& k : hot_keys)
    if (nvl::input::scan_down_events(k.key)) k.play();
}

void play_boot_0() { boot_sequence(); }
void play_title_screen() { start_title_screen(); }

void play_new_char_1() {
  events.clear();
  epq::clear_graphics();
  epq::go_to_character_selection_screen();
}
void play_truck_sequence_2() { event_sequence_truck(); }
void play_granny_sequence_3() { introduction_granny_part1_outdoor(); }
void play_gramps_trivia() { tutorial_gramps_pt1_talk_to(); }
void play_white_5() { tutorial_zav_lab_pt1(); }
void play_battle_ending() { __ember_ending2(); }
void play_start_battle() {}

void play_test_prompt() {}

void play_start_level_up(_gui_* hub) {
  if (hub) hub->open_game_menu_dialog();
  match_hooks.level_up_with_move_prompt();
}
