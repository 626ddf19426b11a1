/*
 * Queues the grandfather's handing over of the trivia log. The talk and the stop at the door each
 * find him and the player, put him under the script's override and end in hand_over_log, which
 * gives the item and lets him go. Positions are read while the events are being queued, so the way
 * he faces is settled before any queued move has played.
 */
#include "sequences/gramps.h"

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "gui/player_free.h"
#include "game/world/player.h"
#include "norvane/core/nvl_coord.h"

namespace {

// A product number, used only to find him; the events take his _usci.
constexpr int grandfather = 213;
constexpr char run = entity::OPR_RUN;
constexpr char speech = 58;
constexpr int key_pocket = 2;

int2 position(const entity& e) { return {e._target_rect._x, e._target_rect._y}; }

// Where the grandfather looks to face the player: left unless they share a column.
nvn_dir facing_player(const entity& gramps, const entity& own) {
  if (own._target_rect._x != gramps._target_rect._x) return nvn_dir::LEFT;
  // Y grows downwards: a player at y 48 with him at y 64 gives UP, and an equal y gives DOWN.
  return own._target_rect._y < gramps._target_rect._y ? nvn_dir::UP : nvn_dir::DOWN;
}

// The caller must have switched the override on for g, since the last call here takes it off.
void hand_over_log(int g, nvn_dir facing) {
  epq::set_entity_dir(g, facing);
  epq::dialog_speech("I've spent years\ncollecting trivia.\x02Here, this is for\nyou, \x1b.\x02", speech);
  epq::wait_for_speech_to_close();
  queue_item_passage(key_pocket, "TRIVIA LOG");
  epq::dialog_speech("Talk to people and\nthe log fills up\x02with what they\nteach you.\x02", speech);
  epq::wait_for_speech_to_close();
  epq::send_action_token("\x07", nullptr, 0);
  epq::set_entity_dir(g, nvn_dir::RIGHT);
  epq::set_entity_local_override_off(g);
}

}  // namespace

void gramps_switch() {
  const entity* gramps = get_entity_prod(grandfather);
  const entity* own = local_player_entity();
  if (!gramps || !own) return;
  if (gramps->get_rect().touches(own->get_rect()))
    tutorial_gramps_pt1_talk_to();
  else
    tutorial_gramps_trivia_entryway();
}

void tutorial_gramps_pt1_talk_to() {
  const entity* gramps = get_entity_prod(grandfather);
  const entity* own = local_player_entity();
  if (!gramps || !own) return;
  const int g = gramps->_usci;
  epq::set_entity_dir(g, nvl::coord::coordinates_to_dir(position(*gramps), position(*own)));
  epq::set_entity_local_override_on(g);
  epq::dialog_speech("You know,\nback in my day,", speech);
  epq::wait_for_speech_to_close();
  gramps_pt2();
}

void tutorial_gramps_trivia_entryway() {
  const entity* gramps = get_entity_prod(grandfather);
  entity* own = local_player_entity();
  if (!gramps || !own) return;
  // Called on the entity itself, not through epq, so the player's own movement is cleared before
  // the scene is queued.
  own->clear_movement();
  const int g = gramps->_usci, p = own->_usci;
  epq::set_entity_local_override_on(g);
  epq::set_entity_dir(g, nvn_dir::DOWN);
  epq::set_entity_expr(g, entity::EXPR_EXCLAMATION);
  epq::sleep(120);
  epq::dialog_speech("Hold up,\n\x1b!", speech);
  epq::wait_for_speech_to_close();
  // Where the player ends up decides which way the grandfather turns to talk.
  nvn_dir facing = facing_player(*gramps, *own);
  if (own->_target_rect._x == gramps->_target_rect._x) {
    // The offset counts from the grandfather: with him at 96, 64 the player ends at 96, 80.
    epq::entity_movement_event_relative(p, g, run, 0, 16);
    epq::wait_for_entity_events();
    epq::set_entity_dir(p, nvn_dir::UP);
    epq::set_entity_dir(g, nvn_dir::DOWN);
    // A player who came from above had UP from facing_player; the run leaves him below, so UP
    // would turn the grandfather away from him.
    facing = nvn_dir::DOWN;
  } else if (own->_target_rect._x < gramps->_target_rect._x) {
    epq::entity_movement_event_relative(p, g, run, -16, 0);
    epq::wait_for_entity_events();
    epq::set_entity_dir(p, nvn_dir::RIGHT);
    epq::set_entity_dir(g, nvn_dir::LEFT);
  }
  hand_over_log(g, facing);
}

void gramps_pt2() {
  const entity* gramps = get_entity_prod(grandfather);
  const entity* own = local_player_entity();
  if (!gramps || !own) return;
  hand_over_log(gramps->_usci, facing_player(*gramps, *own));
}
