/*
 * Walks a message's fields alongside its declared shape without changing them, and reports either
 * where the message ends or the first field that breaks it. One checker carries the position, the
 * last byte read and the result through the walk: one() picks the rule for a spec, and lists,
 * conditions and sub-codes call back into fields() for what they nest. Each step returns false on
 * a mismatch, which stops the whole walk at once.
 */
#include "game/net/message_shape.h"

#include "norvane/core/packet.h"

namespace {

constexpr unsigned char tag_group = 2;
constexpr unsigned char record_tag = 2;

struct checker {
  char** f;
  int size;
  unsigned char sub;
  keyword_test is_keyword;
  int i;
  // First byte of the field taken last, 0 for an empty one. WHEN and UNLESS compare against it, so
  // they must directly follow the byte they depend on.
  int last_byte = 0;
  shape_check result;

  bool missing(const char* name) {
    result.field = name;
    result.length = -1;
    return false;
  }

  // A field of the given length (0: any but a keyword's), taken; false when it is missing or of another
  // length.
  bool take(const char* name, int length) {
    if (i >= size) return missing(name);
    // Only fields of free length need this test: a three-byte keyword already fails a length of
    // four or eight.
    if (length == 0 && is_keyword(f[i])) {
      result.keyword = true;
      return missing(name);
    }
    const int len = fragment_len(f[i]);
    if (length > 0 && len != length) {
      result.field = name;
      result.length = len;
      result.expected = length;
      return false;
    }
    last_byte = len > 0 ? static_cast<unsigned char>(f[i][0]) : 0;
    ++i;
    return true;
  }

  int take_count(const field_spec& s) {
    // -1 means the count itself could not be taken, which entries() must tell apart from a valid
    // count of 0.
    if (!take(s.name, s.kind == field_kind::LIST_I32 ? 4 : 0)) return -1;
    const char* c = f[i - 1];
    if (s.kind == field_kind::LIST_U8) return last_byte;
    if (s.kind == field_kind::LIST) return static_cast<signed char>(last_byte) < 0 ? 0 : last_byte;
    unsigned int v = 0;
    // Lowest byte first: 44, 1, 0, 0 gives 44 + 256 = 300.
    for (int k = 0; k < 4; ++k) v |= static_cast<unsigned int>(static_cast<unsigned char>(c[k])) << (8 * k);
    return static_cast<int>(v) < 0 ? 0 : static_cast<int>(v);
  }

  bool fields(std::span<const field_spec> shape) {
    for (const field_spec& s : shape)
      if (!one(s)) return false;
    return true;
  }

  // n entries, each checked by entry(); the end of the last whole one is kept for a cut list.
  template <typename Entry>
  bool entries(int n, Entry entry) {
    if (n < 0) return false;
    // Set before the first entry, so a list cut inside that entry keeps its count and no entries.
    result.kept_end = i;
    for (int k = 0; k < n; ++k) {
      if (!entry()) return false;
      result.kept_end = i;
    }
    return true;
  }

  bool list(const field_spec& s) {
    return entries(take_count(s), [&] { return fields(s.each); });
  }

  static const sub_shape* find(std::span<const sub_shape> subs, int code) {
    for (const sub_shape& s : subs)
      if (s.code == code) return &s;
    return nullptr;
  }

  // A record ends at the next record's tag, at the end of the packet, or at a field that is no tag of
  // the snapshot's group.
  bool record(std::span<const sub_shape> tags) {
    if (i >= size || !is_record_tag(f[i])) return missing("record tag");
    ++i;
    if (!take("id", 4)) return false;
    while (i < size && is_snapshot_tag(f[i]) && !is_record_tag(f[i])) {
      const sub_shape* tag = find(tags, static_cast<unsigned char>(f[i][1]));
      // A tag with no row is stepped over alone; if its value then follows and is no snapshot tag,
      // the record ends there.
      ++i;
      if (tag && !fields(tag->fields)) return false;
    }
    return true;
  }

  bool records(const field_spec& s) {
    return entries(take_count({field_kind::LIST, s.name}), [&] { return record(s.subs); });
  }

  bool one(const field_spec& s) {
    switch (s.kind) {
      case field_kind::BYTE: case field_kind::TEXT: case field_kind::ANY: return take(s.name, 0);
      case field_kind::I32: return take(s.name, 4);
      case field_kind::I64: return take(s.name, 8);
      case field_kind::RUN: return take(s.name, s.size);
      case field_kind::LIST: case field_kind::LIST_U8: case field_kind::LIST_I32: return list(s);
      // A condition that does not apply passes and takes no field.
      case field_kind::WHEN: return last_byte != s.size || fields(s.each);
      case field_kind::UNLESS: return last_byte == s.size || fields(s.each);
      case field_kind::BY_SUB: {
        const sub_shape* found = find(s.subs, sub);
        return fields(found ? found->fields : s.each);
      }
      case field_kind::RECORDS: return records(s);
    }
    return true;
  }
};

}  // namespace

shape_check check_shape(std::span<const field_spec> shape, char** fields, int pos, int size, unsigned char sub,
                        keyword_test is_keyword) {
  checker c{fields, size, sub, is_keyword, pos, 0, {}};
  // end stays -1 unless every spec passed.
  if (c.fields(shape)) c.result.end = c.i;
  return c.result;
}

bool is_snapshot_tag(const char* field) {
  return fragment_len(field) >= 2 && static_cast<unsigned char>(field[0]) == tag_group;
}

bool is_record_tag(const char* field) {
  // The group test comes first because it also proves there are two bytes to read.
  return is_snapshot_tag(field) && static_cast<unsigned char>(field[1]) == record_tag;
}
