#include "norvane/core/packet_explorer.h"

#include "norvane/core/packet.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr int MAX_GROUP = 17;
constexpr int MAX_NUMBER = 31;

}  // namespace

char* packet_explorer::empty_fragment() {
  static char block[2];
  block[0] = 0;
  block[1] = 0;
  return block + 1;
}

packet_explorer::packet_explorer(char** frags, int count)
    : packets(frags), _size(count < 0 ? 0 : count), _pos(0) {}

char* packet_explorer::prev() {
  if (_pos < 1 || _pos > _size) return empty_fragment();
  return packets[_pos - 1];
}

int packet_explorer::check_packet() {
  if (_pos < 0 || _pos >= _size) return 0;
  const char* frag = packets[_pos];
  if (fragment_len(frag) >= 2) {
    signed char group = static_cast<signed char>(frag[0]);
    signed char number = static_cast<signed char>(frag[1]);
    if (group >= 0 && group <= MAX_GROUP && number >= 0 && number <= MAX_NUMBER) return 1;
  }
  ++_pos;
  return 0;
}

// A received key always has a zero after its payload and keyword characters are never zero, so the
// comparison stops inside the key at the latest at that zero.
int packet_explorer::cmp(const char* key, const char* keyword) {
  for (int i = 0; keyword[i] != 0; ++i)
    if (key[i] != keyword[i]) return 0;
  return 1;
}

void walk_packet(char** frags, int count, keyword_handler on_keyword) {
  log_app_event(TRACE, STREAM_SOCKET, 3, 0, "Initializing Packet Explorer...\n");
  packet_explorer pe(frags, count);
  while (!pe.end_of_packets()) {
    if (pe.check_packet()) {
      const char* key = pe.next();
      log_app_event(TRACE, STREAM_SOCKET, 3, 1, "Running packet...\n");
      int after = pe._pos;
      on_keyword(key[0], key[1], &pe);
      // A handler only ever moves forward; anything else must not stall or escape the walk.
      if (pe._pos < after) pe._pos = after;
      if (pe._pos > pe._size) pe._pos = pe._size;
    } else {
      log_app_event(TRACE, STREAM_SOCKET, 3, 2, "Packet out of range!\n");
    }
  }
  log_app_event(TRACE, STREAM_SOCKET, 3, 3, "Packet Explorer ran successfully.\n");
}
