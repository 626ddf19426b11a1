/*
 * Checks how a folder, a name and a required extension become one path, and how a counter hands
 * out consecutive numbers. The path cases compare the return value, the buffer and the console
 * text together.
 */
#include "norvane/norvane.h"

#include <gtest/gtest.h>

#include <string>

#include "norvane/core/nvl_path.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(AssembleFilepath, ForcesTheExtension) {
  struct {
    const char *dir, *name, *ext, *path, *console;
  } cases[] = {
      {"/g/config/", "config.ini", ".ini", "/g/config/config.ini", ""},
      {"/g/config/", "config.txt", ".ini", "/g/config/config.ini", "\twrite_file_safe(): extension resolved .txt >> .ini\n"},
      {"/g/", "config", ".ini", "/g/config.ini", "\twrite_file_safe(): extension resolved  >> .ini\n"},
  };
  for (const auto& c : cases) {
    char buf[nvl::path::capacity];
    testing::internal::CaptureStdout();
    EXPECT_EQ(nvl::assemble_filepath(buf, c.dir, c.name, c.ext), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
    EXPECT_STREQ(buf, c.path);
  }
  // This name alone has as many characters as the buffer, leaving no room for the folder or
  // terminator; the call must return -1 and leave an empty string.
  std::string long_name(nvl::path::capacity, 'n');
  char buf[nvl::path::capacity];
  testing::internal::CaptureStdout();
  EXPECT_EQ(nvl::assemble_filepath(buf, "/g/", long_name.c_str(), ".ini"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("ERROR\t", 0), 0u);
  EXPECT_STREQ(buf, "");
}

TEST(NewUsci, CountsUp) {
  // Only differences are checked, so earlier calls in the same process do no harm.
  int first = nvl::new_usci();
  EXPECT_EQ(nvl::new_usci(), first + 1);
  EXPECT_EQ(nvl::new_usci(), first + 2);
}

}  // namespace GLIMMERKIN_TEST_FILE
