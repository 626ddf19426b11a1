/*
 * Drives the frame loop's steps by hand (poll_api, input, update, draw) against a live GUI, and
 * checks which part of the interface receives a frame's text, keys, updates and drawing. The
 * fixture builds the chat scene, the loading screen, the fader and the GUI anew for each test, and
 * swaps the item screen's hooks for ones that count updates. Tests push events on SDL's queue, run
 * the steps they need, then read the counters, single pixels, the outgoing packet or the captured
 * trace codes. The player and match pointers are globals aimed at a test's locals, so they are set
 * back to null before those locals go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "program/frame_loop.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/entities/entity.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "tests/gui/components/chat_scene.h"
#include "tests/kit/world_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

// At namespace scope, so that hooks written as lambdas without captures can reach them; SetUp
// zeroes both.
int screen_updates = 0;
int pet_updates = 0;

// Storage behind cache._scratch_pad: eight buffers of 32 bytes, reached through slot_table. Static
// storage keeps the pointers valid from one test to the next.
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
    // From here on a test must find only what it causes itself, so events queued by the setup are
    // dropped, the counters zeroed and the packet emptied.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    screen_updates = pet_updates = 0;
    outgoing_packet().clear();
    // Of the item screen's four hooks only the third, which takes an int, does anything. Opening
    // the screen therefore has no effect of its own on a test, and screen_updates is a plain count
    // of the hub's updates.
    _gui_::screens[static_cast<int>(screen_start::item)] = {[](char**) {}, [] {}, [](int) { ++screen_updates; }, [] {}};
  }
  // Takes things down in the reverse order of SetUp: the GUI goes before the fader, and the base
  // scene last. Packet bytes and key states left by a test are emptied so that the next one does
  // not read them.
  void TearDown() override {
    destroy_gui();
    clear_fader();
    outgoing_packet().clear();
    nvl::input::clear();
    chat::scene::TearDown();
  }
  // snprintf cuts text that is too long for the event's fixed buffer and still ends it with a
  // zero. SDL_PushEvent gives 1 only when the event was queued. A failed ASSERT leaves this helper
  // alone, not the test that called it.
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // The window event code is written whatever the type is; an SDL_QUIT has no such field, and its
  // caller passes 0.
  static void push_event(Uint32 type, Uint8 window_event) {
    SDL_Event e{};
    e.type = type;
    e.window.event = window_event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Sets the keycode as well as the scancode, as a real key press has both. The tests look the key
  // up in the input layer by its scancode.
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
  // Five frames give 5, and five more with a chat line waiting must give 10. Were the hub updated
  // by the chat step as well as the world step, the second five would count twice and the total
  // would be 15.
  for (int i = 0; i < 5; ++i) update(1);
  EXPECT_EQ(screen_updates, 5);
  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  for (int i = 0; i < 5; ++i) update(1);
  EXPECT_EQ(screen_updates, 10);
  // The player is a local of this test, so the global must not point at it once the test returns.
  player = nullptr;
}

TEST_F(FrameLoopHub, TheChatStepUpdatesTheLogAlone) {
  // Without the world step (as while a match runs) the hub is not updated at all.
  _gui_::start_item_screen(false, nullptr);
  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  // Emptied after the message was added, so that the length checked below can only come from the
  // row being rebuilt during update(1).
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
  // The maker puts a mere 0 in the holder and the update hook ignores its pointer, so the dialogue
  // runs without a real pet box and only counts its updates.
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
  // Each case puts an entity in a different place, or nowhere, and says whether a chat line must
  // then change the picture.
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
    // One pixel stands for the notifier. It is read without a line, with an unread line and after
    // the line is marked as read; the last reading must equal the first in every case, shown or
    // not.
    const pixel_kit::rgb before = at(152, 0);
    gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
    draw();
    EXPECT_EQ(at(152, 0) != before, c.shown);
    gui->_chat_dialog._new_message = false;
    draw();
    EXPECT_EQ(at(152, 0), before);
    gui->_chat_dialog.clear();
    // The third case gave this global an entity. Left there, it would still count as a world to
    // draw over after the case has ended.
    phaser = _phaser_();
    player = nullptr;
  }
}

TEST_F(FrameLoopHub, TheChatInputBoxTakesTheEventsFirst) {
  // The sent line must appear in the player's own chat log under this name, which the end of the
  // test checks.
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
  // The length 11 is passed because the bytes contain zeros, and a string built from the literal
  // alone would end at the first of them.
  EXPECT_EQ(std::string(p._str, p._str + p._len), std::string("\x03\x0E\x04\x00\x02\x15\x00\x03hi\x00", 11));
  ASSERT_EQ(gui->_chat_dialog._chat_messages.size(), 1u);
  EXPECT_STREQ(gui->_chat_dialog._chat_messages[0].name, "NAME");
  EXPECT_STREQ(gui->_chat_dialog._chat_messages[0].message, "hi");
  EXPECT_FALSE(gui->_chat_input_dialog.running());
}

// A full box refuses typed text alone: a close request, a window event or a key still reaches the
// frame, and so does the event after it in the same polling.
TEST_F(FrameLoopHub, AFullChatInputBoxRefusesTextAndPassesEverythingElseOn) {
  // passed_on tells whether the X key pushed behind the event is seen in the same poll; closes
  // tells whether the event must set window_closed and clear run_game. Typed text is refused but
  // still taken by the box, which ends the polling before the X.
  const struct {
    const char* kind;
    void (*push)();
    bool passed_on;
    bool closes;
  } cases[] = {
      {"text input", [] { push_text("a"); }, false, false},
      {"quit", [] { push_event(SDL_QUIT, 0); }, true, true},
      {"window close", [] { push_event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE); }, true, true},
      {"window shown", [] { push_event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED); }, true, false},
      {"key", [] { push_key(SDLK_z, SDL_SCANCODE_Z); }, true, false},
  };
  // Exactly as long as the box allows, so one more letter has no room and the text must come out
  // unchanged in each case.
  const std::string full(chat_input_dialog::max_len, 'x');
  // run_game is shared with other tests, and the loop below sets it for each case, so its old
  // value is kept and put back.
  const bool was_running = run_game;
  for (const auto& c : cases) {
    run_game = true;
    window_closed = false;
    gui->_chat_input_dialog.start(full.c_str());
    // The text case leaves its X unpolled on the queue. Without this flush the next case would
    // find that X and seem to pass its own event on.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    c.push();
    push_key(SDLK_x, SDL_SCANCODE_X);
    SDL_Event buffer{};
    poll_api(buffer);
    EXPECT_EQ(nvl::input::scan_down_events(SDL_SCANCODE_X), c.passed_on) << c.kind;
    EXPECT_EQ(window_closed, c.closes) << c.kind;
    EXPECT_EQ(run_game, !c.closes) << c.kind;
    EXPECT_EQ(gui->_chat_input_dialog._text_input, full) << c.kind;
  }
  run_game = was_running;
  window_closed = false;
}

TEST_F(FrameLoopHub, WhileTheChatInputBoxIsOpenNobodyGetsInput) {
  gui->toggle_chat_keyboard_dialog("");
  fault_log_capture capture;
  input();
  // Trace 4.0 and not 4.1: not even the d-pad is updated.
  EXPECT_NE(capture.log().find("\t000400"), std::string::npos) << capture.log();
  EXPECT_EQ(capture.log().find("\t000401"), std::string::npos) << capture.log();
}

// The box is drawn over the world alone: once a screen, the loading screen or the absence of an
// entity hides the world, it closes unsent, and what is typed after reaches it no more.
TEST_F(FrameLoopHub, TheChatInputBoxClosesUnsentOnceTheWorldIsHidden) {
  // Every case begins with the world showing and the box open; hide then takes the world away in
  // one manner, or leaves it. The shown flag serves twice: the box must still run after the
  // update, and the typed line must be sent.
  const struct {
    const char* hiding;
    void (*hide)(_player_&);
    bool shown;
  } cases[] = {
      {"nothing: the world shows", [](_player_&) {}, true},
      {"a screen", [](_player_&) { _gui_::start_item_screen(false, nullptr); }, false},
      {"the loading screen", [](_player_&) { set_loading_screen(30, 0, -1); }, false},
      {"no entity", [](_player_& own) { own._entity.reset(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hiding);
    world_kit::world_session w;
    _player_ own;
    own._entity = std::make_shared<entity>();
    player = &own;
    outgoing_packet().clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    gui->toggle_chat_keyboard_dialog("");
    c.hide(own);
    // The box is closed by the update and not by hiding the world, so this frame has to come
    // before the typing.
    update(1);
    EXPECT_EQ(gui->_chat_input_dialog.running(), c.shown);
    push_text("hi");
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN);
    SDL_Event buffer{};
    // Three polls leave room for the text, for a poll that ends at once on SDL's sentinel, and for
    // the return key. The box is shut afterwards in every case: either the return key sent the
    // line, or the update had closed it already.
    for (int frame = 0; frame < 3; ++frame) poll_api(buffer);
    EXPECT_EQ(outgoing_packet()._len != 0, c.shown) << "only a box the player sees sends";
    EXPECT_FALSE(gui->_chat_input_dialog.running());
    // Undoes the screen and loading screen cases, whose state is global and would hide the world
    // from the next case.
    _gui_::screen::_id = 0;
    loading_screen->_running = false;
    player = nullptr;
  }
}

// The console shows what each step of the frame does, one line a trace point.
TEST_F(FrameLoopHub, EachTracePointSaysWhatItsStepDoes) {
  // Keyed by trace code. Codes traced but not listed are skipped in the comparison, and listed
  // codes that this run does not reach are not reported, so an entry alone does not prove that its
  // step was run.
  const std::map<std::string, std::string> texts = {
      {"000100", "Checking API status"},
      {"000101", "Applying API"},
      {"000102", "Updating Application Modules"},
      {"000103", "Checking networking status"},
      {"000104", "Rendering graphics to display"},
      {"000300", "Checking for polling events from the main API"},
      {"000301", "Polling for new events from the API"},
      {"000302", "Polling for text input events"},
      {"000303", "Game controller button pressed"},
      {"000304", "Game controller button released"},
      {"000305", "Keyboard key pressed"},
      {"000306", "Keyboard key released"},
      {"000307", "Close application event detected"},
      {"000400", "Processing user input and chat functionality active"},
      {"000401", "Updating directional input state"},
      {"000402", "Input was prevented"},
      {"000403", "Handling match input events"},
      {"000404", "Handling core controller input events"},
      {"000405", "Processing housing-related input events"},
      {"000406", "Handling GUI input events"},
      {"000407", "Processing player-specific input"},
      {"000502", "Checking chat log for new messages"},
      {"000503", "Chat log is currently active"},
      {"000504", "Loading screen is currently active"},
      {"000505", "Screen fader is transitioning"},
      {"000506", "Match intermission is in progress"},
      {"000507", "Updating match state"},
      {"000508", "Updating phaser settings"},
      {"000509", "Updating game world state"},
      {"00050A", "Updating camera position and settings"},
      {"00050B", "Updating graphical user interface (GUI)"},
      {"00050C", "Updating pet status and actions"},
      {"00050D", "Updating queue world state"},
      {"00050E", "Core controller interface"},
      {"00050F", "Updating housing information"},
      {"000510", "Adjusting screen offset settings"},
      {"000511", "Updating audio settings and sound states"},
      {"000700", "Drawing loading screen"},
      {"000701", "Rendering match graphics"},
      {"000702", "Drawing phaser visual effects"},
      {"000703", "Rendering world environment"},
      {"000704", "Rendering housing environment"},
      {"000705", "Core controller interface"},
      {"000706", "Drawing overlay elements"},
      {"000707", "Applying post-processing effects"},
      {"000708", "Presenting rendered frame to display"},
  };
  world_kit::world_session w;
  _player_ own;
  own._entity = std::make_shared<entity>();
  player = &own;
  _match_ game;
  _gui_::pet = pet_dialog_entry();
  _gui_::pet.make = [](held_object& into, entity*, int) { into.store(0); };
  fault_log_capture capture;
  troubleshoot_enabled = 2;  // each trace point's text on the console as well
  // Starts next to the fault log capture and before the first step, since line i of the console is
  // later paired with code i of the log. A trace point seen by only one of the two would shift
  // every pair after it.
  testing::internal::CaptureStdout();
  // The chat input box takes the frame's text and holds its input.
  gui->toggle_chat_keyboard_dialog("");
  push_text("h");
  SDL_Event buffer{};
  poll_api(buffer);
  input();
  gui->_chat_input_dialog.exit();
  // A chat line, a screen and a pet box over the world.
  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  _gui_::start_item_screen(false, nullptr);
  gui->start_pet_dialog(nullptr, 1);
  update(1);
  draw();
  // A match's intermission, then the match.
  battle_controller._intermission = true;
  update(1);
  battle_controller._intermission = false;
  match = &game;
  game._running = true;
  input();
  update(1);
  draw();
  match = nullptr;
  const std::string out = testing::internal::GetCapturedStdout();
  // The globals are put back before the first ASSERT, because a failing one leaves the test at
  // once.
  troubleshoot_enabled = 1;
  player = nullptr;

  std::vector<std::string> lines;
  // Splits the output at line ends: "a\nb\n" gives "a" and "b". Text after the last line end would
  // be dropped.
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out.substr(at, end - at));
  const std::vector<std::string> codes = capture.trace_codes();
  ASSERT_EQ(lines.size(), codes.size()) << out << capture.log();
  std::set<std::string> seen;
  for (size_t i = 0; i < codes.size(); ++i) {
    const auto text = texts.find(codes[i]);
    if (text == texts.end()) continue;
    EXPECT_EQ(lines[i], text->second) << codes[i];
    seen.insert(codes[i]);
  }
  // Without this check a run that traced none of the listed codes would pass, as the loop above
  // would have nothing to compare.
  for (const char* code : {"000302", "000400", "000403", "000503", "000506", "000507", "00050B", "00050C", "000701"})
    EXPECT_TRUE(seen.count(code)) << code << "\n" << capture.log();
}

}  // namespace GLIMMERKIN_TEST_FILE
