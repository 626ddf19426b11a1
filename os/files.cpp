/*
 * Turns POSIX file calls into functions that return 0 or errno and pass results back through
 * reference parameters. Apart from file_create_unique, the opening functions share one helper that
 * retries interrupted opens. Descriptors are close-on-exec, so a program started by exec does not
 * inherit them, and the caller owns each one until file_close. Reads and writes loop, because the
 * system may transfer fewer bytes than asked.
 */
#include "os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace os {

namespace {

int open_with(const char* path, int flags, unsigned mode, int& fd) {
  do {
    fd = ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

// These locks belong to the process, not the descriptor: closing any descriptor of the same file
// drops them, and a second lock from the same process is granted.
int set_lock(int fd, short type) {
  struct flock lk = {};
  lk.l_type = type;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;  // to the end of the file, however it grows
  if (fcntl(fd, F_SETLK, &lk) == 0) return 0;
  return errno;
}

}  // namespace

int file_open_read(const char* path, int& fd) { return open_with(path, O_RDONLY, 0, fd); }

int file_create(const char* path, unsigned mode, int& fd) {
  return open_with(path, O_WRONLY | O_CREAT | O_TRUNC, mode, fd);
}

int file_open_append(const char* path, unsigned mode, int& fd) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND, mode, fd);
}

int file_open_existing_or_new(const char* path, unsigned mode, int& fd) {
  bool created = false;
  return file_open_existing_or_new(path, mode, fd, created);
}

int file_open_existing_or_new(const char* path, unsigned mode, int& fd, bool& created) {
  // O_EXCL lets the kernel decide who creates the file, so of two racing callers just one sees
  // created as true. The second open cannot create: a file removed in between gives ENOENT.
  int err = open_with(path, O_RDWR | O_CREAT | O_EXCL, mode, fd);
  created = err == 0;
  if (err == EEXIST) err = open_with(path, O_RDWR, mode, fd);
  return err;
}

int file_create_unique(char* templ, unsigned mode, int& fd) {
  fd = mkostemp(templ, O_CLOEXEC);
  if (fd < 0) return errno;
  // mkostemp creates the file with mode 0600; fchmod then sets the exact mode, which the umask
  // does not narrow as it does for open.
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(templ);
    fd = -1;
    return err;
  }
  return 0;
}

int file_size(int fd, long long& size) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  size = static_cast<long long>(st.st_size);
  return 0;
}

int file_read(int fd, char* buf, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Reaching the end early still returns 0, so a caller that needs all n bytes must compare got
    // with n.
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return 0;
}

int file_write(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

int file_sync(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int file_close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int file_lock(int fd) { return set_lock(fd, F_WRLCK); }

int file_unlock(int fd) { return set_lock(fd, F_UNLCK); }

int make_directory(const char* path, unsigned mode) {
  return ::mkdir(path, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int rename_file(const char* from, const char* to) { return ::rename(from, to) == 0 ? 0 : errno; }

int remove_file(const char* path) { return ::unlink(path) == 0 ? 0 : errno; }

int remove_directory(const char* path) { return ::rmdir(path) == 0 ? 0 : errno; }

int path_status(const char* path, bool& is_dir) {
  struct stat st;
  if (::stat(path, &st) != 0) return errno;
  is_dir = S_ISDIR(st.st_mode);
  return 0;
}

// Appends to out without clearing it; after a read error the entries found so far stay there.
int list_directory(const char* path, std::vector<dir_entry>& out) {
  DIR* dir = opendir(path);
  if (!dir) return errno;
  int dfd = dirfd(dir);
  errno = 0;
  while (struct dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    bool is_dir = e->d_type == DT_DIR;
    // Some file systems do not report the type, so the entry itself is examined, without following
    // a link.
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      is_dir = fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back({name, is_dir});
    // readdir returns null both at the end and on an error, and only errno tells them apart, so a
    // value left by this round must not survive.
    errno = 0;
  }
  int err = errno;
  closedir(dir);
  return err;
}

}  // namespace os
