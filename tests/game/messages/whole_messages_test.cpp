// A received message is read whole or not at all: messages short of a field, or with a number field
// of another length, through the receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace {

using namespace server_bytes;

int lines_starting(const std::string& out, const std::string& head) {
  int n = 0;
  for (size_t at = 0; at < out.size();) {
    if (out.compare(at, head.size(), head) == 0) ++n;
    const size_t end = out.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

class WholeMessages : public MessageTest {
 protected:
  entity_kit::entity_world fixture;
  std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();
  std::shared_ptr<entity> own;

  void SetUp() override {
    MessageTest::SetUp();
    core_controller = core.get();
    fresh_world();
  }
  // The player's own entity at (112, 112) and entity 5 beside him; nothing queued or marked.
  void fresh_world() {
    events.clear();
    cache._data._pet_type = 0;
    world->_entities.clear();
    own = fixture.place(1, 203, 112, 112);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture.own._entity = own;
    fixture.place(5, 203, 16, 16);
  }
  void TearDown() override {
    fixture.own._entity.reset();
    events.clear();
    core_controller = nullptr;
    MessageTest::TearDown();
  }
};

// The map change short of its map field, the type-2 question, the fallback dialogue and the chat
// message without their four-byte field: the next message's bytes fill none of them, nothing of
// either is applied, and one line names the message and its field. Before, the next message's
// keyword was read as the number: a map id 2312 or a level 3, a snapshot's tag as the player's own
// position, a fallback line of product 2312, a chat line in colour 18763.
TEST_F(WholeMessages, AFourByteFieldMissingAppliesNothingAndNamesTheField) {
  world_kit::lent_map lent(fixture.layout);
  const std::string snapshot_moving_him =
      keyword(2, 1) + byte(1) + keyword(2, 2) + i32(5) + keyword(2, 20) + i32(300) + i32(300);
  const struct {
    const char* name;
    std::string bytes;
    std::string message, field;
  } rows[] = {
      {"map change, a message where the map is", keyword(11, 1) + byte(0) + marker(7), "(11,1)", "\"map id\""},
      {"map change, a snapshot where the map is", keyword(11, 1) + byte(0) + snapshot_moving_him, "(11,1)", "\"map id\""},
      {"map change, a one-byte map", keyword(11, 1) + byte(0) + byte(3) + marker(7), "(11,1)", "\"map id\""},
      {"question without its id", keyword(8, 1) + byte(2) + text("SURE?") + marker(7), "(8,1)", "\"question id\""},
      {"fallback without its product", keyword(8, 2) + byte(3) + marker(7), "(8,2)", "\"product\""},
      {"fallback, a message where the product is", keyword(8, 2) + marker(7), "(8,2)", "\"product\""},
      {"chat without its colour", keyword(14, 5) + text("HI") + text("hello") + marker(7), "(14,5)", "\"colour\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fresh_world();
    const std::string out = event_kit::printed([&] { receive(r.bytes); });
    EXPECT_EQ(lines_starting(out, "ERROR\t"), 1) << out;
    EXPECT_NE(out.find(r.message), std::string::npos) << out;
    EXPECT_NE(out.find(r.field), std::string::npos) << out;
    EXPECT_TRUE(hook_calls::calls.empty()) << hook_calls::calls.front();
    EXPECT_EQ(marked(), 0) << "the message after it is not applied";
    EXPECT_TRUE(events._q.empty());
    EXPECT_EQ(world->_entities.size(), 2u);
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{112, 112, 16, 16}));
    hook_calls::calls.clear();
  }
  fresh_world();
  // The controls: whole, each applies and the walk goes on.
  receive(keyword(11, 1) + byte(4) + i32(5) + marker(1));
  EXPECT_EQ(world->_remote_level, 5);
  EXPECT_EQ(marked(), 1);
  receive(keyword(8, 2) + i32(12) + byte(3) + keyword(14, 5) + i32(62400) + text("HI") + text("hello") +
          keyword(8, 1) + byte(2) + i32(77) + text("SURE?") + marker(2));
  EXPECT_EQ(hook_calls::calls, (std::vector<std::string>{"load_default_interaction 12 3",
                                                         "chat_add_message HI hello 62400",
                                                         "load_remote_dialog 2 77 [SURE?]"}));
  EXPECT_EQ(marked(), 2);
}

}  // namespace
