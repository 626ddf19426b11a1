/*
 * Packs events into codes, keeps the newest in app_errors and writes them out as text. Stored
 * events pass through emplace_back_error_code and then rewrite_for_record, which has the whole
 * file rebuilt or marks the record as waiting. Trace points skip the records and are appended to
 * the open file; its descriptor, trace_start and the two frame flags are shared by the rebuild and
 * the exit paths. While a batch is open, warnings gather there and reach the records through
 * report_batch. With troubleshooting off nothing is stored or written, but the ending severities
 * still call their hooks.
 */
#include "norvane/os/fault_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "norvane/os/storage.h"
#include "os/clock.h"
#include "os/files.h"

namespace {

void default_show_critical_error(const char* line1, const char* line2) {
  std::fprintf(stderr, "ERROR\t%s %s\n", line1, line2);
  std::exit(1);
}

void default_shutdown_program(int exit_code) { std::exit(exit_code); }

// Indexed by event_severity's values, as module_names is by event_module's, so the order must
// follow the enums. The lengths 5 and 10 are passed by hand in generate_severity_str and
// generate_module_str and must grow with the tables.
const char* const severity_names[] = {"TRACE", "WARNING", "CRITICAL_ERROR", "DEBUG", "APPLICATION_SHUTDOWN"};
const char* const module_names[] = {"API",           "VIDEO",           "AUDIO",           "RESOURCE_MANAGER",
                                    "CLOCK",         "STREAM_SOCKET",   "DATAGRAM_SOCKET", "CORE_CONTROLLER",
                                    "CONNECTION_ERROR", "ENTITY"};

constexpr char banner_rule[] = "---------------------------------------------------------\n";  // 57 dashes
constexpr char support_contact[] = "support@glimmerkin.example";

// value is unsigned, so one comparison covers the whole range. Severities 5 to 7 fit in a code but
// have no name here and give N\A.
const char* name_or_na(const char* const* names, unsigned int count, unsigned int value) {
  return value < count ? names[value] : "N\\A";
}

// A failed write closes the file with one line, and the frame writes no more to it: on a full disk
// every write fails, and a line for each would flood the console.
void write_bytes(int& fd, const char* data, size_t n) {
  if (fd < 0 || os::file_write(fd, data, n) == 0) return;
  std::perror("write failed");
  os::file_close(fd);
  fd = -1;
}

void write_text(int& fd, const char* text) { write_bytes(fd, text, std::strlen(text)); }

// Where the frame's trace lines begin in the open file; -1 while it has none.
long long trace_start = -1;

void write_banner(int& fd) {
  write_text(fd, banner_rule);
  write_text(fd, "\t\tApplication Error Log\n");
  write_text(fd, banner_rule);
  write_text(fd, "This error log is generated automatically by Glimmerkin.exe\n\n");
  write_text(fd, "For troubleshooting purposes please submit this report to:\n\n");
  write_text(fd, support_contact);
  write_text(fd, "\n\n");
  write_text(fd, banner_rule);
}

void close_log_file() {
  if (app_fault_file_pointer >= 0) os::file_close(app_fault_file_pointer);
  app_fault_file_pointer = -1;
}

// Opens the log afresh with its banner; -1 when it cannot be written.
int open_fresh_log() {
  close_log_file();
  trace_start = -1;
  // The path is built once and kept, so the program folder must be set before the first log is
  // opened. A path that does not fit is emptied again, and the next call tries anew.
  if (app_fault_filepath[0] == 0) {
    const char* dir = system_storage::get_program_directory();
    size_t n = std::snprintf(app_fault_filepath, sizeof app_fault_filepath, "%s%s", dir, "App_Fault.log");
    if (n >= sizeof app_fault_filepath) {
      app_fault_filepath[0] = 0;
      std::fprintf(stderr, "open failed: the program folder's path is too long\n");
      return -1;
    }
  }
  int fd = -1;
  if (os::file_create(app_fault_filepath, os::file_mode_shared, fd)) {
    std::perror("open failed");
    return -1;
  }
  // write_banner takes fd by reference: after a failed write it is already closed and -1, which is
  // then the result.
  write_banner(fd);
  return fd;
}

// Needs at least one stored record. The newest one alone selects the shutdown text; otherwise
// error_it decides, and it counts the run's records, including those that have since dropped out
// of the array.
const char* error_header() {
  const error_record& newest = app_errors[error_size - 1];
  if (extract_component(24, 7, newest.error_code) == APPLICATION_SHUTDOWN)
    return "The application was terminated due to an unexpected error.\n\n";
  if (error_it == 1) return "An issue have been detected in the application.\n\n";
  return "Multiple issues have been detected in the application.\n\n";
}

// line is reused for each generated piece, so it must hold the largest size a generator may fill,
// 40 bytes.
void write_record(int& fd, const error_record& r) {
  char line[64];
  generate_header_no(line, r.no);
  write_text(fd, line);
  generate_timestamp(line, r.time_text);
  write_text(fd, line);
  generate_severity_str(line, r.error_code);
  write_text(fd, line);
  generate_module_str(line, r.error_code);
  write_text(fd, line);
  write_text(fd, "Error Code: ");
  generate_code_str(line, r.error_code);
  write_text(fd, line);
  write_text(fd, "\nDescription: ");
  write_text(fd, r.description);
  write_text(fd, "\n");
}

// Appends at the end to keep the oldest first. Once 20 are stored the array shifts down by one:
// the 21st record drops number 1 and leaves numbers 2 to 21, since error_it goes on counting.
void emplace_back_error_code(unsigned int code, const char* desc) {
  ++error_it;
  if (error_size == fault_record_count)
    std::memmove(app_errors, app_errors + 1, sizeof(error_record) * (fault_record_count - 1));
  else
    ++error_size;
  error_record& r = app_errors[error_size - 1];
  r.no = error_it;
  r.error_code = code;
  std::snprintf(r.description, sizeof r.description, "%s", desc);
  // Without a clock hook the time is an empty text, not what an earlier record left in this slot.
  r.time_text[0] = 0;
  if (fault_hooks.local_time_text) fault_hooks.local_time_text(r.time_text, sizeof r.time_text, "%Y-%m-%d %H:%M:%S");
}

// A frame rewrites the file for its first warning only; later ones of the same frame wait for the
// next frame's rewrite, so a burst of warnings cannot hold the frame up.
void rewrite_for_record(int severity) {
  if (severity == WARNING && warning_rewrote_frame) {
    records_waiting_for_frame = true;
    return;
  }
  // The reset clears warning_rewrote_frame, so the flag must be set after it; the other way round
  // every warning would rewrite the file. A critical record sets it too, and warnings after it in
  // the frame wait.
  reset_troubleshooting_file_and_append_errors(true);
  warning_rewrote_frame = true;
}

// The bytes of from after its first skip, appended to the log.
void copy_after(int from, long long skip, int& to) {
  char chunk[4096];
  size_t got = 0;
  while (to >= 0 && os::file_read(from, chunk, sizeof chunk, got) == 0 && got > 0) {
    // The skip may span several chunks. With skip 5000 and full reads of 4096, the first chunk is
    // dropped whole, leaving 904, and the second is written from byte 904 on.
    const auto drop = static_cast<size_t>(std::min(skip, static_cast<long long>(got)));
    skip -= static_cast<long long>(drop);
    write_bytes(to, chunk + drop, got - drop);
  }
}

// The exit writes the records still waiting without losing the frame's trace lines: the old file is
// unlinked but read on through its descriptor while the new one is written.
void rewrite_keeping_frame_trace() {
  // Taken before the reset, which sets trace_start to the new file's offset. The two offsets
  // differ when the records above the trace take a different number of bytes, so the old file must
  // be cut at its own.
  const long long skip = trace_start;
  int old = -1;
  if (skip >= 0 && os::file_open_read(app_fault_filepath, old) == 0 && os::remove_file(app_fault_filepath) != 0) {
    os::file_close(old);
    old = -1;
  }
  reset_troubleshooting_file_and_append_errors(true);
  if (old < 0) return;
  copy_after(old, skip, app_fault_file_pointer);
  os::file_close(old);
}

// Writes the code's low 24 bits as six hex digits; the severity is left out because TRACE is 0
// anyway. Module 6, number 1, count 2 gives a tab, 060102 and a line feed. Nothing happens while
// no log is open.
void append_trace_point_to_log(unsigned int code) {
  if (app_fault_file_pointer < 0) return;
  char line[9] = {'\t'};
  for (int i = 0; i < 6; ++i) line[1 + i] = digit_to_hex_char(code >> (20 - 4 * i) & 0xF);
  line[7] = '\n';
  write_text(app_fault_file_pointer, line);
}

// One kind of input warning within the packet being walked: the first description and how many times.
struct input_kind {
  // Kinds are told apart by this code alone; the description plays no part.
  unsigned int code;
  int times;
  bool printed;  // it has an "ERROR\t" line
  char description[fault_description_size];
};

// More kinds than this in one packet are reported as they come; the program has fewer.
constexpr int batch_kinds = 32;
input_kind batch[batch_kinds];
int batch_size = 0;
bool batch_open = false;

// Stores without log_app_event and raises input_records along with error_it, so the difference
// that is compared with fault_log_overflow stays as it was.
void record_input(unsigned int code, const char* desc) {
  if (troubleshoot_enabled == 0) return;
  if (troubleshoot_enabled == 2) std::fputs(desc, stdout);
  emplace_back_error_code(code, desc);
  ++input_records;
  rewrite_for_record(WARNING);
}

// The console line does not depend on troubleshooting; only the record does.
void report_input(unsigned int code, bool printed, const char* desc) {
  if (printed) std::printf("ERROR\t%s", desc);
  record_input(code, desc);
}

// The first description with the count in place of its line feed, cut to leave room for the count.
void report_input_kind(const input_kind& k) {
  if (k.times == 1) return report_input(k.code, k.printed, k.description);
  char count[32];
  const int count_len = std::snprintf(count, sizeof count, " (%d in one packet)\n", k.times);
  int len = static_cast<int>(std::strcspn(k.description, "\n"));
  // Keeps room for the whole count and the terminator. For 12 times the count text has 20
  // characters, so at most 79 of the description stay, and 79 + 20 + 1 fills the 100 bytes
  // exactly.
  len = std::min(len, fault_description_size - 1 - count_len);
  char desc[fault_description_size];
  std::snprintf(desc, sizeof desc, "%.*s%s", len, k.description, count);
  report_input(k.code, k.printed, desc);
}

// A kind seen before only gains a count, and its later descriptions are dropped. If one of its
// callers wanted a console line, the whole kind gets one when it is reported.
void join_batch(unsigned int code, bool printed, const char* desc) {
  for (int i = 0; i < batch_size; ++i) {
    if (batch[i].code != code) continue;
    ++batch[i].times;
    batch[i].printed = batch[i].printed || printed;
    return;
  }
  // Only a new kind meets the full batch; kinds already in it were counted above.
  if (batch_size == batch_kinds) return report_input(code, printed, desc);
  input_kind& k = batch[batch_size++];
  k.code = code;
  k.times = 1;
  k.printed = printed;
  std::snprintf(k.description, sizeof k.description, "%s", desc);
}

// The batch's kinds reach the records; the batch stays open for the rest of the walk.
void report_batch() {
  for (int i = 0; i < batch_size; ++i) report_input_kind(batch[i]);
  batch_size = 0;
}

void input_warning(int module, int no, int count, const char* desc, bool printed = true) {
  const unsigned int code = generate_code(WARNING, module, no, count);
  if (batch_open)
    join_batch(code, printed, desc);
  else
    report_input(code, printed, desc);
}

void input_warning_formatted(int module, int no, int count, const char* fmt, ...) {
  char desc[200];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(desc, sizeof desc, fmt, args);
  va_end(args);
  input_warning(module, no, count, desc);
}

// With troubleshooting off the text is never formatted, but the severity still takes effect.
// Otherwise up to 199 characters are formatted; the echo shows them all, while a record keeps 99.
int log_formatted(int severity, int module, int no, int count, const char* fmt, ...) {
  if (troubleshoot_enabled == 0) {
    check_event_severity(severity);
    return 0;
  }
  char desc[200];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(desc, sizeof desc, fmt, args);
  va_end(args);
  return log_app_event(severity, module, no, count, desc);
}

}  // namespace

const fault_log_hooks default_fault_hooks = {default_show_critical_error, default_shutdown_program,
                                             os::local_time_text};
fault_log_hooks fault_hooks = default_fault_hooks;

error_record app_errors[fault_record_count];
int error_size = 0;
int error_it = 0;
int troubleshoot_enabled = 0;
char app_fault_filepath[4096];
int app_fault_file_pointer = -1;
int app_cycle_it = 0;
bool warning_rewrote_frame = false;
bool records_waiting_for_frame = false;
int input_records = 0;

// Order matters here: the record is stored and the file rewritten before check_event_severity,
// whose hooks may end the program. DEBUG matches neither branch and leaves no trace beyond the
// echo.
int log_app_event(int severity, int module, int no, int count, const char* desc) {
  if (troubleshoot_enabled == 0) {
    // A critical error or shutdown must end the program even when nothing is logged.
    check_event_severity(severity);
    return 0;
  }
  unsigned int code = generate_code(severity, module, no, count);
  // A joined warning has no record yet, so error_it comes back unchanged. When the batch is
  // reported it counts as an input record, although it came through this call.
  if (severity == WARNING && batch_open) {
    join_batch(code, false, desc);
    return error_it;
  }
  // A record that ends the program comes after what the walk held back, which it would otherwise lose.
  if (severity == CRITICAL_ERROR || severity == APPLICATION_SHUTDOWN) report_batch();
  if (troubleshoot_enabled == 2) std::fputs(desc, stdout);
  if (severity == TRACE) {
    append_trace_point_to_log(code);
  } else if (severity == WARNING || severity == CRITICAL_ERROR || severity == APPLICATION_SHUTDOWN) {
    emplace_back_error_code(code, desc);
    rewrite_for_record(severity);
  }
  check_event_severity(severity);
  // Tests for equality, so it fires once: the nested call stores a record of its own, which moves
  // the difference from 9998 to 9999 before the same test runs inside it.
  if (error_it - input_records == fault_log_overflow)
    log_app_event(CRITICAL_ERROR, API, 0, 0, "Log overflow and critical error threshold.\n");
  return error_it;
}

int log_app_event(int severity, int module, int no, int count, const char* fmt, const char* s) {
  return log_formatted(severity, module, no, count, fmt, s);
}

int log_app_event(int severity, int module, int no, int count, const char* fmt, const char* s1, const char* s2) {
  return log_formatted(severity, module, no, count, fmt, s1, s2);
}

int log_app_event(int severity, int module, int no, int count, const char* fmt, int value) {
  return log_formatted(severity, module, no, count, fmt, value);
}

void open_input_batch() { batch_open = true; }

void close_input_batch() {
  batch_open = false;
  report_batch();
}

// The batch goes first, because reporting it can itself set records_waiting_for_frame, which is
// tested next.
void write_records_held_back() {
  report_batch();
  if (records_waiting_for_frame) rewrite_keeping_frame_trace();
}

void log_input_warning(int module, int no, int count, const char* desc) { input_warning(module, no, count, desc); }

void log_input_warning(int module, int no, int count, const char* fmt, const char* s) {
  input_warning_formatted(module, no, count, fmt, s);
}

void log_input_warning(int module, int no, int count, const char* fmt, int value) {
  input_warning_formatted(module, no, count, fmt, value);
}

void log_input_warning(int module, int no, int count, const char* fmt, int value1, int value2) {
  input_warning_formatted(module, no, count, fmt, value1, value2);
}

void record_input_warning(int module, int no, int count, const char* desc) {
  input_warning(module, no, count, desc, false);
}

// Rebuilds the log from app_errors, so the waiting flags can be cleared: every stored record is
// about to be written. The trace section is opened only while the application runs, and trace
// points are then appended below it until the next rebuild.
void reset_troubleshooting_file_and_append_errors(bool app_is_running) {
  if (troubleshoot_enabled == 0) return;
  warning_rewrote_frame = false;
  records_waiting_for_frame = false;
  app_fault_file_pointer = open_fresh_log();
  // A reference to the global, so a write that fails closes the log for the trace points as well.
  int& fd = app_fault_file_pointer;
  if (fd < 0) return;
  if (error_size > 0) {
    write_text(fd, error_header());
    for (int i = 0; i < error_size; ++i) write_record(fd, app_errors[i]);
  }
  if (app_is_running) {
    if (error_size == 0) write_text(fd, "An error may have occurred during use.\n\n");
    write_text(fd, "Trace Info:\n");
    ++app_cycle_it;
    // The size right after the heading is where the first trace line will start. If the heading
    // failed or the size is unknown, -1 tells the exit path that there is no trace to keep.
    if (fd < 0 || os::file_size(fd, trace_start) != 0) trace_start = -1;
  }
}

// Held-back records are written first, since they can raise error_size from 0. With any record
// stored the log stays as it is; the text about a normal exit replaces it only when there is none.
void program_exited_with_manual_shutdown() {
  if (troubleshoot_enabled == 0) return;
  write_records_held_back();
  if (error_size > 0) return;
  int fd = open_fresh_log();
  if (fd < 0) return;
  write_text(fd, "The application has exited normally.\n\nNo errors were found during execution.");
  if (fd >= 0) os::file_close(fd);
}

// TRACE, WARNING and DEBUG pass through. The ending severities also return to the caller when
// their hook is unset or comes back.
void check_event_severity(int severity) {
  if (severity == CRITICAL_ERROR)
    fatal_error();
  else if (severity == APPLICATION_SHUTDOWN)
    unexpected_shutdown();
}

void fatal_error() {
  if (fault_hooks.show_critical_error) fault_hooks.show_critical_error("A critical error", "has occurred.");
}

void unexpected_shutdown() {
  if (fault_hooks.shutdown_program) fault_hooks.shutdown_program(1);
}

// Example: WARNING, RESOURCE_MANAGER, number 1, count 0 gives 0x01030100. The casts come before
// the shifts so that these work on unsigned values. Out-of-range calls all share code 0, which
// reads back as TRACE and API.
unsigned int generate_code(int severity, int module, int no, int count) {
  if (severity < 0 || severity > 7 || module < 0 || module > 255 || no < 0 || no > 255 || count < 0 || count > 255)
    return 0;
  return static_cast<unsigned int>(severity) << 24 | static_cast<unsigned int>(module) << 16 |
         static_cast<unsigned int>(no) << 8 | static_cast<unsigned int>(count);
}

// bits is a mask, not a number of bits: 7 for the severity, 255 for the other fields. Shifting
// 0x01030100 by 16 leaves 0x0103, and the mask 255 gives module 3.
unsigned int extract_component(int shift, unsigned int bits, unsigned int code) { return code >> shift & bits; }

char digit_to_hex_char(unsigned int digit) { return digit < 16 ? "0123456789ABCDEF"[digit] : '?'; }

void generate_code_str(char* out, unsigned int code) {
  out[0] = '0';
  out[1] = 'x';
  for (int i = 0; i < 8; ++i) out[2 + i] = digit_to_hex_char(code >> (28 - 4 * i) & 0xF);
  out[10] = 0;
}

// Pads to four digits and never cuts: 7 becomes 0007, and 12345 stays whole.
void generate_header_no(char* out, int n) { std::snprintf(out, fault_header_size, "[Error #%04d]\n", n); }

void generate_timestamp(char* out, const char* time_text) { std::snprintf(out, 32, "Time: %s\n", time_text); }

void generate_severity_str(char* out, unsigned int code) {
  std::snprintf(out, 40, "Severity: %s\n", name_or_na(severity_names, 5, extract_component(24, 7, code)));
}

void generate_module_str(char* out, unsigned int code) {
  std::snprintf(out, 40, "Module: %s\n", name_or_na(module_names, 10, extract_component(16, 255, code)));
}
