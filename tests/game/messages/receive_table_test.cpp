#include "game/messages/receive_table.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/messages/housing_messages.h"
#include "game/messages/interface_messages.h"
#include "tests/game/messages/message_kit.h"
#include "tests/game/net/fake_handlers.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

int occurrences(const std::string& log, const std::string& code) {
  int n = 0;
  for (size_t at = log.find(code); at != std::string::npos; at = log.find(code, at + 1)) ++n;
  return n;
}

const std::string marker_message("\x03\x02\x12\x00", 4);  // (2,18): the fake counts it and reads nothing

struct walk_case {
  const char* name;
  std::string bytes;
  int markers;
  int skipped;  // "Packet out of range!"
  int invalid;  // "Invalid packet!"
};

// The walk takes for a message only a keyword of the table: three bytes, a group and number with a
// row, and a zero (or the bit or quick message's code); every other field is skipped alone.
TEST(ReceiveTable, WalksKeywordsAndSkipsWhatIsNoKeyword) {
  const walk_case cases[] = {
      {"two messages", marker_message + marker_message, 2, 0, 0},
      {"one-byte field", std::string("\x01\x05", 2) + marker_message, 1, 1, 0},
      {"empty field", std::string("\x00", 1) + marker_message, 1, 1, 0},
      {"group 18", std::string("\x03\x12\x00\x00", 4) + marker_message, 1, 1, 0},
      {"negative group", std::string("\x03\xFF\x01\x00", 4) + marker_message, 1, 1, 0},
      {"number 32", std::string("\x03\x01\x20\x00", 4) + marker_message, 1, 1, 0},
      {"group 17, number 31: no row", std::string("\x03\x11\x1F\x00", 4) + marker_message, 1, 1, 0},
      {"group 15: no row", std::string("\x03\x0F\x01\x00", 4) + marker_message, 1, 1, 0},
      {"group 0: no row", std::string("\x03\x00\x05\x00", 4) + marker_message, 1, 1, 0},
      {"a row's bytes with a third byte", std::string("\x03\x03\x0A\x05", 4) + marker_message, 1, 1, 0},
      {"a row's bytes as a number", std::string("\x04\x03\x0A\x00\x00", 5) + marker_message, 1, 1, 0},
      {"a row's bytes alone", std::string("\x02\x03\x0A", 3) + marker_message, 1, 1, 0},
      {"insect net reads nothing", std::string("\x03\x02\x0F\x00", 4) + marker_message, 1, 0, 1},
      {"a stray value is no keyword", std::string("\x03\x0F\x01\x00\x02\x02\x12", 7), 0, 2, 0},
      {"one field alone is not walked", marker_message, 0, 0, 0},
      {"last field cut short", marker_message + marker_message + std::string("\x05\x41", 2), 2, 0, 0},
  };
  for (const walk_case& c : cases) {
    fault_log_capture capture;
    fake_handlers::install();
    receive(c.bytes);
    std::string log = capture.log();
    EXPECT_EQ(fake_handlers::markers, c.markers) << c.name;
    EXPECT_EQ(occurrences(log, "\t050302\n"), c.skipped) << c.name;
    EXPECT_EQ(occurrences(log, "\t050402\n"), c.invalid) << c.name;
  }
}

TEST(ReceiveTable, AHandlerShortOfFieldsEndsTheWalk) {
  fake_handlers::install();
  // (3,10) needs three integers; two and a keyword are all that follow.
  receive(std::string("\x03\x03\x0A\x00\x04\x01\x00\x00\x00", 9) + marker_message);
  EXPECT_TRUE(fake_handlers::money.empty());
  EXPECT_EQ(fake_handlers::markers, 0);
}

// A quit (SIGTERM or the window's close) waits in SDL's queue for the next frame: a walk stops at
// once so that the frame ends, and the quit stays queued for the frame to take.
TEST(ReceiveTable, AWalkStopsWhileAQuitIsPending) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  std::string many;
  for (int i = 0; i < 5000; ++i) many += marker_message;
  const struct {
    const char* name;
    bool quit;
    int markers;
  } cases[] = {{"no quit", false, 5000}, {"a quit pending", true, 0}};
  for (const auto& c : cases) {
    fake_handlers::install();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    if (c.quit) {
      ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    }
    receive(many);
    EXPECT_EQ(fake_handlers::markers, c.markers) << c.name;
    EXPECT_EQ(SDL_HasEvent(SDL_QUIT) == SDL_TRUE, c.quit) << c.name;
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(ReceiveTable, EveryKeywordWithoutAHandlerGoesToTheDefault) {
  tcp_dispatch::init_dataset_ptrs();
  int defaults = 0;
  for (auto& group : func_ptr)
    for (receive_handler h : group) defaults += h == tcp_dispatch::nullfunc;
  // cut_plant and the 19 handlers of the account, data-set and match messages, the 10 of the
  // interface's messages, the entity snapshot, the position override and the map change, and the
  // room's two answers.
  EXPECT_EQ(defaults, RECEIVE_GROUPS * RECEIVE_NUMBERS - 30 - 3 - 2);
  EXPECT_EQ(func_ptr[14][5], unpack_chat_message);
  EXPECT_EQ(func_ptr[13][2], unpack_housing_items);
  EXPECT_EQ(func_ptr[13][7], unpack_init_housing);
  EXPECT_EQ(func_ptr[2][18], cut_plant);
}

}  // namespace GLIMMERKIN_TEST_FILE
