#include "sequences/guards.h"

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/world/player.h"

namespace {

constexpr char run = entity::OPR_RUN;
constexpr char speech = 58;

// One guard's way of turning the player back: which way he comes, how far he pushes the player
// and whether he stays on the script afterwards.
struct guard_post {
  int prod;
  int side;  // the guard's first step, and where he stops beside the player: 16 below, -16 above
  int push;  // how far guard and player then run together, in pixels down
  const char* words;
  bool keeps_override;
};

void turn_back(const guard_post& post) {
  const entity* guard = get_entity_prod(post.prod);
  const entity* own = local_player_entity();
  if (!guard || !own) return;
  const int g = guard->_usci, p = own->_usci;
  const int home_x = guard->_target_rect._x, home_y = guard->_target_rect._y;

  epq::set_entity_local_override_on(g);
  epq::entity_movement_event_relative(p, p, run, 0, 0);
  epq::entity_movement_event_relative(g, g, run, 0, post.side);
  epq::wait_for_entity_events();
  epq::entity_movement_event_relative(g, p, run, 0, post.side);
  epq::wait_for_entity_events();
  // The player first, so the guard steps into the cell the player leaves.
  epq::entity_movement_event_relative(p, p, run, 0, post.push);
  epq::entity_movement_event_relative(g, g, run, 0, post.push);
  epq::wait_for_entity_events();
  epq::set_entity_dir(p, post.side > 0 ? nvn_dir::DOWN : nvn_dir::UP);
  epq::dialog_speech(post.words, speech);
  epq::wait_for_speech_to_close();
  epq::entity_movement_event_absolute(g, run, home_x, home_y);
  epq::wait_for_entity_events();
  epq::set_entity_dir(g, nvn_dir::RIGHT);
  if (!post.keeps_override) epq::set_entity_local_override_off(g);
}

}  // namespace

void border_control() {
  entity* own = local_player_entity();
  if (!own) return;
  own->clear_movement();
  const int p = own->_usci;
  epq::dialog_speech("Sorry, \x1b.\x03No ticket,\nno passage.", speech);
  epq::wait_for_speech_to_close();
  epq::entity_movement_event_relative(p, p, run, 0, 16);
  epq::wait_for_entity_events();
}

void forest_guard() { turn_back({270, 16, -16, "This zone is\noff-limits!", true}); }

void zone_restricted() { turn_back({280, -16, 32, "Sorry,\nroad's closed.", false}); }
