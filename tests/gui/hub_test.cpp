/*
 * Drives the hub through its screens, game dialogues, prompt, chat and pet box, with stubs that
 * append their calls to one shared log for the tests to compare with an expected list. Screens are
 * registered as tables of functions; a menu is an object held in a slot plus a route chosen by the
 * dialogue's id. A test installs these first, starts something, and then steps it either through
 * frame(), which follows the frame loop's order, or by calling the hub directly.
 */
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/events/dialog_controller.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/draw/text_graphic.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "game/draw/screen_shaker.h"
#include "gui/components/speech_dialog.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "tests/gui/components/chat_scene.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using calls = std::vector<std::string>;
// Global because the stubs are static functions and lambdas without captures, which have no object
// to carry a log.
calls hub_recorded;
char** opened_with = nullptr;

// A recording screen of static members, one per name.
template <int N>
struct stub_screen {
  static std::string name() { return "screen" + std::to_string(N); }
  // Keeps the pointer itself, so a test can tell whether the very array given to the starter
  // arrives.
  static void open(char** args) {
    opened_with = args;
    hub_recorded.push_back("open " + name());
  }
  static void input() { hub_recorded.push_back("input " + name()); }
  static void update(int) { hub_recorded.push_back("update " + name()); }
  static void draw() { hub_recorded.push_back("draw " + name()); }
  static screen_entry entry() { return {open, input, update, draw}; }
};

// Recording menus of distinct kinds, and an instance screen.
template <int N>
struct stub_menu {
  // Recorded by input, so "menu3 3" also shows that the pointer handed to the route leads to the
  // stored object.
  int n = N;
  static std::string name() { return "menu" + std::to_string(N); }
  static dialog_route route() {
    // The type identity lets the hub refuse an object of another kind before a lambda makes its
    // unchecked cast.
    return {&typeid(stub_menu),
            [](void* m, _player_*) { hub_recorded.push_back("input " + name() + " " + std::to_string(static_cast<stub_menu*>(m)->n)); },
            [](void*, int) { hub_recorded.push_back("update " + name()); }, [](void*) { hub_recorded.push_back("draw " + name()); }};
  }
};

struct trade_stub {
  int moves = 0;
};

struct pet_stub {
  static int alive;
  int updates = 0;
  pet_stub() { ++alive; }
  // Copies count as well, so storing a temporary and then destroying it leaves the balance right;
  // with this constructor declared, moves go through it too.
  pet_stub(const pet_stub& o) : updates(o.updates) { ++alive; }
  ~pet_stub() { --alive; }
};
int pet_stub::alive = 0;

// Each slot holds 31 characters and a terminator.
char slots[8][32];
char* slot_table[8];

class Hub : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    chat::write_chat_font();
    create_loading_screen_and_fader();
    prepare_prompt();
    connect_toolkit_hooks();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    std::memset(slots, 0, sizeof slots);
    cache._scratch_pad = slot_table;
    create_gui();
    // The log and the packet are emptied last, so a test sees only what it caused itself.
    hub_recorded.clear();
    opened_with = nullptr;
    outgoing_packet().clear();
  }
  void TearDown() override {
    // The prompt, fader, loading screen and hook tables are used beyond the hub's own life, so
    // each is put back by hand for the next test.
    destroy_gui();
    clear_fader();
    loading_screen->_running = false;
    prompt_dialog.exit();
    hub_speech_dialog().exit_speech_and_menu();
    outgoing_packet().clear();
    text_hooks = text_graphic_hooks{};
    msg_hooks = default_message_hooks;
    gui_hooks = default_interface_hooks;
    toolkit::scene::TearDown();
  }

  // A frame in the frame loop's order: the hub's input unless a fade or the loading screen holds
  // it, the fader or the loading screen, then the hub's update while it runs.
  void frame() {
    // The input check comes before the fader or loading screen advances, so in the frame where one
    // of these ends the hub is updated but gets no input until the next.
    if (gui->running() && !gui_hooks.fader_running() && !gui_hooks.loading_running()) gui->input(nullptr);
    update_loading_screen_or_fader(1);
    if (gui->running()) gui->update(1);
  }
  static void reg(screen_start s, screen_entry e) { _gui_::screens[static_cast<int>(s)] = e; }
};

TEST_F(Hub, ASecondDeferredStartReplacesTheFirstAndTheScreenRunsAfterTheLoadingScreen) {
  reg(screen_start::radio, stub_screen<11>::entry());
  reg(screen_start::item, stub_screen<13>::entry());
  char* first[1] = {nullptr};
  char* second[1] = {nullptr};
  // A true first argument only leaves a pending start: nothing opens until the hub's next update,
  // though the hub already counts as running.
  _gui_::start_radio_screen(true, first);
  _gui_::start_item_screen(true, second);
  EXPECT_TRUE(hub_recorded.empty());
  EXPECT_TRUE(gui->running());
  gui->update(1);
  EXPECT_EQ(hub_recorded, (calls{"open screen13", "update screen13"}));
  EXPECT_EQ(opened_with, second);
  EXPECT_EQ(_gui_::screen::_id, 13);
  hub_recorded.clear();
  // The loading screen holds the hub for 13 frames and ends in the 14th, after that frame's input
  // was already skipped.
  for (int i = 0; i < 13; ++i) frame();
  EXPECT_TRUE(hub_recorded.empty());
  frame();  // the loading screen ends inside this frame's update
  EXPECT_EQ(hub_recorded, (calls{"update screen13"}));
  hub_recorded.clear();
  frame();
  EXPECT_EQ(hub_recorded, (calls{"input screen13", "update screen13"}));
}

TEST_F(Hub, WithAScreenAndAGameDialogueOnlyTheScreenRunsButBothAreDrawn) {
  reg(screen_start::radio, stub_screen<11>::entry());
  _gui_::routes[3] = stub_menu<3>::route();
  _gui_::d.store(stub_menu<3>{});
  _gui_::game_dialog::start_gui(3, 0);
  // Started at once, so no loading screen follows and the next frame already reaches the screen's
  // input.
  _gui_::start_radio_screen(false, nullptr);
  _gui_::screen::_z = 2;
  hub_recorded.clear();
  frame();
  EXPECT_EQ(hub_recorded, (calls{"input screen11", "update screen11"}));
  hub_recorded.clear();
  // Asks both hooks for their layer at each depth, from back to front: the dialogue on 0 is drawn
  // before the screen on 2.
  for (int z = -1; z <= 2; ++z) {
    if (gui_hooks.screen_z() == z) gui_hooks.draw_screen();
    if (gui_hooks.game_dialog_z() == z) gui_hooks.draw_game_dialog();
  }
  EXPECT_EQ(hub_recorded, (calls{"draw menu3", "draw screen11"}));
}

TEST_F(Hub, InputGoesToTheFirstOwnerInOrder) {
  reg(screen_start::radio, stub_screen<11>::entry());
  _gui_::routes[3] = stub_menu<3>::route();
  const struct {
    const char* name;
    bool fading, screen, menu;
    calls want;
  } cases[] = {
      {"nothing open", false, false, false, {}},
      {"a fade blocks everything", true, true, true, {}},
      {"the screen first", false, true, true, {"input screen11"}},
      {"then the game dialogue", false, false, true, {"input menu3 3"}},
  };
  for (const auto& c : cases) {
    // The cases share one hub, so the fade and both ids are reset here; the second clear further
    // down drops the "open screen11" entry that starting the screen records.
    hub_recorded.clear();
    clear_fader();
    _gui_::screen::_id = 0;
    _gui_::game_dialog::_id = 0;
    if (c.screen) _gui_::start_radio_screen(false, nullptr);
    if (c.menu) {
      _gui_::d.store(stub_menu<3>{});
      _gui_::game_dialog::start_gui(3, 0);
    }
    if (c.fading) set_fade_out(0);
    hub_recorded.clear();
    // Called directly rather than through frame(), whose own fade check would hide a missing one
    // in the hub.
    gui->input(nullptr);
    EXPECT_EQ(hub_recorded, c.want) << c.name;
  }
}

TEST_F(Hub, RunningTable) {
  const struct {
    const char* name;
    void (*make)();
    bool running;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a pending start", [] { _gui_::start_radio_screen(true, nullptr); }, true},
      {"the dialogue box", [] { open_speech(0, "HI", 0); }, true},
      {"the prompt", [] { prompt_dialog.open_instant_prompt("HI"); }, true},
      {"a screen", [] { _gui_::screen::_id = 4; }, true},
      {"a game dialogue", [] { _gui_::game_dialog::_id = 1; }, true},
      {"the chat input box", [] { gui->toggle_chat_keyboard_dialog(""); }, true},
      {"the chat log alone", [] { gui->_chat_dialog.add_message("BOB", "hi", 1); }, false},
  };
  // Each row gets a fresh hub and closed boxes, or a box left open by one row could make the next
  // report running. The screen and game dialogue rows set only an id, which is enough to count as
  // running.
  for (const auto& c : cases) {
    destroy_gui();
    prompt_dialog.exit();
    hub_speech_dialog().exit_speech_and_menu();
    create_gui();
    c.make();
    EXPECT_EQ(gui->running(), c.running) << c.name;
  }
}

// The prompt is drawn over everything: once it has stopped blinking its X or Z is taken before the
// hub's screen or game dialogue sees the key (the frame loop asks it first); while it blinks it
// takes none.
TEST_F(Hub, ASteadyPromptTakesXOrZBeforeAGameDialogueAndABlinkingOneNone) {
  _gui_::game_dialog::start_gui(1, 2);
  for (SDL_Scancode key : {SDL_SCANCODE_X, SDL_SCANCODE_Z}) {
    // The leading \x11 makes the prompt blink; the escape ends there because H is not a
    // hexadecimal digit.
    prompt_dialog.open_instant_prompt("\x11HI");
    press(key);
    EXPECT_FALSE(_gui_::prompt_input());
    EXPECT_TRUE(prompt_dialog._running);
    prompt_dialog.open_instant_prompt("HI");
    EXPECT_TRUE(_gui_::prompt_input());
    EXPECT_FALSE(prompt_dialog._running);
    release(key);
  }
}

TEST_F(Hub, AMenuThatStoresNoLayerIsDrawnOnTheTitlesLayer) {
  _gui_::game_dialog::start_gui(1, 2);
  _gui_::routes[16] = stub_menu<16>::route();
  _gui_::d.store(stub_menu<16>{});
  // Setting the id alone, without start_gui, leaves the layer 2 that the title's start stored.
  _gui_::game_dialog::_id = 16;
  for (int z = -1; z <= 2; ++z)
    if (gui_hooks.game_dialog_z() == z) {
      hub_recorded.push_back("layer " + std::to_string(z));
      gui_hooks.draw_game_dialog();
    }
  EXPECT_EQ(hub_recorded, (calls{"layer 2", "draw menu16"}));
}

TEST_F(Hub, StartChatInput) {
  reg(screen_start::osk, stub_screen<6>::entry());
  _gui_::start_osk(false, nullptr);
  // With the osk screen already open, the call closes it; the same call below, with no screen
  // open, starts a fade that ends in opening it.
  gui->start_chat_input("HELLO");
  EXPECT_EQ(_gui_::screen::_id, 0);  // closed in the same frame, without a fade
  EXPECT_FALSE(screen_fader->_running);

  hub_recorded.clear();
  gui->start_chat_input("HELLO");
  int fading = 0;
  // The limit of 100 keeps a fade that does not end from hanging the test.
  while (screen_fader->_running && fading < 100) {
    frame();
    ++fading;
  }
  EXPECT_EQ(fading, 17);
  EXPECT_EQ(hub_recorded, (calls{"open screen6", "update screen6"}));  // in the update of the fade's last frame
  hub_recorded.clear();
  frame();
  EXPECT_TRUE(hub_recorded.empty());  // the loading screen
  ASSERT_EQ(opened_with, cache._scratch_pad);
  EXPECT_STREQ(opened_with[0], "HELLO");

  // Forty letters are cut to 31, since the slot's 32 bytes must also hold the terminator.
  gui->start_chat_input(std::string(40, 'w').c_str());
  EXPECT_EQ(std::string(cache._scratch_pad[0]), std::string(31, 'w'));
}

// The event player's typing action types into the chat input box over the world: no screen opens,
// no fade runs, and the typed line leaves as typed.
TEST_F(Hub, TheTypingActionTypesIntoTheChatInputBox) {
  reg(screen_start::osk, stub_screen<6>::entry());
  dialog_controller actions;
  actions.emplace_back({._type = dialog_controller::TYPE, ._str = "hi"});
  // Two letters at typing_frames frames each, so the action must be used up when the loop ends.
  for (int n = 0; n < 2 * dialog_controller::typing_frames; ++n) {
    actions.update(1);
    frame();
    EXPECT_EQ(_gui_::screen::_id, 0) << n;
    EXPECT_FALSE(screen_fader->_running) << n;
  }
  EXPECT_TRUE(actions._events.empty());
  EXPECT_TRUE(gui->_chat_input_dialog.running());
  EXPECT_EQ(gui->_chat_input_dialog._text_input, "hi");
  actions.send_message();
  EXPECT_FALSE(gui->_chat_input_dialog.running());
  const nvn_packet& p = outgoing_packet();
  // The length 11 is given explicitly because the bytes include zeros, where a plain C string
  // would end.
  EXPECT_EQ(std::string(p._str, p._str + p._len), std::string("\x03\x0E\x04\x00\x02\x15\x00\x03hi\x00", 11));
  EXPECT_EQ(hub_recorded, calls{});
}

TEST_F(Hub, AnUnregisteredStarterOpensNothing) {
  // An entry without functions: the starter must report an error and leave the id at 0 rather than
  // call through null.
  reg(screen_start::wallet, {});
  testing::internal::CaptureStdout();
  _gui_::start_wallet_screen(false, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  EXPECT_EQ(_gui_::screen::_id, 0);
  // Nor does the chat entry fade the world out for a screen that cannot open.
  reg(screen_start::osk, {});
  testing::internal::CaptureStdout();
  gui->start_chat_input("HI");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_FALSE(gui->running());
}

TEST_F(Hub, KindChecks) {
  // Id 66 names the reward menu; the slot holds another kind.
  _gui_::routes[66] = stub_menu<66>::route();
  _gui_::d.store(stub_menu<3>{});
  _gui_::game_dialog::start_gui(66, 0);
  // The route's kind and the stored kind differ, so input, update and draw are all dropped;
  // forwarding them would cast the object to the wrong type.
  gui->input(nullptr);
  gui->update(1);
  gui_hooks.draw_game_dialog();
  EXPECT_TRUE(hub_recorded.empty());

  // An instance screen at id 20, driven through its forwarding operations.
  reg(screen_start::trade, {[](char**) { _gui_::s.store(trade_stub{}); },
                            [] {
                              if (trade_stub* t = _gui_::s.as<trade_stub>()) ++t->moves;
                            },
                            [](int) {
                              if (trade_stub* t = _gui_::s.as<trade_stub>()) t->moves += 10;
                            },
                            nullptr});
  _gui_::game_dialog::close_gui();
  _gui_::start_trade_screen(false, nullptr);
  EXPECT_EQ(_gui_::screen::_id, 20);
  frame();
  ASSERT_TRUE(_gui_::s.as<trade_stub>());
  // One frame gives one input, adding 1, and one update, adding 10.
  EXPECT_EQ(_gui_::s.as<trade_stub>()->moves, 11);
  gui_hooks.draw_screen();  // no draw installed: nothing called
}

TEST_F(Hub, ThePlayerMenuAsksForContactsFirst) {
  testing::internal::CaptureStdout();
  gui->start_client_to_client_dialog(nullptr, true);
  testing::internal::GetCapturedStdout();
  const nvn_packet& p = outgoing_packet();
  EXPECT_EQ(std::string(p._str, p._str + p._len), std::string("\x03\x04\x03\x00", 4));
}

TEST_F(Hub, TheHousingMenuTakesId28OnLayer0) {
  // The builder only stores the menu; the id 28 and the layer 0 come from start_meta_dialog.
  _gui_::builders.meta = [](speech_dialog*, _housing_*) { _gui_::d.store(stub_menu<28>{}); };
  _gui_::routes[28] = stub_menu<28>::route();
  _gui_::routes[3] = stub_menu<3>::route();
  gui->start_meta_dialog(nullptr);
  EXPECT_EQ(_gui_::game_dialog::_id, 28);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  gui->input(nullptr);
  gui->update(1);
  EXPECT_EQ(hub_recorded, (calls{"input menu28 28", "update menu28"}));
}

TEST_F(Hub, PetDialoguesAreReleased) {
  _gui_::pet = pet_dialog_entry();  // the stub's own kind: the registered box's operations must not reach it
  _gui_::pet.make = [](held_object& into, entity*, int) { into.store(pet_stub{}); };
  _gui_::pet.update = [](void* p, int) { ++static_cast<pet_stub*>(p)->updates; };
  _gui_::pet.ended = [](const void* p) { return static_cast<const pet_stub*>(p)->updates >= 3; };
  gui->start_pet_dialog(nullptr, 1);
  // Starting again replaces the first box, whose destructor brings the count back to one.
  gui->start_pet_dialog(nullptr, 2);
  EXPECT_EQ(pet_stub::alive, 1);
  EXPECT_TRUE(gui->running());
  gui->update(1);  // the hub leaves the pet dialogue to the frame loop
  EXPECT_EQ(static_cast<pet_stub*>(gui->_pet_dialog.get())->updates, 0);
  // The third update brings updates to 3, ended then answers true, and the box is destroyed.
  for (int i = 0; i < 3; ++i) gui->update_pet_dialog(1);
  EXPECT_EQ(pet_stub::alive, 0);
  EXPECT_FALSE(gui->running());
  gui->start_pet_dialog(nullptr, 1);
  destroy_gui();
  EXPECT_EQ(pet_stub::alive, 0);
  create_gui();
}

TEST_F(Hub, ThePartnerLogoScreenIsRegisteredAndTakesNoArguments) {
  _gui_::start_k_for_kesto_screen(false, nullptr);
  EXPECT_EQ(_gui_::screen::_id, 23);
  EXPECT_EQ(_gui_::screen::_z, 2);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  EXPECT_TRUE(k_for_kesto_screen::_k);
  EXPECT_FALSE(k_for_kesto_screen::_dialog_rect);
  // The screen's parts are static members, so they are released here and not left for the next
  // test.
  k_for_kesto_screen::clear();
}

TEST_F(Hub, TheChatHooksReachTheLogAndTheBox) {
  char line[] = "BOB:hi";
  gui_hooks.chat_filter_message(line, drawing::red_id);
  EXPECT_EQ(gui->_chat_dialog._chat_messages.size(), 1u);
  msg_hooks.chat_add_message("AL", "yo", drawing::red_id);
  EXPECT_EQ(gui->_chat_dialog._chat_messages.size(), 2u);
  gui_hooks.chat_clear();
  EXPECT_FALSE(gui->chat_dialog_running());
  gui->toggle_chat_keyboard_dialog("");
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a");
  // The result tells whether the chat box took the text: true while the box is open, false once
  // the exit hook has closed it.
  EXPECT_TRUE(gui->text_input(e));
  gui_hooks.chat_input_exit();
  EXPECT_FALSE(gui->text_input(e));
}

}  // namespace GLIMMERKIN_TEST_FILE
