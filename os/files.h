#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Thin file layer over the system calls. Every operation returns 0 or the system error number.
namespace os {

inline constexpr unsigned file_mode_shared = 0644;   // content, settings, logs
inline constexpr unsigned file_mode_private = 0600;  // files that hold a secret
inline constexpr unsigned dir_mode = 0777;           // narrowed by the umask

int file_open_read(const char* path, int& fd);
// Creates or truncates path for writing.
int file_create(const char* path, unsigned mode, int& fd);
// Creates path when missing and opens it for appending.
int file_open_append(const char* path, unsigned mode, int& fd);
// Opens path for reading and writing, creating it when missing, without truncating it.
int file_open_existing_or_new(const char* path, unsigned mode, int& fd);
// The same, telling whether this call created the file.
int file_open_existing_or_new(const char* path, unsigned mode, int& fd, bool& created);
// Creates a new file named templ (ending in "XXXXXX", replaced in place) with the given mode.
int file_create_unique(char* templ, unsigned mode, int& fd);

int file_size(int fd, long long& size);
// Reads until n bytes or the end of the file; got is what was read.
int file_read(int fd, char* buf, size_t n, size_t& got);
int file_write(int fd, const void* data, size_t n);
int file_sync(int fd);
int file_close(int fd);

// Whole-file advisory locks between processes; a held lock is refused at once, never waited for.
int file_lock(int fd);
int file_unlock(int fd);

int make_directory(const char* path, unsigned mode);  // EEXIST when it already exists
int rename_file(const char* from, const char* to);
int remove_file(const char* path);
int remove_directory(const char* path);
// 0 with is_dir set when path exists.
int path_status(const char* path, bool& is_dir);

struct dir_entry {
  std::string name;
  bool is_dir;
};
// The entries of a folder, "." and ".." left out; a link never counts as a folder.
int list_directory(const char* path, std::vector<dir_entry>& out);

}  // namespace os
