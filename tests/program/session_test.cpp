// The end of a session, through the receive table and the frame loop: a session that has everything
// a player can leave behind open, kept or running ends by each of its roads (an authorization
// error, the log-out, a lost connection), and the next log-in finds the program as the first one did.
#include "program/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/draw/screen_shaker.h"
#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match_hooks.h"
#include "game/message_hooks.h"
#include "game/messages/account_messages.h"
#include "game/world/camera.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/world/story_table.h"
#include "game/world/world.h"
#include "game/world/world_tokens.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/interaction_menu.h"
#include "gui/player_free.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/toolkit.h"
#include "gui/questions.h"
#include "norvane/os/storage.h"
#include "program/critical_error.h"
#include "program/final_steps.h"
#include "program/frame_loop.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/key_names.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int own_usci = 1, other_usci = 55, hero = 190;
using key_names::X;
using key_names::RIGHT;
using key_names::DOWN;
constexpr int pixel_size_row = 3;

const std::string confirmation = keyword(14, 1, 1) + keyword(14, 1, 0);
const std::string session_match_start = keyword(10, 1) + byte(0);
const std::string auth_refusal = keyword(14, 2, 6) + byte(101);

std::string config_path() { return system_storage::get_program_directory() + std::string("config/config.ini"); }

std::string config_text() {
  std::ifstream in(config_path());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

long long token_statuses_set() {
  return std::count_if(world_tokens_content::_tokens.begin(), world_tokens_content::_tokens.end(),
                       [](const auto& t) { return t->_status != 0; });
}

// What a session can leave behind, each part as it stands: the table the next session's start is
// compared by.
std::vector<std::string> session_state() {
  const auto row = [](const char* what, long long value) { return std::string(what) + " " + std::to_string(value); };
  return {
      row("a waiting question", question_waiting()),
      row("a kept match start", battle_controller._start_kept),
      row("a match on", !battle_controller.empty()),
      row("the match running", match->_running),
      row("the open screen", _gui_::screen::_id),
      row("an instance screen", _gui_::s.get() != nullptr),
      row("the game dialogue", _gui_::game_dialog::_id),
      row("a held menu", _gui_::d.get() != nullptr),
      row("a screen waiting to open", _gui_::pending_screen != nullptr),
      row("the pet's portrait", gui->_pet_dialog.get() != nullptr),
      row("the top prompt", prompt_dialog._running),
      row("the speech box", gui->_speech_dialog.running()),
      row("the event queue", static_cast<long long>(events.size())),
      row("the event player's sleep", core_controller->_sleep),
      row("the event player's confirm box", core_controller->_cfm_dialog != nullptr),
      row("the pending level", core_controller->_queue_world._target),
      row("the dialogue controller's actions", static_cast<long long>(core_controller->_dialog_controller._events.size())),
      row("the loading screen", loading_screen->_running),
      row("the loading screen's hold", loading_screen->_mask & _loading_screen_::hold_bit),
      row("the fader running", screen_fader->_running),
      row("the fader's darkness", screen_fader->_v),
      row("the chat log's lines", static_cast<long long>(gui->_chat_dialog._chat_messages.size())),
      row("the chat log's new-line mark", gui->_chat_dialog._new_message),
      row("the chat input box", gui->_chat_input_dialog.running()),
      row("the room", meta._set),
      row("the room's furniture", static_cast<long long>(housing_items.size())),
      row("the room editor", housing->running()),
      row("the world's map", world->_map != nullptr),
      row("the world's entities", static_cast<long long>(world->_entities.size())),
      row("the entryway snapshot", phaser._map != nullptr || !phaser._entities.empty()),
      row("the player's entity", player->_entity != nullptr),
      row("the player's flags", player->_mask),
      row("a setting not in the file", options_screen::_unwritten),
      row("the log-in confirmation", cache._logged_in),
      row("the player's items", static_cast<long long>(cache._data._client_items.size())),
      row("the player's contacts", static_cast<long long>(cache._data._contacts.size())),
      row("the pet", cache._data._pet_temp_id),
      row("the story's triggers", static_cast<long long>(cache._data._token_triggers.size())),
      row("the token statuses set", token_statuses_set()),
      row("the side characters' steps", _do_once + radio_guy_first),
      row("the world's shake", screen_offset[2]._x + screen_offset[2]._y),
      row("the camera's mode", camera._mode),
      row("the camera's place", camera.get_x() * 100000LL + camera.get_y()),
      row("the camera's hold", camera._mask),
  };
}

class SessionEnd : public toolkit::screen_scene {
 public:
  using toolkit::screen_scene::loop_frame;  // the cases drive the loop too
  std::unique_ptr<world_kit::world_session> the_world;
  std::unique_ptr<world_kit::test_map> level;
  _player_ own;
  std::unique_ptr<_core_controller_> core;
  std::unique_ptr<_match_> the_match;
  std::unique_ptr<_housing_> editor;
  std::shared_ptr<entity> other;
  std::vector<std::string> at_log_in;      // as start-up leaves the program on the log-in screen
  std::vector<std::string> first_session;  // and as the first log-in confirmation leaves it
  int changed_pixel_size = 0;

  void SetUp() override {
    screen_scene::SetUp();
    std::filesystem::remove_all(std::filesystem::path(config_path()).parent_path());
    the_world = std::make_unique<world_kit::world_session>();
    level = std::make_unique<world_kit::test_map>(20, 20);
    player = &own;
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    editor = std::make_unique<_housing_>();
    housing = editor.get();
    start_hub();
    prepare_prompt();
    connect_match_hooks();
    connect_session_hooks();
    tcp_dispatch::init_dataset_ptrs();
    static char connecting[] = "Connecting...", empty[] = "";
    static char* lines[2] = {connecting, empty};
    cache._logged_in = false;  // as start-up leaves it: no session yet
    camera = _camera_();       // and the view, which no test before this one has moved
    _gui_::start_login(false, lines);  // as start-up opens it
    settle();
    at_log_in = session_state();
    receive(confirmation);
    first_session = session_state();
  }
  void TearDown() override {
    // The event player first: its confirm box goes through the toolkit's hooks, which the scene resets.
    core_controller = nullptr;
    core.reset();
    other.reset();
    own._entity.reset();
    events.clear();
    battle_controller = match_controller();
    cache._match = match_data();
    meta = _meta_();
    housing_items.clear();
    housing_data = _housing_data_();
    phaser = _phaser_();
    prompt_dialog.exit();
    screen_scene::TearDown();
    match_hooks = default_match_hooks;
    match = nullptr;
    the_match.reset();
    housing = nullptr;
    editor.reset();
    player = nullptr;
    the_world.reset();
    options_screen::_unwritten = false;
  }

  std::string pixel_size_line() const { return "pixel_size \"" + std::to_string(changed_pixel_size) + "\""; }

  // Frames until no loading screen, fade or sleep holds the keys and the queue has played.
  void quiet(bool log_in = false) {
    for (int f = 0; f < 300 && (loading_screen->_running || screen_fader->_running || core->disable_input() ||
                                !events.empty() || (log_in && _gui_::screen::_id != SCREEN_LOGIN));
         ++f)
      loop_frame();
  }
  // Quiet, with the log-in screen open.
  void settle() { quiet(true); }

  // The options screen's pixel size, changed and never left: the file is not written yet.
  void change_a_setting() {
    events.clear();  // the start-up show, skipped
    quiet();
    _gui_::start_option_screen(false, nullptr);
    for (int f = 0; f < options_screen::reveal_frames; ++f) loop_frame();
    for (int f = 0; f < 8 && options_screen::_arrow_y_index != pixel_size_row; ++f) loop_frame({DOWN});
    const int before = cache._pixel_size;
    loop_frame({RIGHT});
    changed_pixel_size = cache._pixel_size;
    ASSERT_NE(changed_pixel_size, before);
    ASSERT_FALSE(std::filesystem::exists(config_path()));
  }

  // The log-in accepted; the level's map, the player's entity and another player's.
  void enter_world() {
    cache._logged_in = true;
    world->_map = world_kit::borrowed(level->m.get());
    own._entity = world->add_entity(own_usci, hero, "OWN", 32, 32);
    own._entity->_mask[2] |= entity::M2_LOCAL;
    other = world->add_entity(other_usci, hero, "OTHER", 64, 32);
  }

  // The session, with everything in it a player or the server can leave open, kept or running.
  void fill_session() {
    change_a_setting();
    // The event player: a story's YES/NO, a sleep behind it, a level pending, an interface action.
    queue_question_box(question::have_fruit, 120, 121);
    epq::sleep(40);
    core->event_loop(0);
    ASSERT_TRUE(core->_cfm_dialog);
    core->_queue_world = level_order::of_level(3);
    core->_dialog_controller.emplace_back(dialog_event{dialog_controller::NAV, 0, 0, 1, 0, nullptr, false});
    // The world, the player's entity and another player's, and the player's flags.
    enter_world();
    receive(keyword(14, 2, 8) + byte(0x21));
    // The room with a piece of furniture, its editor running.
    housing_data._w = housing_data._h = 4;
    housing_items.resize(1);
    start_housing();
    housing->start();
    phaser._map = world->_map;
    // A match that has played its exit, and the server's next start kept for it.
    receive(session_match_start);
    ASSERT_TRUE(battle_controller._intermission);
    battle_controller.conclude_intermission();
    match->_ended = true;
    receive(session_match_start);
    ASSERT_TRUE(battle_controller._start_kept);
    // An instance screen and a game menu, an invitation waiting behind them, the pet's portrait.
    _gui_::start_puzzle_screen(false, nullptr);
    gui->open_game_menu_dialog();
    receive(keyword(14, 2, 10) + text(std::to_string(other_usci)));
    gui->start_pet_dialog(other.get(), 1);
    // A screen waiting to open behind a fade cut off halfway, and a loading screen that holds.
    _gui_::start_item_screen(true, cache._scratch_pad);
    set_fade_out(0);
    for (int f = 0; f < 8; ++f) screen_fader->update(1);
    set_loading_screen(100, _loading_screen_::hold_bit, -1);
    // The top prompt, a chat line with its mark, and the chat input box open (the server's banner
    // would wait for a free player).
    prompt_dialog.open_instant_prompt("A NOTICE");
    receive(keyword(14, 5) + i32(0) + text("BOB") + text("hi"));
    gui->toggle_chat_keyboard_dialog("");
    core->_dialog_controller.open_speech(0, "HELLO", 0);
    // The player's data sets and his story: items, contacts, the pet, tokens, the world shaking.
    receive(keyword(3, 11) + byte(1) + i32(7) + i32(8) + text("CAP") + text("") + i32(0) + i32(0) +
            field({6, 1, 1, 0, 0}));
    receive(keyword(4, 10) + byte(1) + i32(12) + i64(40) + text("BOB") + byte(0));
    receive(keyword(8, 9) + i32(4) + i32(1) + i32(other_usci));
    world_tokens_content::init_tokens();  // as start-up fills it
    receive(keyword(4, 8) + i32(1) + i32(4) + byte(1));
    // Nothing in play reaches the side characters' steps yet; their state is the session's all the same.
    _do_once = 1;
    radio_guy_first = true;
    screen_offset[2]._x = 1;
    // The view where a story's camera move holds it, in a fixed level.
    camera.init_mode(2);
    camera.set_pos(400, 300);
    camera.controller_override_on();

    const std::vector<std::string> full = session_state();
    ASSERT_EQ(full.size(), first_session.size());
    // The match's start closed the story's question, ended the story's scripted actions and stopped
    // the room editor, as it does in play; the test of each thing left alone holds them. The log-in
    // confirmation came with the session.
    const auto closed_by_the_match = [](const std::string& row) {
      return row.rfind("the event player's confirm box", 0) == 0 || row.rfind("the room editor", 0) == 0 ||
             row.rfind("the dialogue controller's actions", 0) == 0 || row.rfind("the log-in confirmation", 0) == 0;
    };
    for (size_t i = 0; i < full.size(); ++i) {
      if (closed_by_the_match(full[i])) continue;
      EXPECT_NE(full[i], first_session[i]) << "the session leaves nothing here";
    }
  }

  // After the end: the log-in screen holds, nothing of the session is left, the setting is in the
  // file, no match starts without a world, and the next log-in starts as the first.
  void expect_second_session_as_the_first(const char* road) {
    SCOPED_TRACE(road);
    settle();
    EXPECT_EQ(session_state(), at_log_in);
    EXPECT_NE(config_text().find(pixel_size_line()), std::string::npos) << config_text();
    for (int f = 0; f < 10; ++f) loop_frame({X});
    EXPECT_EQ(_gui_::screen::_id, SCREEN_LOGIN) << "nothing opens over the log-in screen";
    receive(session_match_start);
    EXPECT_TRUE(battle_controller.empty()) << "a match starts with no world loaded";
    receive(confirmation);
    EXPECT_EQ(session_state(), first_session);
  }
};

TEST_F(SessionEnd, AnAuthorizationErrorLeavesNothingOfTheSession) {
  fill_session();
  receive(auth_refusal);
  expect_second_session_as_the_first("an authorization error");
}

TEST_F(SessionEnd, TheLogOutLeavesNothingOfTheSession) {
  fill_session();
  logout();
  expect_second_session_as_the_first("the log-out");
}

// Each thing a session can leave, left alone, then an authorization error and the log-in screen's
// first X: what the player meets there and in the next session.
TEST_F(SessionEnd, EachThingLeftIsGoneOnTheLogInScreenAndInTheNextSession) {
  const struct left_case {
    const char* what;
    std::function<void(SessionEnd&)> leave;
    std::function<bool(SessionEnd&)> gone;  // checked once the log-in screen has settled
  } cases[] = {
      {"an invitation kept behind the item screen",
       [](SessionEnd&) {
         _gui_::start_item_screen(false, cache._scratch_pad);
         receive(keyword(14, 2, 10) + text(std::to_string(other_usci)));
       },
       [](SessionEnd& t) {
         receive(confirmation);
         for (int f = 0; f < 60; ++f) t.loop_frame();
         return _gui_::game_dialog::_id != interaction_menu::menu_id && !core_controller->_cfm_dialog;
       }},
      {"a match start on the log-in screen", [](SessionEnd&) {},
       [](SessionEnd&) {
         receive(session_match_start);
         return battle_controller.empty();
       }},
      {"a running match and a start kept for it",
       [](SessionEnd&) {
         receive(session_match_start);
         battle_controller.conclude_intermission();
         match->_ended = true;
         receive(session_match_start);
       },
       [](SessionEnd&) { return !match->_running && !battle_controller._start_kept && battle_controller.empty(); }},
      {"the item screen waiting behind the game menu's fade",
       [](SessionEnd& t) {
         _gui_::start_item_screen(true, cache._scratch_pad);
         set_fade_out(0);
         t.loop_frame();
       },
       [](SessionEnd& t) {
         for (int f = 0; f < 30; ++f) t.loop_frame();
         return _gui_::screen::_id == SCREEN_LOGIN;
       }},
      {"a story's YES/NO",
       [](SessionEnd&) {
         queue_question_box(question::have_fruit, 120, 121);
         core_controller->event_loop(0);
       },
       [](SessionEnd&) { return !core_controller->_cfm_dialog && keycode_screen::_serial_no[0] != 0; }},
      {"a level pending", [](SessionEnd&) { core_controller->_queue_world = level_order::of_level(3); },
       [](SessionEnd&) { return world->_map == nullptr && !core_controller->_queue_world; }},
      {"the dialogue controller's action that opens the game menu",
       [](SessionEnd&) {
         core_controller->_dialog_controller.emplace_back(
             dialog_event{dialog_controller::OPEN, 0, 0, 0, dialog_controller::game_menu, nullptr, false});
       },
       [](SessionEnd&) { return _gui_::game_dialog::_id == 0 && _gui_::screen::_id == SCREEN_LOGIN; }},
      {"a door's loading screen holding",
       [](SessionEnd&) { set_loading_screen(100, _loading_screen_::hold_bit, -1); },
       [](SessionEnd&) { return !loading_screen->_running && keycode_screen::_serial_no[0] != 0; }},
      {"a fade-out cut off halfway",
       [](SessionEnd&) {
         set_fade_out(0);
         for (int f = 0; f < 8; ++f) screen_fader->update(1);
       },
       [](SessionEnd&) { return !screen_fader->_running && screen_fader->_v == 0; }},
      {"the server's top prompt", [](SessionEnd&) { receive(keyword(14, 2, 4) + text("A NOTICE")); },
       [](SessionEnd&) { return !prompt_dialog._running && !question_waiting(); }},
      {"a chat line and its mark", [](SessionEnd&) { receive(keyword(14, 5) + i32(0) + text("BOB") + text("hi")); },
       [](SessionEnd&) { return gui->_chat_dialog._chat_messages.empty() && !gui->_chat_dialog._new_message; }},
      {"the chat input box", [](SessionEnd&) { gui->toggle_chat_keyboard_dialog(""); },
       [](SessionEnd&) { return !gui->_chat_input_dialog.running() && keycode_screen::_serial_no[0] != 0; }},
      {"the room and its editor",
       [](SessionEnd&) {
         housing_data._w = housing_data._h = 4;
         housing_items.resize(1);
         start_housing();
         housing->start();
       },
       [](SessionEnd&) { return !housing->running() && !meta._set && housing_items.empty(); }},
      // A level that trails him inside its zones (the open world) keeps the view's place as it loads,
      // and the first frame trails him from there: a second session starting there must find the view
      // where start-up left it, at (0, 0), so that he stands 80 pixels in from its left and top edges
      // as in a first session, not 64 as from a view left below and right of him.
      {"the view where his walk in the open world left it", [](SessionEnd&) { camera.set_pos(400, 300); },
       [](SessionEnd& t) {
         receive(confirmation);
         t.enter_world();
         t.own._entity->place_at(208, 160);
         t.loop_frame();
         return camera.get_x() == 208 - 80 && camera.get_y() == 160 - 80;
       }},
  };
  for (const left_case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    events.clear();  // the start-up show, skipped
    quiet();
    enter_world();
    c.leave(*this);
    receive(auth_refusal);
    loop_frame({X});
    settle();
    EXPECT_TRUE(c.gone(*this));
  }
}

// A packet whose authorization error ends the session: what it noted before the end for after its
// walk goes with the session, and what follows the end is dropped with one line.
TEST_F(SessionEnd, WhatTheEndingPacketCarriesDiesWithTheSession) {
  events.clear();  // the start-up show, skipped
  quiet();
  enter_world();
  const std::string furniture = keyword(13, 2) + field(std::string{1, 1, 0, 0, 0, 16, 16, 0, 1, 0});
  const std::string invitation = keyword(14, 2, 10) + text(std::to_string(other_usci));
  const std::string inventory = keyword(3, 11) + byte(1) + i32(7) + i32(8) + text("CAP") + text("") + i32(0) +
                                i32(0) + field({6, 1, 1, 0, 0});
  const std::string contacts = keyword(4, 10) + byte(1) + i32(12) + i64(40) + text("BOB") + byte(0);
  ::testing::internal::CaptureStdout();
  receive(furniture + invitation + auth_refusal + inventory + contacts);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  settle();
  EXPECT_TRUE(housing_items.empty()) << "the furniture list was built into the next session";
  EXPECT_FALSE(question_waiting()) << "the invitation waits for the next session";
  EXPECT_TRUE(cache._data._client_items.empty()) << "the inventory after the end reached the next session";
  EXPECT_TRUE(cache._data._contacts.empty()) << "the contacts after the end reached the next session";
  const std::string line = "ERROR\t(handle_packets) the session ended inside the packet";
  size_t lines = 0;
  for (size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << printed;
}

// The next session needs another start: the program shows the critical-error screen and ends. The
// process that ends is a child of the test's, with a program folder of its own: what it left is
// checked as it exits, the session by the table and the setting by the file.
std::vector<std::string> expected_at_exit;
std::string expected_setting;

int exit_code_for_what_is_left() {
  const std::vector<std::string> left = session_state();
  for (size_t i = 0; i < left.size(); ++i)
    if (left[i] != expected_at_exit[i]) std::fprintf(stderr, "left: %s\n", left[i].c_str());
  if (config_text().find(expected_setting) == std::string::npos) {
    std::fprintf(stderr, "the settings file lacks %s\n", expected_setting.c_str());
    return 4;
  }
  return left == expected_at_exit ? 0 : 3;
}

TEST_F(SessionEnd, ALostConnectionEndsTheSessionBeforeTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fill_session();
  // As start-up left it, without the log-in screen: the critical-error screen draws its own.
  expected_at_exit = at_log_in;
  for (std::string& row : expected_at_exit)
    if (row.rfind("the open screen ", 0) == 0) row = "the open screen 0";
  expected_setting = pixel_size_line();
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(exit_code_for_what_is_left()); });
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        connection_termination_error(16);
      },
      ::testing::ExitedWithCode(0), "");
}

// The close button and SIGTERM end the frame loop, and the program ends after it.
TEST_F(SessionEnd, TheProgramsEndWritesAChangeTheScreenWasNotLeftAfter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  change_a_setting();
  expected_at_exit = session_state();
  for (std::string& row : expected_at_exit)
    if (row.rfind("a setting not in the file ", 0) == 0) row = "a setting not in the file 0";
  expected_setting = pixel_size_line();
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(exit_code_for_what_is_left()); });
        shutdown_with(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
