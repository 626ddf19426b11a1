#pragma once
// The menus' world: a fixture world with its map lent, the event player, and the player's own
// entity at (32, 32), marked local; torn down after the screens, each piece before what it leans on.
#include <memory>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/messages/receive_table.h"
#include "game/world/world.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/kit/entity_kit.h"

namespace toolkit {

class world_scene : public screen_scene {
 public:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core;
  std::shared_ptr<entity> own;

  // The world, with the player's own entity listed under `id`.
  void enter_world(int id) {
    fixture = std::make_unique<entity_kit::entity_world>();
    lent = std::make_unique<world_kit::lent_map>(fixture->layout);
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    own = fixture->place(id, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture->own._entity = own;
    tcp_dispatch::init_dataset_ptrs();
  }
  void TearDown() override {
    // The event player first: a confirm box it still holds is freed through the toolkit's hooks,
    // which the screen scene resets.
    core_controller = nullptr;
    core.reset();
    screen_scene::TearDown();
    own.reset();
    lent.reset();
    fixture.reset();
    cache = _cache_();
  }
};

}  // namespace toolkit
