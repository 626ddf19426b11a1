#pragma once

// Messages made from the receive table's shapes, for the tests that feed the receive table every
// kind of message whole or cut: each field's bytes, and where it stands in the message's lists.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/messages/receive_table.h"
#include "game/net/message_shape.h"

namespace shaped_messages {

// One generated field of a message: its bytes, the length its shape checks (0: none), the entry of
// the message's top list it belongs to (-1: outside the list), and whether the message is whole
// without it and what follows (a snapshot record's tagged values).
struct made_field {
  std::string payload;
  int checked = 0;
  int entry = -1;
  bool optional = false;
  bool tag = false;  // a snapshot record's tag: the record is whole without it and what follows
};

// A message made from its row's shape: every list of one entry, a top list that keeps part of two
// (or of `entries`), the byte before a conditional field choosing it or not (`with_conditional`).
struct message_maker {
  unsigned char sub;
  bool with_conditional;
  int entries;
  std::vector<made_field> out;
  int entry = -1;
  int depth = 0;

  void add(const std::string& payload, int checked, bool optional = false) {
    out.push_back({payload, checked, entry, optional});
  }
  void fields(std::span<const field_spec> shape) {
    for (size_t k = 0; k < shape.size(); ++k) {
      const bool decides = k + 1 < shape.size() &&
                           (shape[k + 1].kind == field_kind::WHEN || shape[k + 1].kind == field_kind::UNLESS);
      if (decides) {
        const int value = shape[k + 1].size;
        const bool when = shape[k + 1].kind == field_kind::WHEN;
        add(std::string(1, static_cast<char>(when == with_conditional ? value : value + 1)), 0);
        continue;
      }
      one(shape[k]);
    }
  }
  void list(const field_spec& s, const std::function<void()>& entry_fields) {
    const int n = depth == 0 ? entries : 1;
    if (s.kind == field_kind::LIST_I32)
      add(std::string{static_cast<char>(n), 0, 0, 0}, 4);
    else
      add(std::string(1, static_cast<char>(n)), 0);
    ++depth;
    for (int k = 0; k < n; ++k) {
      if (depth == 1) entry = k;
      entry_fields();
    }
    if (depth == 1) entry = -1;
    --depth;
  }
  void one(const field_spec& s) {
    switch (s.kind) {
      case field_kind::BYTE: case field_kind::ANY: add("\x01", 0); break;
      case field_kind::TEXT: add(std::string("AB\0", 3), 0); break;
      case field_kind::I32: add(std::string("\x05\0\0\0", 4), 4); break;
      case field_kind::I64: add(std::string("\x05\0\0\0\0\0\0\0", 8), 8); break;
      case field_kind::RUN: {  // a top list's entries numbered from 1, so a kept entry is known by its id
        std::string run(s.size, '\x01');
        if (depth == 1) run[0] = static_cast<char>(1 + entry);
        add(run, s.size);
        break;
      }
      case field_kind::LIST: case field_kind::LIST_U8: case field_kind::LIST_I32:
        list(s, [&] { fields(s.each); });
        break;
      case field_kind::WHEN: case field_kind::UNLESS:  // the byte before chose them
        if (with_conditional) fields(s.each);
        break;
      case field_kind::BY_SUB: {
        const sub_shape* found = nullptr;
        for (const sub_shape& x : s.subs)
          if (x.code == sub) found = &x;
        fields(found ? found->fields : s.each);
        break;
      }
      case field_kind::RECORDS:
        // Each record: its tag and id (20 and up), the product tag (5), which makes a new entity of it,
        // then the one tag of this message (sub); the tags are optional only in the last record.
        list(s, [&] {
          add(std::string("\x02\x02\0", 3), 0);
          add(std::string{static_cast<char>(20 + entry), 0, 0, 0}, 4);
          const bool last = entry == entries - 1;
          const std::vector<int> codes = sub == 5 ? std::vector<int>{5} : std::vector<int>{5, sub};
          for (const int code : codes)
            for (const sub_shape& tag : s.subs)
              if (tag.code == code) {
                add(std::string{2, static_cast<char>(tag.code), 0}, 0, last);
                out.back().tag = true;
                fields(tag.fields);
              }
        });
        break;
    }
  }
};

// The fields on the wire: each its length byte and its payload.
inline std::string packet_of(const std::vector<made_field>& fields) {
  std::string bytes;
  for (const made_field& f : fields) bytes += static_cast<char>(f.payload.size()) + f.payload;
  return bytes;
}

// The codes a row's message is made with: a quick message's sub-codes and one the sub-table leaves to
// its default, a snapshot's tags, or 0.
inline std::vector<int> codes_of(const receive_row& row) {
  std::vector<int> codes = {0};
  for (const field_spec& s : row.shape)
    if (s.kind == field_kind::BY_SUB || s.kind == field_kind::RECORDS) {
      codes.clear();
      for (const sub_shape& x : s.subs) codes.push_back(x.code);
      if (s.kind == field_kind::BY_SUB) codes.push_back(25);
    }
  return codes;
}

// A row's keyword on the wire: its group, its number and, for a message read by its sub-code (the
// quick message), the code; a snapshot's tag stands in its records, not in its keyword.
inline std::string keyword_field(const receive_row& row, int code) {
  const bool by_sub = !row.shape.empty() && row.shape[0].kind == field_kind::BY_SUB;
  return std::string{3, row.keyword.group, row.keyword.number, static_cast<char>(by_sub ? code : 0)};
}

inline std::vector<made_field> make_message(const receive_row& row, int code, bool with_conditional, int entries) {
  message_maker m{static_cast<unsigned char>(code), with_conditional, entries, {}};
  m.fields(row.shape);
  return m.out;
}

}  // namespace shaped_messages
