#pragma once

struct packet_explorer;

// Typed value fields of received messages, read through the packet reader. Every read is bounded by
// its field: a short field reads zero-filled, a text never passes its destination.
namespace msg_field {

// True when fewer than n value fields follow. The reader then moves to the end, which ends the walk
// of the packet, and the handler applies nothing: a message is read whole or not at all. Reports the
// message by its handler's name.
bool short_of(packet_explorer* pe, long long n, const char* handler);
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

}  // namespace msg_field
