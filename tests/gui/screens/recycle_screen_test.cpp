// The recycle screen through the hub: opened by its starter, the server's inventories, totals and
// rewards as bytes through the real dispatcher, keys one frame each, the event player stepped as the
// frame loop steps it, and the bytes the screen appends to the outgoing packet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/messages/receive_table.h"
#include "gui/screens/recycle_screen.h"
#include "norvane/core/packet.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

struct recycled_thing {
  int usci;
  std::string name;
  int type, stack, mask;
};
// An item list, (4,2) or (3,11): the count, then seven fields an item.
std::string recycled_list(int group, int number, const std::vector<recycled_thing>& items) {
  std::string bytes = keyword(group, number) + byte(static_cast<int>(items.size()));
  for (const recycled_thing& t : items)
    bytes += i32(t.usci) + i32(t.usci + 1000) + text(t.name) + text("") + i32(0) + i32(0) +
             field({static_cast<char>(t.type), 9, static_cast<char>(t.stack), static_cast<char>(t.mask), 0});
  return bytes;
}
std::string buffer_items(const std::vector<recycled_thing>& items) { return recycled_list(4, 2, items); }
std::string client_items(const std::vector<recycled_thing>& items) { return recycled_list(3, 11, items); }
std::string money(int gold, int blue) { return keyword(3, 10) + i32(500) + i32(gold) + i32(blue); }
std::string reward(int gold, int blue) {
  return keyword(8, 7) + byte(gold) + field(std::string{0, static_cast<char>(blue)});
}

// The test server's world inventory: CAP and SCARF are the wearables; BOOTS is a key item.
const std::vector<recycled_thing> world_inventory = {
    {1, "POTION", 2, 3, 0x10}, {2, "CAP", 6, 1, 0x08}, {3, "SCARF", 7, 1, 0}, {4, "BOOK", 4, 1, 0},
    {5, "KEY", 1, 1, 0x02},    {6, "BOOTS", 6, 1, 0x02}, {7, "ROPE", 1, 1, 0}};

std::vector<recycled_thing> wearables(int n) {
  std::vector<recycled_thing> v;
  for (int i = 0; i < n; ++i) v.push_back({10 + i, "WEAR" + std::to_string(i), 6 + i % 2, 1, 0});
  return v;
}

constexpr unsigned short gold_coin_second = 34400, blue_coin_second = 13098, bowtie = 15;

class RecycleScreen : public toolkit::screen_scene {
 public:
  std::unique_ptr<_core_controller_> core;

  void SetUp() override {
    screen_scene::SetUp();
    // The arrow: white with its second slot at its top-left pixel; coins and marks in one slot each.
    std::vector<unsigned char> arrow(64, 4);
    arrow[0] = 2;
    pixel_kit::write_image("dialog/arrow_right.bmp", 8, 8, arrow);
    pixel_kit::write_image("dialog/coin_mask.bmp", 24, 128, std::vector<unsigned char>(24 * 128, 2));
    pixel_kit::write_image("dialog/coin_symbol.bmp", 8, 8, std::vector<unsigned char>(64, 1));
    pixel_kit::write_image("dialog/symbols/bowtie.bmp", 8, 8, std::vector<unsigned char>(64, 1));
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
    _gui_::screen::_z = 2;  // as the log-in screen leaves it
    recycle_screen::_scroll = recycle_screen::_target = 0;
    recycle_screen::delete_cfm_menu();
  }
  void TearDown() override {
    screen_scene::TearDown();
    core_controller = nullptr;
    core.reset();
    cache = _cache_();
  }

  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  static bool open() { return _gui_::screen::_id == recycle_screen::id; }
  static void receive(const std::string& bytes) { server_bytes::receive(bytes); }

  // Opens the screen with the server's answer to its requests, the packet emptied.
  void open_with(const std::vector<recycled_thing>& items) {
    _gui_::start_recycle_screen(false, nullptr);
    receive(buffer_items(items) + client_items(items));
    outgoing_packet().clear();
  }
  void key(SDL_Scancode k) { screen_frame(recycle_screen::id, {k}); }
  // A fresh screen over the world's inventory, its box opened on SCARF.
  void box_on_scarf_afresh() {
    TearDown();
    SetUp();
    open_with(world_inventory);
    key(SDL_SCANCODE_DOWN);
    key(SDL_SCANCODE_X);
  }
  void keys(SDL_Scancode k, int n) {
    for (int i = 0; i < n; ++i) key(k);
  }
  void show() { screen_frame(recycle_screen::id, {}); }

  // One frame as the frame loop runs it with the screen open: the core controller's input (which
  // hands the keys to the hub), its update, the hub's update, and the layers drawn on black.
  void loop_frame() {
    tick();
    core->input();
    core->update(1);
    gui->update(1);
    fill_picture({0, 0, 0});
    core->draw(0, 0);
    record_sounds();
  }

  static std::string row(int r) { return line_at(56, 16 + 16 * r); }
  static std::string count(int r) { return line_at(112, 24 + 16 * r); }
  static std::string shown(const text_graphic& t) { return std::string(t._symbols, t._len); }
  static int coins_falling() { return static_cast<int>(core_controller->_effect_controller._video_effects.size()); }
  static int coins_queued() {
    int n = 0;
    for (int i = 0; i < events.size(); ++i) n += events.at(i)._group == event_packer::VFX;
    return n;
  }
};

TEST_F(RecycleScreen, OpeningAsksForInventoryAndCurrencyAndListsOnlyCancelUntilTheyCome) {
  _gui_::start_recycle_screen(false, nullptr);
  EXPECT_EQ(sent(), hex("03 04 02 00 03 09 0F 00"));
  outgoing_packet().clear();
  show();
  EXPECT_EQ(row(0), "CANCEL");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(line_at(8, 112), "Choose item to");
  EXPECT_EQ(line_at(8, 128), "recycle.");
  key(SDL_SCANCODE_X);  // nothing to recycle: X does nothing
  EXPECT_TRUE(open());
  EXPECT_FALSE(recycle_screen::_cfm_box);
  key(SDL_SCANCODE_Z);
  EXPECT_FALSE(open());
  EXPECT_EQ(sent(), "");
}

TEST_F(RecycleScreen, TheWorldInventoryListsItsWearablesWithTheEquippedMark) {
  open_with(world_inventory);
  show();
  EXPECT_EQ(row(0), "CAP");
  EXPECT_EQ(row(1), "SCARF");
  EXPECT_EQ(row(2), "CANCEL");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(at(144, 16), drawing::colour_of(bowtie)) << "CAP is equipped";
  EXPECT_NE(at(144, 32), drawing::colour_of(bowtie)) << "SCARF is not";
  EXPECT_EQ(count(0), "x1");
  EXPECT_EQ(count(2), "") << "CANCEL has no count";
}

TEST_F(RecycleScreen, ACountShowsForStacksOfOneTo99) {
  struct stack_case {
    int stack;
    std::string shown;
  };
  const stack_case cases[] = {{3, "x3"}, {1, "x1"}, {99, "x99"}, {0, ""}, {100, ""}, {-2, ""}};
  for (const stack_case& c : cases) {
    open_with({{1, "HAT", 6, c.stack, 0}});
    show();
    EXPECT_EQ(count(0), c.shown) << "stack " << c.stack;
  }
}

TEST_F(RecycleScreen, DownScrollsFromTheFifthRowAndStopsOnCancelUpScrollsBack) {
  open_with(wearables(7));  // eight entries with CANCEL
  keys(SDL_SCANCODE_DOWN, 4);
  EXPECT_TRUE(white(48 + 1, 80)) << "the arrow on row 4";
  EXPECT_EQ(row(0), "WEAR0");
  key(SDL_SCANCODE_DOWN);
  EXPECT_TRUE(white(49, 80));
  EXPECT_EQ(row(0), "WEAR1");
  EXPECT_EQ(row(4), "WEAR5");
  keys(SDL_SCANCODE_DOWN, 5);
  EXPECT_EQ(row(4), "CANCEL");
  EXPECT_EQ(recycle_screen::get_nav_y(), 7);
  EXPECT_TRUE(white(49, 80));
  keys(SDL_SCANCODE_UP, 4);
  EXPECT_TRUE(white(49, 16)) << "the arrow on row 0";
  EXPECT_EQ(row(0), "WEAR3");
  keys(SDL_SCANCODE_UP, 3);
  EXPECT_EQ(row(0), "WEAR0");
  EXPECT_TRUE(white(49, 16));
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(recycle_screen::get_nav_y(), 0);
}

TEST_F(RecycleScreen, TheBoxAsksForConfirmationWithTheCursorHollowZClosesItNoLeaves) {
  open_with(world_inventory);
  show();
  const drawing::rgb box = at(48, 16);  // the arrow's second slot over the list box
  EXPECT_EQ(box, drawing::colour_of(0));
  key(SDL_SCANCODE_X);
  ASSERT_TRUE(recycle_screen::_cfm_box);
  show();
  EXPECT_EQ(line_at(8, 112), "Confirm.");
  EXPECT_EQ(line_at(8, 128), "CAP") << "the box names its item";
  EXPECT_EQ(at(48, 16), drawing::colour_of(toolkit::dialog_colors[1])) << "the second colour is transparent";
  key(SDL_SCANCODE_Z);
  EXPECT_FALSE(recycle_screen::_cfm_box);
  EXPECT_TRUE(open());
  show();
  EXPECT_EQ(line_at(8, 112), "Choose item to");
  key(SDL_SCANCODE_X);
  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_X);  // NO
  EXPECT_FALSE(open());
  EXPECT_FALSE(recycle_screen::_cfm_box);
  EXPECT_EQ(sent(), "");
}

TEST_F(RecycleScreen, TotalsShowThreeDigitsInTheirColours) {
  struct total_case {
    int amount;
    const char* shown;
  };
  const total_case cases[] = {{5, "005"}, {120, "120"}, {999, "999"}, {1000, "999"}, {-3, "000"}, {0, "000"}};
  open_with(world_inventory);
  for (const total_case& c : cases) {
    receive(money(c.amount, c.amount));
    EXPECT_EQ(shown(recycle_screen::_gold_coin_str), c.shown) << c.amount;
    EXPECT_EQ(shown(recycle_screen::_blue_coin_str), c.shown) << c.amount;
  }
  show();
  EXPECT_EQ(at(8, 0), drawing::colour_of(63202)) << "the gold total's first digit";
  EXPECT_EQ(at(48, 0), drawing::colour_of(34438)) << "the blue total's first digit";
  EXPECT_EQ(at(0, 0), drawing::colour_of(63202)) << "the gold symbol";
  EXPECT_EQ(at(40, 0), drawing::colour_of(34438)) << "the blue symbol";
}

TEST_F(RecycleScreen, TheOpeningShowsTheCachedTotals) {
  cache._data._gold = 7;
  cache._data._blue = 1234;
  _gui_::start_recycle_screen(false, nullptr);
  EXPECT_EQ(shown(recycle_screen::_gold_coin_str), "007");
  EXPECT_EQ(shown(recycle_screen::_blue_coin_str), "999");
}

TEST_F(RecycleScreen, YesSendsTheItemsPlaceInTheServersListAndAsksAgain) {
  const std::vector<recycled_thing> items = {{1, "POTION", 2, 3, 0}, {5, "KEY", 1, 1, 0x02}, {4, "BOOK", 4, 1, 0},
                                    {2, "CAP", 6, 1, 0x08}};
  open_with(items);
  key(SDL_SCANCODE_X);
  key(SDL_SCANCODE_X);  // YES
  EXPECT_EQ(sent(), hex("03 09 0E 00 01 03 03 04 02 00 03 09 0F 00"));
  EXPECT_FALSE(recycle_screen::_cfm_box);
  EXPECT_TRUE(open());
  ASSERT_EQ(cache._data._client_items.size(), 3u);
  for (const item& it : cache._data._client_items) EXPECT_NE(it._usci, 2) << "CAP left the player's items";
}

TEST_F(RecycleScreen, ANewInventoryWithoutTheChosenItemClosesTheBoxAndSendsNothing) {
  open_with(world_inventory);
  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_X);  // the box on SCARF
  ASSERT_TRUE(recycle_screen::_cfm_box);
  receive(buffer_items({{2, "CAP", 6, 1, 0}, {9, "HAT", 7, 1, 0}}));  // SCARF is gone
  EXPECT_FALSE(recycle_screen::_cfm_box);
  key(SDL_SCANCODE_X);  // X opens the box on what is under the cursor now
  EXPECT_TRUE(recycle_screen::_cfm_box);
  EXPECT_EQ(sent(), "");
  // A box whose item is still listed, if elsewhere, recycles it where it now stands.
  key(SDL_SCANCODE_Z);
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_X);
  receive(buffer_items({{7, "ROPE", 1, 1, 0}, {2, "CAP", 6, 1, 0}}));
  ASSERT_TRUE(recycle_screen::_cfm_box);
  key(SDL_SCANCODE_X);
  EXPECT_EQ(sent().substr(0, 6), hex("03 09 0E 00 01 01"));
}

// The server's list may change between the box's opening and YES: the request names the chosen
// item where it now stands, or nothing once it has gone. After a YES the list still shows the
// recycled item in its old place until the inventory asked for comes, so no box opens before it.
TEST_F(RecycleScreen, YesNamesTheChosenItemAndNoBoxOpensUntilTheAskedInventoryComes) {
  std::vector<recycled_thing> reordered(world_inventory.rbegin(), world_inventory.rend());
  std::vector<recycled_thing> shorter = world_inventory, gone = world_inventory;
  shorter.erase(shorter.begin() + 3);  // BOOK
  shorter.erase(shorter.begin());      // POTION
  gone.erase(gone.begin() + 2);        // SCARF
  const struct change {
    const char* name;
    bool arrives;
    std::vector<recycled_thing> list;
    int place;  // SCARF's place in the list the YES meets; -1: nothing is sent
  } changes[] = {
      {"no answer yet", false, {}, 2},
      {"same list", true, world_inventory, 2},
      {"reordered", true, reordered, 4},
      {"shorter", true, shorter, 1},
      {"the chosen item gone", true, gone, -1},
  };
  for (const change& c : changes) {
    SCOPED_TRACE(c.name);
    box_on_scarf_afresh();
    ASSERT_TRUE(recycle_screen::_cfm_box);
    if (c.arrives) receive(buffer_items(c.list));
    key(SDL_SCANCODE_X);  // YES
    if (c.place < 0) {
      EXPECT_EQ(sent(), "");
      continue;
    }
    const std::string request = hex("03 09 0E 00 01") + std::string(1, static_cast<char>(c.place)) +
                                hex("03 04 02 00 03 09 0F 00");
    EXPECT_EQ(sent(), request);
    // The player presses on: the row still listed under the cursor is not asked about again.
    keys(SDL_SCANCODE_X, 3);
    EXPECT_FALSE(recycle_screen::_cfm_box);
    EXPECT_EQ(sent(), request);
    EXPECT_TRUE(open());
    std::vector<recycled_thing> after = c.arrives ? c.list : world_inventory;
    after.erase(after.begin() + c.place);
    receive(buffer_items(after));
    key(SDL_SCANCODE_UP);  // onto CAP, SCARF's row being CANCEL now
    key(SDL_SCANCODE_X);
    EXPECT_TRUE(recycle_screen::_cfm_box) << "the inventory has come: X opens the box again";
  }
}

// Two scarves, each its own id: the box on the second stays on it when the list comes again, the two
// in their order or the other, and YES names its place.
TEST_F(RecycleScreen, TwoItemsOfOneNameKeepTheBoxOnItsOwnInEitherOrder) {
  std::vector<recycled_thing> first = world_inventory, other_first = world_inventory;
  first.insert(first.begin() + 3, {8, "SCARF", 7, 1, 0});              // SCARF 3, then SCARF 8
  other_first.insert(other_first.begin() + 2, {8, "SCARF", 7, 1, 0});  // SCARF 8, then SCARF 3
  for (const auto& [name, again, place] :
       {std::tuple{"in their order", first, 3}, std::tuple{"the other first", other_first, 2}}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    open_with(first);
    keys(SDL_SCANCODE_DOWN, 2);
    key(SDL_SCANCODE_X);  // the box on SCARF 8
    ASSERT_EQ(recycle_screen::_chosen._id, 8);
    receive(buffer_items(again));
    ASSERT_TRUE(recycle_screen::_cfm_box);
    key(SDL_SCANCODE_X);  // YES
    EXPECT_EQ(sent().substr(0, 6), hex("03 09 0E 00 01") + std::string(1, static_cast<char>(place)));
  }
}

TEST_F(RecycleScreen, AShorterListOnReopeningKeepsTheCursorOnAnEntry) {
  open_with(wearables(7));
  keys(SDL_SCANCODE_DOWN, 6);
  key(SDL_SCANCODE_Z);
  ASSERT_FALSE(open());
  open_with(wearables(1));
  EXPECT_LE(recycle_screen::get_nav_y(), 1);
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_X);
  key(SDL_SCANCODE_X);
  EXPECT_EQ(sent().substr(0, 6), hex("03 09 0E 00 01 00"));
  // Recycled down to CANCEL alone: X does nothing and reads nothing past the list.
  receive(buffer_items({}));
  keys(SDL_SCANCODE_DOWN, 3);
  key(SDL_SCANCODE_X);
  EXPECT_TRUE(open());
  EXPECT_EQ(recycle_screen::get_nav_y(), 0);
  EXPECT_EQ(recycle_screen::get_item()._usci, 0);
}

TEST_F(RecycleScreen, TheListingLeavesTheServersIdsAsSent) {
  open_with(world_inventory);
  ASSERT_EQ(cache._data._buffer_items.size(), world_inventory.size());
  for (size_t i = 0; i < world_inventory.size(); ++i)
    EXPECT_EQ(cache._data._buffer_items[i]._id, world_inventory[i].usci + 1000);
  EXPECT_EQ(recycle_screen::_items[1]._id, 2) << "the screen's copy holds SCARF's place";
}

TEST_F(RecycleScreen, ARewardDropsGoldThenBlueCoins30FramesApartWhileTheScreenIsOpen) {
  open_with(world_inventory);
  clear_fader();  // as the loading screen of the deferred start ends the opening's fade-out
  receive(reward(2, 1));
  std::vector<int> added;
  std::vector<unsigned short> colours;
  for (int frame = 0; frame < 120; ++frame) {
    const int before = coins_falling();
    loop_frame();
    if (coins_falling() > before) {
      added.push_back(frame);
      colours.push_back(core->_effect_controller._video_effects.back()->_sprite._root_colors[1]);
    }
  }
  EXPECT_EQ(added, (std::vector<int>{0, 30, 60}));
  EXPECT_EQ(colours, (std::vector<unsigned short>{gold_coin_second, gold_coin_second, blue_coin_second}));
  const __nvn_rect<int> first = core->_effect_controller._video_effects.front()->_sprite._dst_rect;
  ASSERT_GT(first._y, 8);
  EXPECT_EQ(first._x, 0);
  EXPECT_EQ(at(12, first._y + first._h / 2), drawing::colour_of(gold_coin_second)) << "down the left edge";
}

// A packet of rewards: the first plays, shown as ten coins of each at most; the rest fall during it
// and are dropped. Each kind is one line for the packet.
TEST_F(RecycleScreen, APacketOfRewardsPrintsOneLineAKind) {
  events.clear();
  std::string packet;
  for (int i = 0; i < 3000; ++i) packet += reward(50, 50);
  testing::internal::CaptureStdout();
  receive(packet);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\t(receive_coins) 50 gold and 50 blue: more coins than shown.\n"
            "ERROR\t(receive_coins) 50 gold and 50 blue while coins fall: dropped. (2999 in one packet)\n");
  EXPECT_EQ(coins_queued(), 20);
}

// Bound (0x10) and equipped (0x08) wearables are named as a list arrives: a packet prints one line a
// kind, not as an error nor as a fault, and moving over the rows prints nothing.
TEST_F(RecycleScreen, BoundAndEquippedWearablesPrintOneLineAKindAPacket) {
  fault_log_capture capture;
  std::vector<recycled_thing> marked = {{1, "CAP", 6, 1, 0x08}, {2, "SCARF", 7, 1, 0x10}, {3, "RING", 1, 1, 0x18}};
  for (int i = 0; i < 28; ++i) marked.push_back({10 + i, "HAT", 6, 1, 0x18});
  _gui_::start_recycle_screen(false, nullptr);
  testing::internal::CaptureStdout();
  receive(buffer_items(marked));
  keys(SDL_SCANCODE_DOWN, 6);
  keys(SDL_SCANCODE_UP, 6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ITEM_BOUND\nITEM_EQUIPPED\n");
  testing::internal::CaptureStdout();
  receive(buffer_items({marked[0]}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ITEM_EQUIPPED\n");
  EXPECT_EQ(error_size, 0);
}

TEST_F(RecycleScreen, RewardsAreBoundedAndOneDuringTheFallIsDropped) {
  struct reward_case {
    int gold, blue;
    int coins;
    bool error;
  };
  const reward_case cases[] = {{0, 0, 0, false}, {-5, -5, 0, false}, {3, 0, 3, false},
                               {127, 127, 20, true}, {127, 1, 11, true}};
  for (const reward_case& c : cases) {
    events.clear();
    testing::internal::CaptureStdout();
    receive(reward(c.gold, c.blue));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(coins_queued(), c.coins) << c.gold << "/" << c.blue;
    EXPECT_EQ(out.find("ERROR\t") != std::string::npos, c.error) << out;
  }
  events.clear();
  receive(reward(1, 0));
  for (int i = 0; i < 10; ++i) loop_frame();
  testing::internal::CaptureStdout();
  receive(reward(2, 2));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(coins_queued(), 0) << "dropped";
  EXPECT_NE(out.find("ERROR\t"), std::string::npos);
  for (int i = 0; i < 60 && !events.empty(); ++i) loop_frame();
  ASSERT_TRUE(events.empty());
  receive(reward(0, 1));
  EXPECT_EQ(coins_queued(), 1) << "once the last coin has played, the next reward plays";
}

// Whatever inventory arrives under the open box, the cursor stands on the item the box was opened
// on, scrolled into view, and the box names it; once the item has gone the box closes. YES sends the
// item's place in the list as it now stands.
TEST_F(RecycleScreen, AnInventoryUnderTheBoxKeepsTheCursorOnItsItemAndTheBoxNamesIt) {
  std::vector<recycled_thing> more = wearables(6);
  more.insert(more.end(), world_inventory.begin(), world_inventory.end());
  std::vector<recycled_thing> gone = world_inventory;
  gone.erase(gone.begin() + 2);  // SCARF
  const struct arrival {
    const char* name;
    std::vector<recycled_thing> list;
    int place;         // SCARF in the server's list; -1 gone
    int scroll, row;   // where SCARF stands among the rows
  } arrivals[] = {
      {"the same list", world_inventory, 2, 0, 1},
      {"reordered", {world_inventory.rbegin(), world_inventory.rend()}, 4, 0, 0},
      {"six wearables before it", more, 8, 3, 4},
      {"the item gone", gone, -1, 0, 1},
  };
  for (const arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    box_on_scarf_afresh();
    ASSERT_TRUE(recycle_screen::_cfm_box);
    receive(buffer_items(a.list));
    show();
    EXPECT_EQ(recycle_screen::_scroll, a.scroll);
    EXPECT_EQ(recycle_screen::_target, a.row);
    EXPECT_TRUE(white(49, 16 + 16 * a.row)) << "the arrow on its row";
    if (a.place < 0) {
      EXPECT_FALSE(recycle_screen::_cfm_box);
      EXPECT_EQ(row(a.row), "CANCEL");
      EXPECT_EQ(line_at(8, 112), "Choose item to");
      EXPECT_EQ(line_at(8, 128), "recycle.");
      EXPECT_EQ(sent(), "");
      continue;
    }
    ASSERT_TRUE(recycle_screen::_cfm_box);
    EXPECT_EQ(row(a.row), "SCARF");
    EXPECT_EQ(line_at(8, 112), "Confirm.");
    EXPECT_EQ(line_at(8, 128), "SCARF");
    key(SDL_SCANCODE_X);  // YES
    EXPECT_EQ(sent(), hex("03 09 0E 00 01") + std::string(1, static_cast<char>(a.place)) +
                          hex("03 04 02 00 03 09 0F 00"));
  }
}

// The reward says the server has recycled the item: the wait for the inventory asked for ends with
// it, the item leaves the list here as it left the server's, and the next box's YES names its item's
// place in the list the server now holds, whether or not that inventory ever comes.
TEST_F(RecycleScreen, TheRewardEndsTheWaitForAnInventoryThatNeverComes) {
  open_with(world_inventory);
  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_X);
  key(SDL_SCANCODE_X);  // YES on SCARF
  ASSERT_EQ(sent(), hex("03 09 0E 00 01 02 03 04 02 00 03 09 0F 00"));
  outgoing_packet().clear();
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_X);
  ASSERT_FALSE(recycle_screen::_cfm_box) << "waiting: SCARF still shows in its old place";
  receive(reward(2, 1));
  show();
  EXPECT_EQ(row(0), "CAP");
  EXPECT_EQ(row(1), "CANCEL") << "SCARF has left the list";
  key(SDL_SCANCODE_X);
  ASSERT_TRUE(recycle_screen::_cfm_box) << "the box opens again";
  show();
  EXPECT_EQ(line_at(8, 128), "CAP");
  key(SDL_SCANCODE_X);  // YES on CAP, at 1 in the server's list without SCARF
  EXPECT_EQ(sent(), hex("03 09 0E 00 01 01 03 04 02 00 03 09 0F 00"));
}

}  // namespace GLIMMERKIN_TEST_FILE
