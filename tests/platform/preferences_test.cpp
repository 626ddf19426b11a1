/*
 * Runs the settings, remembered log-in and server address code against real files in a temporary
 * program folder. Text goes into a file or straight to a reader, the code under test puts the
 * values in the globals cache and troubleshoot_enabled, and the tests compare those, the standard
 * output and the bytes left on disk. Both globals outlive a test, so the fixture resets them
 * before and after its tests. Three sets of values must be told apart: the built-in ones of a new
 * cache, the zeros read from a missing file, and the factory ones of a restore.
 */
#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/globals.h"
#include "norvane/file_formats/cipher_constants.h"
#include "norvane/os/fault_log.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

class Preferences : public ::testing::Test {
 protected:
  program_folder folder;
  char slots[scratch_slot_count][scratch_slot_size] = {};
  char* slot_table[scratch_slot_count];

  void SetUp() override {
    // A new _cache_ replaces the whole global, its _scratch_pad pointer included, so the slots are
    // attached only after it. The other way round, the pointer to slot_table would be lost.
    cache = _cache_();
    troubleshoot_enabled = 0;
    for (int i = 0; i < scratch_slot_count; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    std::filesystem::create_directories(folder / "config");
  }
  void TearDown() override {
    cache = _cache_();
    troubleshoot_enabled = 0;
  }

  void write_config(const std::string& text) { write_whole(folder / "config/config.ini", text); }
  std::string config() { return read_whole(folder / "config/config.ini"); }
};

TEST_F(Preferences, DefaultsBeforeAnyFile) {
  EXPECT_STREQ(cache._server_addr, "127.0.0.1");
  EXPECT_STREQ(cache._tcp_port, "1997");
  EXPECT_STREQ(cache._udp_port, "1995");
  EXPECT_EQ(cache._startup_key, NVL_STARTUP_KEY_DEFAULT);
  EXPECT_EQ(cache._pixel_size, 2);
  EXPECT_EQ(cache._volume, 128);
  EXPECT_EQ(cache._sound_channels, 1);
  EXPECT_EQ(cache._text_speed, 1);
  const unsigned short dialog[4] = {0, 31145, 50752, 63999};
  const unsigned short dark[4] = {0, 0, 31145, 50752};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cache._dialog_color[i], dialog[i]);
    EXPECT_EQ(cache._default_dialog_color[i], dialog[i]);
    EXPECT_EQ(cache._dialog_color_dark[i], dark[i]);
  }
}

// A setting without a line is read as 0 and then brought into range, not left at its built-in
// value: sound_channels goes from 1 through 0 to 2 and volume from 128 to 0, while the 9 is cut to
// the largest pixel size, 6.
TEST_F(Preferences, AFileWithOnlyThePixelSizeReadsTheOthersAsZero) {
  write_config("pixel_size \"9\"\n");
  load_config_file();
  EXPECT_EQ(cache._pixel_size, 6);
  EXPECT_EQ(cache._volume, 0);
  EXPECT_EQ(cache._sound_channels, 2);
  EXPECT_EQ(cache._text_speed, 0);
  EXPECT_FALSE(cache._remember_login);
  EXPECT_EQ(config(), "pixel_size \"9\"\n");  // nothing written back
}

TEST_F(Preferences, EachSettingIsBroughtIntoRange) {
  const struct {
    const char* line;
    // A pointer to member lets one loop check different fields of the cache. Amounts are cut to
    // the nearest limit (volume 200 gives 128, -1 gives 0), while choices fall back to one fixed
    // value (border_color 7 gives 0, not 6, and sound_channels 7 gives 2). Text that is no number
    // reads as 0, and 99999999999, too large for an int, still ends at 128.
    int _cache_::*field;
    int expected;
  } cases[] = {
      {"language \"2\"", &_cache_::_language, 0},          {"language \"1\"", &_cache_::_language, 1},
      {"sound_channels \"0\"", &_cache_::_sound_channels, 2}, {"sound_channels \"1\"", &_cache_::_sound_channels, 1},
      {"sound_channels \"7\"", &_cache_::_sound_channels, 2}, {"text_speed \"-3\"", &_cache_::_text_speed, 0},
      {"text_speed \"5\"", &_cache_::_text_speed, 2},         {"text_speed \"2\"", &_cache_::_text_speed, 2},
      {"volume \"200\"", &_cache_::_volume, 128},             {"volume \"-1\"", &_cache_::_volume, 0},
      {"volume \"77\"", &_cache_::_volume, 77},               {"pixel_size \"0\"", &_cache_::_pixel_size, 1},
      {"pixel_size \"-4\"", &_cache_::_pixel_size, 1},        {"pixel_size \"3\"", &_cache_::_pixel_size, 3},
      {"screen_mode \"1\"", &_cache_::_window_mode, 1},       {"screen_mode \"2\"", &_cache_::_window_mode, 0},
      {"controller \"1\"", &_cache_::_controller, 1},         {"controller \"-1\"", &_cache_::_controller, 0},
      {"border_color \"6\"", &_cache_::_border_color, 6},     {"border_color \"7\"", &_cache_::_border_color, 0},
      {"border_color \"-1\"", &_cache_::_border_color, 0},    {"volume \"abc\"", &_cache_::_volume, 0},
      {"volume \"99999999999\"", &_cache_::_volume, 128},
  };
  for (const auto& c : cases) {
    cache = _cache_();
    cache._scratch_pad = slot_table;
    read_config_text((std::string(c.line) + "\n").c_str());
    EXPECT_EQ(cache.*c.field, c.expected) << c.line;
  }
  const struct {
    const char* line;
    bool expected;
  } remember[] = {{"enable_hashed_credentials \"1\"", true}, {"enable_hashed_credentials \"2\"", false}};
  for (const auto& c : remember) {
    read_config_text(c.line);
    EXPECT_EQ(cache._remember_login, c.expected) << c.line;
  }
  // 1 comes first so that the 0 after it is seen to switch the flag off again; 2 shows that being
  // non-zero is not enough to switch it on.
  for (int v : {1, 0, 2}) {
    read_config_text(("generate_trace_file \"" + std::to_string(v) + "\"").c_str());
    EXPECT_EQ(troubleshoot_enabled, v == 1 ? 1 : 0) << v;
  }
}

// The factory values are not those of a new cache: volume is 50 instead of 128 and sound_channels
// 2 instead of 1. The restore line comes last in the file, yet it overrides the settings before
// it, and the rewritten file carries restore_defaults 0, so the next load does not restore again.
TEST_F(Preferences, ARestoreRequestAppliesTheFactoryValuesAndRewritesTheFile) {
  write_config(
      "text_speed \"2\"\nlanguage \"1\"\npixel_size \"5\"\nsound_channels \"1\"\nvolume \"3\"\nborder_color \"4\"\n"
      "enable_hashed_credentials \"1\"\ngenerate_trace_file \"1\"\nrestore_defaults \"1\"\n");
  load_config_file();
  EXPECT_EQ(cache._text_speed, 1);
  EXPECT_EQ(cache._language, 0);
  EXPECT_EQ(cache._pixel_size, 2);
  EXPECT_EQ(cache._sound_channels, 2);
  EXPECT_EQ(cache._volume, 50);
  EXPECT_EQ(cache._border_color, 0);
  EXPECT_FALSE(cache._remember_login);
  EXPECT_FALSE(cache._restore_defaults);
  EXPECT_EQ(troubleshoot_enabled, 0);
  EXPECT_EQ(config(),
            "text_speed \"1\"\nlanguage \"0\"\nscreen_mode \"0\"\npixel_size \"2\"\ncontroller \"0\"\n"
            "border_color \"0\"\nsound_channels \"2\"\nvolume \"50\"\nenable_hashed_credentials \"0\"\n"
            "restore_defaults \"0\"\ngenerate_trace_file \"0\"\n");
}

TEST_F(Preferences, WrittenSettingsReadBackTheSame) {
  set_text_speed(2);
  set_language(1);
  set_window_mode(1);
  set_pixel_size(4);
  set_controller(1);
  set_border_color(5);
  set_audio_mode(1);
  set_volume(99);
  set_remember_login(1);
  set_enable_crash_reports(1);
  write_config_file();
  // The copy is taken before the reset, so the load has only the file to work from. The file holds
  // no colour values, so the dialogue colours compared at the end must be rebuilt from
  // border_color 5.
  const _cache_ written = cache;
  cache = _cache_();
  troubleshoot_enabled = 0;
  load_config_file();
  EXPECT_EQ(cache._text_speed, written._text_speed);
  EXPECT_EQ(cache._language, written._language);
  EXPECT_EQ(cache._window_mode, written._window_mode);
  EXPECT_EQ(cache._pixel_size, written._pixel_size);
  EXPECT_EQ(cache._controller, written._controller);
  EXPECT_EQ(cache._border_color, written._border_color);
  EXPECT_EQ(cache._sound_channels, written._sound_channels);
  EXPECT_EQ(cache._volume, written._volume);
  EXPECT_TRUE(cache._remember_login);
  EXPECT_EQ(troubleshoot_enabled, 1);
  EXPECT_EQ(std::memcmp(cache._dialog_color, written._dialog_color, sizeof cache._dialog_color), 0);
}

TEST_F(Preferences, AMissingSettingsFileReadsAsEmpty) {
  testing::internal::CaptureStdout();
  load_config_file();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(cache._pixel_size, 1);
  EXPECT_EQ(cache._volume, 0);
  EXPECT_EQ(cache._sound_channels, 2);
  EXPECT_FALSE(std::filesystem::exists(folder / "config/config.ini"));
  // The line names the file the program looked for.
  EXPECT_NE(out.find("ERROR\t(load_config_file) " + (folder / "config/config.ini") + " is missing"),
            std::string::npos)
      << out;
}

TEST_F(Preferences, AFileWithNoReadableLineReadsAsMissingAndSaysSo) {
  const struct {
    const char* name;
    // A std::string, because one case holds a zero byte: it is built with its length, 4, since a
    // plain C string would end at that byte.
    std::string text;
    bool readable;
  } cases[] = {
      {"empty", "", false},
      {"blank lines", "\n\n  \n", false},
      {"keys not at the start of a line", "# pixel_size \"3\"\n volume \"40\"\n", false},
      {"bytes of no text", std::string("\x01\xff\x00\x7f", 4), false},
      {"one key among noise", "noise\nvolume \"40\"\n\x01\n", true},
      {"a key with no value", "text_speed\n", true},
  };
  for (const auto& c : cases) {
    cache = _cache_();
    write_config(c.text);
    testing::internal::CaptureStdout();
    load_config_file();
    const std::string out = testing::internal::GetCapturedStdout();
    const bool said = out.find(folder / "config/config.ini" + " has no readable setting line") != std::string::npos;
    EXPECT_EQ(said, !c.readable) << c.name << ": " << out;
    EXPECT_EQ(out.empty(), c.readable) << c.name << ": " << out;
    // Read as missing: every setting 0, brought into its range, as the missing file gives.
    EXPECT_EQ(cache._pixel_size, 1) << c.name;
    // The text alone does not decide this: the case with an indented volume line also contains 40,
    // but its key does not start the line, so volume is 0 there. It becomes 40 only where a proper
    // line stands among the noise.
    EXPECT_EQ(cache._volume, c.readable && c.text.find("40") != std::string::npos ? 40 : 0) << c.name;
    EXPECT_EQ(cache._sound_channels, 2) << c.name;
    EXPECT_EQ(config(), c.text) << c.name;  // nothing written back
  }
}

// The file is 2013 bytes long: 12 for the volume line, 2000 marks and a line feed. It is refused
// before any line is applied, so the valid volume 12 is ignored. Unlike a missing file, it leaves
// the settings alone: 128 and 2 instead of 0 and 1.
TEST_F(Preferences, AnOversizedSettingsFileIsRefusedAndTheSettingsStay) {
  write_config("volume \"12\"\n" + std::string(2000, '#') + "\n");
  testing::internal::CaptureStdout();
  load_config_file();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t"), std::string::npos) << out;
  EXPECT_EQ(cache._volume, 128);
  EXPECT_EQ(cache._pixel_size, 2);
}

TEST_F(Preferences, BorderStylesSetTheDialogueColours) {
  set_border_color(3);
  const unsigned short green[4] = {0, 26903, 39951, 63999};
  EXPECT_EQ(std::memcmp(cache._dialog_color, green, sizeof green), 0);
  EXPECT_EQ(std::memcmp(cache._default_dialog_color, green, sizeof green), 0);
  const unsigned short untouched[4] = {0, 0, 31145, 50752};
  EXPECT_EQ(std::memcmp(cache._dialog_color_dark, untouched, sizeof untouched), 0);

  const int chosen[4] = {0, 26903, 39951, 63999};
  set_dialog_color(chosen, 3);
  EXPECT_EQ(cache._border_color, 3);
  EXPECT_EQ(std::memcmp(cache._dialog_color, green, sizeof green), 0);
  // set_dialog_color also derives the dark shades, each taken two places darker and stopping at
  // the first: dark[3] is chosen[1], 26903, and dark[2] is chosen[0], 0.
  const unsigned short dark[4] = {0, 0, 0, 26903};
  EXPECT_EQ(std::memcmp(cache._dialog_color_dark, dark, sizeof dark), 0);
}

TEST_F(Preferences, AChosenBorderIsKeptWithinTheStyles) {
  const int chosen[4] = {0, 26903, 39951, 63999};
  const int cases[][2] = {{9, 6}, {7, 6}, {-1, 0}, {-2147483647 - 1, 0}, {0, 0}, {6, 6}};
  for (const auto& c : cases) {
    set_dialog_color(chosen, c[0]);
    EXPECT_EQ(cache._border_color, c[1]) << c[0];
  }
}

TEST_F(Preferences, ColourSwapsRecolourFromTheBorderColours) {
  set_border_color(1);
  color_swap_dialog(12);
  EXPECT_EQ(cache._color_swap, 12);
  for (unsigned short c : cache._dialog_color) EXPECT_EQ(c, 63999);
  EXPECT_EQ(cache._default_dialog_color[1], 47132);
  // Each swap starts from the border's colours, kept in _default_dialog_color, not from the last
  // result. After swap 12 all four shades are 63999, and moving those would give 63999 again; from
  // the border's colours, swap 10 moves each shade one place up and repeats the last. The dark
  // shades then follow from that result, two places darker.
  color_swap_dialog(10);
  const unsigned short shifted[4] = {47132, 57178, 63999, 63999};
  EXPECT_EQ(std::memcmp(cache._dialog_color, shifted, sizeof shifted), 0);
  const unsigned short dark[4] = {47132, 47132, 47132, 57178};
  EXPECT_EQ(std::memcmp(cache._dialog_color_dark, dark, sizeof dark), 0);
  color_swap_dialog(-1);
  EXPECT_EQ(cache._dialog_color[0], 0);
  EXPECT_EQ(cache._dialog_color[3], 63999);
}

class Credentials : public Preferences {
 protected:
  std::string file() { return folder / "hashed_credentials"; }
};

TEST_F(Credentials, ReadAndWrittenOnlyWhileRemembering) {
  write_whole(file(), "hash \"abcdef\"\n");
  // The mark shows that a load clears the slot even while remembering is off, instead of leaving
  // an old hash in it.
  slots[0][0] = 'x';
  load_hash_credentials_file();
  EXPECT_STREQ(slots[0], "");
  write_hash_credentials_file("changed");
  EXPECT_EQ(read_whole(file()), "hash \"abcdef\"\n");

  set_remember_login(1);
  load_hash_credentials_file();
  EXPECT_STREQ(slots[0], "abcdef");
  // 31 characters plus the terminator make the longest hash accepted; the next test has 32
  // refused.
  write_hash_credentials_file("0123456789012345678901234567890");
  EXPECT_EQ(read_whole(file()), "hash \"0123456789012345678901234567890\"\n");
  struct stat st {};
  ASSERT_EQ(stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  load_hash_credentials_file();
  EXPECT_STREQ(slots[0], "0123456789012345678901234567890");
  write_hash_credentials_file("");
  load_hash_credentials_file();
  EXPECT_STREQ(slots[0], "");
}

TEST_F(Credentials, HashesThatDoNotFitASlotAreRefused) {
  set_remember_login(1);
  write_whole(file(), "hash \"" + std::string(32, 'h') + "\"\n");
  testing::internal::CaptureStdout();
  load_hash_credentials_file();
  EXPECT_STREQ(slots[0], "");
  write_hash_credentials_file(std::string(32, 'k').c_str());
  write_hash_credentials_file("a\"b");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t"), std::string::npos);
  EXPECT_EQ(read_whole(file()), "hash \"" + std::string(32, 'h') + "\"\n");
}

// The first use of the remembered log-in: nothing is remembered yet, and the acceptance writes the
// file. Neither the start nor the write prints a line about the missing file; a file that is there
// and cannot be read still does.
TEST_F(Credentials, AMissingFileLeavesTheSlotEmptyAndIsWrittenWithoutALine) {
  set_remember_login(1);
  slots[0][0] = 'x';
  testing::internal::CaptureStdout();
  load_hash_credentials_file();
  write_hash_credentials_file("first");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(slots[0], "");
  EXPECT_EQ(read_whole(file()), "hash \"first\"\n");

  std::filesystem::remove(file());
  // A directory under the file's name exists but cannot be read as a file, and unlike a permission
  // bit this holds even when the tests run as root.
  std::filesystem::create_directory(file());
  testing::internal::CaptureStdout();
  load_hash_credentials_file();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  EXPECT_STREQ(slots[0], "");
}

class ServerFile : public Preferences {
 protected:
  std::string load(const std::string& text) {
    write_whole(folder / "config/server.ini", text);
    testing::internal::CaptureStdout();
    load_server_file();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(ServerFile, ReadsTheAddressAndPorts) {
  const std::string out = load("address \"game.example.net\"\ntcp_port \"4000\"\nudp_port \"4001\"\n");
  EXPECT_STREQ(cache._server_addr, "game.example.net");
  EXPECT_STREQ(cache._tcp_port, "4000");
  EXPECT_STREQ(cache._udp_port, "4001");
  EXPECT_EQ(out, "server settings: \naddress: game.example.net\ntcp_port: 4000\nudp_port: 4001\n");
  EXPECT_EQ(cache._startup_key, NVL_STARTUP_KEY_DEFAULT);
}

TEST_F(ServerFile, AMissingFileKeepsTheBuiltInServer) {
  testing::internal::CaptureStdout();
  load_server_file();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(cache._server_addr, "127.0.0.1");
  EXPECT_STREQ(cache._tcp_port, "1997");
  EXPECT_STREQ(cache._udp_port, "1995");
  EXPECT_NE(out.find("address: 127.0.0.1\n"), std::string::npos);
}

TEST_F(ServerFile, ValuesThatDoNotFitOrAreMissingKeepTheDefault) {
  // The terminator needs a place, so server_addr_size letters are one too many, and one fewer,
  // tried below, is the longest address that fits. Each refused value keeps its default, and so
  // does the UDP port, which has no line at all.
  const std::string long_host(server_addr_size, 'a');
  const std::string out = load("address \"" + long_host + "\"\ntcp_port \"19970\"\n");
  EXPECT_STREQ(cache._server_addr, "127.0.0.1");
  EXPECT_STREQ(cache._tcp_port, "1997");
  EXPECT_STREQ(cache._udp_port, "1995");
  EXPECT_NE(out.find("ERROR\t"), std::string::npos);

  const std::string longest(server_addr_size - 1, 'b');
  load("address \"" + longest + "\"\n");
  EXPECT_EQ(std::string(cache._server_addr), longest);
}

TEST_F(ServerFile, TheStartupKeyIsASetting) {
  load("password_startup_key \"4294967295\"\n");
  EXPECT_EQ(cache._startup_key, 4294967295u);
  for (const char* bad : {"4294967296", "-1", "12ab", ""}) {
    // Starting from 7 shows that a refused key leaves the present value alone. 4294967295 is the
    // largest 32-bit unsigned number; one more does not fit, -1 must not wrap round to it, and
    // 12ab must not be read as 12.
    cache._startup_key = 7;
    const std::string out = load(std::string("password_startup_key \"") + bad + "\"\n");
    EXPECT_EQ(cache._startup_key, 7u) << bad;
    if (*bad) {
      EXPECT_NE(out.find("ERROR\t"), std::string::npos) << bad;
    }
  }
}

TEST_F(ServerFile, AnOversizedFileIsRefused) {
  load("address \"10.1.1.1\"\n" + std::string(1100, ' '));
  EXPECT_STREQ(cache._server_addr, "127.0.0.1");
}

TEST(ShippedFiles, HoldTheFactorySettingsAndTheLoopbackServer) {
  // This test has no fixture, so it resets the cache itself, here and at its end, to keep its
  // values out of other tests.
  cache = _cache_();
  factory_reset();
  char factory[config_text_size];
  make_config_text(factory);
  // The shipped file must match the generated text byte for byte, so a change to a factory value,
  // or to the order or form of the lines, has to be made in config.ini as well.
  EXPECT_EQ(read_whole(std::string(GLIMMERKIN_SOURCE_DIR) + "/config/config.ini"), factory);

  const std::string server = read_whole(std::string(GLIMMERKIN_SOURCE_DIR) + "/config/server.ini");
  cache = _cache_();
  std::strcpy(cache._server_addr, "x");
  read_server_text(server.c_str());
  EXPECT_STREQ(cache._server_addr, "127.0.0.1");
  EXPECT_STREQ(cache._tcp_port, "1997");
  EXPECT_STREQ(cache._udp_port, "1995");
  cache = _cache_();
}

}  // namespace GLIMMERKIN_TEST_FILE
