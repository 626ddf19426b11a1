#pragma once
// Received packets made from the receive table's shapes: the fuzzer's bytes choose each message's
// row, sub-code, values, text lengths and list counts, so that most messages are whole, and now and
// then cut the message at one of its fields, which ends the packet as a cut ends its walk.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"

namespace fuzz_shapes {

struct maker {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  std::string out;
  int fields = 0;
  int cut_after = -1;  // the fields of the message to keep, -1 for all
  unsigned char last_byte = 0;
  unsigned char sub = 0;

  unsigned char take() { return at < size ? data[at++] : 0; }
  bool cut() const { return cut_after >= 0 && fields >= cut_after; }
  void field(const std::string& payload) {
    if (cut()) return;
    out += static_cast<char>(payload.size());
    out += payload;
    ++fields;
  }
  std::string bytes(int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += static_cast<char>(take());
    return b;
  }
  void one(const field_spec& s) {
    switch (s.kind) {
      case field_kind::BYTE: case field_kind::ANY:
        last_byte = take();
        field(std::string(1, static_cast<char>(last_byte)));
        break;
      case field_kind::TEXT: field(bytes(take() % 40) + std::string(1, '\0')); break;
      case field_kind::I32: field(bytes(4)); break;
      case field_kind::I64: field(bytes(8)); break;
      case field_kind::RUN: field(bytes(s.size)); break;
      case field_kind::LIST: case field_kind::LIST_U8: case field_kind::LIST_I32: {
        const int n = take() % 6;
        field(s.kind == field_kind::LIST_I32 ? std::string{static_cast<char>(n), 0, 0, 0}
                                             : std::string(1, static_cast<char>(n)));
        for (int k = 0; k < n && !cut(); ++k) all(s.each);
        break;
      }
      case field_kind::WHEN:
        if (last_byte == s.size) all(s.each);
        break;
      case field_kind::UNLESS:
        if (last_byte != s.size) all(s.each);
        break;
      case field_kind::BY_SUB: {
        std::span<const field_spec> fields_of = s.each;
        for (const sub_shape& x : s.subs)
          if (x.code == sub) fields_of = x.fields;
        all(fields_of);
        break;
      }
      case field_kind::RECORDS: {
        const int n = take() % 5;
        field(std::string(1, static_cast<char>(n)));
        for (int k = 0; k < n && !cut(); ++k) {
          field(std::string{2, 2, 0});
          field(bytes(4));
          for (int t = take() % 4; t > 0 && !s.subs.empty(); --t) {
            const sub_shape& tag = s.subs[take() % s.subs.size()];
            field(std::string{2, static_cast<char>(tag.code), 0});
            all(tag.fields);
          }
        }
        break;
      }
    }
  }
  void all(std::span<const field_spec> shape) {
    for (const field_spec& s : shape) one(s);
  }
};

// Messages made from the bytes until they run out or the packet is full; a message cut at a field
// is the packet's last.
inline std::string packet(const uint8_t* data, size_t size) {
  const std::span<const receive_row> rows = receive_rows();
  maker m{data, size, 0, {}, 0, -1, 0, 0};
  while (m.at < size && m.out.size() < static_cast<size_t>(NVN_PACKET_CAPACITY) / 2) {
    const receive_row& row = rows[m.take() % rows.size()];
    // The quick message's sub-codes run to 20, one past its table.
    m.sub = row.keyword.group == 14 && row.keyword.number == 2 ? m.take() % 21 : 0;
    const unsigned char how = m.take();
    m.fields = 0;
    m.cut_after = how % 8 == 0 ? m.take() % 12 : -1;
    m.out += std::string{3, row.keyword.group, row.keyword.number, static_cast<char>(m.sub)};
    m.all(row.shape);
    if (m.cut_after >= 0) break;
  }
  return m.out;
}

}  // namespace fuzz_shapes
