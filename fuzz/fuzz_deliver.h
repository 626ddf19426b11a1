#pragma once
#include <cstddef>
#include <string>

#include "fuzz/fuzz_reader.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"
#include "platform/globals.h"

// One of the keywords (group, number, third byte) followed by up to 255 fuzzed bytes, which the
// packet reader splits into fields, walked through the real dispatcher.
template <size_t N>
void deliver_fuzzed(reader& in, const char (&keywords)[N][3]) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const char* k = keywords[in.byte() % N];
  std::string bytes = {3, k[0], k[1], k[2]};
  for (int n = in.byte(); n > 0 && in.size; --n) bytes += static_cast<char>(in.byte());
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  cache._logged_in = true;  // the server's messages come in a session
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}
