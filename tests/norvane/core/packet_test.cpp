#include "norvane/core/packet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "norvane/core/packet_explorer.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using bytes = std::vector<unsigned char>;

bytes packet_bytes(const nvn_packet& p) {
  return bytes(reinterpret_cast<const unsigned char*>(p._str),
               reinterpret_cast<const unsigned char*>(p._str) + p._len);
}

bytes fragment_bytes(const char* f) {
  return bytes(reinterpret_cast<const unsigned char*>(f),
               reinterpret_cast<const unsigned char*>(f) + fragment_len(f));
}

// The engine asks its caller which fields are keywords; these tests answer as a table of messages
// might: a field of three bytes ending in zero.
bool three_bytes_and_zero(const char* f) { return fragment_len(f) == 3 && f[2] == 0; }

// The fragments of a received buffer, freed with the object.
struct split {
  explicit split(const bytes& data)
      : frags(new char*[NVN_MAX_FRAGMENTS]),
        count(break_packet(frags.get(), reinterpret_cast<const char*>(data.data()),
                           static_cast<int>(data.size()))) {}
  ~split() { free_packet(frags.get(), count); }
  packet_explorer explorer() { return packet_explorer(frags.get(), count); }

  std::unique_ptr<char*[]> frags;
  int count;
};

TEST(PacketBuilder, WritesEachFieldKind) {
  struct {
    const char* name;
    void (*append)(nvn_packet&);
    bytes expected;
  } cases[] = {
      {"keyword 4,15", [](nvn_packet& p) { p += "\x04\x0F"; }, {0x03, 0x04, 0x0F, 0x00}},
      {"character 7", [](nvn_packet& p) { p += static_cast<char>(7); }, {0x01, 0x07}},
      {"direction left", [](nvn_packet& p) { p += nvn_dir(nvn_dir::LEFT); }, {0x01, 0x03}},
      {"text abc", [](nvn_packet& p) { p += "abc"; }, {0x04, 0x61, 0x62, 0x63, 0x00}},
      {"empty text", [](nvn_packet& p) { p += ""; }, {0x01, 0x00}},
      {"integer 1000", [](nvn_packet& p) { p += 1000; }, {0x04, 0xE8, 0x03, 0x00, 0x00}},
      {"integer -1", [](nvn_packet& p) { p += -1; }, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"unsigned", [](nvn_packet& p) { p += 0x80000001u; }, {0x04, 0x01, 0x00, 0x00, 0x80}},
      {"64-bit 100000", [](nvn_packet& p) { p += 100000LL; },
       {0x08, 0xA0, 0x86, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"raw block", [](nvn_packet& p) { p.append_str("\x00\x01\x02", 3); }, {0x03, 0x00, 0x01, 0x02}},
      {"empty raw block", [](nvn_packet& p) { p.append_str(nullptr, 0); }, {0x00}},
      {"length byte", [](nvn_packet& p) { p.len_delimiter(200); }, {0xC8}},
  };
  for (auto& c : cases) {
    auto p = std::make_unique<nvn_packet>();
    c.append(*p);
    EXPECT_EQ(packet_bytes(*p), c.expected) << c.name;
  }
}

TEST(PacketBuilder, PlusGrowsItsLeftOperandAndReturnsACopy) {
  auto p = std::make_unique<nvn_packet>("\x01\x02");
  auto copy = std::make_unique<nvn_packet>(*p + 5);
  bytes expected = {0x03, 0x01, 0x02, 0x00, 0x04, 0x05, 0x00, 0x00, 0x00};
  EXPECT_EQ(packet_bytes(*p), expected);
  EXPECT_EQ(packet_bytes(*copy), expected);

  // The sender's idiom appends exactly one field per assignment.
  auto q = std::make_unique<nvn_packet>();
  *q = *q + "\x0E\x04";
  *q = *q + static_cast<char>(0x15);
  *q = *q + 9LL;
  EXPECT_EQ(q->_len, 4 + 2 + 9);

  // Packets join without a length byte; the left one grows.
  auto joined = std::make_unique<nvn_packet>(*q + *p);
  EXPECT_EQ(q->_len, 15 + 9);
  EXPECT_EQ(packet_bytes(*joined), packet_bytes(*q));

  q->clear();
  EXPECT_EQ(q->_len, 0);
  EXPECT_EQ(q->_str[0], 0);
}

TEST(PacketBuilder, RefusesFieldsThatDoNotFit) {
  auto p = std::make_unique<nvn_packet>();
  std::string longest(254, 'x');
  *p += longest.c_str();
  EXPECT_EQ(p->_len, 256);
  std::string too_long(255, 'x');
  *p += too_long.c_str();
  char block[300] = {};
  p->append_str(block, 256);
  p->append_str(block, -1);
  p->len_delimiter(256);
  *p += static_cast<const char*>(nullptr);
  EXPECT_EQ(p->_len, 256);

  // Fill with 255-byte raw fields (256 bytes each) to 39,936, then 64 bytes are left.
  while (p->_len + 256 <= NVN_PACKET_CAPACITY) p->append_str(block, 255);
  EXPECT_EQ(p->_len, 39936);
  p->append_str(block, 64);  // 65 bytes: one too many
  EXPECT_EQ(p->_len, 39936);
  p->append_str(block, 63);  // exactly full
  EXPECT_EQ(p->_len, NVN_PACKET_CAPACITY);
  *p += static_cast<char>(1);
  p->len_delimiter(0);
  EXPECT_EQ(p->_len, NVN_PACKET_CAPACITY);

  auto small = std::make_unique<nvn_packet>("ab");
  *small += *p;
  EXPECT_EQ(small->_len, 4);
}

TEST(PacketBuilder, ARefusalIsAnErrorLineAndAFaultEvent) {
  fault_log_capture capture;
  testing::internal::CaptureStdout();
  auto p = std::make_unique<nvn_packet>();
  p->append_str("", 300);
  std::string out = testing::internal::GetCapturedStdout();
  split cut({0x01, 0x07, 0x04, 0xE8});

  EXPECT_EQ(out.rfind("ERROR\t", 0), 0u) << out;
  ASSERT_EQ(error_size, 1);
  EXPECT_EQ(app_errors[0].error_code, generate_code(WARNING, STREAM_SOCKET, 5, 0));
  EXPECT_NE(capture.log().find("\t050206\n"), std::string::npos);
}

// A server's packet may make the program queue more than a packet holds, once a message: the walk's
// refusals are one line.
TEST(PacketBuilder, RefusalsDuringAWalkAreOneLine) {
  fault_log_capture capture;
  auto p = std::make_unique<nvn_packet>();
  while (p->_len <= NVN_PACKET_CAPACITY - 4) *p += "";  // two bytes left, "ab" takes four
  testing::internal::CaptureStdout();
  open_input_batch();
  for (int i = 0; i < 1000; ++i) *p += "ab";
  close_input_batch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\tnvn_packet: field beyond the packet's 40000 bytes (4 bytes) refused (1000 in one packet)\n");
}

TEST(PacketSplit, CutsFieldsIntoTerminatedFragments) {
  split s({0x03, 0x04, 0x0F, 0x00, 0x04, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x02, 'h', 'i'});
  ASSERT_EQ(s.count, 4);
  EXPECT_EQ(fragment_bytes(s.frags[0]), (bytes{0x04, 0x0F, 0x00}));
  EXPECT_EQ(fragment_bytes(s.frags[1]), (bytes{0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(fragment_len(s.frags[2]), 0);
  EXPECT_EQ(s.frags[2][0], 0);
  // An unterminated text still reads as a text.
  EXPECT_STREQ(s.frags[3], "hi");

  packet_explorer pe = s.explorer();
  EXPECT_EQ(pe.check_packet(three_bytes_and_zero), 1);
  pe.next();
  EXPECT_EQ(pe.next_i(), 1000);
}

// Field lengths around the short-field copy (8 bytes with the length byte), the longest field, and
// short fields in the last bytes of the buffer, where fewer than 8 bytes remain to be read.
TEST(PacketSplit, EveryFieldLengthKeepsItsBytesInOneBlock) {
  const int lengths[] = {0, 1, 6, 7, 8, 9, 255, 3, 0, 2, 1, 0};
  bytes data;
  std::vector<bytes> fields;
  for (int L : lengths) {
    bytes field;
    for (int i = 0; i < L; ++i) field.push_back(static_cast<unsigned char>(0x80 + (i * 37 + L) % 127));
    data.push_back(static_cast<unsigned char>(L));
    data.insert(data.end(), field.begin(), field.end());
    fields.push_back(field);
  }
  split s(data);
  ASSERT_EQ(s.count, static_cast<int>(fields.size()));
  for (int i = 0; i < s.count; ++i) {
    EXPECT_EQ(fragment_bytes(s.frags[i]), fields[i]) << i;
    EXPECT_EQ(s.frags[i][fragment_len(s.frags[i])], 0) << i;
    // One block per split: each fragment follows the one before, after its length byte and zero.
    if (i > 0) {
      EXPECT_EQ(s.frags[i], s.frags[i - 1] + fragment_len(s.frags[i - 1]) + 2) << i;
    }
  }
  EXPECT_EQ(free_packet(s.frags.get(), s.count), 0);
  for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.frags[i], nullptr) << i;
  // Released once: a second release of the same slots finds nothing to free.
  EXPECT_EQ(free_packet(s.frags.get(), s.count), 0);
}

TEST(PacketSplit, EdgeBuffers) {
  struct {
    const char* name;
    bytes data;
    int count;
  } cases[] = {
      {"nothing", {}, 0},
      {"one zero byte", {0x00}, 1},
      {"one length byte alone", {0x05}, 0},
      {"last field cut short", {0x01, 0x07, 0x04, 0xE8, 0x03}, 1},
      {"length byte claims everything", {0xFF, 0x01, 0x02}, 0},
  };
  for (auto& c : cases) EXPECT_EQ(split(c.data).count, c.count) << c.name;

  // No more than 40,000 fragments, even from 40,001 empty fields.
  split many(bytes(NVN_MAX_FRAGMENTS + 1, 0x00));
  EXPECT_EQ(many.count, NVN_MAX_FRAGMENTS);
  EXPECT_EQ(free_packet(many.frags.get(), many.count), 0);
  EXPECT_EQ(many.frags[0], nullptr);
}

// The keyword test is the caller's: the engine admits what it admits, whatever the bytes' range, and
// skips one fragment where it does not.
TEST(PacketExplorer, KeywordTestIsTheCallers) {
  struct {
    bytes field;
    int keyword;
  } cases[] = {
      {{0x02, 0x12, 0x00}, 1},
      {{0x04, 0x20, 0x00}, 1},              // number 32: the range is not the engine's to judge
      {{0x12, 0x00}, 0},
      {{0x11, 0x1F}, 0},                    // two bytes in the keyword range
      {{0x03, 0x01, 0x00, 0x00}, 0},        // a number whose first two bytes are in that range
      {{0x0E, 0x02, 0x0A}, 0},
      {{0x04}, 0},
      {{}, 0},
  };
  for (auto& c : cases) {
    bytes data = {static_cast<unsigned char>(c.field.size())};
    data.insert(data.end(), c.field.begin(), c.field.end());
    split s(data);
    ASSERT_EQ(s.count, 1);
    packet_explorer pe = s.explorer();
    EXPECT_EQ(pe.check_packet(three_bytes_and_zero), c.keyword) << testing::PrintToString(c.field);
    EXPECT_EQ(pe._pos, c.keyword ? 0 : 1);
  }
}

TEST(PacketExplorer, ReadsStayInsideEachFragment) {
  // Fields: 2-byte, empty, 4-byte, 1-byte.
  split s({0x02, 0xE8, 0x03, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x41});
  ASSERT_EQ(s.count, 4);
  packet_explorer pe = s.explorer();
  EXPECT_EQ(pe.check_overflow(3), 0);
  EXPECT_EQ(pe.next_i(), 1000);                // short integer: the missing bytes are zero
  EXPECT_EQ(pe.next_c(), 0);                   // empty fragment
  EXPECT_EQ(pe.next_ll(), 0x7FFFFFFFLL);       // 64-bit read of a 4-byte fragment
  EXPECT_EQ(pe.prev(), s.frags[2]);
  EXPECT_EQ(pe.read(), s.frags[3]);
  EXPECT_EQ(pe.check_overflow(0), 0);          // the last fragment exists
  EXPECT_EQ(pe.next_c(), 'A');
  EXPECT_TRUE(pe.end_of_packets());

  // Past the end every read is empty and the cursor stays put.
  EXPECT_EQ(fragment_len(pe.next()), 0);
  EXPECT_EQ(pe.next_i(), 0);
  EXPECT_EQ(pe.next_ll(), 0);
  EXPECT_STREQ(pe.read(), "");
  EXPECT_EQ(pe._pos, 4);
  EXPECT_EQ(pe.check_packet(three_bytes_and_zero), 0);

  packet_explorer short_of_fields = s.explorer();
  EXPECT_EQ(short_of_fields.check_overflow(4), 1);
  EXPECT_TRUE(short_of_fields.end_of_packets());
  EXPECT_STREQ(packet_explorer(s.frags.get(), s.count).prev(), "");
}

TEST(PacketExplorer, TagComparison) {
  split s({0x03, 0x02, 0x04, 0x00, 0x01, 0x02, 0x00});
  ASSERT_EQ(s.count, 3);
  EXPECT_EQ(packet_explorer::cmp(s.frags[0], "\x02\x04"), 1);
  EXPECT_EQ(packet_explorer::cmp(s.frags[0], "\x02\x05"), 0);
  EXPECT_EQ(packet_explorer::cmp(s.frags[1], "\x02\x04"), 0);  // a 1-byte fragment
  EXPECT_EQ(packet_explorer::cmp(s.frags[2], "\x02\x04"), 0);  // an empty one
}

struct walk_call {
  int group, number, pos;
  bool operator==(const walk_call&) const = default;
};
std::vector<walk_call> walk_calls;

TEST(PacketWalk, DispatchesKeywordsAndSkipsTheRestOneByOne) {
  // kw(4,15) i:1000 | 12 00 (skipped) | kw(2,1) c:3 | kw(14,2)
  split s({0x03, 0x04, 0x0F, 0x00, 0x04, 0xE8, 0x03, 0x00, 0x00, 0x02, 0x12, 0x00,
           0x03, 0x02, 0x01, 0x00, 0x01, 0x03, 0x03, 0x0E, 0x02, 0x00});
  ASSERT_EQ(s.count, 6);
  walk_calls.clear();
  // The handler reads one field for (4,15) and nothing for the others, so c:3 is taken as
  // "Packet out of range!" (it is one byte long) and the walk finds (14,2) after it.
  walk_packet(s.frags.get(), s.count, three_bytes_and_zero, [](int group, int number, packet_explorer* pe) {
    walk_calls.push_back({group, number, pe->_pos});
    if (group == 4) pe->next_i();
  });
  EXPECT_EQ(walk_calls, (std::vector<walk_call>{{4, 15, 1}, {2, 1, 4}, {14, 2, 6}}));

  // A handler short of fields ends the walk; one that moves the cursor back cannot stall it.
  walk_calls.clear();
  walk_packet(s.frags.get(), s.count, three_bytes_and_zero, [](int group, int number, packet_explorer* pe) {
    walk_calls.push_back({group, number, pe->_pos});
    pe->_pos = -5;
  });
  EXPECT_EQ(walk_calls.size(), 3u);
  walk_calls.clear();
  walk_packet(s.frags.get(), s.count, three_bytes_and_zero, [](int group, int number, packet_explorer* pe) {
    walk_calls.push_back({group, number, pe->_pos});
    pe->check_overflow(10);
  });
  EXPECT_EQ(walk_calls, (std::vector<walk_call>{{4, 15, 1}}));

  // A test that admits fields shorter than two bytes: the handler gets 0 for the bytes they lack.
  split short_fields({0x01, 0x07, 0x00});
  walk_calls.clear();
  walk_packet(
      short_fields.frags.get(), short_fields.count, [](const char*) { return true; },
      [](int group, int number, packet_explorer* pe) { walk_calls.push_back({group, number, pe->_pos}); });
  EXPECT_EQ(walk_calls, (std::vector<walk_call>{{7, 0, 1}, {0, 0, 2}}));
}

}  // namespace GLIMMERKIN_TEST_FILE
