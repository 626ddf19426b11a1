#pragma once

#include <cstddef>
#include <vector>

struct packet_explorer;

// Typed value fields of received messages, read through the packet reader. Every read is bounded by
// its field: a short field reads zero-filled, a text never passes its destination.
namespace msg_field {

// The receive table's dispatch checks each message against its shape before the handler reads it.
// A handler called from elsewhere checks for itself: true when fewer than n value fields follow; the
// reader then moves to the end, and one ERROR line names the handler.
bool short_of(packet_explorer* pe, long long n, const char* handler);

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

// A counted list, its shape already checked: its count, then each entry read by read_one(pe, entry)
// into entries appended to out.
template <typename T, typename Read>
void list(packet_explorer* pe, std::vector<T>& out, Read read_one) {
  const int n = count(pe);
  const std::size_t first = out.size();
  out.resize(first + n);
  for (std::size_t i = first; i < out.size(); ++i) read_one(pe, out[i]);
}

}  // namespace msg_field
