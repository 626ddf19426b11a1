// The player controller: keys into turns, steps, interactions, the quick-access item and the chat.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "sequences/story_sequences.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using world_kit::keyboard;

// What the interface and the house were asked to open, one line a call.
std::vector<std::string> opened;

// An absent entity leaves the name alone on the line. Otherwise the id follows it, so
// record("cpu", e) for id 7 gives "cpu 7".
void record(const std::string& what, const entity* e) {
  std::string line = what;
  if (e) line.append(" ").append(std::to_string(e->_usci));
  opened.push_back(line);
}

// Puts a recorder in each hook the tests watch. The list is emptied here, but a test that makes
// several checks clears it again between them, because the recorders only append.
void install_recorders() {
  opened.clear();
  gui_hooks.open_game_menu_dialog = [] { opened.push_back("game menu"); };
  gui_hooks.start_chat_input = [](const char* text) { opened.push_back("chat input \"" + std::string(text) + "\""); };
  gui_hooks.start_static_entity_dialog = [](entity* e) { record("static", e); };
  gui_hooks.start_flexible_entity_dialog = [](entity* e) { record("flexible", e); };
  gui_hooks.start_cpu_entity_dialog = [](entity* e) { record("cpu", e); };
  gui_hooks.start_zav_chip_menu = [](entity* e) { record("zav chip", e); };
  gui_hooks.start_client_to_client_dialog = [](entity* e, bool ask) { record(ask ? "player menu asking" : "player menu", e); };
  gui_hooks.start_pet_dialog = [](entity* e, int) { record("pet", e); };
  gui_hooks.set_fade_out = [](char) { opened.push_back("fade out"); };
  // The flag goes into the text, so a test also sees whether the screen was asked for at once or
  // for later.
  gui_hooks.start_map_screen = [](bool later, char**) { opened.push_back(later ? "map screen later" : "map screen"); };
  gui_hooks.start_recycle_screen = [](bool later, char**) {
    opened.push_back(later ? "recycle screen later" : "recycle screen");
  };
  housing_hooks.start_meta_dialog = [] { opened.push_back("housing menu"); };
}

// The bytes of the outgoing packet as text, for comparing with hand-written fields.
std::string player_sent() { return std::string(cache._data._packet._str, cache._data._packet._len); }

// The player is id 1, product 190, at (32, 32), in an otherwise empty world with recorders in the
// hooks. Tests drive it through key frames or call the controller, fixture.own, directly.
class PlayerTest : public ::testing::Test {
 protected:
  entity_kit::entity_world fixture;
  keyboard keys;
  std::unique_ptr<world_kit::lent_map> lent;
  std::shared_ptr<entity> own;

  void SetUp() override {
    lent = std::make_unique<world_kit::lent_map>(fixture.layout);
    install_recorders();
    own = fixture.place(1, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;  // as the client-entity message marks it
    // The controller acts on whatever entity is set here; a test that resets it gets the answers
    // for a missing player.
    fixture.own._entity = own;
    // Tests compare the outgoing bytes from the start of the packet, so it has to begin empty.
    cache._data._packet.clear();
  }
  void TearDown() override {
    lent.reset();
    // The hooks and the cache are global. Without this reset the recorders, the item list and the
    // sent bytes of one test would reach the next.
    gui_hooks = default_interface_hooks;
    housing_hooks = default_house_hooks;
    cache = _cache_();
  }
  // An entity one cell to the right that can be talked to; the player faces it.
  std::shared_ptr<entity> in_front(int usci, int prod) {
    std::shared_ptr<entity> e = fixture.place(usci, prod, 48, 32);
    // This is the bit the action key looks for; with it cleared, X finds nobody even in the faced
    // cell.
    e->_mask[0] |= 0x04;
    own->update_dir(nvn_dir::RIGHT);
    return e;
  }
  // Frames with the timer's pulses, from tick `from`; each may press and release keys.
  void frames(int from, int count, std::initializer_list<SDL_Scancode> down = {},
              std::initializer_list<SDL_Scancode> up = {}) {
    // The key changes belong to the first frame only. Later frames change nothing, so a pressed
    // key counts as held until another call releases it.
    bool first = true;
    world_kit::step_frames(from, from + count, [&](int) {
      if (first)
        keyboard::frame(down, up);
      else
        keyboard::frame();
      first = false;
    });
  }
};

TEST_F(PlayerTest, ATapTurnsAndAHeldDirectionWalksWhileTheOppositeTurnsTheStepBack) {
  // Ten frames are short of the forty that start a walk, so this press only turns the player.
  frames(0, 10, {SDL_SCANCODE_LEFT});
  frames(10, 30, {}, {SDL_SCANCODE_LEFT});
  EXPECT_EQ(own->_dir, nvn_dir::LEFT);
  EXPECT_TRUE(own->_locomotion.empty());
  EXPECT_EQ(own->_target_rect._x, 32);

  // Frames 40 to 78 are 39 held frames; the single frame 79 below is the fortieth and starts the
  // step.
  frames(40, 39, {SDL_SCANCODE_RIGHT});
  EXPECT_TRUE(own->_locomotion.empty()) << "39 frames held";
  frames(79, 1);
  ASSERT_FALSE(own->_locomotion.empty()) << "40 frames held";
  frames(80, 5);
  EXPECT_GT(own->_target_rect._x, 32);
  EXPECT_LE(own->_locomotion.size(), 2u);
  // The opposite key comes down in the very frame the first is let go, while the step is under
  // way. The player must return to x 32 instead of finishing the step at 48.
  frames(85, 1, {SDL_SCANCODE_LEFT}, {SDL_SCANCODE_RIGHT});
  frames(86, 40, {}, {SDL_SCANCODE_LEFT});
  EXPECT_EQ(own->_target_rect._x, 32);
  EXPECT_EQ(own->_target_rect._y, 32);
  EXPECT_TRUE(own->_locomotion.empty());
}

TEST_F(PlayerTest, XActsOnTheEntityInFrontByItsProduct) {
  struct row {
    int prod;
    std::vector<std::string> want;
  };
  // One product for each kind of answer. Where two entries are listed their order counts: the fade
  // is asked for before the screen.
  const row rows[] = {
      {40, {"flexible 7"}},
      {203, {"cpu 7"}},
      {191, {"player menu asking 7"}},
      {18, {"static 7"}},
      {27, {"fade out", "map screen later"}},
      {30, {"fade out", "recycle screen later"}},
      {53, {"zav chip 7"}},
      {198, {"pet 7"}},
      {50, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.prod);
    const std::shared_ptr<entity> other = in_front(7, r.prod);
    opened.clear();
    frames(0, 1, {SDL_SCANCODE_X});
    EXPECT_EQ(opened, r.want);
    EXPECT_EQ(own->get_other(), other.get());
  }
  // Product 50 tells the server, with the id as an int field.
  nvn_packet want;
  want += NETMSG_I_ENTITY_DO_INTERACTION;
  want += 7;
  // The whole buffer is compared, so bytes left in it by any of the earlier rows would fail here
  // too.
  EXPECT_EQ(player_sent(), std::string(want._str, want._len));
}

// The cart as the catalogue makes it, faced: X asks whether to ride it. Before, the catalogue left
// it without the bit the action key looks for, and no cart could be ridden.
TEST_F(PlayerTest, XFacingACartAsksToRideIt) {
  // Placed directly and not through in_front, which sets the talk bit itself and would hide what
  // the catalogue gives the cart.
  fixture.place(7, 69, 48, 32);
  own->update_dir(nvn_dir::RIGHT);
  frames(0, 1, {SDL_SCANCODE_X});
  EXPECT_EQ(opened, std::vector<std::string>{"flexible 7"});
}

TEST_F(PlayerTest, XFindsNothingToTalkToInTheAirBehindOrAtAMuteEntity) {
  const std::shared_ptr<entity> other = in_front(7, 203);
  // Each of the three tries spoils one condition and restores the one before: the height, the
  // facing, then the entity's talk bit.
  own->_z = -4;
  frames(0, 1, {SDL_SCANCODE_X});
  EXPECT_TRUE(opened.empty());
  own->_z = 0;
  own->update_dir(nvn_dir::LEFT);
  frames(1, 1, {SDL_SCANCODE_X});
  EXPECT_TRUE(opened.empty());
  own->update_dir(nvn_dir::RIGHT);
  other->_mask[0] &= ~0x04;
  frames(2, 1, {SDL_SCANCODE_X});
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(own->get_other(), nullptr);
}

TEST_F(PlayerTest, TheHomeTerminalAndAWorldTokenTakeXFirst) {
  const std::shared_ptr<entity> other = in_front(7, 203);
  // The terminal claims exactly the cell where product 203 stands. X would otherwise give "cpu 7",
  // so the housing menu alone shows that the terminal is asked first.
  housing_hooks.home_terminal_at = [](__nvn_rect<int> r) { return r == __nvn_rect<int>(48, 32, 16, 16); };
  frames(0, 1, {SDL_SCANCODE_X});
  EXPECT_EQ(opened, std::vector<std::string>{"housing menu"});

  // The grandfather (product 213) with his world token waiting: the token's story takes the meeting.
  housing_hooks.home_terminal_at = default_house_hooks.home_terminal_at;
  world_tokens_content::init_tokens();
  add_world_token_for_testing(4);
  story_sequences.gramps_switch = [] { events.dialog(15, "gramps"); };
  other->_prod = 213;
  opened.clear();
  EXPECT_TRUE(fixture.own.check_entity_interaction());
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(events.size(), 1);
  EXPECT_STREQ(events.front()._str, "gramps");
  // TearDown restores neither the story table nor the event queue, so both are put back here.
  story_sequences = default_story_sequences;
  events.clear();
}

TEST_F(PlayerTest, EscapeAndBackspace) {
  frames(0, 1, {SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(opened, std::vector<std::string>{"game menu"});
  opened.clear();
  frames(1, 1, {SDL_SCANCODE_BACKSPACE});
  EXPECT_EQ(opened, std::vector<std::string>{"chat input \"\""});
  EXPECT_TRUE(player_sent().empty());

  // With a quick-access item: the use-item message with the index byte; an index past the list
  // acts on nothing.
  opened.clear();
  item bike;
  bike._id = 228;
  // Three items with the bike last, so index 2 is valid and index 9 is not.
  cache._data._buffer_items = {item(), item(), bike};
  fixture.own._quick_access_item = 2;
  frames(2, 1, {SDL_SCANCODE_BACKSPACE});
  EXPECT_TRUE(opened.empty());
  // The length is given because the message holds a zero byte, at which a plain C string would end
  // after three bytes.
  EXPECT_EQ(player_sent(), std::string("\x03\x0a\x05\x00\x01\x02", 6));
  EXPECT_EQ(own->_opr, entity::OPR_BIKE);
  fixture.own._quick_access_item = 9;
  frames(3, 1, {SDL_SCANCODE_BACKSPACE});
  // The second message is appended to the first, hence the skip of six bytes. It is sent even for
  // index 9, but the player stays on the bike.
  EXPECT_EQ(player_sent().substr(6), std::string("\x03\x0a\x05\x00\x01\x09", 6));
  EXPECT_EQ(own->_opr, entity::OPR_BIKE);
}

// The frame loop hands the keys on: a screen open on the hub, then a running fade, holds them.
TEST_F(PlayerTest, TheKeysReachThePlayerOnlyWhenTheFaderAndTheInterfaceLeaveThem) {
  _gui_ hub;
  gui = &hub;
  _gui_::screen::_id = 3;
  frames(0, 1, {SDL_SCANCODE_ESCAPE});
  _gui_::screen::_id = 0;
  gui = nullptr;
  create_loading_screen_and_fader();
  set_fade_out(0);
  frames(1, 1, {SDL_SCANCODE_BACKSPACE});
  // One check for both held keys: neither Escape under the open screen nor Backspace during the
  // fade was recorded. The Escape below gets through once both are gone.
  EXPECT_TRUE(opened.empty());
  clear_fader();
  frames(2, 1, {SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(opened, std::vector<std::string>{"game menu"});
}

TEST_F(PlayerTest, QuickItemsSwitchTheWayTheEntityMoves) {
  struct row {
    int id;
    char before, after;
  };
  // Each row gives the item, the way of moving before its use and the one after. Items 65 and 300
  // must leave it as it was.
  for (row r : {row{228, entity::OPR_RUN, entity::OPR_BIKE}, row{253, entity::OPR_BIKE, entity::OPR_RUN},
                row{225, entity::OPR_RUN, entity::OPR_SWIM}, row{226, entity::OPR_SWIM, entity::OPR_RUN},
                row{256, entity::OPR_FISHING, entity::OPR_RUN}, row{65, entity::OPR_REPELLED, entity::OPR_REPELLED},
                row{300, entity::OPR_RUN, entity::OPR_RUN}}) {
    item it;
    it._id = r.id;
    cache._data._buffer_items = {item(), it};
    fixture.own._quick_access_item = 1;
    own->start_opr(r.before, own->_dir);
    fixture.own.use_quick_access_item();
    EXPECT_EQ(own->_opr, r.after) << "item " << r.id;
  }
}

TEST_F(PlayerTest, PersonaSetDirAndSetPos) {
  struct row {
    int prod;
    char persona;
  };
  // The expected values fit the product less 189: 190 gives 1 and 195 gives 6. Products 189 and
  // 203 give 0.
  for (row r : {row{190, 1}, row{195, 6}, row{203, 0}, row{189, 0}}) {
    own->_prod = r.prod;
    EXPECT_EQ(fixture.own.get_persona(), r.persona) << "product " << r.prod;
  }
  fixture.own.set_dir(nvn_dir::UP);
  EXPECT_EQ(own->_dir, nvn_dir::UP);
  fixture.own.set_pos(64, 80);
  EXPECT_EQ(own->get_rect(), __nvn_rect<int>(64, 80, 16, 16));
  EXPECT_EQ(fixture.own.get_usci(), 1);

  // Without an entity: the figure the character screen chose, and the calls only complain.
  char slot[32] = {4};
  char* slots[1] = {slot};
  cache._scratch_pad = slots;
  fixture.own._entity.reset();
  EXPECT_EQ(fixture.own.get_persona(), 4);
  slot[0] = 9;
  EXPECT_EQ(fixture.own.get_persona(), 0);
  EXPECT_EQ(fixture.own.get_usci(), 0);
  fixture.own.set_dir(nvn_dir::DOWN);
  fixture.own.set_pos(0, 0);
  EXPECT_FALSE(fixture.own.check_entity_interaction());
  EXPECT_FALSE(fixture.own.check_housing_interaction());
  // The slots are locals of this test, so the global pointer to them must not outlive it.
  cache._scratch_pad = nullptr;
}

TEST_F(PlayerTest, TheRiderOfAStoppedCartStepsDownOntoTheCellBelowAndWalksOn) {
  const std::shared_ptr<entity> cart = fixture.place(2, 69, 64, 64);
  cart->_opr = entity::OPR_RUN;  // at the end of its track
  // The rider sits two pixels below the cart's y of 64. Stepping down must end on the cell at 64 +
  // 16 = 80, not at 66 + 16.
  own->set_rect_xy(64, 66);
  own->set_opr(entity::OPR_CART_SEAT);
  take_hold(*own, holder::master);
  own->_master = cart;
  frames(0, 600);
  EXPECT_EQ(own->get_master(), nullptr);
  EXPECT_TRUE(own->_locomotion.empty());
  EXPECT_EQ(own->get_rect()._x, 64);
  EXPECT_EQ(own->get_rect()._y, 80);
  EXPECT_EQ(own->_dir, nvn_dir::DOWN);
  // Walking on shows that the keys steer the player again after the cart has let go. Sixty frames
  // exceed the forty a walk needs to start.
  frames(600, 60, {SDL_SCANCODE_DOWN});
  EXPECT_GT(own->get_rect()._y, 80);
}

}  // namespace GLIMMERKIN_TEST_FILE
