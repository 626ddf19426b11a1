/*
 * Checks the text helpers of nvl::mem against small literal inputs: reading quoted attributes from
 * config text, their numeric wrappers, an overlapping move, swaps and two line splitters. The
 * attribute tests share one read-only config, while each supplies its own destination buffer. The
 * splitter tests write into rows prefilled with a marker, so a row that reads as empty must have
 * been terminated by the call.
 */
#include "norvane/core/nvl_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

namespace mem = nvl::mem;

// The last two kinds of ending matter: open has no closing quote, so its value stops at the
// newline, and last ends the text without a newline.
const char config[] =
    "# settings\n"
    "tcp_port=\"1997\"\n"
    "tcp_port_backup=\"2001\"\n"
    "name=\"Ann Lee\"\n"
    "ratio=\"2.75\"\n"
    "big=\"-9000000000\"\n"
    "open=\"unterminated\n"
    "bare=5\n"
    "last=\"x\"";

TEST(Mem, GetAttribReadsQuotedValues) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"tcp_port", "1997"},  {"tcp_port_backup", "2001"}, {"name", "Ann Lee"}, {"open", "unterminated"},
      {"last", "x"},         {"tcp", "1997"},  // a prefix of a longer key matches
      {"bare", ""},                             // no quote on the line: empty value
  };
  for (const auto& c : cases) {
    // The old content shows that bare, a key found without a quoted value, overwrites the
    // destination with an empty string, unlike a missing key.
    char dest[32] = "old";
    EXPECT_STREQ(mem::get_attrib(dest, config, c.key), c.value) << c.key;
    EXPECT_STREQ(dest, c.value) << c.key;
  }
}

TEST(Mem, GetAttribLeavesDestWhenTheKeyIsMissing) {
  char dest[16] = "untouched";
  const char* result = mem::get_attrib(dest, config, "udp_port");
  EXPECT_STREQ(result, "");
  // A missing key yields an empty string held elsewhere, so callers must read the result and not
  // dest.
  EXPECT_NE(result, dest);
  EXPECT_STREQ(dest, "untouched");
  EXPECT_STREQ(mem::get_attrib(dest, "", "a"), "");
  EXPECT_STREQ(mem::get_attrib(dest, "ab", "abc"), "");  // line shorter than the key
  EXPECT_STREQ(dest, "untouched");
}

TEST(Mem, GetAttribCutsToTheDestination) {
  std::string text = "key=\"" + std::string(2000, 'v') + "\"\n";
  char dest[16];
  // The array's size of 16 leaves 15 characters and a terminator; a heap pointer carries no size,
  // so the calls below pass it.
  EXPECT_EQ(std::string(mem::get_attrib(dest, text.c_str(), "key")), std::string(15, 'v'));
  char* heap = new char[4];
  EXPECT_STREQ(mem::get_attrib(heap, text.c_str(), "key", 4), "vvv");
  EXPECT_STREQ(mem::get_attrib(heap, text.c_str(), "key", 0), "");
  delete[] heap;
}

TEST(Mem, NumericWrappersReadTheValue) {
  char dest[32];
  EXPECT_EQ(mem::get_int_attrib(dest, config, "tcp_port"), 1997);
  EXPECT_EQ(mem::get_int_attrib(dest, config, "missing"), 0);
  EXPECT_EQ(mem::get_long_attrib(dest, config, "big"), -9000000000ll);
  EXPECT_FLOAT_EQ(mem::get_float_attrib(dest, config, "ratio"), 2.75f);
  EXPECT_EQ(mem::get_char_attrib(dest, config, "name"), 'A');
  EXPECT_EQ(mem::get_char_attrib(dest, config, "missing"), '\0');
}

TEST(Mem, MovesOverlappingAreasAndSwaps) {
  char buf[] = "abcdef";
  // Source and target share buf[2] and buf[3]; a plain forward byte copy would reread changed
  // bytes and give "ababab".
  mem::memmove(buf + 2, buf, 4);
  EXPECT_STREQ(buf, "ababcd");
  int a = 1, b = 2;
  mem::swap(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  float x = 1.5f, y = -2.0f;
  mem::swap(&x, &y);
  EXPECT_EQ(x, -2.0f);
  EXPECT_EQ(y, 1.5f);
}

struct buffers {
  char store[4][8];
  char* ptrs[4] = {store[0], store[1], store[2], store[3]};
  buffers() { std::memset(store, '#', sizeof store); }
};

TEST(Mem, SplitsLines) {
  buffers b;
  // Only lines ended by a newline count, so "rest" is dropped and its row is left empty.
  EXPECT_EQ(mem::split_simple(b.ptrs, 4, 8, "one\ntwo\n\nrest"), 3);
  EXPECT_STREQ(b.store[0], "one");
  EXPECT_STREQ(b.store[1], "two");
  EXPECT_STREQ(b.store[2], "");
  EXPECT_STREQ(b.store[3], "");
  buffers cut;
  // Two rows hold one line, as the last row stays empty; a width of 8 keeps seven characters.
  EXPECT_EQ(mem::split_simple(cut.ptrs, 2, 8, "a very long line\nb\nc\n"), 1);
  EXPECT_STREQ(cut.store[0], "a very ");
  EXPECT_STREQ(cut.store[1], "");
}

TEST(Mem, SplitsFileData) {
  buffers b;
  const char text[] = "// header\n12\t// width\n7// height\n\na/b\t//x\n";
  // Comment-only and blank lines take no row, a tab before a comment is dropped, and the single
  // slash in a/b survives.
  EXPECT_EQ(mem::split_file_data(b.ptrs, 4, 8, text), 3);
  EXPECT_STREQ(b.store[0], "12");
  EXPECT_STREQ(b.store[1], "7");
  EXPECT_STREQ(b.store[2], "a/b");
  EXPECT_STREQ(b.store[3], "");
}

}  // namespace GLIMMERKIN_TEST_FILE
