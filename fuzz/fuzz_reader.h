#pragma once
#include <cstddef>
#include <cstdint>

// Fuzz input read as a stream of bytes and little-endian 32-bit words; past its end every read is 0.
struct reader {
  const uint8_t* data;
  size_t size;

  uint8_t byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
  int32_t word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
};
