#include "game/net/world_messages.h"

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/message_hooks.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

void set_clock(const ymdhm& clock) { world->set_clock(clock); }

void set_remote_position(int x, int y) {
  world->_remote_x = x;
  world->_remote_y = y;
}

void create_player_entity(const player_entity_spec& desc) {
  const std::shared_ptr<entity> own = add_entity_from_server(desc._usci, desc._product, desc._name, desc._x, desc._y);
  own->set_color(desc._colors);
  player->_entity = own;
  own->set_wear(desc._wear);
  own->update_dir(nvn_dir(desc._dir));
  // Kept through snapshots that do not name it.
  own->_mask[2] |= entity::M2_LOCAL;
}

// The server sends the player's state flags whole; the title screen reads them.
void set_player_mask(char mask) {
  if (player) player->_mask = mask;
}

}  // namespace

void connect_world_message_hooks() {
  msg_hooks.set_clock = set_clock;
  msg_hooks.set_remote_position = set_remote_position;
  msg_hooks.create_player_entity = create_player_entity;
  msg_hooks.set_player_mask = set_player_mask;
}
