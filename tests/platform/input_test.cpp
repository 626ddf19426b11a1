/*
 * Checks how keyboard and controller events become per-frame key states and a short list of held
 * directions. Tests push SDL events, then take_frame polls them and updates the list, and the
 * queries that follow describe that frame. The input state is static, so the base fixture resets
 * it before and after each test and runs SDL around it. A derived fixture attaches a virtual pad,
 * so button changes travel through SDL's own device code before reaching the same queries.
 */
#include "platform/input.h"

#include "program/frame_loop.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace GLIMMERKIN_TEST_FILE {

using nvl::input;

// Builds a keyboard event by hand. A repeat of 0 stands for a fresh press, 1 for one the keyboard
// generates while the key stays down.
SDL_Event key_event(Uint32 type, SDL_Scancode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = key;
  return event;
}

SDL_Event down(SDL_Scancode key) { return key_event(SDL_KEYDOWN, key); }
SDL_Event up(SDL_Scancode key) { return key_event(SDL_KEYUP, key); }

// The pending events taken by the frame loop's own polling, then the d-pad list, as a frame does.
void take_frame() {
  SDL_Event buffer{};
  poll_api(buffer);
  // Has to follow the polling, since the list is built from the key state that polling brings in;
  // the other way round, a press would enter a frame late.
  input::update_dpad();
}

// One frame with the pushed events in order.
void frame(std::initializer_list<SDL_Event> events = {}) {
  // SDL copies the event into its queue and returns 1 when it was added. A failed ASSERT leaves
  // only this helper, so the frame is not taken but the calling test goes on.
  for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  take_frame();
}

// Copies the used places of the list, oldest first, as numbers: 1 up, 2 down, 3 left, 4 right.
std::vector<int> dpad_list() {
  std::vector<int> dirs;
  for (int i = 0; i < input::_dpad_size; ++i) dirs.push_back(input::_dpad_dirs[i].get_char());
  return dirs;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Starting SDL can queue events of its own, such as devices being found; dropping them keeps
    // the first frame to what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    reset();
  }
  void TearDown() override {
    // Closing comes before reset, which forgets the pointer without closing it, and before
    // SDL_Quit, which ends the subsystem the controller belongs to.
    if (input::_game_controller) SDL_GameControllerClose(input::_game_controller);
    reset();
    SDL_Quit();
  }
  static void reset() {
    input::_using_key_repeat = false;
    input::_keys_down.clear();
    input::_keys_up.clear();
    input::_keys_held.clear();
    input::_last_key_down = SDL_SCANCODE_UNKNOWN;
    input::_game_controller = nullptr;
    input::_game_controller_key_1 = 0;
    input::clear_dpad();
  }
};

TEST_F(InputTest, LeftThenUpThenReleasingUp) {
  frame({down(SDL_SCANCODE_LEFT)});
  EXPECT_EQ(dpad_list(), std::vector<int>({3}));
  EXPECT_EQ(input::get_dpad_down_dir().get_char(), 3);
  frame({down(SDL_SCANCODE_UP)});
  EXPECT_EQ(dpad_list(), std::vector<int>({3, 1}));
  // The list keeps the order of pressing, so its back is the newest arrow. When Up is let go, the
  // back returns to Left, which is still held.
  EXPECT_EQ(input::dpad_back().get_char(), 1);
  EXPECT_EQ(input::get_dpad_held_dir().get_char(), 3);  // scancode order: Left before Up
  frame({up(SDL_SCANCODE_UP)});
  EXPECT_EQ(dpad_list(), std::vector<int>({3}));
  EXPECT_EQ(input::dpad_back().get_char(), 3);
  EXPECT_EQ(input::get_dpad_up_dir().get_char(), 1);
}

TEST_F(InputTest, ArrowsPressedTogetherEnterInScancodeOrder) {
  frame({down(SDL_SCANCODE_LEFT), down(SDL_SCANCODE_RIGHT)});
  // Left is pushed first, but both arrows enter in one update that goes by scancode: Right is 79
  // and Left 80, so Left ends at the back.
  EXPECT_EQ(dpad_list(), std::vector<int>({4, 3}));
  EXPECT_EQ(input::get_dpad_down_dir().get_char(), 4);
  EXPECT_EQ(input::dpad_back().get_char(), 3);
}

TEST_F(InputTest, TimerCountsWhileHeldAndStopsInTheReleaseFrame) {
  frame({down(SDL_SCANCODE_DOWN)});
  EXPECT_EQ(input::dpad_timer(1), 1);
  // The first call gave 1; 39 more frames with one step each make 40.
  for (int i = 0; i < 39; ++i) {
    frame();
    input::dpad_timer(1);
  }
  EXPECT_EQ(input::_dpad_timer, 40);
  frame({up(SDL_SCANCODE_DOWN)});
  // The frame of the release has already zeroed the timer, before dpad_timer is called again; with
  // no arrow held, adding 1 then leaves it at 0.
  EXPECT_EQ(input::_dpad_timer, 0);
  EXPECT_EQ(input::dpad_timer(1), 0);
  EXPECT_TRUE(dpad_list().empty());
  EXPECT_EQ(input::dpad_back().get_char(), 0);
}

TEST_F(InputTest, TimerStopsAtTheTopOfInt) {
  frame({down(SDL_SCANCODE_UP)});
  // One below the top, so adding 5 would overflow a signed int, which is undefined in C++; the sum
  // has to stop at INT_MAX instead.
  input::_dpad_timer = INT_MAX - 1;
  EXPECT_EQ(input::dpad_timer(5), INT_MAX);
  EXPECT_EQ(input::dpad_timer(1), INT_MAX);
}

// The list has room for two: a third arrow waits until one of the two is let go, and then
// takes the freed place in that same frame.
TEST_F(InputTest, ThirdHeldArrowWaitsForAFreePlace) {
  frame({down(SDL_SCANCODE_LEFT)});
  frame({down(SDL_SCANCODE_UP)});
  frame({down(SDL_SCANCODE_RIGHT)});
  EXPECT_EQ(dpad_list(), std::vector<int>({3, 1}));
  EXPECT_EQ(input::dpad_back().get_char(), 1);
  frame({up(SDL_SCANCODE_LEFT)});
  // Up moves to the front and Right takes the second place without a new press, so the update must
  // look at held keys and not just at those that went down.
  EXPECT_EQ(dpad_list(), std::vector<int>({1, 4}));
  // Two more presses arrive while both places are taken, so four arrows are held and the size
  // still has to be 2.
  frame({down(SDL_SCANCODE_DOWN), down(SDL_SCANCODE_LEFT)});
  EXPECT_EQ(input::_dpad_size, 2);
  frame({up(SDL_SCANCODE_UP), up(SDL_SCANCODE_RIGHT), up(SDL_SCANCODE_DOWN), up(SDL_SCANCODE_LEFT)});
  EXPECT_TRUE(dpad_list().empty());
}

TEST_F(InputTest, ListOperationsStayInsideTheList) {
  input::emplace_back_dpad_held(3);
  // The second 3 is a duplicate and is not added; the 2 further down finds both places taken by 3
  // and 1.
  input::emplace_back_dpad_held(3);
  input::emplace_back_dpad_held(1);
  input::emplace_back_dpad_held(2);
  EXPECT_EQ(dpad_list(), std::vector<int>({3, 1}));
  // With two entries the valid positions are 0 and 1, so -1 and 2 are the nearest ones outside and
  // must remove nothing.
  input::remove_dpad(-1);
  input::remove_dpad(2);
  EXPECT_EQ(dpad_list(), std::vector<int>({3, 1}));
  // remove_dpad takes a position, remove_dpad_held a direction: position 0 drops the 3, then
  // direction 1 drops the entry that is left.
  input::remove_dpad(0);
  EXPECT_EQ(dpad_list(), std::vector<int>({1}));
  input::remove_dpad_held(1);
  EXPECT_TRUE(dpad_list().empty());
}

TEST_F(InputTest, ActionButtonsInScancodeOrder) {
  struct Case {
    std::vector<SDL_Scancode> keys;
    int expected;
  };
  // The lowest scancode wins among X (27), Z (29) and Escape (41), whatever the order of pressing.
  // A and Return give 0 here, although game_key_down still reports them.
  const Case cases[] = {
      {{SDL_SCANCODE_Z, SDL_SCANCODE_X}, SDL_SCANCODE_X},
      {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Z}, SDL_SCANCODE_Z},
      {{SDL_SCANCODE_ESCAPE}, SDL_SCANCODE_ESCAPE},
      {{SDL_SCANCODE_A, SDL_SCANCODE_RETURN}, 0},
      {{}, 0},
  };
  // Keys are not released between rows. Z is already held when the second row presses it again,
  // and counts because its event is not a repeat; in the fourth row the held X, Z and Escape must
  // not count.
  for (const Case& c : cases) {
    for (SDL_Scancode key : c.keys) {
      SDL_Event event = down(key);
      SDL_PushEvent(&event);
    }
    take_frame();
    EXPECT_EQ(input::any_action_button(), c.expected) << c.keys.size() << " keys";
    EXPECT_EQ(input::game_key_down(), !c.keys.empty());
    frame({});  // keys stay held; nothing went down in this frame
    EXPECT_EQ(input::any_action_button(), 0);
  }
}

TEST_F(InputTest, DownAndUpWithinOneFrame) {
  // A tap shorter than a frame must still show as a press, while the held state follows the last
  // event and ends as not held.
  frame({down(SDL_SCANCODE_X), up(SDL_SCANCODE_X)});
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_X), 1);
  EXPECT_EQ(input::scan_up_events(SDL_SCANCODE_X), 1);
  EXPECT_EQ(input::scan_held_keys(SDL_SCANCODE_X), 0);
  EXPECT_EQ(input::get_last_key_down(), SDL_SCANCODE_X);
  frame();
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_X), 0);
  EXPECT_EQ(input::scan_up_events(SDL_SCANCODE_X), 0);
  EXPECT_EQ(input::get_last_key_down(), SDL_SCANCODE_UNKNOWN);
}

TEST_F(InputTest, LastKeyDownIsTheLatestOfTheFrame) {
  // Q has scancode 20 and A has 4. The last key goes by arrival, so it is A, where taking the
  // highest scancode would give Q.
  frame({down(SDL_SCANCODE_Q), down(SDL_SCANCODE_A)});
  EXPECT_EQ(input::get_last_key_down(), SDL_SCANCODE_A);
  EXPECT_EQ(input::get_down_keys(), (input::key_map{{SDL_SCANCODE_A, true}, {SDL_SCANCODE_Q, true}}));
}

TEST_F(InputTest, AskingAboutAKeyDoesNotCountAsAPress) {
  frame();
  // Looking up a missing key in a std::map with [] would insert it, so the queries run first and
  // the map is checked for being empty afterwards.
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_W), 0);
  EXPECT_EQ(input::scan_held_keys(SDL_SCANCODE_W), 0);
  EXPECT_FALSE(input::game_key_down());
  EXPECT_TRUE(input::get_down_keys().empty());
}

TEST_F(InputTest, AutomaticRepeatIsNotANewPress) {
  frame({down(SDL_SCANCODE_Z)});
  // The repeated event is dropped, so Z is not down again in this frame but stays held from the
  // first press.
  frame({key_event(SDL_KEYDOWN, SDL_SCANCODE_Z, 1)});
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_Z), 0);
  EXPECT_FALSE(input::game_key_down());
  EXPECT_EQ(input::scan_held_keys(SDL_SCANCODE_Z), 1);

  // With the repeat setting on, every key-down counts as a repeat and the frame loop drops it.
  input::_using_key_repeat = true;
  SDL_Event fresh = down(SDL_SCANCODE_A);
  EXPECT_TRUE(input::get_key_repeat(&fresh));
  input::_using_key_repeat = false;
  EXPECT_FALSE(input::get_key_repeat(&fresh));
}

TEST_F(InputTest, DirectionsAndArrowKeys) {
  // The index is the direction. 0 and 5 lie just outside the four directions and have no key, so
  // they give 0, as does -1.
  const int scancodes[] = {0, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, 0};
  for (char dir = 0; dir <= 5; ++dir) EXPECT_EQ(input::dir_to_dpad(dir), scancodes[static_cast<int>(dir)]);
  EXPECT_EQ(input::dir_to_dpad(-1), 0);
}

TEST_F(InputTest, ControllerButtonsBecomeKeys) {
  const std::pair<SDL_GameControllerButton, SDL_Scancode> table[] = {
      {SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_Z},
      {SDL_CONTROLLER_BUTTON_B, SDL_SCANCODE_X},
      {SDL_CONTROLLER_BUTTON_X, SDL_SCANCODE_W},
      {SDL_CONTROLLER_BUTTON_Y, SDL_SCANCODE_Q},
      {SDL_CONTROLLER_BUTTON_BACK, SDL_SCANCODE_BACKSPACE},
      {SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_ESCAPE},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_SCANCODE_A},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_SCANCODE_S},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_SCANCODE_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT},
      {SDL_CONTROLLER_BUTTON_GUIDE, SDL_SCANCODE_UNKNOWN},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_SCANCODE_UNKNOWN},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_SCANCODE_UNKNOWN},
      {SDL_CONTROLLER_BUTTON_MISC1, SDL_SCANCODE_UNKNOWN},
  };
  for (auto [button, key] : table) {
    // The conversion is called directly and needs no open controller; this test fills in just the
    // event type and the button.
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    EXPECT_EQ(input::controller_conversion(event), key) << int(button);
  }
}

TEST_F(InputTest, InitRegistersBothMappingStrings) {
  input::init(0);
  EXPECT_EQ(input::_game_controller, nullptr);
  for (const char* guid : {"030000001008000001e5000000000000", "03000000830500006020000000000000"}) {
    // SDL hands back a string the caller must release with SDL_free, or null if no mapping is
    // known, so it is checked before the search.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr) << guid;
    EXPECT_NE(std::string(mapping).find(",a:b"), std::string::npos) << mapping;
    SDL_free(mapping);
  }
}

// The program starts only video and events before its first frame; input starts the device subsystems
// itself, and a controller plugged in after that arrives as a plug-in and opens.
TEST_F(InputTest, InitStartsTheDeviceSubsystemsAndAPlugInOpens) {
  const Uint32 devices = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_SENSOR;
  // The fixture has already started the controller subsystem. It is stopped here so that the check
  // after init shows what init itself starts.
  SDL_QuitSubSystem(devices);
  ASSERT_EQ(SDL_WasInit(devices), 0u);
  input::init(0);
  EXPECT_EQ(SDL_WasInit(devices), devices);
  input::init(0);  // again, as a plug-in calls it: still started once
  // SDL counts the starts of a subsystem. One quit bringing it down shows that two init calls
  // started it once; a second start would keep it running.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0u);
  input::init(0);

  SDL_VirtualJoystickDesc desc{};
  // SDL refuses a description whose version does not match, so this must be set before attaching.
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Late pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  // Attaching queues a device-added event, and polling it is what opens the pad.
  frame();
  EXPECT_NE(input::get_game_controller(), nullptr) << SDL_GetError();
  // Closed before the device is detached, and set to null so that TearDown does not close it a
  // second time.
  if (input::_game_controller) SDL_GameControllerClose(input::_game_controller);
  input::_game_controller = nullptr;
  SDL_JoystickDetachVirtual(device);
}

// A virtual game controller plugged in while the game runs, driven button by button.
class ControllerTest : public InputTest {
 protected:
  void SetUp() override {
    // Goes first, because attaching a device needs SDL running and the base reset would forget a
    // controller opened earlier.
    InputTest::SetUp();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit for each button, numbered from 0: with three buttons it would be 8 - 1 = 7,
    // binary 111.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    frame();  // the plug-in event opens it
    ASSERT_NE(input::get_game_controller(), nullptr) << SDL_GetError();
    // This handle belongs to the open controller and ends with it, so it is not closed separately.
    pad_ = SDL_GameControllerGetJoystick(input::get_game_controller());
  }
  void TearDown() override {
    // The pointer can be null here, since googletest runs TearDown even after a failed ASSERT in
    // SetUp. The base TearDown goes last because it shuts SDL down.
    if (input::_game_controller) SDL_GameControllerClose(input::_game_controller);
    input::_game_controller = nullptr;
    SDL_JoystickDetachVirtual(device_);
    InputTest::TearDown();
  }
  // One frame in which the buttons change as given, each change reported by the device on its own.
  void buttons(const std::vector<std::pair<SDL_GameControllerButton, bool>>& changes) {
    for (auto [button, pressed] : changes) {
      SDL_JoystickSetVirtualButton(pad_, button, pressed);
      // Setting a button only stores its state; the update compares it with the previous one and
      // queues the event. With a single update after the loop, a press and release of one button
      // would cancel out unseen.
      SDL_JoystickUpdate();
    }
    take_frame();
  }
  int device_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(ControllerTest, ButtonBIsSeenAsX) {
  buttons({{SDL_CONTROLLER_BUTTON_B, true}});
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_X), 1);
  EXPECT_EQ(input::any_action_button(), SDL_SCANCODE_X);
  buttons({{SDL_CONTROLLER_BUTTON_B, false}});
  EXPECT_EQ(input::scan_up_events(SDL_SCANCODE_X), 1);
  EXPECT_EQ(input::scan_held_keys(SDL_SCANCODE_X), 0);
}

TEST_F(ControllerTest, DpadMovesLikeArrows) {
  buttons({{SDL_CONTROLLER_BUTTON_DPAD_LEFT, true}});
  EXPECT_EQ(dpad_list(), std::vector<int>({3}));
  EXPECT_EQ(input::get_dpad_down_dir().get_char(), 3);
}

// However the releases fall into frames, every one is taken: no key stays held and the d-pad list
// empties, so nobody walks on by himself.
TEST_F(ControllerTest, EveryReleaseIsTaken) {
  using B = std::pair<SDL_GameControllerButton, bool>;
  // X is named after the key that button B turns into, not after the controller's own X button.
  constexpr auto A = SDL_CONTROLLER_BUTTON_A, X = SDL_CONTROLLER_BUTTON_B, DOWN = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                 LEFT = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  const struct {
    const char* name;
    std::vector<std::vector<B>> frames;
  } rows[] = {
      {"a diagonal let go in one frame", {{{DOWN, true}, {LEFT, true}}, {{DOWN, false}, {LEFT, false}}}},
      {"B, then an arrow in the next frame", {{{X, true}, {DOWN, true}}, {{X, false}}, {{DOWN, false}}}},
      {"a press and release in one frame after a release", {{{A, true}}, {{A, false}}, {{DOWN, true}, {DOWN, false}}}},
  };
  for (const auto& row : rows) {
    // The rows share one input state, so a key left held by one row would also show in the rows
    // after it.
    for (const std::vector<B>& changes : row.frames) buttons(changes);
    // A released key may stay in the map with the value false, so the values are checked rather
    // than the map being empty.
    for (const auto& [key, held] : input::get_held_keys()) EXPECT_FALSE(held) << row.name << ": key " << key;
    EXPECT_EQ(dpad_list(), std::vector<int>()) << row.name;
    EXPECT_EQ(input::dpad_back().get_char(), 0) << row.name;
  }
  // The last row's arrow went down and came up within its frame.
  EXPECT_EQ(input::scan_down_events(SDL_SCANCODE_DOWN), 1);
  EXPECT_EQ(input::scan_up_events(SDL_SCANCODE_DOWN), 1);
}

}  // namespace GLIMMERKIN_TEST_FILE
