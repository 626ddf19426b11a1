// The housing menu through the real hub and event player: X facing a placed computer opens ITEM and
// USE, ITEM lists the room's furniture with marks on the equipped rows, X there toggles and sends,
// USE runs the editor with the keys handed on, and Z or BACK closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "gui/components/screen_fader.h"
#include "gui/menus/meta_menu.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "tests/gui/menus/menu_scene.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int computer = 9, chair = 7, bed = 2, grid_item = 1;
constexpr int mark_x = 144;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

struct piece {
  int temp, templ;
};
// The room as the server sends it again, (13,7) a 12 x 16 floor and (13,2) its pieces, all stored
// and equipped.
std::string room(const std::vector<piece>& pieces) {
  using namespace server_bytes;
  std::string rows(12 * 16, '\0');
  std::string records;
  for (const piece& p : pieces) records += bytes({p.temp, p.templ, 0, 0, 0, 16, 16, 0, 2});
  return keyword(13, 7) + field(bytes({12, 16, 1, 0}) + rows) + keyword(13, 2) + field(records + '\0');
}

class MetaMenu : public toolkit::menu_scene {
 protected:
  std::unique_ptr<_housing_> house;

  void SetUp() override {
    pixel_kit::write_image("dialog/symbols/bowtie.bmp", 8, 8, std::vector<unsigned char>(64, 2));
    menu_scene::SetUp();
    housing_content::init_housing_items();
    connect_housing_hooks();
    house = std::make_unique<_housing_>();
    housing = house.get();
    enter_room();
    outgoing_packet().clear();
  }
  // The player at (32, 32) faces right, onto the computer at (48, 32).
  void enter_room() {
    _housing_data_ data;
    data._w = 12;
    data._h = 16;
    meta = _meta_(data);
    meta._items = {housing_item(1, grid_item, 2, 0, 0, 16, 16), housing_item(2, computer, 2, 48, 32, 16, 16),
                   housing_item(3, chair, 2, 48, 80, 16, 16), housing_item(4, bed, 2, 0, 0, 16, 32)};
    own->update_dir(nvn_dir::RIGHT);
  }
  void TearDown() override {
    housing = nullptr;
    house.reset();
    housing_hooks = default_house_hooks;
    meta = _meta_();
    menu_scene::TearDown();
  }
  static meta_menu* menu() { return _gui_::d.as<meta_menu>(); }
  // The room sent again through the receive table, entered and faded in, nothing sent yet.
  void room_arrives(const std::vector<piece>& pieces) {
    receive(room(pieces));
    settle();
    // Entering fades in from dark: the keys wait for it, as in the frame loop.
    for (int i = 0; i < 300 && (fader_running() || loading_screen_running()); ++i) {
      update_loading_screen_or_fader(1);
      frame();
    }
    outgoing_packet().clear();
    frame();
  }
  void open() {
    frame({SDL_SCANCODE_X});
    ASSERT_EQ(_gui_::game_dialog::_id, 28);
    ASSERT_NE(menu(), nullptr);
  }
  // Whether the mark shows on the shown row.
  bool marked(int row) {
    const dialog_matrix& list = menu()->_matrix;
    const int y = list.get_rect()._y + 8 + 8 * row;
    const drawing::rgb white = drawing::colour_of(NVN_COLOR_WHITE);
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i)
        if (!(at(mark_x + i, y + j) == white)) return false;
    return true;
  }
};

TEST_F(MetaMenu, XOnAPlacedComputerOpensItemAndUse) {
  open();
  const dialog_matrix& list = menu()->_matrix;
  EXPECT_EQ(list.get_rect(), (__nvn_rect<int>{80, 104, 80, 40}));
  EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"ITEM", "USE"}));
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
}

TEST_F(MetaMenu, NothingOpensOnAStoredComputerOrAChair) {
  meta._items[1]._bounds = {0, 0, 16, 16};
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  meta._items[2]._bounds = {48, 32, 16, 16};
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(MetaMenu, ItemListsTheFurnitureWithMarksOnTheEquippedRows) {
  meta._items[3]._equipped = 1;
  open();
  frame({SDL_SCANCODE_X});
  const dialog_matrix& list = menu()->_matrix;
  EXPECT_EQ(list.get_rect(), (__nvn_rect<int>{80, 88, 80, 56}));  // four rows, BACK and the frame
  EXPECT_EQ(shown_rows(list), (std::vector<std::string>{"GRID_", "COMPU", "CHAIR", "BED_U", "BACK"}));
  EXPECT_TRUE(marked(0));
  EXPECT_TRUE(marked(1));
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(3));
  EXPECT_FALSE(marked(4));
}

TEST_F(MetaMenu, XOnFurnitureTogglesEveryItemOfItsPictureAndSendsOne) {
  meta._items.push_back(housing_item(5, chair, 2, 0, 0, 16, 16));
  open();
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  ASSERT_EQ(menu()->_matrix.get_cursor_pos(), 2);
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), bytes({3, 13, 6, 0, 3, 3, 1, 0}));
  EXPECT_EQ(meta._items[2]._equipped, 1);
  EXPECT_EQ(meta._items[4]._equipped, 1);
  EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 2);
  EXPECT_FALSE(marked(2));
  EXPECT_FALSE(marked(4));
  EXPECT_TRUE(marked(1));
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(meta._items[2]._equipped, 2);
  EXPECT_TRUE(marked(2));
}

TEST_F(MetaMenu, ZOrBackCloses) {
  open();
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_FALSE(gui->running());

  open();
  frame({SDL_SCANCODE_X});
  for (int i = 0; i < 4; ++i) frame({SDL_SCANCODE_DOWN});
  ASSERT_EQ(menu()->_matrix.get_item_id(), dialog_matrix::answer_back);
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(MetaMenu, UseRunsTheEditorWhichZStopsAfterPuttingTheHeldItemBack) {
  open();
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(house->running());
  EXPECT_EQ(_gui_::game_dialog::_id, 28);
  // The menu draws nothing while the editor runs.
  EXPECT_EQ(drawing::lit_box(), (__nvn_rect<int>{0, 0, 0, 0}));
  // The keys reach the editor: X picks up the chair under the cursor at the floor's middle.
  house->_cursor_rect[0] = 48;
  house->_cursor_rect[1] = 80;
  frame({SDL_SCANCODE_X});
  ASSERT_NE(house->held_item(), nullptr);
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(house->running());
  EXPECT_EQ(house->held_item(), nullptr);
  EXPECT_EQ(meta._items[2]._bounds, (__nvn_rect<int>{0, 0, 16, 16}));
  EXPECT_EQ(_gui_::game_dialog::_id, 28);
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"ITEM", "USE"}));
}

TEST_F(MetaMenu, TwentyFiveItemsShowNineteenAndBackInABoxAsTallAsThePicture) {
  for (int i = 0; i < 21; ++i) meta._items.push_back(housing_item(10 + i, chair, 1, 0, 0, 16, 16));
  open();
  frame({SDL_SCANCODE_X});
  const dialog_matrix& list = menu()->_matrix;
  EXPECT_EQ(list.item_count(), 20);
  EXPECT_EQ(list._items[19]._id, dialog_matrix::answer_back);
  EXPECT_EQ(list.get_rect(), (__nvn_rect<int>{80, 0, 80, 144}));
  // Up wraps to BACK; the entry above it is the nineteenth item.
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_UP});
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), bytes({3, 13, 6, 0, 3, 24, 2, 0}));
}

TEST_F(MetaMenu, LeavingTheRoomByAnyRoadStopsTheEditorLetsGoAndClosesTheMenu) {
  struct road {
    const char* name;
    void (*leave)();
  };
  const road roads[] = {{"a new level", [] { housing_hooks.leave_room(); }}, {"the entryway", exit_meta}};
  for (const road& r : roads) {
    SCOPED_TRACE(r.name);
    enter_room();
    open();
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    house->_cursor_rect[0] = 48;
    house->_cursor_rect[1] = 80;
    frame({SDL_SCANCODE_X});
    ASSERT_TRUE(house->_relocate_item.has_value());
    r.leave();
    EXPECT_FALSE(house->running());
    EXPECT_FALSE(house->_relocate_item.has_value());
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    // The next X reaches no editor: nothing is picked up or sent.
    outgoing_packet().clear();
    frame({SDL_SCANCODE_X});
    EXPECT_FALSE(house->_relocate_item.has_value());
    EXPECT_EQ(sent(), "");
  }
}

// The room sent again through the receive table, (13,7) and (13,2), while the furniture list is open
// with its cursor on CHAIR (temporary id 3): the list shows the room's new items with its cursor on
// CHAIR wherever it now stands, and X equips that chair; once no item of the room is that chair (its
// id gone, or naming another piece) the menu closes and X sends nothing.
TEST_F(MetaMenu, TheRoomSentAgainUnderTheFurnitureListKeepsItsCursorOnItsItemOrClosesIt) {
  const struct arrival {
    const char* name;
    std::vector<piece> pieces;
    std::vector<std::string> rows;  // the list as shown; empty: the menu has closed
    int cursor;
  } arrivals[] = {
      {"the same room", {{1, grid_item}, {2, computer}, {3, chair}, {4, bed}},
       {"GRID_", "COMPU", "CHAIR", "BED_U", "BACK"}, 2},
      {"reordered", {{3, chair}, {4, bed}, {1, grid_item}, {2, computer}},
       {"CHAIR", "BED_U", "GRID_", "COMPU", "BACK"}, 0},
      {"the chair gone", {{1, grid_item}, {2, computer}, {4, bed}}, {}, -1},
      {"its id on a bed", {{1, grid_item}, {2, computer}, {3, bed}}, {}, -1},
  };
  for (const arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    TearDown();
    SetUp();
    open();
    frame({SDL_SCANCODE_X});  // ITEM
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_DOWN});
    ASSERT_EQ(shown_rows(menu()->_matrix)[2], "CHAIR");
    room_arrives(a.pieces);
    if (a.rows.empty()) {
      EXPECT_EQ(_gui_::game_dialog::_id, 0);
      frame({SDL_SCANCODE_X});
      EXPECT_EQ(sent(), "");
      continue;
    }
    ASSERT_EQ(_gui_::game_dialog::_id, meta_menu::id);
    EXPECT_EQ(shown_rows(menu()->_matrix), a.rows);
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), a.cursor);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), bytes({3, 13, 6, 0, 3, 3, 1, 0})) << "CHAIR, temporary id 3, unequipped";
  }
}

// Two chairs read alike: the cursor on the second stays on it when the room comes again, the two in
// their order or the other, and X equips that chair.
TEST_F(MetaMenu, TwoChairsKeepTheCursorOnItsOwnInEitherOrder) {
  const struct arrival {
    const char* name;
    std::vector<piece> pieces;
    int cursor;  // chair 5's row
  } arrivals[] = {
      {"in their order", {{1, grid_item}, {2, computer}, {3, chair}, {4, bed}, {5, chair}}, 4},
      {"the other first", {{5, chair}, {1, grid_item}, {2, computer}, {3, chair}, {4, bed}}, 0},
  };
  for (const arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    TearDown();
    SetUp();
    meta._items.push_back(housing_item(5, chair, 2, 96, 96, 16, 16));
    open();
    frame({SDL_SCANCODE_X});  // ITEM
    for (int i = 0; i < 4; ++i) frame({SDL_SCANCODE_DOWN});
    ASSERT_EQ(menu()->_matrix.get_cursor_pos(), 4);
    room_arrives(a.pieces);
    ASSERT_EQ(_gui_::game_dialog::_id, meta_menu::id);
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), a.cursor);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), bytes({3, 13, 6, 0, 3, 5, 1, 0})) << "chair 5, unequipped";
  }
}

// An empty room's list is still the furniture list, BACK alone under the cursor: the room sent again
// with pieces lists them above BACK, and X on a piece equips it.
TEST_F(MetaMenu, AnEmptyRoomsFurnitureListFollowsTheNextRoom) {
  open();
  frame({SDL_SCANCODE_X});   // ITEM
  frame({SDL_SCANCODE_UP});  // round to BACK
  room_arrives({});
  ASSERT_EQ(_gui_::game_dialog::_id, meta_menu::id);
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"BACK"}));
  room_arrives({{1, grid_item}, {3, chair}});
  ASSERT_EQ(_gui_::game_dialog::_id, meta_menu::id);
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"GRID_", "CHAIR", "BACK"}));
  EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 2);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), bytes({3, 13, 6, 0, 3, 3, 1, 0})) << "CHAIR, temporary id 3, unequipped";
}

}  // namespace GLIMMERKIN_TEST_FILE
