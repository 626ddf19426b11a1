#pragma once

#include "norvane/core/packet.h"

// Whether a field is a message keyword. The engine knows the field format, not the messages: the
// receive table above it answers, and the walk and the messages' shapes ask it alike.
using keyword_test = bool (*)(const char* field);

// A reading cursor over the fragments of one received packet. Every read is bounded by the
// fragment's own length: short fragments read as zero-filled, reads past the end as empty.
struct packet_explorer {
  char** packets;
  int _size;
  int _pos;

  packet_explorer(char** frags, int count);

  // The readers are defined here so that a handler's reads compile into it: a walk makes one read
  // for every field of the packet.
  char* next() {
    char* frag = read();
    if (_pos >= 0 && _pos < _size) ++_pos;
    return frag;
  }
  char next_c() { return static_cast<char>(read_le(next(), 1)); }
  int next_i() { return static_cast<int>(static_cast<unsigned int>(read_le(next(), 4))); }
  long long next_ll() { return static_cast<long long>(read_le(next(), 8)); }
  char* prev();
  // Fields are public, so a handler may have set _pos anywhere: index only inside the array.
  char* read() { return _pos >= 0 && _pos < _size ? packets[_pos] : empty_fragment(); }
  bool end_of_packets() const { return _pos >= _size; }
  int check_overflow(int n) {
    if (static_cast<long long>(_pos) + n < _size) return 0;
    _pos = _size;
    return 1;
  }
  // 1 when the current fragment is a keyword; otherwise that one fragment is skipped and 0 returned.
  int check_packet(keyword_test is_keyword);

  static int cmp(const char* key, const char* keyword);

 private:
  // What next(), read() and prev() hand out where there is no fragment: zero length, terminated.
  static char* empty_fragment();
  // Little-endian value of the first n bytes; bytes the fragment lacks count as zero.
  static unsigned long long read_le(const char* frag, int n) {
    const int len = fragment_len(frag);
    unsigned long long v = 0;
    for (int i = 0; i < n && i < len; ++i)
      v |= static_cast<unsigned long long>(static_cast<unsigned char>(frag[i])) << (8 * i);
    return v;
  }
};

// Walks the fragments of one packet: each fragment that passes the keyword test is taken and
// handed, with its first two bytes (0 for those it lacks) and the cursor just after it, to
// on_keyword; any other fragment is skipped alone, so the walk resynchronises after a message whose
// handler read fewer fields than were sent.
using keyword_handler = void (*)(int group, int number, packet_explorer* pe);
void walk_packet(char** frags, int count, keyword_test is_keyword, keyword_handler on_keyword);
