#pragma once
#include <cstddef>

namespace nvl {

// Text operations on paths with "/" separators. Every path buffer holds path::capacity bytes; an input
// or result that does not fit is refused with an "ERROR\t" line and leaves an empty text.
struct path {
  static constexpr size_t capacity = 4096;

  static void fix_slashes(char* p);
  static void get_file_name(char* s, const char* fp);
  static void get_working_dir(char* s, const char* fp);
  static void get_file_directory(char* s, const char* fp);
  // The extension is looked for in the last component only: a dot in a folder name is no extension.
  static void get_file_extension(char* s, const char* fp);
  static void clear_file_extension(char* s, const char* fp);
  // Returns 124 when the extension was replaced, 0 when p already ended in ext or the result would not fit.
  static int fix_extension(char* p, const char* ext);
  static int fix_file_extension(char* s, const char* src, const char* ext);
  static int get_filetype(const char* fp);
  static int get_file_extension(const char* fp);
  static char* terminate_path_at_keyword(char* dest, const char* path, const char* keyword);
  static int get_system_filepath(char* dest, int kind);
  // Shifts the letters of a content path below "<program folder>base/", which stays readable.
  static char* encrypt_path(char* buf, const char* path);
  static char* decrypt_path(char* buf, const char* path);

  // Copies src into dst when it fits in capacity bytes; otherwise dst becomes empty and an error line
  // is printed. Returns the length copied or -1.
  static int copy(char* dst, const char* src, size_t capacity = path::capacity);
};

}  // namespace nvl
