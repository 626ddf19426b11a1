/*
 * Keeps the program's folder paths and does its file work on top of the os calls.
 * establish_program_filepath must run before set_content_filepath, because the content folders are
 * built from the program folder. Paths are joined without adding a separator, so a folder must
 * bring its own trailing slash. Whole-file writes go through a temporary file that is renamed over
 * the target, while reads fill a caller's buffer and always leave room for a terminator. Most
 * failures are printed and returned as a system error number, though several calls use 0 and 1 in
 * their own way.
 */
#include "norvane/os/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "norvane/core/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "os/program_path.h"

namespace {

using nvl::path;

char program_directory[path::capacity];
char content_directory[path::capacity];
char maps_directory[path::capacity];
char tilesets_directory[path::capacity];
char battle_backgrounds_directory[path::capacity];

// dst = a + b, or an empty text with an error line when it does not fit.
bool join(char* dst, const char* a, const char* b) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (la + lb >= path::capacity) {
    std::printf("ERROR\tSystem I/O: path %s%s is too long\n", a, b);
    dst[0] = 0;
    return false;
  }
  // The terminator comes with b, hence lb + 1. The check above counts it too: la + lb may be at
  // most capacity - 1.
  std::memmove(dst, a, la);
  std::memmove(dst + la, b, lb + 1);
  return true;
}

// Prints message with the system error number, which it clears and returns.
int report_error(const char* message, int err) {
  std::printf(message, err);
  errno = 0;
  return err;
}

}  // namespace

void system_storage::establish_program_filepath() {
  char exe[path::capacity];
  if (os::program_path(exe, sizeof exe) == 0) {
    // Without it the working folder is the best guess for the program's folder.
    std::printf("ERROR\tSystem I/O: the program's own path cannot be read\n");
    std::memcpy(program_directory, "./", 3);
    return;
  }
  establish_program_filepath(exe);
}

// Works on a copy because fix_slashes edits in place. If the copy fails, the program folder keeps
// its earlier value.
void system_storage::establish_program_filepath(const char* program_file) {
  char work[path::capacity];
  if (path::copy(work, program_file) < 0) return;
  path::fix_slashes(work);
  path::get_file_directory(program_directory, work);
}

// content must end with a slash, as the subfolder names are put straight behind it. If the content
// path does not fit it becomes empty, and the three subfolders keep their earlier values.
void system_storage::set_content_filepath(const char* content) {
  if (!join(content_directory, program_directory, content)) return;
  join(maps_directory, content_directory, "tilemap/");
  join(tilesets_directory, content_directory, "tileset/");
  join(battle_backgrounds_directory, content_directory, "match/");
}

const char* system_storage::get_program_directory() { return program_directory; }
const char* system_storage::get_content_directory() { return content_directory; }
const char* system_storage::get_maps_directory() { return maps_directory; }
const char* system_storage::get_tilesets_directory() { return tilesets_directory; }
const char* system_storage::get_battle_backgrounds_directory() { return battle_backgrounds_directory; }

// The result lies in one static buffer that the next call overwrites, so a caller needing two
// paths must copy the first. It is empty when the path does not fit.
const char* system_storage::make_system_path(const char* dir, const char* file) {
  static char shared[path::capacity];
  if (join(shared, dir, file)) path::fix_slashes(shared);
  return shared;
}

// size is set only on success. A failure before the read leaves buf untouched; one during or after
// the read, other than in closing, empties it.
int system_storage::open_binary_file(char* buf, int capacity, const char* path, int& size) {
  int fd = -1;
  if (int err = os::file_open_read(path, fd)) {
    std::printf("ERROR\tSystem I/O: fopen() failed (%d): %s\n", err, path);
    errno = 0;
    return err;
  }
  long long length = 0;
  int err = os::file_size(fd, length);
  if (err) {
    os::file_close(fd);
    return report_error("ERROR\tFailed to open file! ftell() || lSize() || rewind() failed (%d)\n", err);
  }
  // One byte is kept for the terminator: with capacity 100, a file of 99 bytes passes and one of
  // 100 is refused. A capacity of 0 or less is caught here, before it could turn into a huge
  // size_t below.
  if (capacity <= 0 || length > capacity - 1) {
    os::file_close(fd);
    std::printf("ERROR\tFile too large for its buffer! %s has %lld bytes, room for %d (%d)\n", path, length,
                capacity > 0 ? capacity - 1 : 0, EFBIG);
    log_app_event(WARNING, RESOURCE_MANAGER, 1, 0, "File too large for its buffer: %s\n", path);
    return EFBIG;
  }
  // The file may grow between the size and the read: read no more than the room, then check for more.
  size_t got = 0;
  err = os::file_read(fd, buf, static_cast<size_t>(capacity - 1), got);
  char extra;
  size_t more = 0;
  // Only a completely filled buffer can hide further bytes, so one more is asked for. Getting it
  // means the file grew after its size was taken.
  if (!err && got == static_cast<size_t>(capacity - 1)) err = os::file_read(fd, &extra, 1, more);
  if (err) {
    os::file_close(fd);
    buf[0] = 0;
    return report_error("ERROR\tFailed reading file! (%d)\n", err);
  }
  if (more) {
    os::file_close(fd);
    buf[0] = 0;
    std::printf("ERROR\tFile too large for its buffer! %s grew past %d bytes (%d)\n", path, capacity - 1, EFBIG);
    log_app_event(WARNING, RESOURCE_MANAGER, 1, 1, "File too large for its buffer: %s\n", path);
    return EFBIG;
  }
  buf[got] = 0;
  if ((err = os::file_close(fd))) return report_error("ERROR\tFailed closing file! (%d)\n", err);
  size = static_cast<int>(got);
  return 0;
}

// Reports no failure to the caller: the result is 0 either way, and a file that cannot be read
// looks like an empty one.
int system_storage::open_file(char* buf, int capacity, const char* path) {
  int size = 0;
  if (open_binary_file(buf, capacity, path, size) != 0 && capacity > 0) buf[0] = 0;
  return 0;
}

// 0 stands for an empty file and also for one that cannot be opened or measured.
long long system_storage::get_file_size(const char* path) {
  int fd = -1;
  if (os::file_open_read(path, fd)) return 0;
  long long size = 0;
  if (os::file_size(fd, size)) size = 0;
  os::file_close(fd);
  return size;
}

int system_storage::write_file(const char* path, const char* text, unsigned mode) {
  return write_file_binary(path, text, static_cast<int>(std::strlen(text)), mode);
}

int system_storage::write_file_binary(const char* path, const char* data, int size) {
  return write_file_binary(path, data, size, os::file_mode_shared);
}

namespace {

// Writes data to a new file beside path and gives it path's name.
int replace_file(const char* path, const char* data, int size, unsigned mode) {
  // The temporary file lies in the target's own folder, so the rename stays within one file
  // system. join leaves the X's at the end, where file_create_unique fills in the unique name.
  char temp[path::capacity];
  if (!join(temp, path, ".XXXXXX")) return ENAMETOOLONG;
  int fd = -1;
  if (int err = os::file_create_unique(temp, mode, fd)) {
    const char* message = err == ENOENT ? "ERROR\tFailed to open file before writing! (No such file or directory, errno %d)\n"
                                        : "ERROR\tFailed to open file before writing! (error unknown, errno %d)\n";
    return report_error(message, err);
  }
  int err = os::file_write(fd, data, static_cast<size_t>(size));
  // The data is synced before the rename; otherwise a crash could leave path naming a file whose
  // contents never reached the disk.
  if (!err) err = os::file_sync(fd);
  int close_err = os::file_close(fd);
  if (err) {
    os::remove_file(temp);
    return report_error("ERROR\tFailed writing file! (error unknown, errno %d)\n", err);
  }
  // Renames only after write, sync and close have all succeeded. On any earlier failure the old
  // file keeps its name and contents, and the temporary one is removed.
  if (!close_err) close_err = os::rename_file(temp, path);
  if (close_err) {
    os::remove_file(temp);
    return report_error("ERROR\tFailed closing file after writing! (error unknown, errno %d)\n", close_err);
  }
  return 0;
}

}  // namespace

int system_storage::write_file_binary(const char* path, const char* data, int size, unsigned mode) {
  if (size < 0) size = 0;
  // Comes first, because both the lock file and the temporary file need the folder to exist.
  if (int err = make_new_directories(path)) {
    std::printf("%s\n", path);
    return report_error("ERROR\tFailed writing file! (error unknown, errno %d)\n", err);
  }
  // The lock on the file being replaced tells other processes that a write is under way; a refused
  // lock is reported and the write goes on, since the rename keeps the file whole either way.
  int lock_fd = -1;
  bool created = false;
  if (os::file_open_existing_or_new(path, mode, lock_fd, created) == 0) lock_file(lock_fd);
  int err = replace_file(path, data, size, mode);
  if (lock_fd >= 0) {
    unlock_file(lock_fd);
    os::file_close(lock_fd);
  }
  // The lock made an empty file where there was none; a failed write leaves no such file behind.
  if (err && created) os::remove_file(path);
  return err;
}

// Appends straight to the file, without the folder creation, lock, sync and rename of
// write_file_binary. 1 means the open failed; a failed write is printed, and the result is then
// that of closing.
int system_storage::fast_write_file_binary(const char* path, const char* data, int size, unsigned mode) {
  int fd = -1;
  if (os::file_open_append(path, mode, fd)) {
    std::perror("open failed");
    return 1;
  }
  if (os::file_write(fd, data, static_cast<size_t>(size < 0 ? 0 : size))) std::perror("write failed");
  return os::file_close(fd);
}

// Answers 1 only if the file can be opened for reading, so one that exists without read permission
// gives 0.
int system_storage::check_if_file_exist(const char* name) {
  int fd = -1;
  if (os::file_open_read(name, fd)) return 0;
  os::file_close(fd);
  return 1;
}

// Here 0 means the folder exists, the reverse of check_if_file_exist. A path that names something
// other than a folder gives 1.
int system_storage::check_if_directory_exist(const char* path) {
  bool dir = false;
  if (os::path_status(path, dir)) {
    std::printf("cannot access %s\n", path);
    return 1;
  }
  return dir ? 0 : 1;
}

int system_storage::clear_directory(const char* path) {
  // An unset folder reads as "" and would clear the root, that is every file the user may delete.
  if (!path || path[std::strspn(path, "/")] == 0) {
    std::printf("ERROR\tclear_directory: refused to clear \"%s\"\n", path ? path : "");
    log_app_event(WARNING, RESOURCE_MANAGER, 3, 0, "clear_directory: refused to clear \"%s\"\n", path ? path : "");
    return EINVAL;
  }
  // Entries are removed by their real kind: a link is removed as a link and never followed.
  char folder[path::capacity];
  // Copies with one byte less than the buffer has, so that the slash added below still fits.
  if (path::copy(folder, path, path::capacity - 1) < 0) return 1;
  size_t n = std::strlen(folder);
  if (n == 0 || folder[n - 1] != '/') std::memcpy(folder + n, "/", 2);
  std::vector<os::dir_entry> entries;
  os::list_directory(folder, entries);
  for (const auto& e : entries) {
    char entry[path::capacity];
    if (!join(entry, folder, e.name.c_str())) continue;
    if (e.is_dir)
      clear_directory(entry);
    else
      os::remove_file(entry);
  }
  // Comes after the entries, since a folder must be empty to be removed. The folder itself goes
  // too, and 1 is returned whether or not every removal worked.
  os::remove_directory(folder);
  return 1;
}

// path is put before each name as it stands, so it must end with a slash. Folders get a trailing
// slash, which the recursion below uses to recognise them.
std::vector<std::string> system_storage::get_files_in_directory(const char* path) {
  std::vector<std::string> out;
  std::vector<os::dir_entry> entries;
  os::list_directory(path, entries);
  for (const auto& e : entries) out.push_back(std::string(path) + e.name + (e.is_dir ? "/" : ""));
  return out;
}

// For a list holding a/, where a/ contains x and b/, and b/ contains y, the result is a/, a/x,
// a/b/, a/b/y. Entries without a trailing slash are not looked into.
void system_storage::get_all_files_in_directory_recursion(std::vector<std::string>& list) {
  std::vector<std::string> found;
  for (const auto& p : list) {
    if (p.empty() || p.back() != '/') continue;
    std::vector<std::string> below = get_files_in_directory(p.c_str());
    get_all_files_in_directory_recursion(below);
    // Gathered apart from list, because growing it inside the loop would invalidate the loop's
    // iterators.
    found.insert(found.end(), below.begin(), below.end());
  }
  list.insert(list.end(), found.begin(), found.end());
}

namespace {

// name is "lock" or "unlock": the messages and the operation follow it.
int change_lock(int fd, int (*op)(int), const char* name) {
  if (fd < 0) {
    std::printf("ERR\t%s_file() Invalid file handle.\n", name);
    return -1;
  }
  if (op(fd)) {
    std::printf("ERR\t%s_file() Failed to %s the file.\n", name, name);
    return -1;
  }
  return 0;
}

}  // namespace

int system_storage::lock_file(int fd) { return change_lock(fd, os::file_lock, "lock"); }

int system_storage::unlock_file(int fd) { return change_lock(fd, os::file_unlock, "unlock"); }

// Makes each folder that ends at a slash: a/b/c.txt gives a and a/b, but not c.txt. The loop
// starts at 1 so that a leading slash never yields an empty prefix, and folders that already exist
// are accepted.
int system_storage::make_new_directories(const char* path, unsigned mode) {
  char prefix[path::capacity];
  int n = path::copy(prefix, path);
  if (n < 0) return ENAMETOOLONG;
  for (int i = 1; i < n; ++i) {
    if (prefix[i] != '/') continue;
    prefix[i] = 0;
    int err = os::make_directory(prefix, mode);
    prefix[i] = '/';
    if (err && err != EEXIST) return err;
  }
  return 0;
}
