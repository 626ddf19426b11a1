/*
 * Passes network events on to log_app_event; net_logf formats its text on the stack first and then
 * goes through net_log.
 */
#include "os/net_log.h"

#include <cstdarg>
#include <cstdio>

int log_app_event(int severity, int module, int no, int count, const char* desc);

// Stand-in until the fault log is merged; its definition replaces this one.
__attribute__((weak)) int log_app_event(int, int, int, int, const char*) { return 0; }

void net_log(int severity, int module, int no, int count, const char* text) {
  log_app_event(severity, module, no, count, text);
}

void net_logf(int severity, int module, int no, int count, const char* format, ...) {
  char desc[200];
  va_list args;
  va_start(args, format);
  // At most 199 characters and the zero byte are written, so a longer text is cut, not overrun.
  std::vsnprintf(desc, sizeof desc, format, args);
  va_end(args);
  net_log(severity, module, no, count, desc);
}
