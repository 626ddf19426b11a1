// The world's picture: background, tiles, entities in depth order and groups, and the tall grass
// over them, read back from the 160 x 144 picture.
#include <gtest/gtest.h>

#include <functional>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;
using world_kit::clear;

constexpr int person = 203;  // two halves, the upper one unmirrored
constexpr unsigned short red[4] = {drawing::red_id, drawing::red_id, drawing::red_id, drawing::red_id};
constexpr unsigned short green[4] = {drawing::green_id, drawing::green_id, drawing::green_id, drawing::green_id};
constexpr unsigned short blue[4] = {drawing::blue_id, drawing::blue_id, drawing::blue_id, drawing::blue_id};
constexpr int ground_index = 10, over_index = 20, grass_index = 30, water_index = 40;

// A 40 x 40 two-layer map: plain ground, a patch of the second layer, tall grass at cells (8..9,
// 6..7) and a water tile at (12, 2); the background image is one pixel of slot 0.
class WorldDrawing : public drawing::scene {
 protected:
  entity_kit::entity_world fixture;
  world_kit::test_map t{40, 40, true};
  std::unique_ptr<world_kit::lent_map> lent;

  void SetUp() override {
    drawing::scene::SetUp();
    // Tests without pictures may have cached the fallback for a miniature this one writes.
    video::nuke_textures();
    world_kit::sheet ground("kit_wd_ground.bmp", 1, 1), over("kit_wd_over.bmp", 1, 1), grass("tall_grass_3.bmp", 1, 1),
        water("water_2.bmp", 8, 1);
    ground.solid(0, 0, ground_index);
    over.paint(0, 0, [](int x, int) { return x < 4 ? over_index : clear; });
    grass.paint(0, 0, [](int x, int) { return x % 2 ? grass_index : clear; });
    for (int c = 0; c < 8; ++c) water.solid(c, 0, water_index);
    const int g = t.add(ground), o = t.add(over), tall = t.add(grass), w = t.add(water);
    t.fill(0, t.gid(g, 0));
    t.fill(1, 2, 10, 2, 2, t.gid(o, 0));
    t.fill(1, 8, 6, 2, 2, t.gid(tall, 0));
    t.put(0, 12, 2, t.gid(w, 0));
    t.cut();
    lent = std::make_unique<world_kit::lent_map>(t);
    loaded_source_tiles.build(t.m.get());
    world_kit::use_test_palette();
    pixel_kit::write_image("pixels.bmp", 1, 1, {1});
    entity_kit::write_miniature(person);
  }
  void TearDown() override {
    gui_hooks = default_interface_hooks;
    housing_hooks = default_house_hooks;
    lent.reset();
    drawing::scene::TearDown();
  }

  std::shared_ptr<entity> place(int usci, int x, int y, const unsigned short* colours) {
    std::shared_ptr<entity> e = fixture.place(usci, person, x, y);
    e->set_color(colours);
    return e;
  }
  void draw_at(int view_x, int view_y) {
    camera.set_pos(view_x, view_y);
    world->draw(world->_map.get(), &world->_entities);
  }
  static pixel_kit::rgb colour(const unsigned short* c) { return colour_of(c[0]); }
  // The first screen column of row y, from x0 on, that shows c; -1 for none.
  static int first_column(int y, pixel_kit::rgb c, int x0 = 0) {
    for (int x = x0; x < picture_width; ++x)
      if (at(x, y) == c) return x;
    return -1;
  }
};

TEST_F(WorldDrawing, TheViewPlacesMapAndEntitiesAndLeavesTheRestToTheBackground) {
  const pixel_kit::rgb background = world_kit::slot_colour(0);
  std::shared_ptr<entity> standing = place(3, 48, 32, red);

  draw_at(0, 0);
  EXPECT_EQ(first_column(28, colour(red)), 48);  // the sprite starts four rows up
  EXPECT_NE(at(52, 27), colour(red));
  EXPECT_EQ(at(52, 43), colour(red));
  EXPECT_NE(at(52, 44), colour(red));
  EXPECT_TRUE(world_kit::map_cell_shown(t, 2, 10, 0, 0, background));
  EXPECT_TRUE(world_kit::map_cell_shown(t, 12, 2, 0, 0, background));
  EXPECT_EQ(at(12 * 8 + 3, 2 * 8 + 3), world_kit::slot_colour(water_index));

  // Columns left of the map show the background.
  draw_at(-5, 0);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, 100), background) << "column " << x;
  EXPECT_EQ(at(5, 100), world_kit::slot_colour(ground_index));
  EXPECT_EQ(first_column(28, colour(red)), 53);

  // A camera that trails a player at (200, 120) shows map (120, 40) at the top-left.
  fixture.own._entity = place(1, 200, 120, blue);
  camera = _camera_();
  camera.init_mode(3);
  camera.update(fixture.own._entity.get(), 1);
  EXPECT_EQ(camera.get_x(), 120);
  EXPECT_EQ(camera.get_y(), 40);
  world->draw(world->_map.get(), &world->_entities);
  EXPECT_TRUE(world_kit::map_cell_shown(t, 15, 5, 120, 40, background));
  EXPECT_EQ(first_column(120 - 40 - 4, colour(blue)), 200 - 120);
}

TEST_F(WorldDrawing, AWalkingEntityShowsAtItsPredictedColumnThenOneCellOn) {
  std::shared_ptr<entity> walker = place(3, 48, 32, red);
  walker->set_dest_coord(64, 32);
  int moved = 0, frame = 0;
  world_kit::step_frames(1, 200, [&](int) {
    if (moved >= 8) return;
    world->update(world->_map.get(), &world->_entities, 1);
    moved = walker->_target_rect._x - 48;
    ++frame;
  });
  ASSERT_GE(moved, 8);
  // Pixels a frame at run pace, summed over the frames that moved it.
  int predicted = 0;
  world_kit::step_frames(1, 1 + frame, [&](int) { predicted += get_opr_frames(entity::OPR_RUN); });
  EXPECT_NEAR(moved, predicted, get_opr_frames(entity::OPR_RUN) + 1);
  draw_at(0, 0);
  EXPECT_EQ(first_column(40, colour(red)), 48 + moved);

  world_kit::step_frames(200, 260, [&](int) { world->update(world->_map.get(), &world->_entities, 1); });
  draw_at(0, 0);
  EXPECT_EQ(first_column(40, colour(red)), 64);
  EXPECT_TRUE(walker->_locomotion.empty());
}

TEST_F(WorldDrawing, DepthOrderAndGroups) {
  struct scene {
    const char* name;
    // Each: id, position, colours, mask byte 1 bits added; the first listed first.
    struct placed {
      int usci, x, y;
      const unsigned short* colours;
      unsigned char group_a;
    } a, b;
    bool b_is_player;
    const unsigned short* shown;  // what the overlap shows
  };
  const scene scenes[] = {
      {"equal y: id 5 in front of id 0", {5, 48, 32, red, 0}, {0, 48, 32, green, 0}, false, red},
      {"equal y: the player in front of its row", {1, 48, 32, blue, 0}, {6, 48, 32, green, 0}, true, blue},
      {"group A behind group B though lower", {7, 48, 36, red, entity::M1_FIRST_GROUP}, {8, 48, 32, green, 0}, false,
       green},
      {"lower in front within a group", {7, 48, 36, red, 0}, {8, 48, 32, green, 0}, false, red},
  };
  for (const scene& s : scenes) {
    SCOPED_TRACE(s.name);
    world->_entities.clear();
    fixture.own._entity.reset();
    std::shared_ptr<entity> first = place(s.a.usci, s.a.x, s.a.y, s.a.colours);
    first->_mask[1] |= s.a.group_a;
    if (s.b_is_player) fixture.own._entity = first;
    place(s.b.usci, s.b.x, s.b.y, s.b.colours)->_mask[1] |= s.b.group_a;
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    draw_at(0, 0);
    EXPECT_EQ(at(52, 42), colour(s.shown));
  }
}

TEST_F(WorldDrawing, TallGrassCoversTheLowerRowsAndTheUpperHalfShowsOverIt) {
  // Standing on the grass patch at (64, 48): drawn from row 44, its upper half rows 44 to 51.
  place(3, 64, 48, red);
  draw_at(0, 0);
  const pixel_kit::rgb grass = world_kit::slot_colour(grass_index);
  for (int y = 48; y < 52; ++y) {
    EXPECT_EQ(at(65, y), colour(red)) << "upper row " << y;
    EXPECT_EQ(at(66, y), colour(red)) << "upper row " << y;
  }
  for (int y = 52; y < 60; ++y) {
    EXPECT_EQ(at(65, y), grass) << "lower row " << y;
    EXPECT_EQ(at(66, y), colour(red)) << "lower row " << y;
  }
  EXPECT_EQ(at(65, 61), grass);
}

// A hidden entity is not drawn but stays listed. Of the figures the client holds, only a story's
// stand-in replaces the server's copy of the figure it stands in for and takes the others of its
// product out of the list; the player's pet, the player on a secret door and the player himself
// when a story marks him a stand-in (there is no other copy of him) hide nobody. Before, every held
// figure took every other of its product out of the world on every drawn frame.
TEST_F(WorldDrawing, HiddenAndOverriddenEntitiesAreNotDrawn) {
  constexpr int pet = 198, look = 190, secret_door = 65;
  for (int prod : {pet, look}) entity_kit::write_miniature(prod);
  place(3, 16, 16, red)->_mask[1] |= entity::M1_HIDDEN;
  draw_at(0, 0);
  EXPECT_EQ(first_column(24, colour(red)), -1);
  ASSERT_EQ(world->_entities.size(), 1u);

  event_kit::event_session events_played;
  // A story marks the figure through the event player; the pet and the door act in a world step.
  const auto stand_in = [](int id) {
    epq::set_entity_local_override_on(id);
    core_controller->update(1);
  };
  const auto step = [] { world->update(world->_map.get(), &world->_entities, 1); };
  const struct {
    const char* name;
    int prod;
    bool own;  // the held figure is the player's own
    std::function<void(int id)> hold;
    bool others_stay;
  } rows[] = {
      {"a story's stand-in", person, false, stand_in, false},
      {"the player's pet", pet, false,
       [&](int id) {
         cache._data._pet_temp_id = id;
         step();
       },
       true},
      {"the player on a secret door", look, true,
       [&](int) {
         fixture.place(5, secret_door, 48, 48);
         step();
       },
       true},
      {"the player as a story's stand-in", look, true, stand_in, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    fixture.own._entity = fixture.place(1, look, 16, 96);
    std::shared_ptr<entity> held = r.own ? fixture.own._entity : fixture.place(4, r.prod, 48, 48);
    if (r.own) {
      held->set_rect_xy(48, 48);
      held->_mask[2] |= entity::M2_LOCAL;
    }
    held->set_color(green);
    fixture.place(9, r.prod, 96, 48)->set_color(blue);  // the same product, another id
    r.hold(held->_usci);
    ASSERT_TRUE(held->_mask[2] & entity::M2_HELD);
    draw_at(0, 0);
    EXPECT_EQ(first_column(56, colour(blue)), r.others_stay ? 96 : -1);
    EXPECT_EQ(get_entity(9) != nullptr, r.others_stay);
    EXPECT_EQ(get_entity(held->_usci), held.get());
    cache = _cache_();
  }
  fixture.own._entity.reset();
}

TEST_F(WorldDrawing, TheWorldsShakerMovesThePictureAndTheInteriorDrawsAtTheSameOffset) {
  static __TEMPLATE_O2<int> room_offset;
  static int room_draws;
  room_draws = 0;
  gui_hooks.shaker_offset = [](int i, int* x, int* y) {
    *x = i == 2 ? 3 : 0;
    *y = i == 2 ? 4 : 0;
  };
  draw_at(10, 20);
  EXPECT_TRUE(world_kit::map_cell_shown(t, 2, 10, 10 - 3, 20 - 4, world_kit::slot_colour(0)));
  EXPECT_EQ(room_draws, 0);

  housing_hooks.shown = [] { return true; };
  housing_hooks.draw = [](int x, int y) {
    room_offset = {x, y};
    ++room_draws;
  };
  draw_at(10, 20);
  EXPECT_EQ(room_draws, 1);
  EXPECT_EQ(room_offset._x, 3 - 10);
  EXPECT_EQ(room_offset._y, 4 - 20);
}

TEST_F(WorldDrawing, StaticObjectsShakeWithTheGround) {
  constexpr int bag = 51;
  entity_kit::write_miniature(bag);
  fixture.place(3, bag, 48, 32)->set_color(red);
  fixture.place(4, person, 96, 32)->set_color(green);
  // The top-left corner of what shows colour c: the first column of its first row.
  const auto corner = [](pixel_kit::rgb c) {
    for (int y = 0; y < picture_height; ++y)
      if (const int x = first_column(y, c); x >= 0) return std::make_pair(x, y);
    return std::make_pair(-1, -1);
  };
  draw_at(0, 0);
  const auto still_bag = corner(colour(red)), still_person = corner(colour(green));
  ASSERT_NE(still_bag.first, -1);
  ASSERT_NE(still_person.first, -1);
  gui_hooks.shaker_offset = [](int i, int* x, int* y) {
    *x = i == 2 ? 3 : 0;
    *y = i == 2 ? 4 : 0;
  };
  draw_at(0, 0);
  EXPECT_EQ(corner(colour(green)), std::make_pair(still_person.first + 3, still_person.second + 4));
  EXPECT_EQ(corner(colour(red)), std::make_pair(still_bag.first + 3, still_bag.second + 4));
}

TEST_F(WorldDrawing, WhileASnapshotExistsItsCopiesDrawAndTheWorldsListIsEmpty) {
  place(3, 48, 32, red);
  camera.set_pos(0, 0);
  init_phaser();
  EXPECT_TRUE(world->_entities.empty());
  world->draw(phaser._map.get(), &phaser._entities);
  EXPECT_GE(first_column(38, colour(red)), 48);
  world->draw(world->_map.get(), &world->_entities);
  EXPECT_EQ(first_column(38, colour(red)), -1);
  clear_phaser();
}

// A lifted entity casts the small shadow on the lower half of its cell; a car rider the large one.
TEST_F(WorldDrawing, LiftedEntitiesAndCarRidersCastTheirShadows) {
  pixel_kit::write_image("miniature/effect/shadow.bmp", 16, 8, std::vector<unsigned char>(16 * 8, 1));
  pixel_kit::write_image("miniature/effect/shadow_large.bmp", 24, 16, std::vector<unsigned char>(24 * 16, 1));
  const pixel_kit::rgb shade = colour_of(0);
  std::shared_ptr<entity> e = place(3, 48, 32, red);
  draw_at(0, 0);
  ASSERT_NE(at(50, 46), shade);
  e->_z = -8;
  draw_at(0, 0);
  // The entity, 8 pixels up, leaves the shadow's rows 40 to 47 of columns 48 to 63 uncovered.
  EXPECT_EQ(at(48, 46), shade);
  EXPECT_EQ(at(63, 46), shade);
  EXPECT_NE(at(47, 46), shade);
  EXPECT_NE(at(64, 46), shade);
  EXPECT_NE(at(50, 48), shade);
  e->set_car(true);
  draw_at(0, 0);
  // Lifted in a car, the large one: 24 x 16 from (x - 4, y); the rider's halves are the car's.
  EXPECT_EQ(at(44, 40), shade);
  EXPECT_EQ(at(67, 47), shade);
  EXPECT_NE(at(43, 40), shade);
}

}  // namespace GLIMMERKIN_TEST_FILE
