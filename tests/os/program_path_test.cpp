/*
 * Checks that the program's path comes back absolute, terminated and with its exact length.
 */
#include "os/program_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

TEST(ProgramPath, NamesThisTestProgram) {
  char path[4096];
  size_t n = os::program_path(path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(path[0], '/');
  EXPECT_EQ(std::strlen(path), n);
  EXPECT_TRUE(std::string(path).ends_with("/test_os")) << path;
}

TEST(ProgramPath, RefusesABufferTooSmall) {
  // An absolute path ending in "/test_os" needs at least 9 bytes with its terminator, so 4 cannot
  // hold it.
  char path[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(os::program_path(path, sizeof path), 0u);
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(os::program_path(path, 0), 0u);
}

}  // namespace GLIMMERKIN_TEST_FILE
