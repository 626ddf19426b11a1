#include "norvane/core/packet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "norvane/os/fault_log.h"

namespace {

// Builder refusals: fault event (WARNING, stream socket, 5, count).
enum { REFUSED_FIELD = 0, REFUSED_FULL = 1, REFUSED_NULL = 2 };

// A server's packet may make the program queue a message for each of its own, so a refusal is an
// input warning: a walk's refusals of one kind are one line.
void refuse(int count, const char* what, int bytes) {
  char desc[fault_description_size];
  std::snprintf(desc, sizeof desc, "nvn_packet: %s (%d bytes) refused\n", what, bytes);
  log_input_warning(STREAM_SOCKET, 5, count, desc);
}

// Copy size of the length byte and payload of a short field.
constexpr size_t word = 8;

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
  _message_start = -1;
  _message_refused = false;
}

void nvn_packet::begin_message() {
  _message_start = _len;
  _message_refused = false;
}

void nvn_packet::drop_front(int n) {
  std::memmove(_str, _str + n, _len - n);
  _len -= n;
  _message_start = _message_start >= n ? _message_start - n : -1;
}

// The later fields of a message already refused go without a line: its first refusal said it.
bool nvn_packet::fits(int field_len) {
  if (_message_refused) return false;
  if (field_len < 0 || field_len > NVN_MAX_FIELD) {
    refuse_field(REFUSED_FIELD, "field over 255 bytes", field_len);
    return false;
  }
  if (_len + 1 + field_len > NVN_PACKET_CAPACITY) {
    refuse_field(REFUSED_FULL, "field beyond the packet's 40000 bytes", field_len + 1);
    return false;
  }
  return true;
}

void nvn_packet::refuse_field(int count, const char* what, int bytes) {
  refuse(count, what, bytes);
  if (_message_start < 0) return;
  _len = _message_start;
  _message_refused = true;
}

void nvn_packet::len_delimiter(int L) {
  if (_message_refused) return;
  if (L < 0 || L > NVN_MAX_FIELD) return refuse_field(REFUSED_FIELD, "length byte out of range", L);
  if (_len >= NVN_PACKET_CAPACITY) return refuse_field(REFUSED_FULL, "length byte beyond the packet", 1);
  _str[_len++] = static_cast<char>(L);
}

void nvn_packet::append_field(const char* payload, int L) {
  if (!fits(L)) return;
  _str[_len++] = static_cast<char>(L);
  if (L > 0) std::memcpy(_str + _len, payload, L);
  _len += L;
}

void nvn_packet::append_str(const char* p, int L) {
  if (p == nullptr && L != 0) return refuse_field(REFUSED_NULL, "raw block without bytes", L);
  append_field(p, L);
}

nvn_packet& nvn_packet::operator+=(char c) {
  append_field(&c, 1);
  return *this;
}

nvn_packet& nvn_packet::operator+=(nvn_dir d) { return *this += d._char; }

nvn_packet& nvn_packet::operator+=(const char* text) {
  if (text == nullptr) {
    refuse_field(REFUSED_NULL, "null text", 0);
    return *this;
  }
  // Scan no further than the longest text a field can hold.
  int n = static_cast<int>(strnlen(text, NVN_MAX_FIELD));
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

nvn_packet nvn_packet::operator+(char c) { return *this += c; }
nvn_packet nvn_packet::operator+(const char* text) { return *this += text; }
nvn_packet nvn_packet::operator+(int v) { return *this += v; }
nvn_packet nvn_packet::operator+(long long v) { return *this += v; }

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

// The fragments of one split share one block, each laid out as [L][payload L bytes][0] (see
// fragment_len). The first fragment starts the block, which is how free_packet finds it.

int break_packet(char** frags, const char* data, int size) {
  if (data == nullptr || size <= 0) return 0;
  // Every field takes its own bytes plus the added zero, and a field is at least one byte long;
  // the slack lets a short field be copied as one fixed-size word.
  const size_t most = static_cast<size_t>(size) +
                      static_cast<size_t>(size < NVN_MAX_FRAGMENTS ? size : NVN_MAX_FRAGMENTS) + word;
  char* block = static_cast<char*>(std::malloc(most));
  if (block == nullptr) return 0;
  int count = 0;
  int off = 0;
  size_t at = 0;
  while (off < size && count < NVN_MAX_FRAGMENTS) {
    const int L = static_cast<unsigned char>(data[off]);
    if (L > size - off - 1) {
      log_app_event(TRACE, STREAM_SOCKET, 2, 6, "Last field cut short; %i bytes dropped.\n", size - off);
      break;
    }
    char* frag = block + at;
    if (L < static_cast<int>(word) && size - off >= static_cast<int>(word))
      std::memcpy(frag, data + off, word);
    else
      std::memcpy(frag, data + off, static_cast<size_t>(L) + 1);
    frag[L + 1] = 0;
    frags[count++] = frag + 1;
    at += static_cast<size_t>(L) + 2;
    off += L + 1;
  }
  if (count == 0) std::free(block);
  return count;
}

int free_packet(char** frags, int count) {
  if (count > 0 && frags[0] != nullptr) std::free(frags[0] - 1);
  for (int i = 0; i < count; ++i) frags[i] = nullptr;
  return 0;
}
