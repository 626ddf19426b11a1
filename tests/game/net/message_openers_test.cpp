/*
 * Checks which dialogue events the message openers queue, and in what order. The fixture points
 * the toolkit hooks at recorders that append to one shared list, and each test calls an opener and
 * compares that list with the expected events.
 */
#include "game/net/message_openers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit_hooks.h"

namespace {

struct queued {
  int id;
  std::string text;
  int mask;
  // Lets EXPECT_EQ compare whole vectors, so order, count and every field are checked at once.
  bool operator==(const queued&) const = default;
};

// At namespace scope because the hook lambdas capture nothing.
std::vector<queued> events;

class MessageOpeners : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    // A mask of -1 marks events whose hook passes none.
    tk_hooks.dialog = [](char id, const char* text) { events.push_back({id, text, -1}); };
    // This hook receives no id, so the recorder files it under 2.
    tk_hooks.dialog_top = [](const char* text, int mask) { events.push_back({2, text, mask}); };
    tk_hooks.wait_for_speech_to_close = [] { events.push_back({53, "", -1}); };
  }
  void TearDown() override { tk_hooks = default_toolkit_hooks; }
};

TEST_F(MessageOpeners, AReceivedItemQueuesTheBoxTextAndAWaitForItToClose) {
  struct item_case {
    int pocket;
    const char* text;
    bool error;
  };
  // Pocket 0 has a sentence of its own. The unknown pockets 7 and -1 fall back to the ITEM POCKET
  // text and also report an error.
  const item_case cases[] = {
      {1, "\x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe ITEM POCKET.", false},
      {2, "\x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe KEY POCKET.", false},
      {3, "\x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe OTHER POCKET.", false},
      {0, "\x07\x06 received\nPOTION.\x03POTION\nis now implanted\nin \x06.", false},
      {7, "\x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe ITEM POCKET.", true},
      {-1, "\x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe ITEM POCKET.", true},
  };
  for (const item_case& c : cases) {
    SCOPED_TRACE(c.pocket);
    events.clear();
    testing::internal::CaptureStdout();
    client_received_item_dialog(c.pocket, "POTION");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(events, (std::vector<queued>{{2, c.text, 0x7A}, {53, "", -1}}));
    // Only the start of the output is compared, so the error's wording may change freely.
    EXPECT_EQ(out.rfind("ERROR\t", 0) == 0, c.error) << out;
  }
}

TEST_F(MessageOpeners, ALongItemNameIsCutToTheBoxsLimit) {
  client_received_item_dialog(1, std::string(3000, 'N').c_str());
  ASSERT_EQ(events.size(), 2u);
  // The limit covers the whole text, not just the name: 3000 letters plus the sentence come out as
  // 999.
  EXPECT_EQ(events[0].text.size(), 999u);
}

TEST_F(MessageOpeners, PromptsQueueDialogueEvent15) {
  open_prompt("HELLO\nTHERE");
  open_reward_prompt();
  EXPECT_EQ(events, (std::vector<queued>{{15, "HELLO\nTHERE", -1}, {15, "\x13 ZAV: ATK+ 2\n       DEF+ 2", -1}}));
}

}  // namespace
