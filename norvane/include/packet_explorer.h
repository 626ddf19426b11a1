#pragma once

// A reading cursor over the fragments of one received packet. Every read is bounded by the
// fragment's own length: short fragments read as zero-filled, reads past the end as empty.
struct packet_explorer {
  char** packets;
  int _size;
  int _pos;

  packet_explorer(char** frags, int count);

  char* next();
  char next_c();
  int next_i();
  long long next_ll();
  char* prev();
  char* read();
  bool end_of_packets() const;
  int check_overflow(int n);
  int check_packet();

  static int cmp(const char* key, const char* keyword);
};

// Walks the fragments of one packet: each fragment that passes the keyword test is taken and
// handed, with the cursor just after it, to on_keyword; any other fragment is skipped alone, so the
// walk resynchronises after a message whose handler read fewer fields than were sent.
using keyword_handler = void (*)(int group, int number, packet_explorer* pe);
void walk_packet(char** frags, int count, keyword_handler on_keyword);
