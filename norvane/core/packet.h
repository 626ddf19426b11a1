#pragma once

#include "norvane/core/nvn_dir.h"

// The wire's unit is a field: one length byte L (0..255) and L payload bytes, back to back.
// nvn_packet builds an outgoing buffer of fields; break_packet cuts a received buffer into
// fragments (field payloads in one heap block per split) for packet_explorer to read.

constexpr int NVN_PACKET_CAPACITY = 40000;
constexpr int NVN_MAX_FRAGMENTS = 40000;
constexpr int NVN_MAX_FIELD = 255;

struct nvn_packet {
  char _str[NVN_PACKET_CAPACITY];
  int _len;

  nvn_packet();
  nvn_packet(char* text);
  nvn_packet(const char* text);

  void clear();
  void len_delimiter(int L);
  void append_str(const char* p, int L);
  // A message opens here (its keyword comes next). A field refused inside it (too long, a null text
  // or block, the packet full) takes the whole message back out, and its later fields are refused
  // with it until the next message opens: a reader never meets half a message.
  void begin_message();
  // Takes the first n bytes out, as an answer carries them away.
  void drop_front(int n);

  nvn_packet& operator+=(char c);
  nvn_packet& operator+=(nvn_dir d);
  nvn_packet& operator+=(const char* text);
  nvn_packet& operator+=(char* text);
  nvn_packet& operator+=(int v);
  nvn_packet& operator+=(unsigned int v);
  nvn_packet& operator+=(long long v);

  // Appends to this packet itself and returns a copy of the whole, so that
  // `q = q + x` grows q by exactly one field.
  nvn_packet operator+(char c);
  nvn_packet operator+(const char* text);
  nvn_packet operator+(int v);
  nvn_packet operator+(long long v);

 private:
  int _message_start = -1;  // where the open message began; -1 when none is open
  bool _message_refused = false;

  bool fits(int field_len);
  void refuse_field(int count, const char* what, int bytes);
  void append_field(const char* payload, int L);
};

// Appends b's bytes as they are: b already consists of fields.
nvn_packet& operator+=(nvn_packet& a, const nvn_packet& b);
nvn_packet operator+(nvn_packet& a, const nvn_packet& b);

// Splits size bytes of data into at most NVN_MAX_FRAGMENTS fragments stored in frags (the caller
// provides that many slots) and returns how many were made. Each fragment keeps a zero byte after
// its payload, so a text field is always terminated. A last field claiming more bytes than arrived
// is dropped. The fragments of one split live in one block, released together by free_packet.
int break_packet(char** frags, const char* data, int size);
// Releases the fragments of one split (frags and count as break_packet gave them) and nulls the slots.
int free_packet(char** frags, int count);

// Payload length of a fragment made by break_packet: a fragment is laid out as [L][payload][0] and
// the pointer handed out is the payload, so the length byte stays reachable for bounded reads.
inline int fragment_len(const char* frag) { return static_cast<unsigned char>(frag[-1]); }
