#pragma once

#include <cstddef>
#include <vector>

struct packet_explorer;

// Typed value fields of received messages, read through the packet reader. Every read is bounded by
// its field: a short field reads zero-filled, a text never passes its destination.
namespace msg_field {

// True when fewer than n value fields follow. The reader then moves to the end, which ends the walk
// of the packet, and the handler applies nothing: a message is read whole or not at all. Reports the
// message by its handler's name.
bool short_of(packet_explorer* pe, long long n, const char* handler);
// As short_of, for n int fields: an int field is four bytes, and a shorter field in its place is the
// next message's keyword or a cut value.
bool short_of_ints(packet_explorer* pe, int n, const char* handler);
// The "ERROR" line and the fault-log event of a message cut short.
void report_short(const char* handler);

unsigned char byte(packet_explorer* pe);
signed char signed_byte(packet_explorer* pe);
int i32(packet_explorer* pe);
long long i64(packet_explorer* pe);
// A list count: one byte taken as signed; 128 and above count as no entries.
int count(packet_explorer* pe);
// The field's text, cut to size - 1 characters and terminated.
void text(packet_explorer* pe, char* dst, int size);
// The field's first n bytes, zero where the field is shorter.
void bytes(packet_explorer* pe, unsigned char* dst, int n);
void bytes_of(const char* field, unsigned char* dst, int n);
// Four colour ids, each a two-byte packed number, in one field.
void colors(packet_explorer* pe, unsigned short* dst);

// A counted list: its count, then fields_each fields an entry, each read by read_one(pe, entry) into
// entries appended to out. Read whole or not at all: false when the message is short of fields.
template <typename T, typename Read>
bool list(packet_explorer* pe, int fields_each, const char* handler, std::vector<T>& out, Read read_one) {
  if (short_of(pe, 1, handler)) return false;
  const int n = count(pe);
  if (short_of(pe, static_cast<long long>(fields_each) * n, handler)) return false;
  const std::size_t first = out.size();
  out.resize(first + n);
  for (std::size_t i = first; i < out.size(); ++i) read_one(pe, out[i]);
  return true;
}

}  // namespace msg_field
