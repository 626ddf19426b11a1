/*
 * Builds outgoing packets as a run of fields, each a length byte followed by its payload, and
 * splits received bytes back into such fields. The field operators go through append_field, which
 * checks the room before it writes, so a refused field leaves the packet as it was. On the
 * receiving side break_packet allocates one block per field, and free_packet must later release
 * them.
 */
#include "norvane/include/packet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "norvane/os/fault_log.h"

namespace {

// Builder refusals: fault event (WARNING, stream socket, 5, count).
enum { REFUSED_FIELD = 0, REFUSED_FULL = 1, REFUSED_NULL = 2 };

void refuse(int count, const char* what, int bytes) {
  std::printf("ERROR\tnvn_packet: %s (%d bytes) refused\n", what, bytes);
  log_app_event(WARNING, STREAM_SOCKET, 5, count, "Packet field refused (%i bytes)\n", bytes);
}

// Lowest byte first, whatever the machine's own order: 1995 (0x7CB) in four bytes becomes CB 07 00
// 00.
void put_le(char* dst, unsigned long long v, int n) {
  for (int i = 0; i < n; ++i) dst[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

nvn_packet::nvn_packet() : _str{}, _len(0) {}

nvn_packet::nvn_packet(char* text) : nvn_packet(static_cast<const char*>(text)) {}

nvn_packet::nvn_packet(const char* text) : nvn_packet() { *this += text; }

void nvn_packet::clear() {
  _len = 0;
  _str[0] = 0;
}

bool nvn_packet::fits(int field_len) {
  if (field_len < 0 || field_len > NVN_MAX_FIELD) {
    refuse(REFUSED_FIELD, "field over 255 bytes", field_len);
    return false;
  }
  // The length byte needs room too: at _len 39990 a payload of 9 bytes just fits, and one of 10 is
  // refused.
  if (_len + 1 + field_len > NVN_PACKET_CAPACITY) {
    refuse(REFUSED_FULL, "field beyond the packet's 40000 bytes", field_len + 1);
    return false;
  }
  return true;
}

// Writes a length byte with no payload. The L bytes it announces have to follow, or break_packet
// takes the next fields for them.
void nvn_packet::len_delimiter(int L) {
  if (L < 0 || L > NVN_MAX_FIELD) return refuse(REFUSED_FIELD, "length byte out of range", L);
  if (_len >= NVN_PACKET_CAPACITY) return refuse(REFUSED_FULL, "length byte beyond the packet", 1);
  _str[_len++] = static_cast<char>(L);
}

void nvn_packet::append_field(const char* payload, int L) {
  if (!fits(L)) return;
  _str[_len++] = static_cast<char>(L);
  if (L > 0) std::memcpy(_str + _len, payload, L);
  _len += L;
}

void nvn_packet::append_str(const char* p, int L) {
  if (p == nullptr && L != 0) return refuse(REFUSED_NULL, "raw block without bytes", L);
  append_field(p, L);
}

nvn_packet& nvn_packet::operator+=(char c) {
  append_field(&c, 1);
  return *this;
}

nvn_packet& nvn_packet::operator+=(nvn_dir d) { return *this += d._char; }

nvn_packet& nvn_packet::operator+=(const char* text) {
  if (text == nullptr) {
    refuse(REFUSED_NULL, "null text", 0);
    return *this;
  }
  // Scan no further than the longest text a field can hold.
  int n = static_cast<int>(strnlen(text, NVN_MAX_FIELD));
  // The terminator travels as part of the field, so empty text is a field of one zero byte. Text
  // of 254 characters fills a field; longer text gives n + 1 = 256 and is refused, not cut.
  append_field(text, n + 1);
  return *this;
}

nvn_packet& nvn_packet::operator+=(char* text) { return *this += static_cast<const char*>(text); }

nvn_packet& nvn_packet::operator+=(int v) { return *this += static_cast<unsigned int>(v); }

nvn_packet& nvn_packet::operator+=(unsigned int v) {
  char b[4];
  put_le(b, v, 4);
  append_field(b, 4);
  return *this;
}

nvn_packet& nvn_packet::operator+=(long long v) {
  char b[8];
  put_le(b, static_cast<unsigned long long>(v), 8);
  append_field(b, 8);
  return *this;
}

// The + forms append to the left packet itself and return a copy of the result.
nvn_packet nvn_packet::operator+(char c) { return *this += c; }
nvn_packet nvn_packet::operator+(const char* text) { return *this += text; }
nvn_packet nvn_packet::operator+(int v) { return *this += v; }
nvn_packet nvn_packet::operator+(long long v) { return *this += v; }

// Joins the bytes as they are, without a length byte, because b already consists of whole fields.
// It goes in completely or not at all.
nvn_packet& operator+=(nvn_packet& a, const nvn_packet& b) {
  if (b._len <= 0) return a;
  if (b._len > NVN_PACKET_CAPACITY - a._len) {
    refuse(REFUSED_FULL, "packet beyond 40000 bytes", a._len + b._len);
    return a;
  }
  std::memmove(a._str + a._len, b._str, b._len);
  a._len += b._len;
  return a;
}

nvn_packet operator+(nvn_packet& a, const nvn_packet& b) { return a += b; }

// A fragment is laid out as [L][payload L bytes][0]; the pointer handed out is the payload, so the
// length byte stays reachable for bounded reads.
int fragment_len(const char* frag) { return static_cast<unsigned char>(frag[-1]); }

// Needs room for NVN_MAX_FRAGMENTS pointers in frags. For the bytes 2 'a' 'b' 5 'x' it returns one
// fragment, "ab": the second field announces 5 bytes where 1 is left, so its 2 bytes are dropped.
int break_packet(char** frags, const char* data, int size) {
  int count = 0;
  int off = 0;
  while (off < size && count < NVN_MAX_FRAGMENTS) {
    int L = static_cast<unsigned char>(data[off]);
    if (L > size - off - 1) {
      log_app_event(TRACE, STREAM_SOCKET, 2, 6, "Last field cut short; %i bytes dropped.\n", size - off);
      break;
    }
    char* block = static_cast<char*>(std::malloc(L + 2));
    if (block == nullptr) break;
    block[0] = static_cast<char>(L);
    std::memcpy(block + 1, data + off + 1, L);
    block[L + 1] = 0;
    frags[count++] = block + 1;
    off += L + 1;
  }
  return count;
}

int free_packet(char** frags, int count) {
  for (int i = 0; i < count; ++i) {
    // The allocation starts at the length byte, one before the payload pointer.
    if (frags[i] != nullptr) std::free(frags[i] - 1);
    frags[i] = nullptr;
  }
  return 0;
}
