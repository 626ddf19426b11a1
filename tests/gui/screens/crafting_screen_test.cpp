// The crafting screen, built directly (nothing opens it): its pockets sorted from an inventory, six
// rows with scrolling, the question on X, the trousers and pocket name by pocket read from the
// picture, the wallet request, and the screen moved with its learn-move menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/entities/entity.h"
#include "game/world/player.h"
#include "gui/components/speech_dialog.h"
#include "gui/screens/crafting_screen.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/kit/wire_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using wire_bytes::hex;
using wire_bytes::sent;

// SetUp lights the trousers with pixel value 2, which is read back as this colour, and the pocket
// names with value 1, which is read back as 63999.
constexpr unsigned short pants_colour = 2458;

item thing(const char* name, int type, int mask, int stack = 0, const char* summary = "") {
  item it;
  // std::string::copy adds no terminator and stops at the size given, so an over-long text is cut
  // and the last byte of each array stays as the fresh record had it.
  std::string(name).copy(it._name, sizeof it._name - 1);
  std::string(summary).copy(it._summary, sizeof it._summary - 1);
  it._type = static_cast<char>(type);
  it._mask = static_cast<char>(mask);
  it._stack = static_cast<char>(stack);
  return it;
}

class CraftingScreen : public toolkit::screen_scene {
 public:
  std::unique_ptr<crafting_screen> screen;

  // The sheet's background filled, its cells marked by pocket: trousers k lit at (4k, 0) of its
  // cell, pocket name k at (4k, 0) of its cell, the cursor cell filled.
  void SetUp() override {
    screen_scene::SetUp();
    // Pixels are stored row by row, so (x, y) is at y * 160 + x. Rows 0 to 95 are the background;
    // the pieces are cut from the rows below it, which start clear.
    std::vector<unsigned char> sheet(160 * 136, 0);
    std::fill(sheet.begin(), sheet.begin() + 160 * 96, 1);
    auto lit = [&](int x, int y, unsigned char v) { sheet[y * 160 + x] = v; };
    const int title_y[3] = {96, 128, 112};
    // Each pocket's mark is shifted by 4 pixels inside its cell, so its place on the screen tells
    // which cell was drawn. Trousers 1 are lit at sheet x 24 + 4 = 28 and show at 8 + 4 = 12. The
    // name cells are not stacked in pocket order: pocket 1 is at y 128 and pocket 2 at y 112.
    for (int k = 0; k < 3; ++k) {
      lit(24 * k + 4 * k, 96, 2);
      lit(128 + 4 * k, title_y[k], 1);
    }
    for (int y = 96; y < 104; ++y)
      for (int x = 72; x < 80; ++x) lit(x, y, 4);
    pixel_kit::write_image("dialog/legs_screen.bmp", 160, 136, sheet);
    pixel_kit::write_image("dialog/symbols/bowtie.bmp", 8, 8, std::vector<unsigned char>(64, 1));
    start_hub();
    // Built after the sheet and the bowtie are written and the hub is started. The inventory
    // request is already in the outgoing packet when SetUp ends, which the first test reads.
    screen = std::make_unique<crafting_screen>();
    clear_fader();
  }
  void TearDown() override {
    // The screen goes before the base fixture takes down what it was built on.
    screen.reset();
    screen_scene::TearDown();
  }

  // One frame of the screen: its input with the keys down, its update, and drawn on black.
  void frame(const std::vector<SDL_Scancode>& keys = {}) {
    // A key is down for the input call alone and released before the update, so one frame is one
    // key press. Filling with black before drawing keeps the last frame's pixels from being read
    // as this one's.
    tick();
    for (SDL_Scancode k : keys) press(k);
    screen->input();
    for (SDL_Scancode k : keys) release(k);
    screen->update(1);
    fill_picture({0, 0, 0});
    screen->draw();
  }
  void opened(std::vector<item> items) {
    screen->open(std::move(items), true);
    // Twelve frames without keys let the opening run out, so a test can read rows and press keys
    // straight away. The packet is then emptied, and sent() shows only what the test itself
    // causes.
    for (int i = 0; i < 12; ++i) frame();
    outgoing_packet().clear();
  }
  static bool colour(int x, int y, unsigned short id) { return at(x, y) == drawing::colour_of(id); }
  // The rows are drawn in colour 0 on the trousers sheet; the description in white.
  static std::string dark_line_at(int x, int y) { return line_at(x, y, 0); }
};

std::vector<item> eight_items() {
  // The order matters, since an item's place here becomes its id. The coin is of the token type
  // and has the handy bit 0x02 too, the hat has the equipped bit 0x08, and the hat and herb carry
  // counts.
  return {thing("potion", 2, 0),   thing("token", 4, 0),    thing("key", 1, 0x02), thing("hat", 6, 0x08, 3),
          thing("coin", 4, 0x02), thing("herb", 3, 0, 12), thing("card", 4, 0),  thing("rope", 1, 0)};
}

std::vector<std::string> names(const std::vector<item>& pocket) {
  std::vector<std::string> out;
  // The number after the @ is the _id the screen gave the item; thing() never sets it, so it shows
  // that the place in the whole inventory survives the sorting.
  for (const item& it : pocket) out.push_back(std::string(it._name) + "@" + std::to_string(it._id));
  return out;
}

TEST_F(CraftingScreen, OpeningAsksForTheInventoryAndEmptyPocketsTakeNoX) {
  EXPECT_EQ(sent(), hex("03 04 02 00"));
  outgoing_packet().clear();
  for (int pocket = 0; pocket < 3; ++pocket) {
    EXPECT_TRUE(screen->check_empty(pocket));
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_RIGHT});
  }
  // A pocket number out of range answers false, so false alone does not prove that there is an
  // item to take.
  EXPECT_FALSE(screen->check_empty(3)) << "no such pocket";
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(screen->get_item()._name[0], 0) << "an empty pocket gives an all-zero item";
}

TEST_F(CraftingScreen, ItemsSortByTheHandyBitThenTheTokenType) {
  opened(eight_items());
  // The handy bit is looked at before the type: the coin, type 4 with mask 0x02, lands in the
  // handy pocket and not among the tokens. Inside a pocket the inventory's order is kept, with
  // gaps in the ids.
  EXPECT_EQ(names(craft_legs_item_pocket), (std::vector<std::string>{"potion@0", "hat@3", "herb@5", "rope@7"}));
  EXPECT_EQ(names(craft_legs_tokens_pocket), (std::vector<std::string>{"token@1", "card@6"}));
  EXPECT_EQ(names(craft_legs_handy_pocket), (std::vector<std::string>{"key@2", "coin@4"}));
  frame();
  // Rows are 16 pixels apart from y 8, with the count 8 lower and the equipped mark read 12 lower.
  // The hat in row 1 has its name at 24, its count at 32 and its mark at 36.
  EXPECT_EQ(dark_line_at(56, 8), "POTION");
  EXPECT_EQ(dark_line_at(56, 24), "HAT");
  EXPECT_EQ(dark_line_at(112, 32), "x3") << "the hat's count, whole beside the equipped mark";
  EXPECT_EQ(std::string(screen->_item_count[1]._symbols, screen->_item_count[1]._len), "x3");
  EXPECT_TRUE(colour(140, 36, 0)) << "the equipped mark of the hat's row";
  EXPECT_FALSE(colour(140, 20, 0));
  EXPECT_EQ(dark_line_at(112, 48), "x12");
  EXPECT_EQ(dark_line_at(56, 72), "");
  // One step down in the pocket is entry 1, but the token and the key stand between potion and hat
  // in the inventory, so the place reported is 3.
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(screen->get_server_item_pos(), 3) << "the hat's place in the inventory";
}

TEST_F(CraftingScreen, SixRowsShowAndDownFromTheSixthScrollsByOne) {
  std::vector<item> eight;
  for (int i = 0; i < 8; ++i) eight.push_back(thing(("row" + std::to_string(i)).c_str(), 1, 0));
  opened(eight);
  // Five steps bring the cursor to the sixth row, at y 8 + 5 * 16 = 88, without moving the list.
  // The next step keeps the cursor there and moves the list by one.
  for (int i = 0; i < 5; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(dark_line_at(56, 8), "ROW0");
  EXPECT_EQ(dark_line_at(56, 88), "ROW5");
  EXPECT_TRUE(colour(48, 88, 0)) << "the cursor on the sixth row";
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(dark_line_at(56, 8), "ROW1");
  EXPECT_EQ(dark_line_at(56, 88), "ROW6");
  EXPECT_EQ(screen->get_item_pos(), 6);
  // With eight entries the first of these steps reaches place 7 and the second changes nothing:
  // the list neither wraps nor runs past its end.
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(screen->get_item_pos(), 7) << "the last entry holds";
  EXPECT_EQ(dark_line_at(56, 88), "ROW7");
}

TEST_F(CraftingScreen, TheCursorShowsOnlyOnAPocketWithItems) {
  // Items and tokens, no handy items.
  opened({thing("potion", 2, 0), thing("token", 4, 0)});
  const bool shown[3] = {true, true, false};
  for (int pocket = 0; pocket < 3; ++pocket) {
    // Read from the last frame drawn, before RIGHT moves on. The third RIGHT comes round to pocket
    // 0, so the empty inventory below is also checked from there.
    EXPECT_EQ(colour(48, 8, 0), shown[pocket]) << pocket;
    frame({SDL_SCANCODE_RIGHT});
  }
  opened({});
  for (int pocket = 0; pocket < 3; ++pocket) {
    EXPECT_FALSE(colour(48, 8, 0)) << "empty inventory, pocket " << pocket;
    frame({SDL_SCANCODE_RIGHT});
  }
}

TEST_F(CraftingScreen, XAsksToWearOrUseAndSendsNothing) {
  struct question_case {
    item it;
    const char* line1;
  };
  // Type 6 is asked about with Wear, types 2 and 3 with Use. Type 1 gets no question: its first
  // summary line stays and the second is blanked. Names are shown in capitals, while summaries
  // keep their case.
  const question_case cases[] = {
      {thing("hat", 6, 0, 1, "A red hat\nfor the sun"), "Wear HAT?"},
      {thing("potion", 2, 0, 1, "Heals\nall"), "Use POTION?"},
      {thing("herb", 3, 0, 1, "Bitter"), "Use HERB?"},
      {thing("rope", 1, 0, 1, "Long rope\nstrong"), "Long rope"},
  };
  for (const question_case& c : cases) {
    SCOPED_TRACE(c.line1);
    opened({c.it});
    frame();
    const std::string summary = c.it._summary;
    // The first newline parts the two description lines. "Bitter" has none, so find gives npos,
    // substr takes the whole text and the second line must be empty.
    const size_t nl = summary.find('\n');
    EXPECT_EQ(line_at(8, 108), summary.substr(0, nl));
    EXPECT_EQ(line_at(8, 124), nl == std::string::npos ? "" : summary.substr(nl + 1));
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(line_at(8, 108), c.line1);
    EXPECT_EQ(line_at(8, 124), "");
    EXPECT_EQ(sent(), "");
  }
}

TEST_F(CraftingScreen, TrousersAndPocketNameFollowThePocket) {
  opened(eight_items());
  // Four steps for three pockets: the last one expects pocket 0 again, which proves that RIGHT
  // wraps. The RIGHT that ends it leaves pocket 1 for the LEFT checks below.
  for (int step = 0; step < 4; ++step) {
    const int pocket = step % 3;
    frame();
    SCOPED_TRACE(pocket);
    EXPECT_EQ(screen->_pocket, pocket);
    for (int k = 0; k < 3; ++k) {
      // All three offsets are read each time, so a wrong cell is caught as well as a missing one.
      // In pocket 2 only x 16 may be lit.
      EXPECT_EQ(colour(8 + 4 * k, 16, pants_colour), k == pocket) << "trousers cell " << k;
      EXPECT_EQ(colour(8 + 4 * k, 40, 63999), k == pocket) << "pocket name cell " << k;
    }
    frame({SDL_SCANCODE_RIGHT});
  }
  frame({SDL_SCANCODE_LEFT});
  frame();
  EXPECT_EQ(screen->_pocket, 0);
  EXPECT_TRUE(colour(8, 16, pants_colour)) << "left from pocket 1";
  frame({SDL_SCANCODE_LEFT});
  frame();
  EXPECT_EQ(screen->_pocket, 2) << "left from pocket 0 wraps";
  EXPECT_TRUE(colour(16, 40, 63999));
}

TEST_F(CraftingScreen, WalletRequestSendsTheOwnUsciAndStartsTheWalletDeferred) {
  _player_ own;
  _player_* before = player;
  // The global player points at a local here and is put back on the last line. The checks between
  // are EXPECTs, which carry on after a failure, so the pointer is not left on a dead object.
  player = &own;
  outgoing_packet().clear();
  screen->open_wallet();
  EXPECT_EQ(sent(), hex("03 04 08 00 04 00 00 00 00")) << "no entity: usci 0";
  outgoing_packet().clear();
  own._entity = std::make_shared<entity>();
  own._entity->_usci = 5;
  screen->open_wallet();
  // After the 04 comes the usci in four bytes, low byte first, so 5 is sent as 05 00 00 00.
  EXPECT_EQ(sent(), hex("03 04 08 00 04 05 00 00 00"));
  // The wallet's starter is only stored in pending_screen by this call, to be run later.
  EXPECT_EQ(_gui_::pending_screen, &_gui_::start_wallet_screen);
  player = before;
}

// The learn-move menu owns its dialogue box once, so the screen holding it moves and is not copied.
static_assert(!std::is_copy_constructible_v<crafting_screen> && !std::is_copy_assignable_v<crafting_screen>);
// Neither move may throw, so handing a screen over cannot stop halfway with its menu in one object
// and its cursor in another.
static_assert(std::is_nothrow_move_constructible_v<crafting_screen> &&
              std::is_nothrow_move_assignable_v<crafting_screen>);

TEST_F(CraftingScreen, ItsLearnMoveMenuIsBuiltEmptyAndMovesWithTheScreen) {
  EXPECT_FALSE(screen->_reward_menu._speech) << "built without a player: no dialogue box";
  EXPECT_FALSE(screen->_reward_menu._cfm_box);
  EXPECT_TRUE(screen->_reward_menu._running);
  auto assigned = std::make_unique<crafting_screen>();  // built first: an opening empties the shared pockets
  opened(eight_items());
  // A box and a yes/no box to own: each must end up in exactly one screen, freed once.
  _player_ own;
  screen->_reward_menu = menu_reward(&own);
  screen->_reward_menu.open_stop_learn_move_cfmbox();
  ASSERT_TRUE(screen->_reward_menu._speech && screen->_reward_menu._cfm_box);
  // The raw address is kept to prove that the same box travels on, and not a new one built at each
  // move.
  const speech_dialog* box = screen->_reward_menu._speech.get();
  frame({SDL_SCANCODE_DOWN});
  {
    // The inner scope ends the middle screen's life after its box has gone on to assigned. If the
    // move had left a second owner, the box would be freed here and again at assigned.reset().
    crafting_screen moved(std::move(*screen));
    EXPECT_EQ(moved._reward_menu._speech.get(), box);
    EXPECT_EQ(moved.get_item_pos(), 1);
    *assigned = std::move(moved);
    EXPECT_FALSE(moved._reward_menu._speech);
  }
  EXPECT_EQ(assigned->_reward_menu._speech.get(), box);
  EXPECT_FALSE(screen->_reward_menu._speech);
  // The cursor went along too: it was at 1 when moved and steps to 2 in the new owner.
  assigned->navigate_down();
  EXPECT_EQ(assigned->get_item_pos(), 2);
  assigned.reset();
  frame();  // the moved-from screen still steps and draws
}

TEST_F(CraftingScreen, ZLeaves) {
  // Nothing opened this screen through the hub, so a made-up id is set first; finding 0 afterwards
  // then shows that Z closed it.
  _gui_::screen::_id = 99;
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(screen_fader->_running);
}

}  // namespace GLIMMERKIN_TEST_FILE
