#include "sequences/truck.h"

#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "shared/map_profile.h"

namespace {

constexpr int truck_map = 5;
// The ride's camera looks into the truck's back, to the right of the map's usual view.
constexpr int cargo_view = 128;
constexpr int shake_frames = 5;

// One bump of the road: the picture drops a pixel and comes back.
void bump(int x) {
  epq::screen_shake_pos(x, 1);
  epq::sleep(shake_frames);
  epq::screen_shake_pos(x, 0);
  epq::sleep(shake_frames);
}

void bumps(int x, int rounds) {
  for (int i = 0; i < rounds; ++i) bump(x);
}

// The scene brightens as the ride goes on: the mask drops at the start of these rounds.
int mask_at(int round) {
  switch (round) {
    case 0: return 3;
    case 4: return 2;
    case 14: return 1;
    case 24: return 0;
    default: return -1;
  }
}

}  // namespace

void event_sequence_truck() {
  if (core_controller) {
    core_controller->clear_delays();
    core_controller->clear_graphics();
  }
  epq::master_volume(128, 128);
  if (world) world->_remote_level = truck_map;
  const int me = player ? player->get_usci() : 0;
  const map_profile* profile = shared::get_map(truck_map);
  const int view_x = profile ? profile->_x : 0, view_y = profile ? profile->_y : 0;

  epq::set_entity_local_override_on(me);
  epq::set_entity_pos(me, 192, 64);
  epq::set_entity_dir(me, nvn_dir::DOWN);
  epq::cam_pos(view_x + cargo_view, view_y);
  epq::world_mask(3);

  bumps(0, 5);
  for (int round = 0; round < 30; ++round) {
    if (mask_at(round) >= 0) epq::world_mask(mask_at(round));
    bump(0);
  }
  // Braking: the truck sways, the horn sounds twice, and it stops with a jolt.
  bumps(1, 2);
  epq::play_sound(1, 32, 8);
  bumps(0, 2);
  bumps(1, 2);
  epq::play_sound(1, 32, 8);
  bumps(0, 2);
  epq::play_sound(1, 34, 8);
  for (int x : {1, 3, 1, 0}) {
    epq::screen_shake_pos(x, 0);
    epq::sleep(shake_frames);
  }
  epq::sleep(200);

  epq::set_entity_local_override_off(me);
  epq::set_entity_pos(me, 64, 64);
  epq::cam_pos(view_x, view_y);
  epq::play_sound(1, 33, 0);
  epq::tell_server_world_token_was_completed(1);
  epq::send_entryway_completed();
}
