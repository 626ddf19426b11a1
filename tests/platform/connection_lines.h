#pragma once
// The two lines of a connection-error code, as the log-in and critical-error screens are given them.
#include "platform/connection_error.h"

struct lines_of {
  char first[connection_error_line_size];
  char second[connection_error_line_size];
  char* lines[2] = {first, second};

  explicit lines_of(int code) { get_connection_error(lines, code); }
};
