#pragma once
#include <cstddef>

// The fault log: every notable step and every problem is an event (severity, module, number, count,
// description). While troubleshooting is on, "App_Fault.log" in the program folder is rewritten at the
// start of every frame with the last twenty warnings and errors and the trace points of that frame.
// A record rewrites it at once, but a warning only when it is the frame's first: the frame's later
// warnings reach the file with the next frame (or whatever ends the program first).

enum event_severity : int {
  TRACE = 0,                 // a trace point of the current frame
  WARNING = 1,               // stored as a record
  CRITICAL_ERROR = 2,        // stored, then the critical-error screen
  DEBUG = 3,                 // only echoed
  APPLICATION_SHUTDOWN = 4,  // stored, then the program ends with code 1
};

enum event_module : int {
  API = 0,
  VIDEO = 1,
  AUDIO = 2,
  RESOURCE_MANAGER = 3,
  CLOCK = 4,
  STREAM_SOCKET = 5,
  DATAGRAM_SOCKET = 6,
  CORE_CONTROLLER = 7,
  CONNECTION_ERROR = 8,
  ENTITY = 9,
};

inline constexpr int fault_record_count = 20;
inline constexpr int fault_description_size = 100;  // 99 characters and the terminator
inline constexpr int fault_log_overflow = 9998;
inline constexpr int fault_time_size = 20;  // "YYYY-MM-DD HH:MM:SS"
inline constexpr int fault_header_size = 22;  // "[Error #-2147483648]\n" and the terminator

struct error_record {
  int no;
  unsigned int error_code;
  char description[fault_description_size];
  char time_text[fault_time_size];  // local time when it was recorded, "%Y-%m-%d %H:%M:%S"
};

// Calls out of the engine; start-up fills them, tests with fakes.
struct fault_log_hooks {
  void (*show_critical_error)(const char* line1, const char* line2);  // never expected to return
  void (*shutdown_program)(int exit_code);
  // The wall clock of the records: the local time formatted by strftime's format, as os::local_time_text.
  size_t (*local_time_text)(char* out, size_t capacity, const char* format);
};
extern fault_log_hooks fault_hooks;
extern const fault_log_hooks default_fault_hooks;

extern error_record app_errors[fault_record_count];  // oldest first
extern int error_size;
extern int error_it;
extern int troubleshoot_enabled;  // 0 off, 1 on, 2 on and echoing every description
extern char app_fault_filepath[4096];
extern int app_fault_file_pointer;  // open descriptor of the log, -1 when none
extern int app_cycle_it;
extern bool warning_rewrote_frame;      // a warning has rewritten the file since the frame began
extern bool records_waiting_for_frame;  // records not yet in the file
extern int input_records;               // records of input warnings, which never count toward the overflow

// Returns error_it while troubleshooting is on, else 0. Descriptions reach the file as they stand, so
// they never carry a secret (access code, credential hash). Descriptions end with a line feed.
int log_app_event(int severity, int module, int no, int count, const char* desc);
// The description is a format with one text, two texts or one integer (formatted into 200 characters).
int log_app_event(int severity, int module, int no, int count, const char* fmt, const char* s);
int log_app_event(int severity, int module, int no, int count, const char* fmt, const char* s1, const char* s2);
int log_app_event(int severity, int module, int no, int count, const char* fmt, int value);

// Warnings the server's input causes never count toward fault_log_overflow, so no server can end the
// program through the log. The walk of a received packet opens a batch; inside it each kind of warning
// (module, number, count) is printed and recorded once, when the batch closes, with how many times the
// packet caused it, so a flood costs a line and a record a packet. log_input_warning prints its
// description as an "ERROR\t" line and records it (at once outside a batch); a WARNING given to
// log_app_event inside a batch joins the batch as well, without a line.
void open_input_batch();
void close_input_batch();
void log_input_warning(int module, int no, int count, const char* desc);
void log_input_warning(int module, int no, int count, const char* fmt, const char* s);
void log_input_warning(int module, int no, int count, const char* fmt, int value);
void log_input_warning(int module, int no, int count, const char* fmt, int value1, int value2);
// As log_input_warning, without the line: for a warning whose line the caller prints in its own words.
void record_input_warning(int module, int no, int count, const char* desc);
// The batch's kinds and the frame's waiting records reach the file now, the batch staying open: for
// an end that never returns to the walk or the frame. A CRITICAL_ERROR or APPLICATION_SHUTDOWN
// reports the batch before itself.
void write_records_held_back();

void reset_troubleshooting_file_and_append_errors(bool app_is_running);
void program_exited_with_manual_shutdown();
void check_event_severity(int severity);
void fatal_error();
void unexpected_shutdown();

// Severity in bits 31-24 (0..7), module 23-16, number 15-8, count 7-0; a field out of range gives 0.
unsigned int generate_code(int severity, int module, int no, int count);
unsigned int extract_component(int shift, unsigned int bits, unsigned int code);
char digit_to_hex_char(unsigned int digit);
void generate_code_str(char* out, unsigned int code);                   // 11 bytes
void generate_header_no(char* out, int n);                              // fault_header_size bytes
void generate_timestamp(char* out, const char* time_text);              // 32 bytes
void generate_severity_str(char* out, unsigned int code);               // 40 bytes
void generate_module_str(char* out, unsigned int code);                 // 40 bytes
