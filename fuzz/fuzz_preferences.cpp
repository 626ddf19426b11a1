#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "globals.h"
#include "preferences.h"

// The settings and server readers on arbitrary file texts (cut to the size the loaders accept).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Bad values are reported on standard output once per input; keep the run's output readable.
  return std::freopen("/dev/null", "w", stdout) ? 0 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char text[config_text_size];
  const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
  std::memcpy(text, data, n);
  text[n] = 0;
  cache = _cache_();
  read_config_text(text);
  read_server_text(text);
  if (cache._pixel_size < 1 || cache._pixel_size > 6 || cache._volume < 0 || cache._volume > 128) __builtin_trap();
  if (std::strlen(cache._server_addr) >= sizeof cache._server_addr) __builtin_trap();
  return 0;
}
