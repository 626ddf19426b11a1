// Ciphers and path operations on arbitrary bytes: they must stay inside their buffers and round-trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/core/nvl_path.h"
#include "norvane/norvane.h"
#include "norvane/os/storage.h"

// The cipher and password round trips abort on a mismatch; the text and path calls further down
// are only run, their results not compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs once per process, so the program and content paths are set before
  // the first path call and kept for later inputs.
  static bool placed = [] {
    system_storage::establish_program_filepath("/opt/glimmerkin/glimmerkin");
    system_storage::set_content_filepath("base/");
    return true;
  }();
  (void)placed;

  std::vector<char> bytes(data, data + size);
  int n = static_cast<int>(size);
  advanced_xor_encrypt_decrypt(bytes.data(), n);
  advanced_xor_encrypt_decrypt(bytes.data(), n);
  static_xor_encrypt_path_safe(bytes.data(), n);
  static_xor_decrypt_path_safe(bytes.data(), n);
  // One comparison covers both pairs above, since each should restore the input. Empty input is
  // skipped because its pointers may be null.
  if (size > 0 && std::memcmp(bytes.data(), data, size) != 0) std::abort();

  if (size >= password_size) {
    unsigned char out[password_size];
    char back[password_size + 1];
    // The key is the first two input bytes, low byte first: 0x34, 0x12 gives 0x1234. The same
    // bytes also begin the password.
    unsigned int key = data[0] | data[1] << 8;
    encrypt_password(data, key, out);
    decrypt_password(out, key, back);
    if (std::memcmp(back, data, password_size) != 0) std::abort();
  }

  // The same bytes as a text: a path or a name, perhaps longer than any path buffer.
  std::vector<char> text(data, data + size);
  // The text functions take no length, so they need this terminator; a zero byte inside the input
  // ends the text earlier.
  text.push_back(0);
  std::vector<char> copy(text.size() + 16);
  ceasar_encrypt(copy.data(), text.data());
  ceasar_decrypt(copy.data(), copy.data());

  char s[nvl::path::capacity];
  char p[nvl::path::capacity];
  nvl::path::get_file_name(s, text.data());
  nvl::path::get_working_dir(s, text.data());
  nvl::path::get_file_directory(s, text.data());
  nvl::path::get_file_extension(s, text.data());
  nvl::path::clear_file_extension(s, text.data());
  nvl::path::get_filetype(text.data());
  nvl::path::terminate_path_at_keyword(s, text.data(), "base/");
  nvl::path::encrypt_path(s, text.data());
  // Reads the s that encrypt_path has just written, so the two calls must stay adjacent.
  nvl::path::decrypt_path(p, s);
  nvl::path::fix_file_extension(s, text.data(), ".qif");
  nvl::assemble_filepath(s, "/opt/glimmerkin/config/", text.data(), ".ini");
  // Slashes are fixed in place, and only when copy reports success with a non-negative result.
  if (nvl::path::copy(p, text.data()) >= 0) nvl::path::fix_slashes(p);
  system_storage::make_system_path("/opt/glimmerkin/base/", text.data());
  return 0;
}
