/*
 * Exercises the file helpers against a real temporary folder: writing, reading, locking, listing
 * and clearing. Results are checked through return values, printed lines and what is left on disk.
 * Cases that need resource limits, another lock holder or a different root run in a forked child,
 * whose wait status carries the outcome back, so the test process itself stays unchanged.
 */
#include "norvane/os/storage.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/norvane/temp_folder.h"

namespace GLIMMERKIN_TEST_FILE {

// Gives only the permission bits. A failed stat gives 0, which matches none of the expected modes.
unsigned mode_of(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Runs body in a child process and returns its wait status.
template <class Body>
int in_child(Body body) {
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  fflush(stdout);
  pid_t pid = fork();
  // _exit skips destructors and exit handlers, so the child cannot tear down the fixture or the
  // test framework that it shares with its parent as a copy.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class Storage : public ::testing::Test {
 protected:
  temp_folder dir;
  // New files lose the bits in the umask, so it is fixed here to keep the 0644 checks independent
  // of the caller's environment.
  void SetUp() override { umask(022); }
};

TEST_F(Storage, WriteCreatesMissingFoldersQuietly) {
  std::string file = dir / "config/deep/er/config.ini";
  testing::internal::CaptureStdout();
  EXPECT_EQ(system_storage::write_file(file.c_str(), "volume \"3\"\n"), 0);
  EXPECT_EQ(system_storage::write_file(file.c_str(), "volume \"4\"\n"), 0);  // folders exist now
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(read_whole(file), "volume \"4\"\n");
  EXPECT_EQ(mode_of(file), 0644u);
  // Nothing but the file is left beside it.
  EXPECT_EQ(system_storage::get_files_in_directory((dir / "config/deep/er/").c_str()),
            std::vector<std::string>{file});
}

TEST_F(Storage, SecretFilesAreWrittenPrivate) {
  std::string file = dir / "hashed_credentials";
  write_whole(file, "hash \"old\"\n");
  // The old file is readable by everyone, so the test shows that overwriting also narrows the mode
  // to 0600 instead of keeping the old one.
  chmod(file.c_str(), 0644);
  const char hash[] = "hash \"abc\"\n";
  EXPECT_EQ(system_storage::write_file(file.c_str(), hash, os::file_mode_private), 0);
  EXPECT_EQ(read_whole(file), hash);
  EXPECT_EQ(mode_of(file), 0600u);
}

TEST_F(Storage, BinaryWriteKeepsEveryByte) {
  std::string file = dir / "base/tilemap/m.nvq";
  // The zeros inside the data would end a C string at once, so the length must come from the size
  // argument; all six bytes have to arrive.
  const char data[] = {0, 1, 2, 0, 'x', static_cast<char>(0xff)};
  EXPECT_EQ(system_storage::write_file_binary(file.c_str(), data, sizeof data), 0);
  EXPECT_EQ(read_whole(file), std::string(data, sizeof data));
  EXPECT_EQ(system_storage::get_file_size(file.c_str()), 6);
}

TEST_F(Storage, WriteIntoAnUnwritablePlaceReportsTheError) {
  std::string blocker = dir / "file";
  write_whole(blocker, "x");
  testing::internal::CaptureStdout();
  // An ordinary file stands where a folder is needed, so creating the folders fails and the errno
  // value is returned.
  EXPECT_EQ(system_storage::write_file((blocker + "/inside/a.ini").c_str(), "v"), ENOTDIR);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
}

TEST_F(Storage, ReadingAMissingFile) {
  std::string file = dir / "missing.ini";
  char buf[16] = "previous";
  testing::internal::CaptureStdout();
  // open_file returns 0 on failure and empties the buffer, whereas open_binary_file returns the
  // errno value and leaves size as it was.
  EXPECT_EQ(system_storage::open_file(buf, sizeof buf, file.c_str()), 0);
  EXPECT_STREQ(buf, "");
  int size = 77;
  EXPECT_EQ(system_storage::open_binary_file(buf, sizeof buf, file.c_str(), size), ENOENT);
  EXPECT_EQ(size, 77);
  // Each line names the file it tried.
  const std::string line = "ERROR\tSystem I/O: fopen() failed (2): " + file + "\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
  // A missing file reports size 0, the same as an empty one, so only the existence check tells
  // them apart.
  EXPECT_EQ(system_storage::get_file_size(file.c_str()), 0);
  EXPECT_EQ(system_storage::check_if_file_exist(file.c_str()), 0);
}

TEST_F(Storage, ReadsUpToTheCapacityAndRefusesMore) {
  std::string file = dir / "data.bin";
  write_whole(file, std::string(15, 'k'));
  // Heap buffers of the exact size let the sanitizer catch any byte written past them.
  auto fits = std::make_unique<char[]>(16);
  int size = 0;
  // 15 bytes need a capacity of 16, because a terminator is added even to binary data; the string
  // built below relies on it.
  EXPECT_EQ(system_storage::open_binary_file(fits.get(), 16, file.c_str(), size), 0);
  EXPECT_EQ(size, 15);
  EXPECT_EQ(std::string(fits.get()), std::string(15, 'k'));

  auto small = std::make_unique<char[]>(15);
  std::fill_n(small.get(), 15, '.');
  size = -1;
  testing::internal::CaptureStdout();
  // The same 15 bytes with a capacity of 15 leave no room for the terminator, so the read is
  // refused rather than cut short.
  EXPECT_EQ(system_storage::open_binary_file(small.get(), 15, file.c_str(), size), EFBIG);
  EXPECT_EQ(system_storage::open_file(small.get(), 15, file.c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("ERROR\tFile too large for its buffer!", 0), 0u) << out;
  EXPECT_EQ(size, -1);
  EXPECT_EQ(small[0], 0);  // open_file leaves an empty text
  EXPECT_EQ(small[1], '.');
}

TEST_F(Storage, ASecondProcessCannotTakeTheLock) {
  std::string file = dir / "config.ini";
  write_whole(file, "x");
  int fd = -1;
  ASSERT_EQ(os::file_open_existing_or_new(file.c_str(), os::file_mode_shared, fd), 0);
  ASSERT_EQ(system_storage::lock_file(fd), 0);
  // The child opens the file itself rather than using the inherited descriptor, so it competes as
  // a separate holder. It exits with 0 if it got the lock, 1 if refused and 2 if the file would
  // not open.
  auto try_lock = [&] {
    int child_fd = -1;
    if (os::file_open_existing_or_new(file.c_str(), os::file_mode_shared, child_fd)) return 2;
    return system_storage::lock_file(child_fd) == 0 ? 0 : 1;
  };
  testing::internal::CaptureStdout();
  int status = in_child(try_lock);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(system_storage::unlock_file(fd), 0);
  // The second child shows that the first refusal came from the held lock and that unlocking
  // really releases it.
  status = in_child(try_lock);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  os::file_close(fd);
  testing::internal::GetCapturedStdout();

  testing::internal::CaptureStdout();
  EXPECT_EQ(system_storage::lock_file(-1), -1);
  EXPECT_EQ(system_storage::unlock_file(-1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERR\tlock_file() Invalid file handle.\nERR\tunlock_file() Invalid file handle.\n");
}

TEST_F(Storage, KillingTheWriterMidWriteLeavesTheOldFileWhole) {
  std::string file = dir / "config/config.ini";
  const std::string old_text = "text_speed \"1\"\nvolume \"5\"\n";
  ASSERT_EQ(system_storage::write_file(file.c_str(), old_text.c_str()), 0);
  int status = in_child([&] {
    // The system stops the child with SIGXFSZ once its new file passes 4 KiB.
    struct rlimit no_core = {0, 0}, small = {4096, 4096};
    // The signal's default action may dump core, so that is turned off. Both limits apply to the
    // child alone.
    setrlimit(RLIMIT_CORE, &no_core);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string big(1 << 20, 'n');
    system_storage::write_file(file.c_str(), big.c_str());
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  // The old text can survive only if the new bytes go to another file that takes the target's
  // place once complete.
  EXPECT_EQ(read_whole(file), old_text);
  // The next write succeeds as usual.
  EXPECT_EQ(system_storage::write_file(file.c_str(), "volume \"2\"\n"), 0);
  EXPECT_EQ(read_whole(file), "volume \"2\"\n");
}

TEST_F(Storage, AppendingWrite) {
  std::string file = dir / "trace.txt";
  EXPECT_EQ(system_storage::fast_write_file_binary(file.c_str(), "ab", 2), 0);
  // Adds to the end, unlike write_file, which replaces the contents.
  EXPECT_EQ(system_storage::fast_write_file_binary(file.c_str(), "cd", 2), 0);
  EXPECT_EQ(read_whole(file), "abcd");
  EXPECT_EQ(mode_of(file), 0644u);
  testing::internal::CaptureStderr();
  // This function does not create missing folders; it returns 1 and reports on stderr.
  EXPECT_EQ(system_storage::fast_write_file_binary((dir / "no/such/x").c_str(), "ab", 2), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("open failed"), std::string::npos);
}

TEST_F(Storage, FoldersListedAndCleared) {
  // A folder with a dot and a file without an extension show that entries are told apart by their
  // type, not by their name.
  std::filesystem::create_directories(dir / "top/sub.d/inner");
  write_whole(dir / "top/a.txt", "a");
  write_whole(dir / "top/noext", "n");
  write_whole(dir / "top/sub.d/b.txt", "b");
  write_whole(dir / "top/sub.d/inner/c", "c");
  // A link to a folder outside is removed as a link, never followed.
  std::filesystem::create_directories(dir / "outside");
  write_whole(dir / "outside/keep.txt", "k");
  std::filesystem::create_directory_symlink(dir / "outside", dir / "top/link");

  std::string top = dir / "top/";
  // Here 0 means the folder exists and 1 that it does not, or that the path is a plain file;
  // check_if_file_exist returns 0 for a missing file.
  EXPECT_EQ(system_storage::check_if_directory_exist(top.c_str()), 0);
  EXPECT_EQ(system_storage::check_if_directory_exist((dir / "top/a.txt").c_str()), 1);

  std::vector<std::string> listed = system_storage::get_files_in_directory(top.c_str());
  // The system lists entries in no fixed order, so they are sorted before comparing.
  std::sort(listed.begin(), listed.end());
  // Folders end in a slash. The link to a folder does not, which marks it as an entry not to be
  // entered.
  EXPECT_EQ(listed, (std::vector<std::string>{top + "a.txt", top + "link", top + "noext", top + "sub.d/"}));

  // The vector is both input and output: it starts with the folder to walk, and everything found
  // is added to it.
  std::vector<std::string> all = {top};
  system_storage::get_all_files_in_directory_recursion(all);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{top, top + "a.txt", top + "link", top + "noext", top + "sub.d/",
                                           top + "sub.d/b.txt", top + "sub.d/inner/", top + "sub.d/inner/c"}));

  // Returns 1 on success, and the folder itself is removed along with its contents.
  EXPECT_EQ(system_storage::clear_directory(top.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "top"));
  EXPECT_EQ(read_whole(dir / "outside/keep.txt"), "k");

  testing::internal::CaptureStdout();
  EXPECT_EQ(system_storage::check_if_directory_exist(top.c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot access " + top + "\n");
}

TEST_F(Storage, AFailedWriteRemovesOnlyTheFileItCreated) {
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "an existing file" : "a new file");
    temp_folder folder;
    const std::string file = folder / "config.ini";
    if (existed) write_whole(file, "old");
    const int status = in_child([&] {
      // The write fails with EFBIG once the new file passes 4 KiB.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = {4096, 4096};
      setrlimit(RLIMIT_FSIZE, &small);
      std::string big(1 << 20, 'n');
      return system_storage::write_file(file.c_str(), big.c_str()) == EFBIG ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Listing the whole folder also reveals a partial file left under another name.
    EXPECT_EQ(system_storage::get_files_in_directory(folder.path.c_str()),
              existed ? std::vector<std::string>{file} : std::vector<std::string>{});
    if (existed) {
      EXPECT_EQ(read_whole(file), "old");
    }
  }
}

TEST_F(Storage, ClearingTheEmptyPathOrTheRootIsRefused) {
  for (const char* path : {"", "/", "//"}) {
    SCOPED_TRACE(path);
    // Does nothing if the folder is still there from the previous pass.
    std::filesystem::create_directory(dir / "sub");
    write_whole(dir / "keep.txt", "k");
    write_whole(dir / "sub/inner.txt", "i");
    // The child's root is the temporary folder: a clearing that went ahead would empty only that.
    const int status = in_child([&] {
      // chroot needs privileges. If the plain call fails, the child enters its own user namespace,
      // where it may be allowed; exit code 3 means neither way worked.
      if (chroot(dir.path.c_str()) != 0 && (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || chroot(dir.path.c_str()) != 0))
        return 3;
      // chroot leaves the working directory outside the new root, so without this a relative path
      // could still reach the real files.
      if (chdir("/") != 0) return 3;
      return system_storage::clear_directory(path) == EINVAL ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    // Keeps a failed setup apart from a wrong result, since the checks below would prove nothing
    // without the child's own root.
    ASSERT_NE(WEXITSTATUS(status), 3) << "no folder of its own for the child's root";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_whole(dir / "keep.txt"), "k");
    EXPECT_EQ(read_whole(dir / "sub/inner.txt"), "i");
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
