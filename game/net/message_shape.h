#pragma once

#include <span>

#include "norvane/core/packet_explorer.h"

// The declared shape of a received message: its value fields in order, as the receive table lists
// them. The dispatch checks a message against its shape before its handler runs, so a handler reads
// only fields that are there and of their length.
enum class field_kind : unsigned char {
  BYTE,      // the first byte of its field: any field will do
  I32,       // a number of exactly four bytes
  I64,       // a number of exactly eight bytes
  TEXT,      // a text of any length
  RUN,       // exactly `size` bytes
  ANY,       // a field read loosely (past its first byte, or not at all): any will do
  LIST,      // a one-byte count, 128 and above counting as none, then `each` that many times
  LIST_U8,   // a one-byte count taken whole (0-255), then `each` that many times
  LIST_I32,  // a four-byte count, below 0 counting as none, then `each` that many times
  WHEN,      // `each`, only when the byte field before it is `size`
  UNLESS,    // `each`, unless the byte field before it is `size`
  BY_SUB,    // the fields of the keyword's sub-code in `subs`; `each` for a code not there
  RECORDS,   // a one-byte count of records: each its (2,2) tag, its id, then tagged values by `subs`
};

struct sub_shape;

struct field_spec {
  field_kind kind;
  const char* name;
  int size = 0;
  std::span<const field_spec> each = {};
  std::span<const sub_shape> subs = {};
};

// The fields that follow one code: a quick message's sub-code, a snapshot's tag. A quick message
// that belongs to a session (it opens something, or is kept for one) is dropped outside one.
struct sub_shape {
  int code;
  const char* name;
  std::span<const field_spec> fields;
  bool session_only = false;
};

namespace shape {

constexpr field_spec byte(const char* name) { return {field_kind::BYTE, name}; }
constexpr field_spec i32(const char* name) { return {field_kind::I32, name}; }
constexpr field_spec i64(const char* name) { return {field_kind::I64, name}; }
constexpr field_spec text(const char* name) { return {field_kind::TEXT, name}; }
constexpr field_spec run(int bytes, const char* name) { return {field_kind::RUN, name, bytes}; }
constexpr field_spec any(const char* name) { return {field_kind::ANY, name}; }
constexpr field_spec list(const char* count, std::span<const field_spec> each) {
  return {field_kind::LIST, count, 0, each};
}
constexpr field_spec list_u8(const char* count, std::span<const field_spec> each) {
  return {field_kind::LIST_U8, count, 0, each};
}
constexpr field_spec list_i32(const char* count, std::span<const field_spec> each) {
  return {field_kind::LIST_I32, count, 0, each};
}
constexpr field_spec when(int value, std::span<const field_spec> each) { return {field_kind::WHEN, "", value, each}; }
constexpr field_spec unless(int value, std::span<const field_spec> each) {
  return {field_kind::UNLESS, "", value, each};
}
constexpr field_spec by_sub(std::span<const sub_shape> subs, std::span<const field_spec> others) {
  return {field_kind::BY_SUB, "", 0, others, subs};
}
constexpr field_spec records(const char* count, std::span<const sub_shape> tags) {
  return {field_kind::RECORDS, count, 0, {}, tags};
}

}  // namespace shape

// What a message holds of its shape.
struct shape_check {
  const char* field = nullptr;  // the first field missing or of another length; null when whole
  int length = -1;              // that field's length; -1 when it is missing
  int expected = 0;             // the length its shape asks for
  bool keyword = false;         // that field is there but is a message keyword, so the message was cut before it
  int kept_end = -1;            // the end of the last whole entry of a list cut short (records included)
  int end = -1;                 // where a whole message ends
  bool whole() const { return field == nullptr; }
};

// A keyword is a field of three bytes, so it would pass for a byte (read by its first), a text (it
// ends in zero), an "any" field or a count: where the shape asks for one of those, a field is_keyword
// admits is the start of the next message and the message is cut. The walk asks the same test.
//
// Checks the fields from pos up to size against the shape; sub is the keyword's third byte.
shape_check check_shape(std::span<const field_spec> shape, char** fields, int pos, int size, unsigned char sub,
                        keyword_test is_keyword);

// The (2,2) tag that opens a snapshot record, and a tag of the snapshot's group at all: a field whose
// first two bytes name it.
bool is_record_tag(const char* field);
bool is_snapshot_tag(const char* field);
