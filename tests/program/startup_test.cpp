/*
 * Checks how the program starts and ends: the scratch slots, the first messages in the outgoing
 * packet, the argument reader, the content folder check and the exit codes. The start-up functions
 * work on process-wide state, such as the cache and the fault log's globals, so the cases set it
 * by hand, make the call, then read the result there or from captured output. Cleanup matters
 * because later tests share the process. A shutdown ends its process, so those cases run in a
 * child, judged by exit status or by the log it leaves.
 */
#include "program/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program/final_steps.h"
#include "program/frame_loop.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/packet.h"
#include "norvane/os/fault_log.h"
#include "os/files.h"
#include "tests/norvane/fault_log_capture.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

class FirstMessages : public ::testing::Test {
 protected:
  void SetUp() override { init_scratchpad(); }
  // The packet, the remember flag and the slots outlive the fixture; a hash left in slot zero with
  // the flag on would change what the next test queues.
  void TearDown() override {
    outgoing_packet().clear();
    cache._remember_login = false;
    init_scratchpad();
  }

  // Built from pointer and length, because the packet can hold zero bytes that would cut a C
  // string short.
  static std::string queued() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  // Built with the same appends as a real packet, so the tests compare content without spelling
  // out how a number or a string is laid out.
  static std::string version_message() {
    nvn_packet p;
    p += NETMSG_I_FILE_VERSION;
    p += "2411";
    return std::string(p._str, p._len);
  }
};

TEST_F(FirstMessages, ScratchSlotsAreZeroed) {
  // SetUp has already zeroed the slots, so they are dirtied to the last byte first; otherwise the
  // check would pass even if the call did nothing.
  for (int i = 0; i < scratch_slot_count; ++i) std::memset(cache._scratch_pad[i], 'x', scratch_slot_size);
  init_scratchpad();
  for (int i = 0; i < scratch_slot_count; ++i)
    for (int b = 0; b < scratch_slot_size; ++b) ASSERT_EQ(cache._scratch_pad[i][b], 0) << i << " " << b;
}

TEST_F(FirstMessages, OnlyTheVersionWithoutARememberedHash) {
  struct hash_case {
    bool remember;
    const char* hash;
  };
  // The hash goes out only with both the flag and a non-empty slot zero; these are the three
  // combinations that lack one or both.
  for (const hash_case& c : {hash_case{true, ""}, hash_case{false, "h4sh"}, hash_case{false, ""}}) {
    init_scratchpad();
    std::strcpy(cache._scratch_pad[0], c.hash);
    cache._remember_login = c.remember;
    // Queueing must start from an empty packet: the exact comparison below fails if these bytes
    // survive in front of the version.
    outgoing_packet() += "stale";
    queue_first_messages();
    EXPECT_EQ(queued(), version_message()) << c.remember << " " << c.hash;
  }
}

TEST_F(FirstMessages, TheRememberedHashFollowsEncipheredAndLeavesSlotZero) {
  std::strcpy(cache._scratch_pad[0], "0123456789abcdef0123456789abcde");  // 31 characters, the longest
  cache._remember_login = true;
  cache._startup_key = 0x1234567u;
  queue_first_messages();
  const std::string q = queued(), version = version_message();
  // Stops the test on a short packet, since the decryption below reads password_size bytes from a
  // raw pointer into it.
  ASSERT_EQ(q.size(), version.size() + 4 + 1 + password_size);
  EXPECT_EQ(q.substr(0, version.size()), version);
  // The explicit length 5 keeps the zero byte inside the literal; 0x18 is 24, the number of
  // characters that come back from the block.
  EXPECT_EQ(q.substr(version.size(), 5), std::string("\x03\x01\x04\x00\x18", 5));
  char plain[password_size + 1];
  decrypt_password(reinterpret_cast<const unsigned char*>(q.data() + version.size() + 5), 0x1234567u, plain);
  EXPECT_STREQ(plain, "0123456789abcdef01234567");  // the block holds the first 24 bytes
  for (int b = 0; b < scratch_slot_size; ++b) EXPECT_EQ(cache._scratch_pad[0][b], 0) << b;
}

// Each argument the program does not take gets one line naming it and the two it takes; the developer
// keys turn on as before, and a placeholder's screen id is its value.
TEST(Arguments, EachUnknownOneIsNamedOnOneLineAndTheRestGoOn) {
  // Opens with the quote that closes the argument's name, so an empty argument is expected as a
  // pair of quotes with nothing between. The word after placeholder is taken as its value even
  // when it looks like an option, but a placeholder at the end is reported as unknown.
  const std::string takes = "\" ignored: the program takes developer-keys and placeholder N\n";
  const struct {
    std::vector<const char*> args;
    bool developer_keys;
    std::string printed;
  } cases[] = {
      {{}, false, ""},
      {{"developer-keys"}, true, ""},
      {{"placeholder", "7"}, false, ""},
      {{"placeholder", "--help"}, false, ""},
      {{"placeholder", "7", "developer-keys"}, true, ""},
      {{"--help"}, false, "Argument \"--help" + takes},
      {{"developer-keys", "--neighbours"}, true, "Argument \"--neighbours" + takes},
      {{"--album", "developer-keys", "7"}, true, "Argument \"--album" + takes + "Argument \"7" + takes},
      {{"developer-keys", "placeholder"}, true, "Argument \"placeholder" + takes},
      {{"Developer-Keys", ""}, false, "Argument \"Developer-Keys" + takes + "Argument \"" + takes},
  };
  // The argument vector dies with each pass of the loop, so the cache's count and pointer are put
  // back from this copy afterwards.
  const _cache_ before = cache;
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"glimmerkin"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    developer_keys = false;
    testing::internal::CaptureStdout();
    read_arg(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string name = c.args.empty() ? "no argument" : c.args[0];
    EXPECT_EQ(developer_keys, c.developer_keys) << name;
    EXPECT_EQ(out, c.printed) << name;
  }
  developer_keys = false;
  cache._argc = before._argc;
  cache._argv = before._argv;
}

TEST(ContentFolder, WithoutItsManifestTheLineNamesTheFolderAndHowToMakeIt) {
  program_folder folder;
  const std::string base = folder / "base/";
  const struct {
    const char* name;
    void (*prepare)(const std::string& base);
    bool ready;
  } cases[] = {
      {"no folder", [](const std::string&) {}, false},
      {"an empty folder", [](const std::string& b) { std::filesystem::create_directories(b); }, false},
      {"files but no manifest", [](const std::string& b) { write_whole(b + "pixels.qif", "x"); }, false},
      {"the manifest", [](const std::string& b) { write_whole(b + "manifest.tsv", "file\tpixels.bmp\n"); }, true},
  };
  troubleshoot_enabled = 1;
  app_fault_filepath[0] = 0;
  // The cases build on one another in a single folder, so their order counts: the manifest comes
  // last because it makes the folder ready.
  for (const auto& c : cases) {
    c.prepare(base);
    // Emptied for each case, so that a count of 1 below is this case's own error and not the sum
    // of earlier ones.
    error_size = error_it = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(content_folder_ready(), c.ready) << c.name;
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.ready) {
      EXPECT_EQ(out, "") << c.name;
      EXPECT_EQ(error_size, 0) << c.name;
      continue;
    }
    EXPECT_EQ(out.rfind("ERROR\tNo content in " + base + " (manifest.tsv is missing)", 0), 0u)
        << c.name << ": " << out;
    EXPECT_NE(out.find("scripts/run"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    ASSERT_EQ(error_size, 1) << c.name;
    EXPECT_STREQ(app_errors[0].description, "Content folder missing\n") << c.name;
  }
  troubleshoot_enabled = 0;
  // A descriptor below zero means no log was opened, so there is nothing to close.
  if (app_fault_file_pointer >= 0) os::file_close(app_fault_file_pointer);
  app_fault_file_pointer = -1;
  app_fault_filepath[0] = 0;
  error_size = error_it = 0;
}

// Shutdown ends the process, so each code runs in a child.
TEST(Shutdown, ExitCodes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Code 2 is the normal close and gives status 0; 7 comes out as 1, not as itself, and so does
  // the call with a null pointer.
  EXPECT_EXIT(shutdown_with(2), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(shutdown_with(1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(shutdown_with(7), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(shutdown_program(nullptr), ::testing::ExitedWithCode(1), "");
}

TEST(Shutdown, ANormalCloseLeavesTheClosingNote) {
  // Forked as it stands, so that the child writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Must exist before the fork so that the child inherits its set-up; EXPECT_EXIT waits for the
  // child, so the log is complete when read.
  fault_log_capture capture;
  EXPECT_EXIT(shutdown_with(2), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(capture.log().ends_with("\nThe application has exited normally.\n\nNo errors were found during execution."))
      << capture.log();
}

}  // namespace GLIMMERKIN_TEST_FILE
