#pragma once
#include <string>

#include "norvane/file_formats/ciphers.h"

// Content below "base/" is stored under letter-shifted names: BASE_DIR + the shifted path below it.
inline std::string content_file_path(const std::string& base_dir, std::string below_base) {
  static_xor_encrypt_path_safe(below_base.data(), static_cast<int>(below_base.size()));
  std::string dir = base_dir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + below_base;
}
