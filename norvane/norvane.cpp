/*
 * Joins paths in a caller's buffer and numbers things from one counter that starts at 0 with the
 * program.
 */
#include "norvane/norvane.h"

#include <cstdio>
#include <cstring>

#include "norvane/core/nvl_path.h"

namespace nvl {

namespace {
int usci_it = 0;
}

int assemble_filepath(char* buf, const char* dir, const char* name, const char* ext) {
  size_t d = std::strlen(dir), n = std::strlen(name);
  if (d + n >= path::capacity) {
    std::printf("ERROR\tassemble_filepath(): %s%s is too long\n", dir, name);
    buf[0] = 0;
    return -1;
  }
  // memmove lets dir already lie in buf; n + 1 brings name's terminator along.
  std::memmove(buf, dir, d);
  std::memmove(buf + d, name, n + 1);
  char old_ext[path::capacity];
  path::get_file_extension(old_ext, buf);
  if (path::fix_extension(buf, ext) == 124)
    std::printf("\twrite_file_safe(): extension resolved %s >> %s\n", old_ext, ext);
  return 0;
}

int new_usci() { return usci_it++; }

}  // namespace nvl
