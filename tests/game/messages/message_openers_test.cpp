/*
 * Checks what the message openers leave in the shared event queue, without running the events. A
 * test calls an opener, opener_queue() copies the queued events into plain records, and these are
 * compared whole and in order. Log output is checked by capturing stdout around the calls. The
 * queue is global, so the fixture empties it before and after each test.
 */
#include "game/messages/message_openers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "gui/components/speech_dialog.h"
#include "norvane/os/fault_log.h"

namespace GLIMMERKIN_TEST_FILE {

struct queued_opener {
  int group;
  int id;
  std::string text;
  int mask;
  bool operator==(const queued_opener&) const = default;
};

// What the openers left in the event queue, front first.
std::vector<queued_opener> opener_queue() {
  std::vector<queued_opener> out;
  for (int i = 0; i < events.size(); ++i) {
    const __event& e = events.at(i);
    out.push_back({e._group, e._id, e._str, e._bitmask});
  }
  return out;
}

class MessageOpeners : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  void TearDown() override { events.clear(); }
};

TEST_F(MessageOpeners, AReceivedItemQueuesTheBoxTextAndAWaitForItToClose) {
  struct item_case {
    int pocket;
    const char* text;
    bool error;
  };
  // Pockets 1 to 3 differ only in the pocket named, and 0 replaces the second half with the
  // implant text. The unknown 7 and -1 queue the same text as pocket 1 but also log an error.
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
    // SetUp runs once for the whole table, so without this the second case would find four events
    // instead of two.
    events.clear();
    testing::internal::CaptureStdout();
    client_received_item_dialog(c.pocket, "POTION");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opener_queue(), (std::vector<queued_opener>{{event_packer::DIALOG, 2, c.text, 0x7A}, {event_packer::DIALOG, 53, "", 0}}));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(out.rfind("ERROR\t", 0) == 0, c.error) << out;
  }
}

TEST_F(MessageOpeners, UnknownPocketsDuringAWalkAreOneLine) {
  testing::internal::CaptureStdout();
  open_input_batch();
  for (int i = 0; i < 40; ++i) client_received_item_dialog(9, "POTION");
  close_input_batch();
  // Read after the batch closes, because the single line carries the total of 40 calls.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\t(client_received_item_dialog) unknown pocket (9). (40 in one packet)\n");
}

TEST_F(MessageOpeners, ALongItemNameIsCutToTheBoxsLimit) {
  client_received_item_dialog(1, std::string(3000, 'N').c_str());
  const std::vector<queued_opener> q = opener_queue();
  // Stops the test before q[0] is read from a queue that may be empty; the second event is the
  // wait, still queued behind a cut text.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].text.size(), size_t(speech_dialog::text_limit));
}

TEST_F(MessageOpeners, PromptsQueueDialogueEvent15) {
  open_prompt("HELLO\nTHERE");
  open_reward_prompt();
  EXPECT_EQ(opener_queue(), (std::vector<queued_opener>{{event_packer::DIALOG, 15, "HELLO\nTHERE", 0},
                                          {event_packer::DIALOG, 15, "\x13 ZAV: ATK+ 2\n       DEF+ 2", 0}}));
}

}  // namespace GLIMMERKIN_TEST_FILE
