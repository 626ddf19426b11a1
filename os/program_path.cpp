/*
 * Finds the running executable through Linux's /proc/self/exe link.
 */
#include "os/program_path.h"

#include <unistd.h>

namespace os {

size_t program_path(char* out, size_t capacity) {
  if (capacity == 0) return 0;
  ssize_t n = readlink("/proc/self/exe", out, capacity);
  // readlink cuts silently and adds no zero byte, so a result that fills out counts as too long.
  if (n <= 0 || static_cast<size_t>(n) >= capacity) {
    out[0] = 0;
    return 0;
  }
  out[n] = 0;
  return static_cast<size_t>(n);
}

}  // namespace os
