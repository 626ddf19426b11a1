#include "norvane/core/packet_explorer.h"

#include "norvane/core/packet.h"
#include "norvane/os/fault_log.h"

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

int packet_explorer::check_packet(keyword_test is_keyword) {
  if (_pos < 0 || _pos >= _size) return 0;
  if (is_keyword(packets[_pos])) return 1;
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

void walk_packet(char** frags, int count, keyword_test is_keyword, keyword_handler on_keyword) {
  log_app_event(TRACE, STREAM_SOCKET, 3, 0, "Initializing Packet Explorer...\n");
  packet_explorer pe(frags, count);
  while (!pe.end_of_packets()) {
    if (pe.check_packet(is_keyword)) {
      const char* key = pe.next();
      const int len = fragment_len(key);
      log_app_event(TRACE, STREAM_SOCKET, 3, 1, "Running packet...\n");
      int after = pe._pos;
      on_keyword(len > 0 ? key[0] : 0, len > 1 ? key[1] : 0, &pe);
      // A handler only ever moves forward; anything else must not stall or escape the walk.
      if (pe._pos < after) pe._pos = after;
      if (pe._pos > pe._size) pe._pos = pe._size;
    } else {
      log_app_event(TRACE, STREAM_SOCKET, 3, 2, "Packet out of range!\n");
    }
  }
  log_app_event(TRACE, STREAM_SOCKET, 3, 3, "Packet Explorer ran successfully.\n");
}
