#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame_loop.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/entities/entity.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "input.h"
#include "tests/gui/components/chat_scene.h"
#include "tests/kit/world_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace {

int screen_updates = 0;
int pet_updates = 0;

char slots[8][32];
char* slot_table[8];

class FrameLoopHub : public chat::scene {
 protected:
  void SetUp() override {
    chat::scene::SetUp();
    for (const char* style : dialog_rect::style_texture)
      pixel_kit::write_image(style, 24, 24, std::vector<unsigned char>(24 * 24, 2));
    pixel_kit::write_image("pixels.bmp", 1, 1, {4});
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    create_loading_screen_and_fader();
    create_gui();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    screen_updates = pet_updates = 0;
    outgoing_packet().clear();
    _gui_::screens[static_cast<int>(screen_start::item)] = {[](char**) {}, [] {}, [](int) { ++screen_updates; }, [] {}};
  }
  void TearDown() override {
    destroy_gui();
    clear_fader();
    outgoing_packet().clear();
    nvl::input::clear();
    chat::scene::TearDown();
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void push_key(SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(FrameLoopHub, TheHubGetsOneUpdateAFrameWithOrWithoutAChatLine) {
  world_kit::world_session w;
  _player_ own;
  player = &own;
  _gui_::start_item_screen(false, nullptr);
  for (int i = 0; i < 5; ++i) update(1);
  EXPECT_EQ(screen_updates, 5);
  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  for (int i = 0; i < 5; ++i) update(1);
  EXPECT_EQ(screen_updates, 10);
  player = nullptr;
}

TEST_F(FrameLoopHub, TheChatStepUpdatesTheLogAlone) {
  // Without the world step (as while a match runs) the hub is not updated at all.
  _gui_::start_item_screen(false, nullptr);
  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  gui->_chat_dialog._row[0].clear();
  update(1);
  EXPECT_EQ(screen_updates, 0);
  EXPECT_EQ(gui->_chat_dialog._row[0]._len, 7);  // rebuilt by the log's own step
}

TEST_F(FrameLoopHub, APetDialogueGetsOneUpdateAFrame) {
  world_kit::world_session w;
  _player_ own;
  player = &own;
  // A stand-in box of its own kind: none of the registered pet box's operations may reach it.
  _gui_::pet = pet_dialog_entry();
  _gui_::pet.make = [](held_object& into, entity*, int) { into.store(0); };
  _gui_::pet.update = [](void*, int) { ++pet_updates; };
  gui->start_pet_dialog(nullptr, 1);
  for (int i = 0; i < 4; ++i) update(1);
  EXPECT_EQ(pet_updates, 4);
  player = nullptr;
}

// The chat boxes belong to the world: with no entity to draw it by (the start-up show, the title
// scene) a chat line raises nothing.
TEST_F(FrameLoopHub, TheNotifierShowsOverTheWorldUntilTheLineIsRead) {
  const struct {
    const char* world;
    void (*enter)(_player_&);
    bool shown;
  } cases[] = {
      {"no entity", [](_player_&) {}, false},
      {"the player's entity", [](_player_& own) { own._entity = std::make_shared<entity>(); }, true},
      {"the snapshot's entity", [](_player_&) { phaser._entity = std::make_shared<entity>(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world);
    world_kit::world_session w;
    _player_ own;
    player = &own;
    c.enter(own);
    draw();
    const pixel_kit::rgb before = at(152, 0);
    gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
    draw();
    EXPECT_EQ(at(152, 0) != before, c.shown);
    gui->_chat_dialog._new_message = false;
    draw();
    EXPECT_EQ(at(152, 0), before);
    gui->_chat_dialog.clear();
    phaser = _phaser_();
    player = nullptr;
  }
}

TEST_F(FrameLoopHub, TheChatInputBoxTakesTheEventsFirst) {
  std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "%s", "NAME");
  gui->toggle_chat_keyboard_dialog("");
  push_text("h");
  push_key(SDLK_z, SDL_SCANCODE_Z);
  SDL_Event buffer{};
  poll_api(buffer);  // the box took "h": polling stopped before the Z
  EXPECT_EQ(gui->_chat_input_dialog._text_input, "h");
  EXPECT_FALSE(nvl::input::scan_down_events(SDL_SCANCODE_Z));
  poll_api(buffer);  // the Z is not the box's: it reaches the input layer
  EXPECT_TRUE(nvl::input::scan_down_events(SDL_SCANCODE_Z));
  push_text("i");
  poll_api(buffer);
  EXPECT_EQ(gui->_chat_input_dialog._text_input, "hi");
  push_key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  // An early stop leaves SDL's poll sentinel queued, which ends the next frame's polling at once.
  for (int frame = 0; frame < 2 && gui->_chat_input_dialog.running(); ++frame) poll_api(buffer);
  const nvn_packet& p = outgoing_packet();
  EXPECT_EQ(std::string(p._str, p._str + p._len), std::string("\x03\x0E\x04\x00\x02\x15\x00\x03hi\x00", 11));
  ASSERT_EQ(gui->_chat_dialog._chat_messages.size(), 1u);
  EXPECT_STREQ(gui->_chat_dialog._chat_messages[0].name, "NAME");
  EXPECT_STREQ(gui->_chat_dialog._chat_messages[0].message, "hi");
  EXPECT_FALSE(gui->_chat_input_dialog.running());
}

TEST_F(FrameLoopHub, WhileTheChatInputBoxIsOpenNobodyGetsInput) {
  gui->toggle_chat_keyboard_dialog("");
  fault_log_capture capture;
  input();
  // Trace 4.0 and not 4.1: not even the d-pad is updated.
  EXPECT_NE(capture.log().find("\t000400"), std::string::npos) << capture.log();
  EXPECT_EQ(capture.log().find("\t000401"), std::string::npos) << capture.log();
}

}  // namespace
