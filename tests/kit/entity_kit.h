#pragma once
// Entity tests, on top of the world kit: the world with a fixture map and the player record for
// the length of a test, and a miniature sheet whose rows and columns show halves, mirroring and
// depth in pixels.
#include <memory>
#include <vector>

#include "content/anim_content.h"
#include "game/entities/entity_computer.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/events/event_ids.h"
#include "game/events/event_packer.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/kit/world_kit.h"

namespace entity_kit {

// Map rectangle kinds.
inline constexpr int collision = 2, water = 4, ice = 6, ledge = 7;
// A character without solid or walked-into bits.
inline constexpr int walker = 203;

// A fresh world and player record, an empty entity list and a map of w x h tiles (layout; the
// world itself has no map unless a test hands it one), with the animation table filled.
struct entity_world {
  world_kit::world_session session;
  world_kit::test_map layout;
  _player_ own;
  _player_* previous_player = player;

  explicit entity_world(int tiles_w = 40, int tiles_h = 40) : layout(tiles_w, tiles_h) {
    player = &own;
    anim_content::init_animations();
  }
  ~entity_world() {
    player = previous_player;
    phaser = _phaser_();
  }

  map* m() { return layout.m.get(); }
  void rect(int kind, __nvn_rect<int> r, const char* text = "") { layout.rect(kind, 0, text, r._x, r._y, r._w, r._h); }
  // A listed entity of the product at (x, y), named "fixture".
  std::shared_ptr<entity> place(int usci, int prod, int x, int y) {
    return world->add_entity(usci, prod, "fixture", x, y);
  }
};

// The world with its map lent to it, and the local player's entity made on demand: a player look
// with id 1.
class local_player_test : public ::testing::Test {
 protected:
  static constexpr int look = 190;
  entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent;

  void SetUp() override { lent = std::make_unique<world_kit::lent_map>(fixture.layout); }
  void TearDown() override { fixture.own._entity.reset(); }

  std::shared_ptr<entity> local(int x, int y) {
    fixture.own._entity = fixture.place(1, look, x, y);
    return fixture.own._entity;
  }
};

// The fixture miniature of a product: six 16 x 16 frames side by side; in each, rows 0-3 paint
// slot 0, rows 4-6 slot 1, rows 7-15 slot 2, and column 0 slot 3, so a mirrored frame shows slot 3
// in its right column. Written before the entity is made (images are cached by path).
inline constexpr int sheet_w = 96, sheet_h = 16;
inline int miniature_slot(int x, int y) { return x % 16 == 0 ? 3 : y < 4 ? 0 : y < 7 ? 1 : 2; }
inline void write_miniature(int prod) {
  std::vector<unsigned char> pixels(sheet_w * sheet_h);
  for (int y = 0; y < sheet_h; ++y)
    for (int x = 0; x < sheet_w; ++x) pixels[y * sheet_w + x] = static_cast<unsigned char>(miniature_slot(x, y) + 1);
  pixel_kit::write_image(get_miniature_path(shared::get_prod(prod)).c_str(), sheet_w, sheet_h, pixels);
}

// The colour-swap levels a figure stands at in the world, each given by its own road: none, the
// fader's middle step of darkening (its world-wide swap), and a story's swap of the one figure
// (entity event 13, played by the event player the test runs: the colours reversed).
struct swap_road {
  enum giver { none, fade, story };
  const char* name;
  giver by;
  int level;
};
inline constexpr swap_road swap_roads[] = {
    {"no swap", swap_road::none, 0}, {"a fade's step", swap_road::fade, 8}, {"a story's swap", swap_road::story, 1}};
inline void give_swap(const swap_road& road, int usci) {
  if (road.by == swap_road::fade) global_swap(road.level);
  if (road.by != swap_road::story) return;
  const float values[2] = {static_cast<float>(usci), static_cast<float>(road.level)};
  events.fentity(entity_ev::color_swap, values, 2);
  if (core_controller) core_controller->update(1);
}
// Which of the four root colours slot `slot` of a picture shows at a swap level: the swap rule's
// table, for the levels the tests give.
inline int swapped_slot(int level, int slot) {
  static constexpr int none[4] = {0, 1, 2, 3}, reversed[4] = {3, 2, 1, 0}, darker[3][4] = {
      {0, 0, 1, 2}, {0, 0, 0, 1}, {0, 0, 0, 0}};
  if (level == 1) return reversed[slot];
  if (level >= 7 && level <= 9) return darker[level - 7][slot];
  return none[slot];
}

}  // namespace entity_kit
