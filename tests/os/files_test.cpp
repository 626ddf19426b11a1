/*
 * Runs the file functions against real files, each test in a scratch folder of its own that goes
 * away with the test. The functions return 0 or an errno value and hand results back through
 * reference arguments. Steps that later ones depend on, such as getting a descriptor, use ASSERT
 * so that a failure ends the test there.
 */
#include "os/files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

struct scratch {
  std::string path;
  scratch() {
    std::string t = (std::filesystem::temp_directory_path() / "glimmerkin-os-XXXXXX").string();
    // mkdtemp overwrites the X's in t, so path gets the name of the folder really made.
    if (mkdtemp(t.data())) path = t + "/";
  }
  ~scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

TEST(Files, WriteReadAndSize) {
  scratch s;
  std::string file = s.path + "f.bin";
  int fd = -1;
  ASSERT_EQ(os::file_create(file.c_str(), os::file_mode_shared, fd), 0);
  ASSERT_EQ(os::file_write(fd, "hello", 5), 0);
  ASSERT_EQ(os::file_close(fd), 0);

  ASSERT_EQ(os::file_open_read(file.c_str(), fd), 0);
  long long size = 0;
  EXPECT_EQ(os::file_size(fd, size), 0);
  EXPECT_EQ(size, 5);
  char buf[8] = {};
  size_t got = 0;
  EXPECT_EQ(os::file_read(fd, buf, 3, got), 0);
  EXPECT_EQ(std::string(buf, got), "hel");
  // Only 2 of the 5 bytes remain, so asking for 8 succeeds with got at 2.
  EXPECT_EQ(os::file_read(fd, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, got), "lo");
  os::file_close(fd);

  EXPECT_EQ(os::file_open_read((s.path + "none").c_str(), fd), ENOENT);
}

TEST(Files, UniqueFileGetsTheAskedMode) {
  scratch s;
  // This mask removes only write bits, so a file made with 0666 would show 0644 and fail the check
  // below.
  umask(022);
  std::string templ = s.path + "secret.XXXXXX";
  int fd = -1;
  ASSERT_EQ(os::file_create_unique(templ.data(), os::file_mode_private, fd), 0);
  os::file_close(fd);
  EXPECT_EQ(templ.find("XXXXXX"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(templ.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(os::rename_file(templ.c_str(), (s.path + "secret").c_str()), 0);
  bool is_dir = true;
  EXPECT_EQ(os::path_status((s.path + "secret").c_str(), is_dir), 0);
  EXPECT_FALSE(is_dir);
}

TEST(Files, FoldersAndListing) {
  scratch s;
  std::string sub = s.path + "sub";
  EXPECT_EQ(os::make_directory(sub.c_str(), os::dir_mode), 0);
  EXPECT_EQ(os::make_directory(sub.c_str(), os::dir_mode), EEXIST);
  std::filesystem::create_directory_symlink(sub, s.path + "link");
  std::vector<os::dir_entry> entries;
  EXPECT_EQ(os::list_directory(s.path.c_str(), entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  // The link leads to a folder, yet its entry must have is_dir false.
  for (const auto& e : entries) EXPECT_EQ(e.is_dir, e.name == "sub") << e.name;
  EXPECT_EQ(os::list_directory((s.path + "none").c_str(), entries), ENOENT);
  EXPECT_EQ(os::remove_file((s.path + "link").c_str()), 0);
  EXPECT_EQ(os::remove_directory(sub.c_str()), 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
