/*
 * Takes paths apart, swaps their extensions, builds folder paths and shifts the letters of content
 * paths. The functions that extract a part measure the input with checked_length first, so put
 * copies only lengths that fit, and a refused input leaves an empty result. Extension work rests
 * on extension_dot, and the file type is looked up from the extension text. Folder names come from
 * system_storage.
 */
#include "norvane/core/nvl_path.h"

#include <cstdio>
#include <cstring>

#include "norvane/file_formats/ciphers.h"
#include "norvane/os/storage.h"

namespace nvl {

namespace {

// Length of p, or -1 with an error line when it does not fit capacity bytes.
int checked_length(const char* p, size_t capacity = path::capacity) {
  // strnlen stops at capacity, so reaching it means no terminator was found in range: 4095
  // characters pass, 4096 are refused.
  size_t n = strnlen(p, capacity);
  if (n == capacity) {
    std::printf("ERROR\tnvl::path: path longer than %zu characters refused\n", capacity - 1);
    return -1;
  }
  return static_cast<int>(n);
}

// Copies n bytes of src and terminates; n is always below path::capacity here.
void put(char* s, const char* src, int n) {
  // memmove allows s to be the source buffer itself, as when a file name is moved to the front of
  // its own path.
  std::memmove(s, src, static_cast<size_t>(n));
  s[n] = 0;
}

int last_slash(const char* p, int n) {
  for (int i = n - 1; i >= 0; --i)
    if (p[i] == '/') return i;
  return -1;
}

// Index of the extension dot: the last "." of the last component, or -1.
int extension_dot(const char* p, int n) {
  // A leading dot counts too, so the name ".bmp" is all extension.
  for (int i = n - 1; i >= 0 && p[i] != '/'; --i)
    if (p[i] == '.') return i;
  return -1;
}

bool ends_with(const char* p, int n, const char* ext) {
  int e = static_cast<int>(std::strlen(ext));
  // The length test comes first, so the compare never starts before p.
  return e <= n && std::memcmp(p + n - e, ext, static_cast<size_t>(e)) == 0;
}

// Applies the letter shift to the part of path below the content folder.
char* shift_content_path(char* buf, const char* p, void (*cipher)(char*, int)) {
  // The cipher runs on this copy, so p keeps its text unless buf is the same buffer.
  char work[path::capacity];
  int n = path::copy(work, p);
  if (n < 0) {
    buf[0] = 0;
    return buf;
  }
  const char* prefix = system_storage::get_content_directory();
  size_t plen = std::strlen(prefix);
  // A path outside the content folder has no part to keep and is shifted from its first character.
  int keep = std::strncmp(work, prefix, plen) == 0 ? static_cast<int>(plen) : 0;
  cipher(work + keep, n - keep);
  // Uses the length taken before the cipher ran, so the cipher must not change it.
  put(buf, work, n);
  return buf;
}

}  // namespace

int path::copy(char* dst, const char* src, size_t cap) {
  if (cap == 0) return -1;
  int n = checked_length(src, cap);
  if (n < 0) {
    dst[0] = 0;
    return -1;
  }
  std::memmove(dst, src, static_cast<size_t>(n) + 1);
  return n;
}

void path::fix_slashes(char* p) {
  int w = 0;
  for (int r = 0; p[r]; ++r) {
    char c = p[r] == '\\' ? '/' : p[r];
    // Looks at the last character written, not read, so a run of mixed slashes shrinks to one:
    // a\\b//c becomes a/b/c. The write index never passes the read index, which makes the in-place
    // edit work.
    if (c == '/' && w > 0 && p[w - 1] == '/') continue;
    p[w++] = c;
  }
  p[w] = 0;
}

void path::get_file_name(char* s, const char* fp) {
  int n = checked_length(fp);
  if (n < 0) {
    s[0] = 0;
    return;
  }
  while (n > 0 && (fp[n - 1] == '/' || fp[n - 1] == '\\')) --n;
  // Trailing separators are already gone here, so "maps/a/" gives "a".
  int start = n;
  while (start > 0 && fp[start - 1] != '/' && fp[start - 1] != '\\') --start;
  put(s, fp + start, n - start);
}

void path::get_working_dir(char* s, const char* fp) {
  int n = checked_length(fp);
  // Keeps the closing slash: "a/b.txt" gives "a/". Without a slash, -1 + 1 copies nothing.
  put(s, fp, n < 0 ? 0 : last_slash(fp, n) + 1);
}

void path::get_file_directory(char* s, const char* fp) {
  int n = checked_length(fp);
  if (n < 0) {
    s[0] = 0;
    return;
  }
  while (n > 0 && fp[n - 1] == '/') --n;
  // With trailing slashes dropped this finds the parent: "a/b/" gives "a/", while get_working_dir
  // would return "a/b/". A single component gives "/".
  int slash = last_slash(fp, n);
  if (slash < 0)
    put(s, "/", 1);
  else
    put(s, fp, slash + 1);
}

void path::get_file_extension(char* s, const char* fp) {
  int n = checked_length(fp);
  int dot = n < 0 ? -1 : extension_dot(fp, n);
  if (dot < 0)
    s[0] = 0;
  else
    put(s, fp + dot, n - dot);
}

void path::clear_file_extension(char* s, const char* fp) {
  int n = checked_length(fp);
  if (n < 0) {
    s[0] = 0;
    return;
  }
  int dot = extension_dot(fp, n);
  put(s, fp, dot < 0 ? n : dot);
}

int path::fix_extension(char* p, const char* ext) {
  int n = checked_length(p);
  if (n < 0 || ends_with(p, n, ext)) return 0;
  int dot = extension_dot(p, n);
  int stem = dot < 0 ? n : dot;
  size_t e = std::strlen(ext);
  // Checked before anything is written, so a refused p keeps its old text. For "map.bmp" and
  // ".nvq" the stem is 3 and the new extension overwrites from index 3.
  if (stem + e >= capacity) {
    std::printf("ERROR\tnvl::path: %s with extension %s would be too long\n", p, ext);
    return 0;
  }
  std::memcpy(p + stem, ext, e + 1);
  return 124;
}

int path::fix_file_extension(char* s, const char* src, const char* ext) {
  if (copy(s, src) < 0) return 0;
  return fix_extension(s, ext);
}

int path::get_filetype(const char* fp) {
  char ext[capacity];
  get_file_extension(ext, fp);
  static const struct {
    const char* ext;
    int type;
  } types[] = {{".bmp", 11}, {".wav", 12}, {".nvq", 13}, {".mid", 14}};
  for (const auto& t : types)
    if (std::strcmp(ext, t.ext) == 0) return t.type;
  return 2;
}

int path::get_file_extension(const char* fp) {
  int type = get_filetype(fp);
  return type == 11 || type == 13 ? type : 2;
}

char* path::terminate_path_at_keyword(char* dest, const char* p, const char* keyword) {
  if (checked_length(p) < 0) return nullptr;
  const char* at = std::strstr(p, keyword);
  if (!at) return nullptr;
  // Cannot be refused, as the tail is no longer than p, which was measured above. "x/base/a" with
  // "base" gives "base/a".
  copy(dest, at);
  return dest;
}

int path::get_system_filepath(char* dest, int kind) {
  const char* dir = nullptr;
  const char* sub = "";
  switch (kind) {
    case 2: dir = system_storage::get_program_directory(); break;
    case 4: dir = system_storage::get_content_directory(); sub = "match/"; break;
    case 5: dir = system_storage::get_maps_directory(); break;
    case 6: dir = system_storage::get_content_directory(); sub = "tileset/"; break;
    default: dest[0] = 0; return 0;
  }
  int n = copy(dest, dir);
  size_t s = std::strlen(sub);
  // The negative test must come first: -1 + 6 in size_t wraps to 5 and would pass the size test.
  if (n < 0 || n + s >= capacity) {
    dest[0] = 0;
    return 0;
  }
  std::memcpy(dest + n, sub, s + 1);
  return 1;
}

char* path::encrypt_path(char* buf, const char* p) { return shift_content_path(buf, p, static_xor_encrypt_path_safe); }

char* path::decrypt_path(char* buf, const char* p) { return shift_content_path(buf, p, static_xor_decrypt_path_safe); }

}  // namespace nvl
