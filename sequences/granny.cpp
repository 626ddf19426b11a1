/*
 * Plays the grandmother's welcome in two halves, one outside the rest home and one inside. Outside
 * she meets the player, leads the way to the door and vanishes through it, and the scene ends by
 * starting the transition. Inside she is created afresh, leads the player to the stairs and asks
 * about stamina. The explanation runs on into the ending, which reports the finished token.
 */
#include "sequences/granny.h"

#include <utility>

#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "gui/questions.h"
#include "sequences/scene_script.h"

namespace {

// The grandmother is placed by the scenes themselves, under a number of their own.
constexpr int granny = 100022;
constexpr int granny_product = 212;
constexpr char walk = entity::OPR_WALK, run = entity::OPR_RUN;
// The answers the question hands to the confirmation menu.
constexpr int knows_stamina = 7, new_to_stamina = 6;
constexpr int rest_home_token = 3;

// Without a player this is 0, and the scenes are queued for that number all the same.
int me() { return player ? player->get_usci() : 0; }

using scene::say;

// The offset counts from where the entity itself stands. Waiting after each move keeps the steps
// one after another, so a path can be written as a list of calls.
void step(long long who, char opr, int dx, int dy) {
  epq::entity_movement_event_relative(who, who, opr, dx, dy);
  epq::wait_for_entity_events();
}

void go_to(long long who, char opr, int x, int y) {
  epq::entity_movement_event_absolute(who, opr, x, y);
  epq::wait_for_entity_events();
}

}  // namespace

void introduction_granny_part1_outdoor() {
  const int player_id = me();
  epq::clear_chat();
  epq::set_entity_local_override_on(player_id);
  epq::set_entity_pos(player_id, 2464, 1504);
  epq::cam_controller(3, 2400, 1440, 2400, 1456);
  step(player_id, run, 0, 16);
  epq::send_entryway_completed();
  epq::sleep(120);

  // She comes out of the rest home's door and down to the player.
  epq::add_computer_entity(granny, granny_product, 2512, 1520);
  step(granny, walk, 0, 16);
  epq::set_entity_expr(granny, 4);
  // This offset counts from the player, who stands at 2464, 1520 after the first step, so she
  // stops below at 2464, 1536.
  epq::entity_movement_event_relative(granny, player_id, walk, 0, 16);
  epq::wait_for_entity_events();
  epq::set_entity_dir(granny, nvn_dir::UP);
  epq::set_entity_dir(player_id, nvn_dir::DOWN);
  say("Oh, hello there,\n\x1b!\x03I run the REST\nHOME by the road.\x03Rest there when\nyou feel tired.\x03You'll find\nsimilar places\nscattered around.\n");
  step(granny, walk, -16, 0);
  step(granny, walk, 16, 0);
  epq::set_entity_dir(granny, nvn_dir::UP);
  say("Please follow me,\n\x1a.");

  // The player follows her to the door, where she goes in first.
  epq::entity_set_master(player_id, granny);
  // From 2464, 1536 these two steps take her to 2512, 1536 and then to 2512, 1520, the spot where
  // she first appeared.
  step(granny, walk, 48, 0);
  step(granny, walk, 0, -16);
  epq::erase_entity(granny);
  epq::entity_release_slave(player_id);
  // An absolute move, so the last step up starts below the door wherever following her has left
  // the player.
  go_to(player_id, walk, 2512, 1536);
  step(player_id, walk, 0, -16);
  epq::sleep(10);
  epq::set_entity_local_override_off(player_id);
  __entryway__transition(nvn_dir(static_cast<char>(255)), 2512, 1520);
}

void introduction_granny_part2_indoor() {
  const int player_id = me();
  epq::add_computer_entity(granny, granny_product, 32, 112);
  epq::set_entity_dir(granny, nvn_dir::UP);
  epq::set_entity_local_override_on(granny);
  epq::set_entity_local_override_on(player_id);
  // One cell below her, so the player starts out right behind her.
  epq::set_entity_pos(player_id, 32, 128);
  epq::entity_set_master(player_id, granny);

  step(granny, walk, 0, -32);
  epq::send_entryway_completed();
  // Her first step ended at 32, 80. Each point changes only x or only y from the one before, which
  // keeps every leg straight.
  for (auto [x, y] : {std::pair{32, 32}, {96, 32}, {96, 16}, {112, 16}}) go_to(granny, walk, x, y);
  epq::entity_release_slave(player_id);
  epq::set_entity_dir(granny, nvn_dir::LEFT);
  epq::set_entity_dir(player_id, nvn_dir::RIGHT);

  // The stairs up to the beds are beside her.
  epq::set_entity_dir(granny, nvn_dir::UP);
  say("Those stairs lead\nup to the beds.\x03");
  epq::set_entity_dir(granny, nvn_dir::LEFT);
  scene::ask(question::familiar_with_stamina, "Are you familiar\nwith SP?\x03", knows_stamina, new_to_stamina);
  epq::set_entity_local_override_off(player_id);
}

void granny_explains_stamina_sequence() {
  epq::clear_dialog();
  // The literal is split before "After" because a hex escape takes in every hex digit that
  // follows, and the A would become part of the \x03.
  say("SP stand for\nstamina points.\x03If your stamina\npoints hits zero,\x03you'll tumble.\x03" "After a tumble,\x03you will wake up\nat the nearest\nREST HOME.\x03Just a heads-up,\x03you'll lose some\nof your funds.\n");
  introduction_granny_part3_ending();
}

// Clears the dialog itself, so it can follow the explanation or be played on its own.
void introduction_granny_part3_ending() {
  epq::clear_dialog();
  say("Rest upstairs\nwhenever you like.\x03PROF.VARNI waits\nacross the street.\x03");
  epq::clear_dialog();
  epq::set_entity_opr(me(), run);
  epq::tell_server_world_token_was_completed(rest_home_token);
}
