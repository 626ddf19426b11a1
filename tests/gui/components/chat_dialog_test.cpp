#include "gui/components/chat_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "game/message_hooks.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"
#include "tests/gui/components/chat_scene.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

class ChatLog : public chat::scene {
 protected:
  static std::string row(const chat_dialog& log, int i) {
    const text_graphic& t = log._row[i];
    return std::string(t._symbols, t._symbols + t._len);
  }
  // Draws the log on a black picture and reads its five rows.
  std::vector<std::string> drawn(const chat_dialog& log) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    log.draw_chat();
    std::vector<std::string> rows;
    for (int i = 0; i < chat_dialog::shown_rows; ++i) rows.push_back(row_at(2, 8 * i + 1));
    return rows;
  }
  static void add(chat_dialog& log, std::string text, unsigned short color) { log.filter_message(text.data(), color); }
};

TEST_F(ChatLog, NameAndColonInTheLineColourTheRestWhite) {
  chat_dialog log;
  log.add_message("bob", "hello", drawing::red_id);
  EXPECT_TRUE(log._new_message);
  EXPECT_TRUE(log.running());
  EXPECT_EQ(log._feed_timer, 400);
  ASSERT_EQ(drawn(log)[0], "BOB: hello");
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(at(2 + 6 * i, 1), colour_of(i < 4 ? drawing::red_id : drawing::white_id)) << "cell " << i;
  EXPECT_EQ(drawn(log)[1], "");
}

TEST_F(ChatLog, LongTextsAreCutIntoOneOrTwoRows) {
  const struct {
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      // The last space within the first 26 bytes is at 20: the space is dropped.
      {std::string(20, 'a') + " " + std::string(19, 'b'), {std::string(20, 'a'), std::string(19, 'b')}},
      // One space at 10: the rest is 49 bytes, cut to 22 and the dots.
      {std::string(10, 'a') + " " + std::string(49, 'b'), {std::string(10, 'a'), std::string(22, 'b') + "..."}},
      // No space at all: one row.
      {std::string(30, 'c'), {std::string(22, 'c') + "..."}},
      // Spaces only after the break window do not split the line.
      {std::string(28, 'd') + " e", {std::string(22, 'd') + "..."}},
      // A 25-byte text fits one row as it is.
      {std::string(25, 'f'), {std::string(25, 'f')}},
  };
  for (const auto& c : cases) {
    chat_dialog log;
    add(log, c.text, drawing::white_id);
    std::vector<std::string> want = c.rows;
    want.resize(5);
    EXPECT_EQ(drawn(log), want) << c.text;
  }
}

TEST_F(ChatLog, ASixthLineScrollsTheFirstOutOfViewButTheHistoryKeepsIt) {
  chat_dialog log;
  for (char c = 'a'; c <= 'f'; ++c) add(log, std::string(3, c), drawing::white_id);
  EXPECT_EQ(drawn(log), (std::vector<std::string>{"bbb", "ccc", "ddd", "eee", "fff"}));
  ASSERT_EQ(log._chat_messages.size(), 6u);
  EXPECT_STREQ(log._chat_messages.front().message, "aaa");
  EXPECT_FALSE(log._new_message);  // only add_message tells the player
}

TEST_F(ChatLog, ClearEmptiesTheRowsAndStopsTheLog) {
  chat_dialog log;
  log.add_message("BOB", "hi", drawing::red_id);
  log.clear();
  EXPECT_FALSE(log.running());
  EXPECT_EQ(drawn(log), std::vector<std::string>(5));
  EXPECT_TRUE(log._chat_messages.empty());
}

TEST_F(ChatLog, TheTimerIsNeverCountedDown) {
  chat_dialog log;
  log.add_message("BOB", "hi", drawing::red_id);
  for (int i = 0; i < 1000; ++i) log.update(1);
  EXPECT_EQ(log._feed_timer, 400);
}

TEST_F(ChatLog, LimitsOfNamesLinesAndHistory) {
  chat_dialog log;
  log.add_message("ABCDEFGHIJ", "x", drawing::red_id);  // ten letters, kept whole
  EXPECT_STREQ(log._chat_messages.back().name, "ABCDEFGHIJ");
  EXPECT_EQ(row(log, 0), "ABCDEFGHIJ: x");
  log.clear();
  add(log, "no colon here", drawing::red_id);  // all message
  EXPECT_STREQ(log._chat_messages.back().name, "");
  EXPECT_STREQ(log._chat_messages.back().message, "no colon here");

  testing::internal::CaptureStdout();
  log.add_message("BOB", std::string(300, 'z').c_str(), drawing::red_id);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  EXPECT_STREQ(log._chat_messages.back().message, "zzzzzzzzzzzzzzzzzz...");

  for (int i = 0; i < 250; ++i) add(log, std::to_string(i), drawing::white_id);
  EXPECT_EQ(log._chat_messages.size(), 200u);
  EXPECT_STREQ(log._chat_messages.back().message, "249");
  EXPECT_STREQ(log._chat_messages.front().message, "50");
}

TEST_F(ChatLog, CutsNeverSplitAUtf8Character) {
  chat_dialog log;
  // "é" is two bytes; at bytes 21 and 22 it would be split by the cut at 22.
  add(log, std::string(21, 'a') + "\xC3\xA9" + std::string(10, 'b'), drawing::white_id);
  EXPECT_EQ(std::string(log._chat_messages.back().message), std::string(21, 'a') + "...");
  // One-byte letters 170 to 175 are whole characters.
  add(log, std::string(21, 'a') + "\xAE\xAE" + std::string(10, 'b'), drawing::white_id);
  EXPECT_EQ(std::string(log._chat_messages.back().message), std::string(21, 'a') + "\xAE...");
  // A name cut at ten bytes keeps whole characters.
  add(log, "ABCDEFGHI\xC3\xA9X:hi", drawing::red_id);
  EXPECT_STREQ(log._chat_messages.back().name, "ABCDEFGHI");
}

TEST_F(ChatLog, BadWordsAreStarredInTheLog) {
  chat_dialog log;
  log.add_message("BOB", "what the FUCK", drawing::red_id);
  EXPECT_STREQ(log._chat_messages.back().message, "what the F***");
}

TEST_F(ChatLog, TheNotifierShowsWhileANewLineIsUnread) {
  chat_dialog log;
  log.draw_notifier();
  EXPECT_EQ(at(152, 0), pixel_kit::black);
  log.add_message("BOB", "hi", drawing::red_id);
  log.draw_notifier();
  EXPECT_EQ(at(152, 0), colour_of(chat::dialog_colors[3]));
  EXPECT_EQ(at(159, 7), colour_of(chat::dialog_colors[3]));
  // Cleared, the log has no line left to be new.
  log.clear();
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  log.draw_notifier();
  EXPECT_EQ(at(152, 0), pixel_kit::black);
  EXPECT_EQ(at(159, 7), pixel_kit::black);
}

// A packet of chat lines (14,5), each of a ten-byte name and a 199-byte message: over the joined limit.
std::string long_chat_lines(int count) {
  auto field = [](const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; };
  std::string line = field(std::string{14, 5, 0}) + field(std::string(4, '\0')) + field(std::string(10, 'N') + '\0') +
                     field(std::string(199, 'm') + '\0');
  std::string packet;
  for (int i = 0; i < count; ++i) packet += line;
  return packet;
}

chat_dialog* flooded_log = nullptr;
int critical_errors = 0;

// With tracing on, every cut line used to be a record, and 9,998 of them end the game on the
// critical-error screen; a packet now costs one record and one line, and none counts toward the end.
TEST_F(ChatLog, AFloodOfLongLinesWithTracingOnPlaysOn) {
  fault_log_capture capture;
  fault_hooks.show_critical_error = [](const char*, const char*) { ++critical_errors; };
  critical_errors = 0;
  chat_dialog log;
  flooded_log = &log;
  tcp_dispatch::init_dataset_ptrs();
  cache._logged_in = true;  // chat lines come in a session
  const message_hooks saved = msg_hooks;
  msg_hooks.chat_add_message = [](const char* name, const char* message, unsigned short color) {
    flooded_log->add_message(name, message, color);
  };
  const std::string packet = long_chat_lines(400);
  static char* fields[NVN_MAX_FRAGMENTS];
  const int packets = 30;
  error_it = fault_log_overflow - packets / 2;  // the limit is passed halfway through
  const int records_before = error_it;
  testing::internal::CaptureStdout();
  for (int i = 0; i < packets; ++i) {
    const int count = break_packet(fields, packet.data(), static_cast<int>(packet.size()));
    tcp_dispatch::handle_packets(fields, count);
    free_packet(fields, count);
    reset_troubleshooting_file_and_append_errors(true);  // the next frame
  }
  const std::string out = testing::internal::GetCapturedStdout();
  msg_hooks = saved;
  cache._logged_in = false;
  fault_hooks = default_fault_hooks;

  EXPECT_EQ(critical_errors, 0);
  EXPECT_EQ(error_it - records_before, packets);
  EXPECT_STREQ(app_errors[error_size - 1].description, "chat line cut to 207 bytes (400 in one packet)\n");
  size_t lines = 0;
  for (size_t at = out.find("ERROR\t"); at != std::string::npos; at = out.find("ERROR\t", at + 1)) ++lines;
  EXPECT_EQ(lines, static_cast<size_t>(packets));
  const std::string file = capture.log();
  size_t records = 0;
  for (size_t at = file.find("[Error #"); at != std::string::npos; at = file.find("[Error #", at + 1)) ++records;
  EXPECT_EQ(records, static_cast<size_t>(fault_record_count));
  EXPECT_EQ(log._chat_messages.size(), static_cast<size_t>(chat_dialog::history_limit));
}

}  // namespace GLIMMERKIN_TEST_FILE
