// The trap menu in the hub's slot: the questions by product, the YES/NO list dialogue event 10
// shows, the answers on the entity the player faces, the item box and the weed's line, keys one
// frame each through the input layer, and a hostile server's removals and stray ids.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/entities/entity_static.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/static_entity_menu.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/toolkit.h"
#include "tests/gui/menus/menu_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int item_usci = 600;

// An object that keeps the special actions asked of it.
struct recorder : entity {
  std::vector<int> specials;
  void special(char value) override { specials.push_back(value); }
};

class TrapMenu : public toolkit::menu_scene {
 public:
  std::shared_ptr<entity> object;

  void TearDown() override {
    object.reset();
    menu_scene::TearDown();
  }
  static trap_entity_menu* menu() { return _gui_::d.as<trap_entity_menu>(); }

  // X facing an object of this product one cell right of the player, through the player's keys.
  void face(int prod, const char* name = "fixture") {
    object = world->add_entity(item_usci, prod, name, 48, 32);
    frame({SDL_SCANCODE_X});
  }
  // The menu opened on an object the player faces, as the player's keys open it.
  std::shared_ptr<recorder> ask(int prod, int opr = 0, nvn_dir dir = nvn_dir::DOWN) {
    auto r = std::make_shared<recorder>();
    r->_prod = prod;
    r->_opr = static_cast<signed char>(opr);
    r->_dir = dir;
    r->_target_rect = {48, 32, 16, 16};
    object = r;
    gui->start_flexible_entity_dialog(r.get());
    own->interact(r.get());
    return r;
  }
  // The menu has ended and the player walks again.
  void expect_walks_again() {
    settle();
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(menu()->_matrix.running());
    EXPECT_FALSE(menu()->_cfm_box);
    EXPECT_FALSE(gui->running());
    frame({SDL_SCANCODE_UP});
    EXPECT_EQ(own->_dir, nvn_dir::UP);
  }
  static std::vector<std::string> queued_texts() {
    std::vector<std::string> out;
    for (int i = 0; i < events.size(); ++i)
      if (events.at(i)._group == 2) out.push_back(std::to_string(events.at(i)._id));
    return out;
  }
};

TEST_F(TrapMenu, RockAsksThenShowsTheYesNoListUnderItsId) {
  face(60);
  ASSERT_TRUE(menu());
  // The question has opened; the wait for its last letter and event 10 follow it.
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_TRUE(gui->_speech_dialog.printing());
  EXPECT_EQ(queued_texts(), (std::vector<std::string>{"54", "10"}));
  settle();
  frame();
  EXPECT_EQ(shown_page(), "Break rock?/");
  EXPECT_EQ(_gui_::game_dialog::_id, 44);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{112, 64, 48, 32}));
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"YES", "NO"}));
  EXPECT_EQ(menu()->_matrix.get_item_id(), 117);
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(object->_mask[0], 0);  // the rock has begun to crumble
  expect_walks_again();
}

// YES acts on the faced object with the player's facing, or its own for the ids of 45; NO and Z
// are in the table of questions, on the real objects.
TEST_F(TrapMenu, YesActsOnTheFacedObjectAndEndsTheMenu) {
  struct answer_case {
    int prod;
    int id;
    std::vector<std::vector<SDL_Scancode>> keys;
    std::vector<int> specials;
    bool rides = false;
  };
  const int facing = nvn_dir::RIGHT, own_dir = nvn_dir::DOWN;
  const answer_case cases[] = {
      {60, 44, {{SDL_SCANCODE_X}}, {facing}},
      {63, 44, {{SDL_SCANCODE_UP}, {SDL_SCANCODE_UP}, {SDL_SCANCODE_X}}, {facing}},
      {64, 45, {{SDL_SCANCODE_X}}, {own_dir}},
      {69, 44, {{SDL_SCANCODE_X}}, {facing}, true},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "product " << c.prod << ", " << c.keys.size() << " keys");
    TearDown();
    SetUp();
    const std::shared_ptr<recorder> r = ask(c.prod);
    settle();
    EXPECT_EQ(_gui_::game_dialog::_id, c.id);
    for (const auto& keys : c.keys) frame(keys);
    EXPECT_EQ(r->specials, c.specials);
    EXPECT_EQ(own->get_master() == r.get(), c.rides);
    EXPECT_EQ(own->_opr == entity::OPR_CART_SEAT, c.rides);
    if (c.rides) {
      EXPECT_EQ(r->_dir, nvn_dir::LEFT);
    }
    if (c.rides) own->_master.reset();
    if (c.rides) own->_opr = entity::OPR_RUN;
    expect_walks_again();
  }
}

TEST_F(TrapMenu, FruitTreeQuestionsFollowItsState) {
  struct tree_case {
    int state;
    std::string question;
    int after_yes;  // the tree's state after YES; -1: nothing is asked
  };
  const tree_case cases[] = {
      {55, "Plant seed?/", 56},
      {58, "Pluck fruit?/", 57},
      {56, "Seed?/", -1},
      {57, "Seed?/", -1},
      {20, "/", -1},
  };
  for (const tree_case& c : cases) {
    SCOPED_TRACE(c.state);
    TearDown();
    SetUp();
    auto tree = std::static_pointer_cast<entity_static>(world->add_entity(700, 40, "tree", 48, 32));
    tree->set_opr(static_cast<char>(c.state));
    tree->update(world->_map.get(), 1);
    object = tree;
    gui->start_flexible_entity_dialog(tree.get());
    own->interact(tree.get());
    EXPECT_EQ(queued_texts().size(), c.after_yes >= 0 ? 3u : c.question == "/" ? 0u : 1u);
    settle();
    frame();
    EXPECT_EQ(shown_page(), c.question);
    if (c.after_yes < 0) {
      EXPECT_EQ(_gui_::game_dialog::_id, 0);
      continue;
    }
    EXPECT_EQ(_gui_::game_dialog::_id, 45);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(tree->fruit_spawn._state, c.after_yes);
    expect_walks_again();
  }
}

TEST_F(TrapMenu, BagAsksOverTheBoxAndYesPicksItUp) {
  face(51, "bag");
  ASSERT_TRUE(menu());
  EXPECT_EQ(_gui_::game_dialog::_id, 70);
  ASSERT_TRUE(menu()->_cfm_box);
  EXPECT_EQ(menu()->_cfm_box->_rect._rect, (__nvn_rect<int>{112, 64, 48, 32}));
  // X while the question types does nothing.
  frame({SDL_SCANCODE_X});
  EXPECT_TRUE(gui->_speech_dialog.printing());
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(_gui_::game_dialog::_id, 70);
  settle();
  frame();
  EXPECT_EQ(shown_page(), "Pick up/BAG?");
  EXPECT_EQ(line_at(128, 72), "YES");
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 02 13 00 04 58 02 00 00"));
  expect_walks_again();
}

// A bag whose name breaks the question's page or line: X turns the question's pages, and only once
// its last page has been typed does X pick the bag up, so the player has read what he answers.
TEST_F(TrapMenu, ABagsNameThatBreaksTheQuestionIsReadBeforeXPicksItUp) {
  for (const char* name : {"\x02" "BAG", "BAG\x03", "\nBAG", "B\nA\nG", "\x07" "BAG"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    TearDown();
    SetUp();
    face(51, name);
    outgoing_packet().clear();
    bool read_to_its_end = false;
    for (int i = 0; i < 12 && sent().empty(); ++i) {
      settle();
      for (int f = 0; f < 70; ++f) frame();  // past a bell's lock of the keys
      read_to_its_end = !gui->_speech_dialog.busy() || gui->_speech_dialog.final_letter();
      frame({SDL_SCANCODE_X});
    }
    EXPECT_EQ(sent(), hex("03 02 13 00 04 58 02 00 00"));
    EXPECT_TRUE(read_to_its_end) << "X picked the bag up with the question still waiting at a page or line";
    expect_walks_again();
  }
}

TEST_F(TrapMenu, WeedSaysWhyAndTheMenuEndsWithTheLine) {
  face(61);
  EXPECT_EQ(_gui_::game_dialog::_id, 70);
  settle();
  frame();
  EXPECT_EQ(shown_page(), "Path obstructed by/weed.");
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  expect_walks_again();
}

// The menu steps the shared dialogue box once more each update, as the other entity menus do: its
// lines type in half the frames the bare box takes for the same text. The pause before the first
// letter counts frames, wherever the box is stepped.
TEST_F(TrapMenu, ItsLinesTypeInHalfTheFramesOfTheBareBox) {
  struct row {
    int prod;
    const char* name;
    const char* text;
    char mask;
  };
  const row rows[] = {{51, "bag", "Pick up\nBAG?", 0x3E}, {61, "weed", "Path obstructed by\nweed.", 0x3A}};
  // Frames from the first letter to the last.
  const auto frames_to_type = [&] {
    const speech_dialog& box = gui->_speech_dialog;
    for (int paused = 0; paused < 600 && box.printing() && box._letter_it == 0 && box._line_it == 0; ++paused) frame();
    int n = 0;
    for (; n < 600 && box.printing(); ++n) frame();
    return n;
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    open_speech(2, r.text, r.mask);
    const int bare = frames_to_type();
    gui->_speech_dialog = speech_dialog();
    face(r.prod, r.name);
    ASSERT_TRUE(menu());
    ASSERT_TRUE(gui->_speech_dialog.printing());
    const int under_menu = frames_to_type();
    EXPECT_GT(bare, 10);
    EXPECT_NEAR(under_menu, bare / 2, 1) << bare;
  }
}

// A snapshot (2,1) that keeps the player's entity and removes the bag with tag (2,13).
std::string bag_removal() {
  return keyword(2, 1) + byte(2) + keyword(2, 2) + i32(1) + keyword(2, 2) + i32(item_usci) + keyword(2, 13);
}

TEST_F(TrapMenu, AnObjectRemovedWhileAskedIsActedOnByNobody) {
  face(51, "bag");
  settle();
  receive(bag_removal());
  object.reset();
  EXPECT_EQ(world->_entities.size(), 1u);
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  expect_walks_again();

  TearDown();
  SetUp();
  face(60);
  settle();
  receive(bag_removal());
  object.reset();
  frame({SDL_SCANCODE_X});
  expect_walks_again();
}

TEST_F(TrapMenu, DialogueEventTenReachesOnlyTheTrapMenuWithItsListIds) {
  struct other_menu_case {
    int prod;
    int id;
  };
  // Over the object menu and the player menu, 44 changes nothing.
  for (const other_menu_case& c : {other_menu_case{15, 15}, other_menu_case{190, 99}}) {
    TearDown();
    SetUp();
    object = fixture->place(800, c.prod, 48, 32);
    if (c.prod == 15)
      gui->start_static_entity_dialog(object.get());
    else
      gui->start_client_to_client_dialog(object.get(), false);
    const float v = 44;
    events.dialog(10, &v, 1);
    settle();
    EXPECT_EQ(_gui_::game_dialog::_id, c.id);
    EXPECT_FALSE(menu());
  }
  // Ids of the trap menu that show no list end it at the next key, acting on nothing.
  for (int id : {46, 70, 45}) {
    TearDown();
    SetUp();
    const std::shared_ptr<recorder> r = ask(61);
    settle();
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    const float v = static_cast<float>(id);
    events.dialog(10, &v, 1);
    frame();
    EXPECT_EQ(_gui_::game_dialog::_id, id);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(r->specials, id == 45 ? std::vector<int>{nvn_dir::DOWN} : std::vector<int>{}) << id;
    expect_walks_again();
  }
}

// What holds the player, seen from outside: his master, his seat, his marks, a machine and a sheet.
struct trap_menu_rider_marks {
  const entity* master;
  bool seated;
  unsigned char mask1, mask2;
  int swap;
  bool machine, sheet;
  bool operator==(const trap_menu_rider_marks&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const trap_menu_rider_marks& m) {
    return out << "master " << (m.master ? m.master->_usci : 0) << ", seated " << m.seated << ", mask1 0x" << std::hex
               << int(m.mask1) << ", mask2 0x" << int(m.mask2) << std::dec << ", swap " << m.swap << ", machine "
               << m.machine << ", sheet " << m.sheet;
  }
};

// The cart ride is one of his holders, taken on either list answer that finds a cart faced: YES to
// "Use CART?", which seats him, and YES under the key's and the force's id, which only makes the
// cart his master. Each pair of a holder and a newcomer (none of these keeps him): the newcomer ends
// the holder first, which gives back what it changed (the seat among it), and takes him with its
// own marks alone; a change of level or standing him in his room then lets go of every holder. The
// key's answer is reached here by the faced figure being the cart, as the fixture's ask() makes a
// figure faced: no key or record of the server's turns the figure asked about into a cart.
TEST_F(TrapMenu, TheCartRideIsOneOfHisHoldersAndEndsOrIsEndedAsAnother) {
  enum road { cart_seat, cart_key, story_hold, story_lead };
  const char* const names[] = {"YES to the cart", "YES on the key's id to a cart", "a story's hold", "a story's lead"};
  constexpr int cart_id = 700, key_id = 701, leader_id = 8, own_id = 1;
  using marks = trap_menu_rider_marks;
  const auto marks_so = [this] {
    return marks{own->get_master(), own->_opr == entity::OPR_CART_SEAT, own->_mask[1], own->_mask[2],
                 own->_sprite._swap_state, own->_machine != nullptr, own->_bed_sheet != nullptr};
  };
  for (const road first : {cart_seat, cart_key, story_hold, story_lead})
    for (const road second : {cart_seat, cart_key, story_hold, story_lead})
      for (const bool to_room : {false, true}) {
        // Seated on the cart he faces no other.
        if ((first == cart_seat || first == cart_key) && (second == cart_seat || second == cart_key)) continue;
        SCOPED_TRACE(std::string(names[first]) + ", then " + names[second] + (to_room ? ", then the room" : ""));
        TearDown();
        SetUp();
        const std::shared_ptr<entity> cart = world->add_entity(cart_id, 69, "cart", 48, 32);
        const std::shared_ptr<entity> leader = world->add_entity(leader_id, 203, "leader", 96, 96);
        const marks start = marks_so();
        ASSERT_FALSE(start.seated);
        const auto take = [&](road r) {
          switch (r) {
            case cart_seat:
              frame({SDL_SCANCODE_X});
              settle();
              frame();
              frame({SDL_SCANCODE_X});
              break;
            case cart_key: {
              const std::shared_ptr<entity> key = world->add_entity(key_id, 65, "key", 48, 32);
              own->interact(key.get());
              gui->start_flexible_entity_dialog(key.get());
              settle();
              frame();
              own->interact(cart.get());
              frame({SDL_SCANCODE_X});
              break;
            }
            case story_hold:
              epq::set_entity_local_override_on(own_id);
              settle();
              break;
            case story_lead:
              epq::entity_set_master(own_id, leader_id);
              settle();
              break;
          }
        };
        // What each road alone leaves on him over his start.
        const auto by = [&](road r) {
          marks m = start;
          m.master = r == story_lead ? leader.get() : r == story_hold ? nullptr : cart.get();
          m.seated = r == cart_seat;
          if (r == story_hold) m.mask2 |= entity::M2_HELD | entity::M2_STAND_IN;
          return m;
        };
        take(first);
        ASSERT_EQ(marks_so(), by(first));
        take(second);
        EXPECT_EQ(marks_so(), by(second)) << "the first's marks given back, the newcomer's taken";
        if (to_room) {
          housing_data._w = 12;
          housing_data._h = 16;
          start_housing();
          EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{0, 0, 16, 16})) << "stood in the room";
        } else {
          receive(keyword(11, 1) + byte(0) + i32(5));
        }
        EXPECT_EQ(marks_so(), start) << "a change of level and the room let go of every holder";
        meta = _meta_();
        housing_data = _housing_data_();
        events.clear();
      }
}

}  // namespace GLIMMERKIN_TEST_FILE
