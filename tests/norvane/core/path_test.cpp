/*
 * Tests the program's folder lookup and the text operations on paths. The folder functions read
 * globals in system_storage, so each test that depends on a program location sets it first,
 * through place_program_at() or establish_program_filepath(). The text operations write into a
 * caller's buffer of path::capacity bytes. The last tests join both halves: shifting a path's
 * characters depends on where the content folder currently is.
 */
#include "norvane/core/nvl_path.h"

#include <gtest/gtest.h>

#include <string>

#include "norvane/file_formats/ciphers.h"
#include "norvane/os/storage.h"

namespace GLIMMERKIN_TEST_FILE {

using nvl::path;

// The folder globals belong to the whole run; each test sets them as it needs.
void place_program_at(const char* program_file) {
  system_storage::establish_program_filepath(program_file);
  // The content folder is given relative to the program's own: "base/" becomes
  // "C:/Games/Play/base/" in the first test.
  system_storage::set_content_filepath("base/");
}

TEST(ProgramFolders, FollowTheProgramFile) {
  place_program_at("C:\\Games\\Play\\client.exe");
  EXPECT_STREQ(system_storage::get_program_directory(), "C:/Games/Play/");
  EXPECT_STREQ(system_storage::get_content_directory(), "C:/Games/Play/base/");
  EXPECT_STREQ(system_storage::get_maps_directory(), "C:/Games/Play/base/tilemap/");
  EXPECT_STREQ(system_storage::get_tilesets_directory(), "C:/Games/Play/base/tileset/");
  EXPECT_STREQ(system_storage::get_battle_backgrounds_directory(), "C:/Games/Play/base/match/");
  // The slash ending the folder and the backslash starting the second part merge into one.
  EXPECT_STREQ(system_storage::make_system_path("C:/Games/Play/", "\\config\\config.ini"),
               "C:/Games/Play/config/config.ini");

  char s[path::capacity];
  struct {
    int kind;
    int result;
    const char* text;
  } kinds[] = {{2, 1, "C:/Games/Play/"},
               {4, 1, "C:/Games/Play/base/match/"},
               {5, 1, "C:/Games/Play/base/tilemap/"},
               {6, 1, "C:/Games/Play/base/tileset/"},
               {3, 0, ""}};
  for (const auto& k : kinds) {
    EXPECT_EQ(path::get_system_filepath(s, k.kind), k.result);
    EXPECT_STREQ(s, k.text);
  }
}

TEST(ProgramFolders, RunningProgramIsFoundOnDisk) {
  // Without an argument the location comes from the running process, so the folder must be
  // absolute and hold the test binary, which has to be named test_norvane.
  system_storage::establish_program_filepath();
  std::string dir = system_storage::get_program_directory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(system_storage::check_if_file_exist((dir + "test_norvane").c_str()), 1);
}

TEST(PathText, Components) {
  struct {
    // This pointer type also selects the overload: get_file_extension has a one-argument form too,
    // which returns a type number.
    void (*op)(char*, const char*);
    const char* in;
    const char* out;
  } cases[] = {
      {path::get_file_name, "a/b/c.txt/", "c.txt"},
      {path::get_file_name, "a\\b\\c.txt", "c.txt"},
      {path::get_file_name, "plain", "plain"},
      {path::get_file_directory, "a/b/c.txt", "a/b/"},
      {path::get_file_directory, "a/b/c/", "a/b/"},
      {path::get_file_directory, "c.txt", "/"},
      {path::get_working_dir, "a/b/c.txt", "a/b/"},
      {path::get_working_dir, "c.txt", ""},
      {path::get_file_extension, "a/b/c.txt", ".txt"},
      {path::get_file_extension, "a/b/c", ""},
      {path::get_file_extension, "a/b.d/c", ""},  // a dot in a folder is no extension
      {path::get_file_extension, "a/b/c.tar.gz", ".gz"},
      {path::clear_file_extension, "a/b/c.txt", "a/b/c"},
      {path::clear_file_extension, "a/b.d/c", "a/b.d/c"},
  };
  // The two folder functions differ on a bare name: for "c.txt", get_file_directory gives "/" and
  // get_working_dir gives an empty text. A trailing slash is dropped before the last part is
  // taken, so "a/b/c/" has the folder "a/b/".
  for (const auto& c : cases) {
    char s[path::capacity];
    c.op(s, c.in);
    EXPECT_STREQ(s, c.out) << c.in;
  }
}

TEST(PathText, FixSlashes) {
  char p[path::capacity] = "a\\b//c";
  path::fix_slashes(p);
  EXPECT_STREQ(p, "a/b/c");
  // Mixed runs collapse as well: two backslashes, a backslash with a slash, and three slashes each
  // become one slash.
  char q[path::capacity] = "\\\\x\\/y///";
  path::fix_slashes(q);
  EXPECT_STREQ(q, "/x/y/");
}

TEST(PathText, FixExtension) {
  char p[path::capacity] = "x.bmp";
  // 124 reports a changed path and 0 one left alone, as when the extension is already right.
  EXPECT_EQ(path::fix_extension(p, ".qif"), 124);
  EXPECT_STREQ(p, "x.qif");
  EXPECT_EQ(path::fix_extension(p, ".qif"), 0);
  EXPECT_STREQ(p, "x.qif");
  char q[path::capacity] = "my.game/base/hashed";
  // The dot in "my.game" belongs to a folder, so ".ini" is appended and nothing is cut at that
  // dot.
  EXPECT_EQ(path::fix_extension(q, ".ini"), 124);
  EXPECT_STREQ(q, "my.game/base/hashed.ini");
  char s[path::capacity];
  EXPECT_EQ(path::fix_file_extension(s, "config/config.txt", ".ini"), 124);
  EXPECT_STREQ(s, "config/config.ini");
}

TEST(PathText, FileTypes) {
  struct {
    const char* name;
    int type, ext;
  } cases[] = {{"a.bmp", 11, 11}, {"a.wav", 12, 2}, {"m/x.nvq", 13, 13}, {"s.mid", 14, 2},
               {"none", 2, 2},    {"a.BMP", 2, 2},  {"d.bmp/x", 2, 2}};
  // The two lookups agree on .bmp and .nvq, but only get_filetype tells .wav and .mid apart from
  // the fallback value 2. Matching is case-sensitive and looks at the last part only, so "a.BMP"
  // and "d.bmp/x" both give 2.
  for (const auto& c : cases) {
    EXPECT_EQ(path::get_filetype(c.name), c.type) << c.name;
    EXPECT_EQ(path::get_file_extension(c.name), c.ext) << c.name;
  }
}

TEST(PathText, TerminateAtKeyword) {
  char s[path::capacity];
  // The copy starts at the keyword itself, which stays in the result. Without a match the answer
  // is null.
  EXPECT_EQ(path::terminate_path_at_keyword(s, "/home/u/base/tileset/a.qif", "base/"), s);
  EXPECT_STREQ(s, "base/tileset/a.qif");
  EXPECT_EQ(path::terminate_path_at_keyword(s, "/home/u/a.qif", "base/"), nullptr);
}

TEST(PathText, RefusesWhatDoesNotFit) {
  // As many characters as the buffer has bytes, which leaves no room for the terminator.
  std::string huge(path::capacity, 'a');
  char s[path::capacity] = "old";
  // Refusals are reported on standard output, so it is captured until the end of the test and
  // searched for the error mark.
  testing::internal::CaptureStdout();
  path::get_file_name(s, huge.c_str());
  EXPECT_STREQ(s, "");
  path::get_file_directory(s, huge.c_str());
  EXPECT_STREQ(s, "");
  EXPECT_EQ(path::copy(s, huge.c_str()), -1);
  // This has no extension to replace, so four more characters would make capacity + 1 even before
  // the terminator. The path must come back whole, not cut.
  std::string edge(path::capacity - 3, 'b');
  char p[path::capacity];
  path::copy(p, edge.c_str());
  EXPECT_EQ(path::fix_extension(p, ".qif"), 0);  // would need 4,100 bytes
  EXPECT_EQ(std::string(p), edge);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t"), std::string::npos);
}

TEST(ContentPath, ShiftsOnlyBelowTheContentFolder) {
  place_program_at("/home/Player/Glimmerkin/glimmerkin");
  const std::string prefix = "/home/Player/Glimmerkin/base/";
  std::string rest = "tileset/Forest_02.bmp";
  char out[path::capacity];
  path::encrypt_path(out, (prefix + rest).c_str());
  std::string expected = rest;
  // The expected text comes from running the cipher directly on the part below the content folder;
  // encrypt_path must leave the prefix readable.
  static_xor_encrypt_path_safe(expected.data(), static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(out), prefix + expected);
  EXPECT_NE(expected, rest);
  // Index 7 is the slash after "tileset". Separators are not shifted, so the folder structure
  // survives.
  EXPECT_EQ(expected.substr(7, 1), "/");

  char back[path::capacity];
  path::decrypt_path(back, out);
  EXPECT_EQ(std::string(back), prefix + rest);

  // Only the ending is checked, since the shifted name need not contain a dot at the place where
  // ".bmp" began.
  path::fix_extension(out, ".qif");
  EXPECT_TRUE(std::string(out).ends_with(".qif"));
}

TEST(ContentPath, PathOutsideTheContentFolderIsShiftedWhole) {
  place_program_at("/opt/g/glimmerkin");
  char out[path::capacity];
  path::encrypt_path(out, "ab/c");
  std::string expected = "ab/c";
  // With no content folder in the path, the shift starts at the first character and covers all 4.
  static_xor_encrypt_path_safe(expected.data(), 4);
  EXPECT_EQ(std::string(out), expected);
}

}  // namespace GLIMMERKIN_TEST_FILE
