/*
 * Starts story scenes from function keys. play_gameplay_prototype walks hot_keys once a call: for
 * each key that went down it runs the row's missing function, then either prints the text it
 * returned or calls play. The missing functions answer with null when the scene can start and
 * otherwise with the words for what is lacking, ready to be put into that line. The play functions
 * are thin wrappers that give the table one common signature.
 */
#include "showcase/developer_keys.h"

#include <SDL.h>

#include <cstdio>

#include "animation/boot_sequence.h"
#include "game/events/core_controller.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match/match_doll.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "platform/input.h"
#include "sequences/gramps.h"
#include "sequences/granny.h"
#include "sequences/prototype.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"

namespace {

constexpr int outdoor_map = 1;
constexpr int grandfather = 213, professor = 208;

// What each scene needs where the player stands; null when it is there.
// An authorization error brings the log-in screen back without a log-out: the flag stays set until
// the next confirmation, so the open log-in screen counts too.
const char* needs_log_in() {
  const bool on_log_in = _gui_::screen::_id == _gui_::screen_id_of(screen_start::login);
  return cache._logged_in && !on_log_in ? nullptr : "an accepted log-in (the title screen follows it)";
}

const char* needs_figure() { return local_player_entity() ? nullptr : "the player's figure in the world"; }

const char* needs_outdoor_map() {
  // The figure is checked first, so without one the printed line asks for the figure and not for
  // the map. The next line tests world and its map for null before it reads the number.
  if (const char* missing = needs_figure()) return missing;
  return world && world->_map && world->_map->_id == outdoor_map ? nullptr : "the world's map 1, the rest home's road";
}

const char* needs_grandfather() {
  if (const char* missing = needs_figure()) return missing;
  return get_entity_prod(grandfather) ? nullptr : "the grandfather in the world (he waits on map 3)";
}

const char* needs_professor() {
  if (const char* missing = needs_figure()) return missing;
  return get_entity_prod(professor) ? nullptr : "the professor in the world (he waits on map 9)";
}

struct hot_key {
  SDL_Scancode key;
  const char* name;
  void (*play)();
  const char* (*missing)();  // none for a scene that plays anywhere
};

// Row order is starting order when several keys go down in one frame. The loop runs over the whole
// table, so a new key needs only a row here and a function to play.
constexpr hot_key hot_keys[] = {
    {SDL_SCANCODE_F1, "F1 (the boot show)", play_boot_0, needs_log_in},
    {SDL_SCANCODE_F2, "F2 (the title screen)", play_title_screen, needs_log_in},
    {SDL_SCANCODE_F3, "F3 (the new-character screen)", play_new_char_1, needs_log_in},
    {SDL_SCANCODE_F4, "F4 (the truck ride)", play_truck_sequence_2, needs_figure},
    {SDL_SCANCODE_F5, "F5 (the grandmother outdoors)", play_granny_sequence_3, needs_outdoor_map},
    {SDL_SCANCODE_F7, "F7 (the grandfather)", play_gramps_trivia, needs_grandfather},
    {SDL_SCANCODE_F8, "F8 (the lab)", play_white_5, needs_professor},
    {SDL_SCANCODE_F10, "F10 (the battle prototype's ending)", play_battle_ending, needs_figure},
    {SDL_SCANCODE_F11, "F11 (empty)", play_start_battle, nullptr},
};

}  // namespace

void play_gameplay_prototype() {
  for (const hot_key& k : hot_keys) {
    if (!nvl::input::scan_down_events(k.key)) continue;
    // The check runs when the key's turn comes, after the scenes of earlier rows were started, so
    // it sees what they changed. A row without a check, such as F11, gives null here and goes
    // straight to play.
    if (const char* missing = k.missing ? k.missing() : nullptr)
      std::printf("Developer key %s does nothing here: it needs %s\n", k.name, missing);
    else
      k.play();
  }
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
  // A null hub skips the menu alone; the level-up prompt is still started.
  if (hub) hub->open_game_menu_dialog();
  level_up_with_move_prompt();
}
