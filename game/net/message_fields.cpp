/*
 * Turns the fields of a received packet into bytes, numbers, texts and colour ids. The reading
 * calls move the reader on as they go, so a handler must make them in the message's field order.
 * The copies made here stop at the fragment's length, while numbers rely on the reader's own
 * conversions.
 */
#include "game/net/message_fields.h"

#include <cstdio>

#include "norvane/core/c2val.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/fault_log.h"

namespace msg_field {

bool short_of(packet_explorer* pe, long long n, const char* handler) {
  // At the end of the packets nothing is left, whatever the position says; a request for zero
  // fields still passes.
  const long long left = pe->end_of_packets() ? 0 : pe->_size - pe->_pos;
  if (left >= n) return false;
  pe->check_overflow(static_cast<int>(left));
  std::printf("ERROR\t(%s) message short of fields; the rest of the packet is dropped.\n", handler);
  log_app_event(WARNING, STREAM_SOCKET, 6, 0, "Message short of fields (%s)\n", handler);
  return true;
}

void bytes_of(const char* field, unsigned char* dst, int n) {
  const int len = fragment_len(field);
  for (int i = 0; i < n; ++i) dst[i] = i < len ? static_cast<unsigned char>(field[i]) : 0;
}

void bytes(packet_explorer* pe, unsigned char* dst, int n) { bytes_of(pe->next(), dst, n); }

unsigned char byte(packet_explorer* pe) { return static_cast<unsigned char>(pe->next_c()); }

signed char signed_byte(packet_explorer* pe) { return static_cast<signed char>(pe->next_c()); }

int i32(packet_explorer* pe) { return pe->next_i(); }

long long i64(packet_explorer* pe) { return pe->next_ll(); }

int count(packet_explorer* pe) {
  // A byte of 200 reads as -56 and gives 0, so list() never resizes by a negative amount.
  const int n = signed_byte(pe);
  return n < 0 ? 0 : n;
}

void text(packet_explorer* pe, char* dst, int size) {
  const char* frag = pe->next();
  const int len = fragment_len(frag);
  int i = 0;
  // A zero byte inside the field also ends the text. size must be at least 1, because the
  // terminator is written even for an empty field.
  for (; i < len && i < size - 1 && frag[i] != 0; ++i) dst[i] = frag[i];
  dst[i] = 0;
}

void colors(packet_explorer* pe, unsigned short* dst) {
  unsigned char b[8];
  bytes(pe, b, 8);
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<unsigned short>(c2val(b[2 * i], b[2 * i + 1]).get_value());
}

}  // namespace msg_field
