/*
 * Drives the fault log through its event calls and compares the resulting file, the in-memory
 * records and the hook calls with exact expectations. The log keeps its state in globals, so a
 * fixture resets them around each of its tests and swaps the hooks for fakes that only take notes.
 * A test usually begins a frame with the reset call, logs events, then reads the file back. Later
 * tests group input warnings by packet and check the overflow limit, failing files and the packing
 * of event codes.
 */
#include "norvane/os/fault_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <string>
#include <vector>

#include "norvane/os/storage.h"
#include "os/files.h"
#include "tests/norvane/temp_folder.h"

namespace GLIMMERKIN_TEST_FILE {

// The fakes are plain functions with no context argument, so what they receive is kept in these
// namespace-level vectors, which SetUp empties.
std::vector<std::string> critical_lines;
std::vector<int> shutdown_codes;

void fake_critical(const char* a, const char* b) { critical_lines.push_back(std::string(a) + "|" + b); }
void fake_shutdown(int code) { shutdown_codes.push_back(code); }
std::string asked_format;
// Gives every record the same time, so whole files can be compared. It returns the text length,
// 19, and keeps the requested format for a test to check.
size_t fixed_clock(char* out, size_t capacity, const char* format) {
  asked_format = format;
  return static_cast<size_t>(std::snprintf(out, capacity, "2026-12-12 09:05:07"));
}

const std::string rule(57, '-');
// Most tests compare the file from its first byte, so a change to the log's opening text has to be
// repeated here.
const std::string banner = rule + "\n\t\tApplication Error Log\n" + rule +
                           "\nThis error log is generated automatically by Glimmerkin.exe\n\n"
                           "For troubleshooting purposes please submit this report to:\n\n"
                           "support@glimmerkin.example\n\n" +
                           rule + "\n";

// Builds the expected text of one record. Only the header line comes from the production code; its
// format is checked separately in RecordLines.
std::string record(int no, const std::string& severity, const std::string& module, const std::string& code,
                   const std::string& desc) {
  char head[fault_header_size];
  generate_header_no(head, no);
  return std::string(head) + "Time: 2026-12-12 09:05:07\nSeverity: " + severity + "\nModule: " + module +
         "\nError Code: " + code + "\nDescription: " + desc + "\n";
}

class FaultLog : public ::testing::Test {
 protected:
  temp_folder dir;
  std::string log_file;

  void SetUp() override {
    system_storage::establish_program_filepath((dir.path + "glimmerkin").c_str());
    log_file = dir / "App_Fault.log";
    // Set before any event is logged, so that a critical or shutdown event adds to the vectors
    // above instead of running the default hooks.
    fault_hooks = {fake_critical, fake_shutdown, fixed_clock};
    critical_lines.clear();
    shutdown_codes.clear();
    // These globals outlive a test. Without the reset, record numbers would continue from the
    // previous test and a leftover frame flag could hold back a rewrite.
    error_size = error_it = app_cycle_it = input_records = 0;
    warning_rewrote_frame = records_waiting_for_frame = false;
    // Cleared so the path used by the previous test, such as /dev/full, does not carry over; the
    // log is then expected in this test's own folder.
    app_fault_filepath[0] = 0;
    troubleshoot_enabled = 1;
  }
  void TearDown() override {
    // The log may still be open here, since trace lines are appended between rewrites. It is
    // closed before the descriptor is overwritten with -1, or it would leak.
    if (app_fault_file_pointer >= 0) os::file_close(app_fault_file_pointer);
    app_fault_file_pointer = -1;
    troubleshoot_enabled = 0;
    fault_hooks = default_fault_hooks;
    error_size = error_it = input_records = 0;
    app_fault_filepath[0] = 0;
  }
  std::string log() const { return read_whole(log_file); }
};

TEST_F(FaultLog, FrameWithoutRecordsShowsBannerAndTracePoints) {
  reset_troubleshooting_file_and_append_errors(true);
  log_app_event(TRACE, STREAM_SOCKET, 2, 3, "socket polled\n");
  log_app_event(TRACE, API, 1, 4, "frame begun\n");
  log_app_event(DEBUG, VIDEO, 1, 1, "not recorded\n");
  // A trace line is module, number and count as two hex digits each: STREAM_SOCKET is 5, so 5, 2,
  // 3 gives 050203. The DEBUG event leaves no line.
  EXPECT_EQ(log(), banner + "An error may have occurred during use.\n\nTrace Info:\n\t050203\n\t000104\n");
  // One rewrite has happened, the one from the reset; the trace lines were appended without
  // another and do not count as records.
  EXPECT_EQ(app_cycle_it, 1);
  EXPECT_EQ(error_it, 0);
}

TEST_F(FaultLog, HeaderFollowsTheRecords) {
  reset_troubleshooting_file_and_append_errors(true);
  EXPECT_EQ(log_app_event(WARNING, AUDIO, 3, 1, "Sound missing\n"), 1);
  // The code packs severity 1, module 2, then 3 and 1, one byte each, giving 0x01020301.
  std::string first = record(1, "WARNING", "AUDIO", "0x01020301", "Sound missing\n");
  EXPECT_EQ(log(), banner + "An issue have been detected in the application.\n\n" + first + "Trace Info:\n");
  EXPECT_EQ(asked_format, "%Y-%m-%d %H:%M:%S");

  // The frame's rewrite was already used by the first warning, so this one reaches the file only
  // through the reset that follows.
  log_app_event(WARNING, ENTITY, 0, 0, "Second\n");
  reset_troubleshooting_file_and_append_errors(true);  // the next frame
  std::string second = record(2, "WARNING", "ENTITY", "0x01090000", "Second\n");
  EXPECT_EQ(log(), banner + "Multiple issues have been detected in the application.\n\n" + first + second +
                       "Trace Info:\n");

  log_app_event(APPLICATION_SHUTDOWN, VIDEO, 0, 2, "Window could not be created!\n");
  // The sentence under the banner follows the records held: one warning, several warnings, or,
  // once a shutdown event is among them, a terminated application.
  std::string third = record(3, "APPLICATION_SHUTDOWN", "VIDEO", "0x04010002", "Window could not be created!\n");
  EXPECT_EQ(log(), banner + "The application was terminated due to an unexpected error.\n\n" + first + second +
                       third + "Trace Info:\n");
  EXPECT_EQ(shutdown_codes, std::vector<int>{1});
  EXPECT_TRUE(critical_lines.empty());
}

TEST_F(FaultLog, KeepsTheLastTwentyRecords) {
  // No frame is begun first, so all but the first of these warnings wait in memory until the reset
  // below writes them.
  for (int i = 1; i <= 25; ++i) log_app_event(WARNING, CLOCK, i, 0, "late frame %d\n", i);
  reset_troubleshooting_file_and_append_errors(true);
  // error_size is the number of records held and stops at 20, while error_it counts every record
  // made. Of 25, numbers 1 to 5 are dropped and 6 to 25 remain, still under their own numbers.
  EXPECT_EQ(error_size, 20);
  EXPECT_EQ(error_it, 25);
  std::string expected = banner + "Multiple issues have been detected in the application.\n\n";
  for (int i = 6; i <= 25; ++i) {
    char code[11];
    generate_code_str(code, generate_code(WARNING, CLOCK, i, 0));
    expected += record(i, "WARNING", "CLOCK", code, "late frame " + std::to_string(i) + "\n");
  }
  EXPECT_EQ(log(), expected + "Trace Info:\n");
}

// A frame's first warning is in the file at once; the rest of that frame's warnings wait for the
// next frame's rewrite, so a burst of warnings costs one rewrite and keeps the frame's trace.
TEST_F(FaultLog, WarningsRewriteTheFileAtMostOnceAFrame) {
  reset_troubleshooting_file_and_append_errors(true);
  log_app_event(WARNING, STREAM_SOCKET, 1, 0, "first\n");
  // Taken after the first warning has caused its rewrite, so any later increase would come from
  // the burst.
  const int rewrites = app_cycle_it;
  log_app_event(TRACE, STREAM_SOCKET, 2, 3, "socket polled\n");
  for (int i = 0; i < 1000; ++i) log_app_event(WARNING, API, 0, 0, "burst %d\n", i);
  EXPECT_EQ(app_cycle_it, rewrites);
  // Waiting warnings are still counted at once: 1 first plus 1000 in the burst.
  EXPECT_EQ(error_it, 1001);
  std::string now = log();
  EXPECT_NE(now.find("Description: first\n"), std::string::npos);
  EXPECT_EQ(now.find("burst"), std::string::npos);
  // A rewrite during the burst would have started the file again; the trace line appended after
  // the first warning is still there.
  EXPECT_NE(now.find("Trace Info:\n\t050203\n"), std::string::npos) << now;

  reset_troubleshooting_file_and_append_errors(true);
  now = log();
  // Burst i is record i + 2, so burst 999 is record 1001, the newest, and is among the twenty
  // kept.
  EXPECT_NE(now.find("Description: burst 999\n"), std::string::npos);
  EXPECT_NE(now.find("[Error #1001]"), std::string::npos);
  // A new frame may rewrite again for its first warning; an ending event is always written at once.
  log_app_event(WARNING, API, 0, 0, "next frame\n");
  EXPECT_NE(log().find("Description: next frame\n"), std::string::npos);
  log_app_event(APPLICATION_SHUTDOWN, VIDEO, 0, 2, "ending\n");
  EXPECT_NE(log().find("Description: ending\n"), std::string::npos);
}

TEST_F(FaultLog, NormalExitWritesWarningsStillWaiting) {
  reset_troubleshooting_file_and_append_errors(true);
  log_app_event(WARNING, API, 0, 0, "written\n");
  log_app_event(WARNING, API, 0, 0, "waiting\n");
  program_exited_with_manual_shutdown();
  EXPECT_NE(log().find("Description: waiting\n"), std::string::npos);
}

TEST_F(FaultLog, NormalExitAfterAFrameOfTwoWarningsKeepsTheFramesTraceLines) {
  reset_troubleshooting_file_and_append_errors(true);
  log_app_event(WARNING, API, 0, 0, "written\n");
  log_app_event(TRACE, STREAM_SOCKET, 2, 3, "socket polled\n");
  log_app_event(WARNING, AUDIO, 3, 1, "waiting\n");
  log_app_event(TRACE, API, 1, 4, "frame goes on\n");
  program_exited_with_manual_shutdown();
  // The exit has to rewrite the file to add the waiting warning, yet both trace lines survive, in
  // order and below the records, including the one logged after that warning.
  EXPECT_EQ(log(), banner + "Multiple issues have been detected in the application.\n\n" +
                       record(1, "WARNING", "API", "0x01000000", "written\n") +
                       record(2, "WARNING", "AUDIO", "0x01020301", "waiting\n") + "Trace Info:\n\t050203\n\t000104\n");
}

TEST_F(FaultLog, NormalExitWithoutRecords) {
  reset_troubleshooting_file_and_append_errors(true);
  program_exited_with_manual_shutdown();
  // With no records the exit text replaces the whole frame, so there is no Trace Info heading
  // either.
  EXPECT_EQ(log(), banner + "The application has exited normally.\n\nNo errors were found during execution.");
}

TEST_F(FaultLog, NormalExitKeepsRecordsWhenThereAreSome) {
  // Logged without a preceding reset: the first warning creates the file by itself.
  log_app_event(WARNING, API, 0, 0, "kept\n");
  program_exited_with_manual_shutdown();
  EXPECT_NE(log().find("Description: kept\n"), std::string::npos);
}

TEST_F(FaultLog, SeverityEffectsReachTheirHooksWithTracingOff) {
  troubleshoot_enabled = 0;
  // With tracing off the call returns 0 and stores nothing, but the severity still acts: critical
  // goes to the critical hook and shutdown to the shutdown hook with code 1.
  EXPECT_EQ(log_app_event(CRITICAL_ERROR, CONNECTION_ERROR, 0, 6, "lost\n"), 0);
  EXPECT_EQ(log_app_event(APPLICATION_SHUTDOWN, VIDEO, 0, 0, "Renderer could not be created! (%s)\n", "x"), 0);
  EXPECT_EQ(critical_lines, std::vector<std::string>{"A critical error|has occurred."});
  EXPECT_EQ(shutdown_codes, std::vector<int>{1});
  EXPECT_EQ(error_it, 0);
  EXPECT_FALSE(std::filesystem::exists(log_file));
}

TEST_F(FaultLog, CriticalErrorIsRecordedThenShown) {
  log_app_event(CRITICAL_ERROR, CONNECTION_ERROR, 0, 6, "Connection lost\n");
  // Severity 2, module 8, then 0 and 6 pack into 0x02080006.
  EXPECT_NE(log().find("Severity: CRITICAL_ERROR\nModule: CONNECTION_ERROR\nError Code: 0x02080006\n"),
            std::string::npos);
  EXPECT_EQ(critical_lines.size(), 1u);
}

TEST_F(FaultLog, EchoModePrintsTheDescription) {
  // Level 2 also prints the description to stdout, even for a DEBUG event, which at level 1 leaves
  // no trace in the file.
  troubleshoot_enabled = 2;
  testing::internal::CaptureStdout();
  log_app_event(DEBUG, API, 0, 0, "echoed text\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "echoed text\n");
}

TEST_F(FaultLog, DefaultClockStampsRecordsWithLocalTime) {
  // Only the clock goes back to the real one; the other hooks stay fake.
  fault_hooks.local_time_text = default_fault_hooks.local_time_text;
  log_app_event(WARNING, API, 0, 0, "stamped\n");
  // The real time cannot be predicted, so only its form is checked: d stands for any digit and
  // other characters must match themselves.
  const std::string shape = "dddd-dd-dd dd:dd:dd";
  std::string text = app_errors[0].time_text;
  ASSERT_EQ(text.size(), shape.size()) << text;
  for (size_t i = 0; i < shape.size(); ++i) {
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    bool fits = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == shape[i];
    EXPECT_TRUE(fits) << text;
  }
}

TEST_F(FaultLog, LongDescriptionsAreCut) {
  std::string long_text(150, 'x');
  log_app_event(WARNING, API, 0, 0, "%s", long_text.c_str());
  // 99 characters are kept of the 150, and the text still ends properly.
  EXPECT_EQ(std::string(app_errors[0].description), std::string(99, 'x'));
}

TEST_F(FaultLog, OverflowEndsTheGameOnce) {
  // One below the limit L: the warning brings the count to L, which adds the overflow record and
  // makes it L + 1. That extra record must not set off another, so the critical hook runs once.
  error_it = fault_log_overflow - 1;
  log_app_event(WARNING, API, 0, 0, "one too many\n");
  EXPECT_EQ(error_it, fault_log_overflow + 1);
  EXPECT_EQ(critical_lines.size(), 1u);
  EXPECT_EQ(std::string(app_errors[error_size - 1].description), "Log overflow and critical error threshold.\n");
}

// Collects the held descriptions by index, which is oldest first as long as no more than twenty
// records were made.
std::vector<std::string> descriptions() {
  std::vector<std::string> out;
  for (int i = 0; i < error_size; ++i) out.push_back(app_errors[i].description);
  return out;
}

// A packet's warnings: each kind printed and recorded once, when the walk ends, with its count; a
// plain warning inside the walk joins without a line of its own.
TEST_F(FaultLog, InputWarningsAreReportedOnceAKindAPacket) {
  testing::internal::CaptureStdout();
  open_input_batch();
  for (int i = 0; i < 400; ++i) log_input_warning(API, 9, 1, "chat line cut to %d bytes\n", 207);
  // An ordinary warning inside an open batch is grouped like the input warnings, but at the close
  // it is only recorded, not printed.
  for (int i = 0; i < 3; ++i) log_app_event(WARNING, STREAM_SOCKET, 6, 0, "Message short of fields (%s)\n", "x");
  log_input_warning(STREAM_SOCKET, 4, 5, "unpack_map: no map profile for level %i\n", 99);
  // Until the batch closes, nothing is recorded or printed.
  EXPECT_EQ(error_it, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  close_input_batch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\tchat line cut to 207 bytes (400 in one packet)\n"
            "ERROR\tunpack_map: no map profile for level 99\n");
  // Records follow the order in which each kind first appeared. The count goes before the newline
  // and is left out when a kind came only once.
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"chat line cut to 207 bytes (400 in one packet)\n",
                                                      "Message short of fields (x) (3 in one packet)\n",
                                                      "unpack_map: no map profile for level 99\n"}));
  EXPECT_EQ(app_errors[0].error_code, generate_code(WARNING, API, 9, 1));
  // Counts the records that came from a batch, including the ordinary warning; the overflow check
  // depends on this number.
  EXPECT_EQ(input_records, 3);

  // The next packet starts afresh; outside a walk each is reported as it comes.
  testing::internal::CaptureStdout();
  open_input_batch();
  log_input_warning(API, 9, 1, "chat line cut to %d bytes\n", 207);
  close_input_batch();
  log_input_warning(API, 9, 1, "chat line cut to %d bytes\n", 207);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\tchat line cut to 207 bytes\nERROR\tchat line cut to 207 bytes\n");
  // Three from the first packet, one from the second and one logged outside a batch.
  EXPECT_EQ(error_it, 5);
}

// A packet may cause every kind of input warning the program has, each many times: still a line a kind.
TEST_F(FaultLog, APacketOfManyKindsPrintsALineAKind) {
  testing::internal::CaptureStdout();
  open_input_batch();
  // The kinds are interleaved, so repeats are never neighbours and each must be matched against
  // all kinds seen so far. There are also more kinds than the twenty records the log holds.
  for (int i = 0; i < 10; ++i)
    for (int kind = 0; kind < 24; ++kind) log_input_warning(API, 20 + kind, 0, "kind %d\n", kind);
  close_input_batch();
  std::string want;
  for (int kind = 0; kind < 24; ++kind) want += "ERROR\tkind " + std::to_string(kind) + " (10 in one packet)\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
}

TEST_F(FaultLog, AnInputWarningsCountIsKeptWhenItsDescriptionIsCut) {
  const std::string long_text(150, 'x');
  open_input_batch();
  // Logged twice because a single occurrence would get no count.
  for (int i = 0; i < 2; ++i) log_app_event(WARNING, API, 0, 0, "%s\n", long_text.c_str());
  close_input_batch();
  const std::string suffix = " (2 in one packet)\n";
  // The suffix is 19 characters long, so 80 of the 99 are left for the text: the description is
  // shortened, not the count.
  EXPECT_EQ(std::string(app_errors[0].description), std::string(99 - suffix.size(), 'x') + suffix);
}

// However long a server floods, its warnings never reach the overflow; the program's own still do.
TEST_F(FaultLog, InputWarningsNeverEndTheProgram) {
  // Five batches and five single warnings make ten input records, taking error_it from L - 1 to L
  // + 9. Setting those ten aside leaves L - 1, so the program's own next warning is the one that
  // reaches the limit L.
  error_it = fault_log_overflow - 1;
  testing::internal::CaptureStdout();
  for (int packet = 0; packet < 5; ++packet) {
    open_input_batch();
    for (int i = 0; i < 400; ++i) log_input_warning(API, 9, 1, "chat line cut\n");
    close_input_batch();
  }
  for (int i = 0; i < 5; ++i) log_input_warning(API, 9, 1, "chat line cut\n");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(critical_lines.empty());
  EXPECT_EQ(error_it, fault_log_overflow + 9);
  EXPECT_EQ(input_records, 10);
  log_app_event(WARNING, API, 0, 0, "the program's own\n");
  EXPECT_EQ(critical_lines.size(), 1u);
}

TEST_F(FaultLog, InputWarningLinesAreThrottledWithTracingOff) {
  troubleshoot_enabled = 0;
  testing::internal::CaptureStdout();
  open_input_batch();
  for (int i = 0; i < 400; ++i) log_input_warning(API, 9, 1, "chat line cut\n");
  close_input_batch();
  // Grouping does not depend on tracing: the console still gets one line with the count, while no
  // record or file is made.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tchat line cut (400 in one packet)\n");
  EXPECT_EQ(error_it, 0);
  EXPECT_FALSE(std::filesystem::exists(log_file));
}

TEST_F(FaultLog, AnUnwritableLogIsSkipped) {
  std::filesystem::create_directory(log_file);  // a folder in the file's place
  testing::internal::CaptureStderr();
  log_app_event(WARNING, API, 0, 0, "still counted\n");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("open failed"), std::string::npos);
  // The record is stored in memory even though the file could not be opened.
  EXPECT_EQ(error_it, 1);
}

// A full disk: the first failed write closes the file with one line, and the frame writes no more.
TEST_F(FaultLog, ALogOnAFullDiskPrintsOneLineAFrame) {
  // On Linux, /dev/full opens normally but every write fails as if the disk were full.
  std::snprintf(app_fault_filepath, sizeof app_fault_filepath, "/dev/full");
  testing::internal::CaptureStderr();
  log_app_event(WARNING, API, 0, 0, "first\n");
  // The failed rewrite has closed the file, so these trace lines have nowhere to go and must not
  // print an error each.
  for (int i = 0; i < 50; ++i) log_app_event(TRACE, API, 1, 4, "frame goes on\n");
  // A critical event is written at once even after the frame's first warning, so it causes the
  // second attempt and the second error line.
  log_app_event(CRITICAL_ERROR, API, 0, 0, "stops the game\n");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;  // one for each rewrite
  EXPECT_EQ(err.find("write failed"), 0u) << err;
  EXPECT_EQ(app_fault_file_pointer, -1);
  EXPECT_EQ(error_it, 2);
}

// Severity takes 3 bits and the other parts 8 bits each: 2, 5, 0, 6 gives 0x02050006. If any part
// is out of range, like severity 8, module 256 or number -1, the whole code is 0 rather than a
// value spilling into its neighbour.
TEST(EventCode, PacksAndPrints) {
  struct {
    int severity, module, no, count;
    unsigned int code;
    const char* text;
  } cases[] = {
      {2, 5, 0, 6, 0x02050006u, "0x02050006"}, {7, 255, 255, 255, 0x07FFFFFFu, "0x07FFFFFF"},
      {8, 0, 0, 0, 0u, "0x00000000"},          {1, 256, 0, 0, 0u, "0x00000000"},
      {1, 0, -1, 0, 0u, "0x00000000"},         {0, 0, 1, 4, 0x00000104u, "0x00000104"},
  };
  for (const auto& c : cases) {
    unsigned int code = generate_code(c.severity, c.module, c.no, c.count);
    EXPECT_EQ(code, c.code);
    // Ten characters for 0x and eight digits, plus the terminator.
    char text[11];
    generate_code_str(text, code);
    EXPECT_STREQ(text, c.text);
  }
  // Shifts right, then masks: 0x02050006 shifted by 24 and masked with 7 gives 2.
  EXPECT_EQ(extract_component(24, 7, 0x02050006u), 2u);
  EXPECT_EQ(extract_component(16, 255, 0x02050006u), 5u);
  EXPECT_EQ(digit_to_hex_char(16), '?');
}

TEST(EventCode, RecordLines) {
  char line[64];
  // Numbers are padded to four digits but never cut. The lowest int gives the longest header, 21
  // characters plus the terminator, which fault_header_size must hold; it is written as a
  // subtraction because 2147483648 does not fit an int.
  const struct {
    int no;
    const char* text;
  } headers[] = {{42, "[Error #0042]\n"},
                 {99999, "[Error #99999]\n"},
                 {100000, "[Error #100000]\n"},
                 {2147483647, "[Error #2147483647]\n"},
                 {-2147483647 - 1, "[Error #-2147483648]\n"}};
  for (const auto& h : headers) {
    char head[fault_header_size];
    generate_header_no(head, h.no);
    EXPECT_STREQ(head, h.text);
  }
  // Severity 5 and module 10 fit their fields but have no name, so they print as N\A instead of
  // indexing past the known names.
  generate_severity_str(line, 0x05000000u);
  EXPECT_STREQ(line, "Severity: N\\A\n");
  generate_module_str(line, 0x000A0000u);
  EXPECT_STREQ(line, "Module: N\\A\n");
  generate_module_str(line, 0x00030000u);
  EXPECT_STREQ(line, "Module: RESOURCE_MANAGER\n");
}

}  // namespace GLIMMERKIN_TEST_FILE
