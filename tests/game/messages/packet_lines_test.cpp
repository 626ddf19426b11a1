// A server may repeat a faulty message as often as a packet holds it: whatever it causes is printed
// once a kind a packet, with its count, however many times the packet holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/match/match_controller.h"
#include "game/messages/match_messages.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// The first line printed and how many there were.
struct printed {
  std::string first;
  long lines;
};
printed lines_of(const std::string& out) {
  // The newline is kept in `first`, so a caller compares against a line ending in "\n". With no
  // newline in the output, npos + 1 wraps to 0 and `first` is empty, with 0 lines.
  return {out.substr(0, out.find('\n') + 1), static_cast<long>(std::count(out.begin(), out.end(), '\n'))};
}

std::string times(const std::string& message, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += message;
  return out;
}

// One move's fields alone: the caller puts the keyword and the count byte in front, as in byte(8)
// followed by eight of these.
std::string tackle_fields() {
  return byte(1) + text("TACKLE") + text("A HIT") + byte('N') + byte(9) + byte(9) + byte(1) + byte(0);
}

std::string side_fighter() {
  return i32(5) + i32(190) + text("ZED") + i32(0) + byte(0) + byte(20) + byte(20) + byte(0) + byte(0) + byte(0) +
         colors(1, 2, 3, 4);
}

class PacketLines : public MessageTest {
 protected:
  world_kit::world_session session;

  void TearDown() override {
    // Both are globals that rows set in prepare(). A map left behind would spoil the row that
    // expects "no world is loaded", which runs right after the one that makes a map.
    world->_map.reset();
    battle_controller._intermission = false;
    MessageTest::TearDown();
  }
};

TEST_F(PacketLines, APacketOfOneFaultyMessagePrintsOneLine) {
  // The count is of faulty messages, not of surplus entries: 300 messages with one move too many
  // give 300. The queue row sends max_queued_events + 500, so the first ones fill the queue and
  // 500 are refused. The limits 7 and 5 are written out in the expected texts, so a changed limit
  // needs them changed too.
  const struct {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and reaches its state
    // through globals.
    void (*prepare)();
    std::string packet;
    std::string line;  // what the one line says, its count aside
  } cases[] = {
      {"more moves than places", [] {}, times(keyword(4, 3) + byte(8) + times(tackle_fields(), 8), 300),
       "(unpack_moves_data_set) 8 moves sent; the first 7 are kept. (300 in one packet)"},
      {"match events past the queue", [] { battle_controller._intermission = true; },
       times(keyword(10, 3) + i32(1) + byte(0) + byte(0) + byte(0), max_queued_events + 500),
       "(unpack_match_update) match event queue full; event 1 refused. (500 in one packet)"},
      {"more fighters than a side holds", [] {},
       times(keyword(10, 4) + i32(1) + byte(1) + byte(max_side_fighters + 1) + times(side_fighter(), max_side_fighters + 1),
             200),
       "(unpack_sides_update) 6 fighters in a side; the first 5 are kept. (200 in one packet)"},
      {"a side that is neither", [] {}, times(keyword(10, 4) + i32(1) + byte(3) + byte(0), 3000),
       "(add_team_stats) invalid side (3) (3000 in one packet)"},
      {"match starts during a match",
       [] {
         world->_map = std::make_shared<map>();
         battle_controller._intermission = true;
       },
       times(keyword(10, 1) + byte(0), 5000),
       "(start_battle) a match is already on; the start is ignored. (5000 in one packet)"},
      {"match starts before the world", [] {}, times(keyword(10, 1) + byte(0), 5000),
       "(start_battle) no world is loaded; the start is ignored. (5000 in one packet)"},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh fixture by hand. gtest also calls SetUp before the body and TearDown
    // after it, so both must bear running twice in a row.
    SetUp();
    c.prepare();
    // Capturing starts after prepare(), so only what receive() prints is counted.
    testing::internal::CaptureStdout();
    receive(c.packet);
    const printed out = lines_of(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out.lines, 1) << c.name;
    EXPECT_EQ(out.first, "ERROR\t" + c.line + "\n") << c.name;
    TearDown();
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
