// Which class the world makes for a product, and the static objects' steps and pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/world/camera.h"
#include "game/entities/entity_machine.h"
#include "game/entities/entity_static.h"
#include "game/entities/entity_trap.h"
#include "game/events/core_controller.h"
#include "game/events/entity_sequence.h"
#include "game/events/epq.h"
#include "game/entities/pet.h"
#include "game/entities/player_entity.h"
#include "game/messages/entity_messages.h"
#include "game/messages/receive_table.h"
#include "game/world/world.h"
#include "gui/components/screen_fader.h"
#include "gui/toolkit.h"
#include "program/frame_loop.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;
using drawing::colour_of;

enum class kind { computer, statics, player, trap };

kind kind_of(const entity* e) {
  if (dynamic_cast<const player_entity*>(e)) return kind::player;
  if (dynamic_cast<const entity_static*>(e)) return kind::statics;
  if (dynamic_cast<const entity_trap*>(e)) return kind::trap;
  EXPECT_NE(dynamic_cast<const entity_computer*>(e), nullptr);
  return kind::computer;
}

TEST(EntityKinds, TheProductGivesTheClass) {
  entity_world fixture;
  const struct {
    int prod;
    kind k;
  } table[] = {{12, kind::computer}, {15, kind::statics},  {30, kind::statics},  {40, kind::statics},
               {45, kind::statics},  {50, kind::statics},  {59, kind::statics},  {60, kind::trap},
               {79, kind::trap},      {80, kind::computer}, {190, kind::player},  {195, kind::player},  {196, kind::computer},
               {222, kind::computer}, {285, kind::computer}};
  int usci = 1;
  for (const auto& row : table) {
    const std::shared_ptr<entity> e = fixture.place(usci++, row.prod, 16, 16);
    EXPECT_EQ(kind_of(e.get()), row.k) << row.prod;
    EXPECT_STREQ(e->_name, "fixture") << row.prod;
  }
  const auto* tree = dynamic_cast<const entity_static*>(world->_entities[4].get());
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->_is_tree);  // 45 has no catalogue entry and still grows
  EXPECT_EQ(tree->_type, entity_static::TYPE_FRUIT_SPAWN);
  EXPECT_EQ(dynamic_cast<const entity_static*>(world->_entities[6].get())->_type, entity_static::TYPE_ITEM);
  EXPECT_EQ(dynamic_cast<const entity_static*>(world->_entities[1].get())->_type, entity_static::TYPE_OTHER);
}

// A tree at (32, 48). Its miniature paints rows 0-7 and 12-15 (the foot), leaving 8-11 open so
// that the soil shows; the fruit image is one pixel. The tree, the seed and the dirt paint their
// last column in another colour, so that a mirrored picture shows.
class FruitTree : public drawing::scene {
 protected:
  entity_world fixture;
  std::shared_ptr<entity_static> tree;
  int chart1_tree = 0;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
    camera.set_pos(0, 0);
    std::vector<unsigned char> tree_pixels(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (y < 8 || y >= 12) tree_pixels[y * 16 + x] = x == 15 ? 2 : 3;
    pixel_kit::write_image(get_miniature_path(shared::get_prod(40)).c_str(), 16, 16, tree_pixels);
    pixel_kit::write_image("miniature/fruit_tree/soil.bmp", 16, 8, std::vector<unsigned char>(16 * 8, 2));
    std::vector<unsigned char> fruit(8 * 8, 0);
    fruit[0] = 2;
    pixel_kit::write_image("miniature/fruit_tree/fruit.bmp", 8, 8, fruit);
    const auto last_column_marked = [](int w, int h) {
      std::vector<unsigned char> pixels(w * h, 4);
      for (int y = 0; y < h; ++y) pixels[y * w + w - 1] = 2;
      return pixels;
    };
    pixel_kit::write_image("miniature/fruit_tree/seed.bmp", 8, 8, last_column_marked(8, 8));
    pixel_kit::write_image("miniature/fruit_tree/dirt.bmp", 16, 8, last_column_marked(16, 8));
    tree = std::dynamic_pointer_cast<entity_static>(fixture.place(1, 40, 32, 48));
    ASSERT_NE(tree, nullptr);
    const unsigned short colours[4] = {1, 25, 26, 23};
    tree->set_color(colours);
    const pixel_kit::rgb distinct[] = {pixel_kit::black, colour_of(tree->_green_color[1], 1),
                                       colour_of(tree->_friot_color[1], 0)};
    for (const pixel_kit::rgb& c : distinct) {
      ASSERT_NE(tree_colour(), c);
      ASSERT_NE(seed_colour(), c);
    }
    ASSERT_NE(tree_colour(), seed_colour());
    for (const pixel_kit::rgb& c : {pixel_kit::black, tree_colour(), seed_colour()}) ASSERT_NE(marked_colour(), c);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) tree->update(fixture.m(), 1);
  }
  void redraw() {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    tree->draw(0, 0);
  }
  pixel_kit::rgb tree_colour() const { return colour_of(tree->_sprite._swapped_colors[2], 1); }
  pixel_kit::rgb seed_colour() const { return colour_of(tree->_sprite._swapped_colors[3], 1); }
  pixel_kit::rgb marked_colour() const { return colour_of(tree->_sprite._swapped_colors[1], 1); }
};

TEST_F(FruitTree, ASeedShowsFor122FramesThenTheTreeWithFruit) {
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_SEED);
  steps(61);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_GROWN);
  steps(61);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_FRUIT);
  EXPECT_EQ(tree->_opr, entity_static::TREE_GROWN);  // the step records the state it began in
  redraw();
  EXPECT_EQ(at(36, 52), seed_colour());  // the seed, 8 x 8 at (+4, +4), for 122 frames
  EXPECT_EQ(at(35, 52), pixel_kit::black);
  steps(1);
  redraw();
  EXPECT_EQ(at(34, 46), tree_colour());                        // the crown
  EXPECT_EQ(at(34, 53), colour_of(tree->_green_color[1], 1));  // soil between crown and foot
  EXPECT_EQ(at(34, 57), tree_colour());                        // the foot over the soil
  EXPECT_EQ(at(41, 50), colour_of(tree->_friot_color[1], 0));  // the fruit
}

// The server announces a tree, or names a listed tree's product again: it shows its state's picture,
// the seed, in the frame the snapshot came and after. Before, the product's miniature loaded over it
// showed a corner of the grown tree in the seed's crop until the tree bore fruit.
TEST_F(FruitTree, ATreeTheServerNamesShowsItsSeed) {
  using namespace server_bytes;
  tcp_dispatch::init_dataset_ptrs();
  const std::string record = keyword(2, 5) + field(std::string{char(40), 0}) + keyword(2, 8) + i32(32) +
                             keyword(2, 9) + i32(48) + keyword(2, 6) + colors(1, 25, 26, 23);
  for (int id : {1, 7}) {
    SCOPED_TRACE(id == 1 ? "a listed tree named again" : "a new tree");
    receive(keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + i32(id) + record);
    auto* named = dynamic_cast<entity_static*>(get_entity(id));
    ASSERT_NE(named, nullptr);
    for (int step = 0; step < 2; ++step) {
      pixel_kit::fill(video::_color_surface, pixel_kit::black);
      named->draw(0, 0);
      EXPECT_EQ(at(36, 52), colour_of(named->_sprite._swapped_colors[3], 1)) << "the seed, step " << step;
      EXPECT_EQ(at(35, 52), pixel_kit::black) << "step " << step;
      EXPECT_EQ(at(34, 46), pixel_kit::black) << "no crown, step " << step;
      named->update(fixture.m(), 1);
    }
    EXPECT_EQ(named->fruit_spawn._state, entity_static::TREE_SEED);
  }
}

// A tree turned by any road shows its state's picture in every frame, as the same tree unturned
// does: the snapshot's direction, a story's turn (entity event 14), its operation (event 17) on a
// tree that faces the way given, a story's direction step and the server's position datagram.
// Before, a turn started the walk over the state's picture.
TEST_F(FruitTree, ATurnedTreeShowsItsStatesPictureInEveryFrame) {
  using namespace server_bytes;
  tcp_dispatch::init_dataset_ptrs();
  event_kit::event_session played;
  _core_controller_& core = *played.core;
  constexpr int turned_id = 2;
  const auto snapshot = [](int state, nvn_dir d) {
    receive(keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + i32(turned_id) + keyword(2, 11) +
            byte(state) + keyword(2, 12) + byte(d.get_char()));
  };
  const auto story_turn = [&](nvn_dir d) {
    entity_event turn;
    turn._this_temp_id = turned_id;
    turn._opr = entity_event::DIRECTION;
    turn._dir = d;
    core._entity_controller.add_sequence(entity_sequence(turn));
    core.update(1);
  };
  const struct {
    const char* name;
    std::function<void(entity& e, int state, nvn_dir d)> turn;
  } roads[] = {
      {"the snapshot's direction", [&](entity&, int state, nvn_dir d) { snapshot(state, d); }},
      {"entity event 14",
       [&](entity& e, int state, nvn_dir d) {
         e.set_opr(static_cast<char>(state));
         epq::set_entity_dir(turned_id, d);
         core.update(1);
       }},
      {"entity event 17",
       [&](entity& e, int state, nvn_dir d) {
         e.set_dir(d);
         epq::set_entity_opr(turned_id, state);
         core.update(1);
       }},
      {"a story's direction step",
       [&](entity& e, int state, nvn_dir d) {
         e.set_opr(static_cast<char>(state));
         story_turn(d);
       }},
      {"the server's position datagram",
       [](entity& e, int state, nvn_dir d) {
         e.set_opr(static_cast<char>(state));
         std::string datagram = field(std::string{char(turned_id), 0, 0, 0, d.get_char(), 32, 0, 48, 0});
         udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
       }},
  };
  const unsigned short colours[4] = {1, 25, 26, 23};
  // The whole picture's bytes: the same bytes are the same pixels lit, in the same colours.
  const auto picture = [](entity_static* e) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    if (e) e->draw(0, 0);
    const SDL_Surface* s = video::_color_surface;
    const auto* bytes = static_cast<const unsigned char*>(s->pixels);
    return std::vector<unsigned char>(bytes, bytes + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
  };
  const auto lit = [&](entity_static& e) {
    picture(&e);
    return drawing::lit_pixels(video::_color_surface).size();
  };
  const std::vector<unsigned char> nothing = picture(nullptr);
  for (const auto& road : roads)
    for (const nvn_dir d : {nvn_dir::NONE, nvn_dir::UP, nvn_dir::DOWN, nvn_dir::LEFT, nvn_dir::RIGHT})
      for (int state = entity_static::TREE_BARE; state <= entity_static::TREE_FRUIT; ++state) {
        SCOPED_TRACE(std::string(road.name) + ", direction " + std::to_string(int(d.get_char())) + ", state " +
                     std::to_string(state));
        world->_entities.clear();
        entity_static unturned(1, 40, 32, 48);
        unturned.set_color(colours);
        unturned.set_opr(static_cast<char>(state));
        auto turned = std::dynamic_pointer_cast<entity_static>(fixture.place(turned_id, 40, 32, 48));
        ASSERT_NE(turned, nullptr);
        turned->set_color(colours);
        road.turn(*turned, state, d);
        ASSERT_EQ(turned->fruit_spawn._state, state);
        if (d != nvn_dir::NONE) {
          EXPECT_EQ(turned->_dir, d) << "the turn sets the facing";
        }
        // Two turns of the walk's two frames, each lasting nine ticks.
        for (int frame = 0; frame < 4 * animatron::ticks_per_frame; ++frame) {
          const auto expected = picture(&unturned);
          ASSERT_NE(expected, nothing) << "frame " << frame;
          if (picture(turned.get()) != expected) {
            const size_t shown_lit = lit(*turned), expected_lit = lit(unturned);
            ADD_FAILURE() << "frame " << frame << ": " << shown_lit << " pixels lit where the unturned tree lights "
                          << expected_lit << (shown_lit == expected_lit ? ", or in other colours" : "");
            break;
          }
          unturned.update(fixture.m(), 1);
          turned->update(fixture.m(), 1);
        }
      }
}

// A tree keeps its state's picture, and the swap it stands at, through each road that sets the picture
// again: the world's step (states 55 and 58 set it every step), a record that names its product, the
// record's operation tag and a story's (entity event 17). The swap comes from a fade or a story. Before, each new picture came at
// swap level 0, so these trees stayed lit in every fade and lost a story's swap at the next step; and
// a record naming the product put the miniature's corner in place of the picture of states 0-54.
TEST_F(FruitTree, ItsPictureAndSwapOutlastTheStepTheProductAndTheOperation) {
  using namespace server_bytes;
  tcp_dispatch::init_dataset_ptrs();
  event_kit::event_session played;
  world_kit::lent_map lent(fixture.layout);
  constexpr int id = 2;
  const unsigned short colours[4] = {22, 25, 26, 23};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(colour_of(colours[i], 1), pixel_kit::black);
    for (int j = 0; j < i; ++j) ASSERT_NE(colour_of(colours[i], 1), colour_of(colours[j], 1));
  }
  const auto record = [](const std::string& values) {
    receive(keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + i32(id) + values);
  };
  const struct {
    const char* name;
    std::function<void(int state)> set_again;
  } roads[] = {
      {"a world step", [](int) { world->update(world->_map.get(), &world->_entities, 1); }},
      {"a record with the product",
       [&](int) { record(keyword(2, 5) + field(std::string{char(40), 0}) + keyword(2, 6) + colors(22, 25, 26, 23)); }},
      {"the operation tag", [&](int state) { record(keyword(2, 11) + byte(state)); }},
      {"a story's operation",
       [](int state) {
         epq::set_entity_opr(id, state);
         core_controller->update(1);
       }},
  };
  // A pixel of each state's picture and the slot that paints it: the seed (kept by states 0-54 on a
  // new tree), the dirt, and the grown tree's crown.
  const auto marked = [](int state) {
    struct { int x, y, slot; } seed{36, 52, 3}, dirt{34, 53, 3}, crown{34, 46, 2};
    return state == entity_static::TREE_BARE ? dirt : state >= entity_static::TREE_GROWN ? crown : seed;
  };
  const auto picture = [](entity_static& e) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    e.draw(0, 0);
    const SDL_Surface* surface = video::_color_surface;
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    return std::vector<unsigned char>(bytes, bytes + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
  };
  for (int state : {0, 54, 55, 56, 57, 58})
    for (const auto& road : roads)
      for (const swap_road& swap : swap_roads) {
        SCOPED_TRACE(std::string(road.name) + ", " + swap.name + ", state " + std::to_string(state));
        world->_entities.clear();
        auto named = std::dynamic_pointer_cast<entity_static>(fixture.place(id, 40, 32, 48));
        ASSERT_NE(named, nullptr);
        named->set_color(colours);
        named->set_opr(static_cast<char>(state));
        give_swap(swap, id);
        ASSERT_EQ(named->_sprite._swap_state, swap.level);
        const std::vector<unsigned char> before = picture(*named);
        const auto m = marked(state);
        const pixel_kit::rgb swapped = colour_of(colours[swapped_slot(swap.level, m.slot)], 1);
        ASSERT_EQ(at(m.x, m.y), swapped);
        road.set_again(state);
        ASSERT_EQ(named->fruit_spawn._state, state);
        EXPECT_EQ(named->_sprite._swap_state, swap.level);
        EXPECT_TRUE(picture(*named) == before) << "the marked pixel shows " << at(m.x, m.y) << " for " << swapped;
      }
}

// The frame darkens the world in its own order: the fader's step, then the world's step, in which a
// tree in state 55 or 58 sets its picture again, then the drawing. The tree darkens with the world at
// every step of a fade out: the fade's level after u steps is 4u, its swap 7 up to 20, 8 up to 40,
// then 9. Before, these trees showed their own colours all through the fade.
TEST_F(FruitTree, ItDarkensWithTheWorldInTheFramesOwnOrder) {
  world_kit::lent_map lent(fixture.layout);
  create_loading_screen_and_fader();
  const unsigned short colours[4] = {22, 25, 26, 23};
  tree->set_color(colours);
  for (int state : {entity_static::TREE_BARE, entity_static::TREE_FRUIT}) {
    SCOPED_TRACE(state);
    tree->set_opr(static_cast<char>(state));
    set_fade_out(0);
    for (int u = 1; u <= 15; ++u) {
      ::update(1);
      const int v = 4 * u, level = v <= 20 ? 7 : v <= 40 ? 8 : 9;
      ASSERT_TRUE(fader_running()) << u;
      EXPECT_EQ(tree->_sprite._swap_state, level) << u;
      redraw();
      // The dirt's slot 3, or the grown tree's crown in slot 2.
      const bool bare = state == entity_static::TREE_BARE;
      EXPECT_EQ(at(34, bare ? 53 : 46), colour_of(colours[swapped_slot(level, bare ? 3 : 2)], 1)) << u;
    }
    clear_fader();
  }
}

TEST_F(FruitTree, ThreePickingsLeaveItBareAndItRegrows) {
  steps(123);
  for (int picking = 1; picking <= 3; ++picking) {
    ASSERT_EQ(tree->fruit_spawn._state, entity_static::TREE_FRUIT) << picking;
    tree->special(entity_static::PICK);
    if (picking < 3) {
      EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_GROWN);
      redraw();
      EXPECT_EQ(at(41, 50), tree_colour()) << "no fruit after picking " << picking;
      steps(61);
    }
  }
  EXPECT_EQ(tree->fruit_spawn._state, 0);
  EXPECT_EQ(tree->fruit_spawn._fruit, 0);
  steps(55 * 61 - 2);
  EXPECT_EQ(tree->fruit_spawn._state, 54);
  steps(2);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_BARE);
  redraw();
  EXPECT_EQ(at(34, 53), seed_colour());  // the dirt, 16 x 8 at (+0, +4)
  EXPECT_EQ(at(41, 50), pixel_kit::black);
}

TEST_F(FruitTree, AReplantedTreeBearsThreeFruitAgain) {
  const auto grow_fruit = [&] {
    for (int i = 0; i < 200 && tree->fruit_spawn._state != entity_static::TREE_FRUIT; ++i) steps(1);
    ASSERT_EQ(tree->fruit_spawn._state, entity_static::TREE_FRUIT);
  };
  for (int picking = 0; picking < 3; ++picking) {
    grow_fruit();
    tree->special(entity_static::PICK);
  }
  tree->set_opr(entity_static::TREE_BARE);
  tree->special(entity_static::PLANT);
  EXPECT_EQ(tree->fruit_spawn._fruit, entity_static::fruit_count);
  for (int picking = 1; picking <= 2; ++picking) {
    grow_fruit();
    tree->special(entity_static::PICK);
    EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_GROWN) << "after picking " << picking;
  }
}

TEST_F(FruitTree, OnlyPlantingBareSoilAndPickingFruitChangeIt) {
  tree->set_opr(entity_static::TREE_BARE);
  for (char value : {char(0), char(33), char(31), char(34)}) {
    tree->special(value);
    EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_BARE) << int(value);
  }
  tree->special(entity_static::PLANT);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_SEED);
  tree->special(entity_static::PICK);
  tree->special(entity_static::PLANT);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_SEED);
  // States past the fruit come only from bad input and are ignored.
  tree->set_opr(100);
  tree->set_opr(-3);
  EXPECT_EQ(tree->fruit_spawn._state, entity_static::TREE_SEED);
}

TEST(EntityKinds, TheTrophyChangesColoursEvery21Frames) {
  entity_world fixture;
  auto trophy = std::dynamic_pointer_cast<entity_static>(fixture.place(1, 59, 0, 0));
  auto other_item = std::dynamic_pointer_cast<entity_static>(fixture.place(2, 55, 0, 0));
  ASSERT_TRUE(trophy && other_item);
  const unsigned short before = other_item->_sprite._root_colors[1];
  const unsigned short pairs[3][2] = {{0, 49640}, {49640, 58760}, {58760, 63752}};
  for (int frame = 1; frame <= 21 * 4; ++frame) {
    trophy->update(fixture.m(), 1);
    other_item->update(fixture.m(), 1);
    const int state = (frame / 21) % 3;
    ASSERT_EQ(trophy->_sprite._root_colors[0], pairs[state][0]) << frame;
    ASSERT_EQ(trophy->_sprite._root_colors[1], pairs[state][1]) << frame;
  }
  EXPECT_EQ(other_item->_sprite._root_colors[1], before);
}

// A machine of a code that starts nothing holds its entity: the computer's and the player's steps
// give it the frame, and release it after the frame in which it stopped.
TEST(EntityKinds, AnAttachedMachineTakesTheFrameUntilItStops) {
  entity_world fixture;
  world_kit::lent_map lent(fixture.layout);
  const std::shared_ptr<entity> computer = fixture.place(2, 12, 32, 32);
  const std::shared_ptr<entity> own = fixture.place(1, 190, 64, 32);
  fixture.own._entity = own;
  int tick = 0;
  for (const std::shared_ptr<entity>& e : {computer, own}) {
    const auto frames = [&](int n) {
      world_kit::step_frames(tick, tick + n, [&](int) { e->update(fixture.m(), 1); });
      tick += n;
    };
    e->set_dest_coord(e->get_rect()._x, 96);
    e->_frame_index = 1;
    ASSERT_TRUE(start_machine(fixture.m(), e.get(), 99, 0, 0));
    const std::shared_ptr<entity_machine> machine = e->_machine;
    frames(30);
    EXPECT_EQ(e->_machine, machine) << e->_prod;
    EXPECT_EQ(e->get_rect()._y, 32) << e->_prod;
    EXPECT_EQ(e->_frame_index, 0) << e->_prod;
    machine->_running = false;
    frames(1);
    EXPECT_EQ(e->_machine, nullptr) << e->_prod;
    EXPECT_EQ(e->get_rect()._y, 32) << e->_prod;  // the stopping frame is still the machine's
    frames(30);
    EXPECT_GT(e->get_rect()._y, 32) << e->_prod;
  }
  fixture.own._entity.reset();
}

// A pet made as its own class stands as it was made: its update does nothing, not even the balloon.
TEST(EntityKinds, APetsUpdateLeavesItAsItIs) {
  entity_world fixture;
  Pet pet(3, 196, 32, 32);
  pet.set_dest_coord(32, 96);
  pet.set_expr(entity::EXPR_HAPPY, 2);
  ASSERT_TRUE(pet._balloon);
  for (int i = 0; i < 30; ++i) pet.update(fixture.m(), 1);
  EXPECT_EQ(pet.get_rect()._y, 32);
  EXPECT_TRUE(pet._balloon);
  EXPECT_FALSE(pet._locomotion.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
