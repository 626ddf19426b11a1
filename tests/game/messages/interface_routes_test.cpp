// The server's messages and the event player's calls reach a menu or the trade screen through the
// real hub only while its slot holds the kind they name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/messages/interface_messages.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using calls = std::vector<std::string>;

// Empty types used for their typeid alone: storing one in a slot gives the slot a kind, and the
// recorders below accept calls for the kind they name. None needs a real menu's contents.
struct entity_menu_stub {};
struct game_menu_stub {};
struct interaction_stub {};
struct trade_stub {};
struct reward_stub {};
struct puzzle_stub {};

// Stands in for the entity menu's operations. The initialisers are positional, so the typeid comes
// first and the callbacks must stay in the order of the struct's members. Each ignores the object
// it is given and notes its name and arguments; item lists are noted by size alone, so one item
// reads "open_buy_list 1".
const entity_menu_entry entity_menu_recorder = {
    &typeid(entity_menu_stub),
    [](void*, const special_dialog& d) { hook_calls::note(std::string("load_remote_dialog ") + d.text); },
    [](void*, int product, int mood) { hook_calls::note("load_default_interaction " + std::to_string(product) + " " + std::to_string(mood)); },
    [](void*) { hook_calls::note("open_butik_dialog"); },
    [](void*, long long v) { hook_calls::note("load_adopt " + std::to_string(v)); },
    [](void*, int v) { hook_calls::note("load_caretaker " + std::to_string(v)); },
    [](void*) { hook_calls::note("load_recycle"); },
    [](void*, const char* text) { hook_calls::note(std::string("open_challenge_match_dialog ") + text); },
    [](void*, const std::vector<item>& v) { hook_calls::note("open_buy_list " + std::to_string(v.size())); },
    [](void*, const std::vector<item>& v) { hook_calls::note("open_sell_list " + std::to_string(v.size())); },
};

// The same for the trade screen. The two status bytes are signed, and std::to_string promotes them
// to int, so a byte 0xFF is noted as -1.
const trade_screen_entry trade_recorder = {
    &typeid(trade_stub),
    [](void*) { hook_calls::note("other_cancelled"); },
    [](void*, signed char mine, signed char partner) { hook_calls::note("set_status " + std::to_string(mine) + " " + std::to_string(partner)); },
    [](void*, const std::vector<item>& v) { hook_calls::note("my_items " + std::to_string(v.size())); },
};

// The fields of one item as the list messages carry them. A list message puts a count byte in
// front, so byte(1) + routed_item("HAT") is a list of one.
std::string routed_item(const std::string& name) {
  return i32(1) + i32(2) + text(name) + text("") + i32(0) + i32(0) + field(std::string(5, '\0'));
}

// Runs messages and events through the real hub with recording tables behind its slots. The
// routing under test is therefore the hub's own, and only the final call on a menu or screen is
// replaced by a note.
class InterfaceRoutes : public drawing::scene {
 protected:
  std::unique_ptr<_core_controller_> core;
  // Taken when the fixture is constructed, before SetUp replaces the global, so that TearDown can
  // put the earlier controller back.
  _core_controller_* previous_core = core_controller;

  void SetUp() override {
    drawing::scene::SetUp();
    cache._logged_in = true;  // the messages arrive in a session
    // The message hooks get their recorders before the gui is created. The tests expect the hub's
    // notes, such as "other_cancelled", and not the plain recorder's "trade_other_cancelled", so
    // the hub's routes have to be the later ones.
    hook_calls::install();
    create_gui();
    _gui_::entity_menu_ops = entity_menu_recorder;
    _gui_::trade_screen_ops = trade_recorder;
    events.clear();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
  }
  // Undoes SetUp in reverse. Clearing the events first keeps one that was never played from
  // reaching the next test, and the global is restored because it only borrows the controller that
  // core owns.
  void TearDown() override {
    events.clear();
    core.reset();
    core_controller = previous_core;
    destroy_gui();
    hook_calls::remove();
    drawing::scene::TearDown();
  }
  // One event played by the event player.
  void play_general(char id, float value) {
    // Queues one event with a single value and plays it at once, so a test sees its effect as soon
    // as this returns.
    events.general(id, &value, 1);
    core->update(1);
  }
  void play_dialog(char id, float value) {
    events.dialog(id, &value, 1);
    core->update(1);
  }
};

TEST_F(InterfaceRoutes, QuickTradeMessagesNeedTheTradeScreenNotJustItsId) {
  const std::string cancelled = keyword(14, 2, 11) + byte(0);
  // Two signed bytes in one field, 1 and -1, which the recorder notes as "set_status 1 -1".
  const std::string status = keyword(14, 2, 12) + field("\x01\xFF");
  const std::string inventory = keyword(4, 2) + byte(1) + routed_item("HAT");
  // Gives the hub screen id 20 without storing a trade screen. The id alone must not let the
  // messages through.
  play_general(12, 20);
  ASSERT_EQ(_gui_::screen::_id, 20);
  for (const std::string& bytes : {cancelled, status, inventory}) receive(bytes);
  EXPECT_TRUE(hook_calls::calls.empty());
  _gui_::s.store(puzzle_stub{});  // another instance screen left in the slot
  for (const std::string& bytes : {cancelled, status, inventory}) receive(bytes);
  EXPECT_TRUE(hook_calls::calls.empty());

  // Only the slot's kind changes here; the id is still 20. The same three messages now arrive, in
  // the order they were sent.
  _gui_::s.store(trade_stub{});
  for (const std::string& bytes : {cancelled, status, inventory}) receive(bytes);
  EXPECT_EQ(hook_calls::calls, (calls{"other_cancelled", "set_status 1 -1", "my_items 1"}));
}

TEST_F(InterfaceRoutes, EntityMenuMessagesNeedTheEntityMenu) {
  // Seven messages in one packet. Those without fields, (8, 3) and (8, 6), are followed directly
  // by the next keyword, so a handler that took too many or too few fields would upset the calls
  // after it.
  const std::string bytes = keyword(8, 1) + byte(1) + text("HELLO") + keyword(8, 2) + i32(12) + byte(3) + keyword(8, 3) +
                            keyword(8, 4) + i64(5) + keyword(8, 5) + i64(6) + keyword(8, 6) + keyword(8, 8) +
                            text("FIGHT!") + marker(1);
  const calls all = {"load_remote_dialog HELLO", "load_default_interaction 12 3", "open_butik_dialog", "load_adopt 5",
                     "load_caretaker 6", "load_recycle", "open_challenge_match_dialog FIGHT!"};
  const std::string buy = keyword(4, 2) + byte(1) + routed_item("HAT");
  const std::string sell = keyword(3, 11) + byte(1) + routed_item("HAT");
  // The same packet meets an empty slot, a slot of the wrong kind and the right one. The notes are
  // cleared before each case, so an earlier case cannot satisfy a later one.
  const struct {
    const char* name;
    void (*fill)();
    calls want;
  } cases[] = {
      {"an empty slot", [] { _gui_::d.reset(); }, {}},
      {"the game menu", [] { _gui_::d.store(game_menu_stub{}); }, {}},
      {"the entity menu", [] { _gui_::d.store(entity_menu_stub{}); }, all},
  };
  for (const auto& c : cases) {
    hook_calls::calls.clear();
    c.fill();
    receive(bytes);
    EXPECT_EQ(hook_calls::calls, c.want) << c.name;
  }
  // Both lists are sent for each id, and the id chooses which is taken: 61 takes the buy list and
  // 62 the sell list. The kind in the slot still has to match, as the first half of the loop
  // shows.
  for (const int id : {61, 62}) {
    hook_calls::calls.clear();
    // The id is set first and the slot filled afterwards, so each half of the loop tests a known
    // pair of id and kind.
    _gui_::game_dialog::start_gui(id, 0);
    _gui_::d.store(game_menu_stub{});
    receive(buy);
    receive(sell);
    EXPECT_TRUE(hook_calls::calls.empty()) << id;
    _gui_::d.store(entity_menu_stub{});
    receive(buy);
    receive(sell);
    EXPECT_EQ(hook_calls::calls, calls{id == 61 ? "open_buy_list 1" : "open_sell_list 1"});
  }
}

// Once the player is free (as the frame loop offers it every frame) the waiting invitation opens the
// player menu on its inviter.
TEST_F(InterfaceRoutes, InvitationsOpenThePlayerMenuWithoutAskingForContacts) {
  world_kit::world_session w;
  world_kit::test_map level(2, 2);
  world_kit::lent_map lent(level);
  _player_ own;
  own._entity = world->add_entity(1, 190, "OWN", 0, 0);
  // The global points at a local, so it is set back to null before the test returns. An early
  // return in between would leave it dangling.
  player = &own;
  // The ids 1234 and 77 are the ones the invitations below carry as decimal text; that is how the
  // inviter's name comes to appear in the notes.
  const std::shared_ptr<entity> trader = world->add_entity(1234, 190, "A", 16, 0);
  const std::shared_ptr<entity> sparrer = world->add_entity(77, 190, "B", 0, 16);
  // The builder must leave an interaction_stub in the slot: the invitation is handed to the menu
  // only if the slot holds the kind named in interaction_menu_ops. Hence each invitation gives two
  // notes, the menu's opening and then the invitation.
  _gui_::builders.client_to_client = [](entity* e) {
    hook_calls::note(std::string("player menu for ") + (e ? e->_name : "nobody"));
    _gui_::d.store(interaction_stub{});
  };
  _gui_::interaction_menu_ops = {&typeid(interaction_stub),
                                 [](void*, entity* e) { hook_calls::note(std::string("trade from ") + (e ? e->_name : "nobody")); },
                                 [](void*, entity* e) { hook_calls::note(std::string("spar from ") + (e ? e->_name : "nobody")); }};
  // Emptied so that the length of 0 checked below proves that nothing was sent while the
  // invitations were opened.
  outgoing_packet().clear();
  receive(keyword(14, 2, 10) + text("1234") + marker(1));
  open_waiting_question();
  receive(keyword(14, 2, 14) + text("77") + marker(1));
  open_waiting_question();
  EXPECT_EQ(hook_calls::calls, (calls{"player menu for A", "trade from A", "player menu for B", "spar from B"}));
  EXPECT_EQ(outgoing_packet()._len, 0);

  // A builder that leaves another kind in the slot shows no invitation.
  hook_calls::calls.clear();
  _gui_::builders.client_to_client = [](entity*) { _gui_::d.store(game_menu_stub{}); };
  receive(keyword(14, 2, 10) + text("1234") + marker(1));
  open_waiting_question();
  EXPECT_TRUE(hook_calls::calls.empty());
  player = nullptr;
}

// The server's offer waits for the player to be free (the frame loop opens it); the event player's
// menus open when their events play.
TEST_F(InterfaceRoutes, TheLearnMoveMenuIsBuiltForTheEventPlayerAndTheServersOfferWaits) {
  // With no builder registered, the event must end in an ERROR line and not in a call through
  // null.
  _gui_::builders.reward = nullptr;
  testing::internal::CaptureStdout();
  events.dialog(17);
  core->update(1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t(start_learn_move_menu) nothing is registered"),
            std::string::npos);

  _gui_::builders.reward = [](const char* move) {
    hook_calls::note(std::string("learn ") + move);
    _gui_::d.store(reward_stub{});
  };
  receive(keyword(14, 2, 18) + text("FIREBALL") + marker(1));
  EXPECT_TRUE(hook_calls::calls.empty());
  // One update plays both events in order. Event 17 builds the menu with "untitled", while 19
  // builds it with the waiting offer, whose FIREBALL has become lower case.
  events.dialog(17);
  events.dialog(19);
  core->update(1);
  EXPECT_EQ(hook_calls::calls, (calls{"learn untitled", "learn fireball"}));
}

TEST_F(InterfaceRoutes, AQueuedGameDialogueIdIsTakenOnlyByItsKind) {
  // Dialogue id 66 now belongs to reward_stub. The null entries do no harm here, as the test needs
  // only the kind check.
  _gui_::routes[66] = {&typeid(reward_stub), nullptr, nullptr, nullptr};
  // Starts from id 0, so the refused event is seen by the id staying 0 and the accepted one by its
  // turning 66.
  _gui_::game_dialog::start_gui(0, 0);
  _gui_::d.store(game_menu_stub{});
  play_dialog(10, 66);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  _gui_::d.store(reward_stub{});
  play_dialog(10, 66);
  EXPECT_EQ(_gui_::game_dialog::_id, 66);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  play_dialog(10, 45);  // no route: the id stays
  EXPECT_EQ(_gui_::game_dialog::_id, 66);
}

TEST_F(InterfaceRoutes, ScreensTheEventPlayerOpensTakeNoArguments) {
  // Static, because a lambda that captures nothing can still reach them, and it must capture
  // nothing to become a plain function pointer.
  static char* slot[1];
  static char** opened_with;
  // Starts as a non-null pointer. Finding null afterwards proves that the opener ran and was given
  // null, which a null start could not show.
  opened_with = slot;
  _gui_::screens[static_cast<int>(screen_start::option)] = {[](char** args) { opened_with = args; }};
  gui_hooks.start_screen(hub_screen::OPTION, nullptr);  // what general event 70 asks
  EXPECT_EQ(opened_with, nullptr);
  EXPECT_EQ(_gui_::screen::_id, 14);
}

}  // namespace GLIMMERKIN_TEST_FILE
