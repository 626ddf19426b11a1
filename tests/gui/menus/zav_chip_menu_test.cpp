// The chip menu: X facing a chip in front of the player, its kind from the chip's second colour,
// the 16-frame brighten and darken by the portrait's pixels and the frame's swap level, the lab's
// chip question on closing; and the chip and bow portraits and the map screen's arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/draw/animatron.h"
#include "gui/menus/zav_chip_menu.h"
#include "shared/item.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/gui/menus/game_menu_scene.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int chip_usci = 600;
const unsigned short portrait_colours[] = {0, 21558, 53898, 63999};  // kind 1's

// The fixture puts a chip the player can talk to right beside him, facing it, so one X in the hub
// is enough to open the menu; tests change the chip's second colour or the token list before they
// open it.
class ChipMenu : public toolkit::game_menu_scene {
 protected:
  std::shared_ptr<entity> chip;
  world_token_condition token;

  void SetUp() override {
    game_menu_scene::SetUp();
    // The portrait is written with the single pixel value 4, so a point read anywhere inside it
    // gives the colour of the fourth layer, the one lit_at works out.
    const std::string path = get_portrait_path(shared::get_prod(53)).c_str();
    pixel_kit::write_image(path.c_str(), 56, 56, std::vector<unsigned char>(56 * 56, 4));
    open_hub();
    chip = fixture->place(chip_usci, 53, 48, 32);
    chip->_mask[0] |= 0x04;  // can be talked to
    colour(18078);
    // The player's own entity stands at (32, 32) and the chip at (48, 32), so he has to face right
    // for X to reach it.
    own->update_dir(nvn_dir::RIGHT);
  }
  void TearDown() override {
    // The list holds a raw pointer to this fixture's own token, so it is emptied before the token
    // goes.
    cache._data._token_triggers.clear();
    chip.reset();
    game_menu_scene::TearDown();
  }
  void colour(unsigned short second) { chip->_sprite.set_colors(0, second, 100, 200); }
  static zav_chip_menu* menu() { return _gui_::d.as<zav_chip_menu>(); }
  // The colour the portrait's fourth layer takes at a swap level.
  static drawing::rgb lit_at(int level) {
    // The expected colour comes from the sprite's own swap applied to the same four root colours,
    // so no table of swapped values is kept here.
    sprite s;
    s.set_colors(portrait_colours[0], portrait_colours[1], portrait_colours[2], portrait_colours[3]);
    s.color_swap(level);
    return drawing::colour_of(s._swapped_colors[3]);
  }
  static int frame_level() { return menu()->_dialog._tile.front()._swap_state; }
  void lab_token(int status) {
    token._id = 7;
    token._status = static_cast<char>(status);
    cache._data._token_triggers = {&token};
  }
};

TEST_F(ChipMenu, SecondColourGivesTheKind) {
  struct kind_case {
    unsigned short second;
    int type;
  };
  // 18078 and 9080 have kinds of their own; 5 stands for any other colour, which falls to kind 2.
  for (const kind_case c : {kind_case{18078, 1}, kind_case{9080, 3}, kind_case{5, 2}}) {
    colour(c.second);
    gui->start_zav_chip_menu(chip.get());
    ASSERT_TRUE(menu());
    EXPECT_EQ(menu()->_type, c.type) << c.second;
    EXPECT_EQ(_gui_::game_dialog::_id, 74);
  }
  gui->start_zav_chip_menu(nullptr);
  EXPECT_EQ(menu()->_type, 2);
}

TEST_F(ChipMenu, BrightensOverSixteenFramesIgnoringKeysThenDarkensOnAKeyAndCloses) {
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(menu());
  // The frame that reads the X also counts as the first step, so the loop below starts at step 1
  // with the timer already at 1.
  EXPECT_EQ(menu()->_timer, 1);
  const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_UP};
  for (int step = 1; step <= 20; ++step) {
    SCOPED_TRACE(step);
    // Going up, level 9 holds for steps 1 to 7, 8 for 8 to 11, 7 for 12 to 15, and from step 16
    // the portrait has its plain colours at level 0.
    const int level = step <= 7 ? 9 : step <= 11 ? 8 : step <= 15 ? 7 : 0;
    EXPECT_EQ(frame_level(), level);
    EXPECT_EQ(at(60, 60), lit_at(level));
    EXPECT_NE(at(56, 48), drawing::rgb({0, 0, 0}));  // the frame
    EXPECT_EQ(menu()->_rate, step < 16 ? 1 : 0);
    // Keys while it brightens are ignored; the settled menu waits for one.
    if (step < 16)
      frame({keys[step % 3]});
    else if (step < 20)
      frame();
  }
  // Steps 16 to 20 have shown the menu resting at rate 0. This X turns the rate to -1 and takes
  // the timer from 16 to 15 within the same frame.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(menu()->_rate, -1);
  for (int step = 15; step >= 1; --step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(menu()->_timer, step);
    // The way down is no mirror of the way up: level 7 lasts from step 15 to 9, 8 from step 8 to
    // 5, and 9 from step 4 to 1. Step 7, for example, is 9 while brightening but 8 here.
    EXPECT_EQ(frame_level(), step <= 7 ? (step <= 4 ? 9 : 8) : step <= 11 ? (step == 8 ? 8 : 7) : 7);
    EXPECT_EQ(_gui_::game_dialog::_id, 74);
    // X is pressed on every darkening frame, and the timer must still fall by exactly one each
    // time. The frame run at step 1 brings it to 0 and closes the menu.
    frame({SDL_SCANCODE_X});
  }
  EXPECT_EQ(menu()->_timer, 0);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_FALSE(gui->running());
}

TEST_F(ChipMenu, ClosingAsksTheLabsQuestionOnlyWhileTokenSevenWaits) {
  struct token_case {
    int status;  // -1: no token
    std::vector<std::string> speeches;
  };
  const token_case cases[] = {
      {0, {"You'll take\nDAMP,\x02the blue\nZAV CHIP?"}},
      {1, {}},
      {-1, {}},
  };
  for (const token_case& c : cases) {
    SCOPED_TRACE(c.status);
    // Speeches queued by the case before would otherwise be counted in this one.
    events.clear();
    cache._data._token_triggers.clear();
    if (c.status >= 0) lab_token(c.status);
    gui->start_zav_chip_menu(chip.get());
    // Calling exit directly skips the darkening, so whatever is queued comes from the closing
    // itself.
    menu()->exit();
    EXPECT_EQ(queue_record::speeches(), c.speeches);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
  }
}

TEST_F(ChipMenu, ChipAndBowPortraitsTakeTheirFilesAndColours) {
  struct portrait_case {
    int id;  // 0: no item
    bool bow;
    const char* path;
    std::vector<unsigned short> colours;
  };
  // These are the colours the animatron is built with below; finding them again shows that the bow
  // loader changes the image and leaves the colours alone for an item it knows.
  const std::vector<unsigned short> kept = {1, 2, 3, 4};
  const portrait_case cases[] = {
      {150, false, "portrait/item/zav_chip_standard.bmp", {0, 57960, 62882, 63298}},
      {4, false, "portrait/item/chip_01.bmp", {0, 33600, 9, 63200}},
      {0, false, "portrait/item/null.bmp", {0, 24533, 64001, 64001}},
      {77, false, "portrait/item/null.bmp", {0, 24533, 64001, 64001}},
      {203, true, "portrait/item/yoyo.bmp", kept},
      {209, true, "portrait/item/cap.bmp", kept},
      {0, true, "portrait/item/null.bmp", {0, 24533, 64001, 64001}},
  };
  for (const portrait_case& c : cases) {
    SCOPED_TRACE(c.path);
    pixel_kit::write_image(c.path, 56, 56, std::vector<unsigned char>(56 * 56, 1));
    animatron dst("", 0, 1, 2, 3, 4, {0, 0, 56, 56}, {0, 0, 56, 56});
    item it;
    it._id = c.id;
    // Id 0 hands the loader a null item, which must end in the same null portrait and colours as
    // the unknown chip id 77.
    const item* given = c.id ? &it : nullptr;
    if (c.bow)
      load_bow_item_portrait(&dst, given);
    else
      load_chip_portrait(&dst, given);
    const sprite expected(c.path, 0, 0, 0, 0, 0);
    // The image pointers are compared, which works because sprites made from one path share their
    // image.
    EXPECT_EQ(dst._sprite._iif, expected._iif);
    // Without this check, two failed loads would both be null and pass as equal.
    EXPECT_NE(dst._sprite._iif, nullptr);
    EXPECT_EQ(std::vector<unsigned short>(dst._sprite._root_colors, dst._sprite._root_colors + 4), c.colours);
  }
}

TEST_F(ChipMenu, MapScreenArgumentsReadTheMapAndTheObjectsName) {
  struct arg_case {
    const char* name;
    const char* location;
  };
  // An empty name reads as 0, a negative number keeps its sign, and eleven nines come out as nine.
  const arg_case cases[] = {{"4", "4"}, {"7", "7"}, {"", "0"}, {"-5", "-5"}, {"99999999999", "999999999"}};
  world->_map->_id = 12;
  for (const arg_case& c : cases) {
    std::snprintf(chip->_name, sizeof chip->_name, "%s", c.name);
    char** args = gui_hooks.make_map_screen_arg(chip.get());
    EXPECT_STREQ(args[0], "12") << c.name;
    EXPECT_STREQ(args[1], c.location) << c.name;
  }
  // This copy keeps the map alive while the world has none, so it can be put back before teardown.
  const std::shared_ptr<map> kept = world->_map;
  world->_map.reset();
  EXPECT_STREQ(make_map_screen_arg(chip.get())[0], "0");
  EXPECT_STREQ(make_map_screen_arg(nullptr)[1], "0");
  world->_map = kept;
}

}  // namespace GLIMMERKIN_TEST_FILE
