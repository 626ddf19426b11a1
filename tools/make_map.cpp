// Writes an enciphered ".nvq" map file from a readable map description.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/map_description.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"
#include "tools/content_path.h"

// Turns a text description into a map in memory, serializes it, enciphers the bytes and writes
// them below the base folder under a shifted name. Each step needs the one before it to succeed,
// and nothing is written until all have passed. The path written is printed on success; the exit
// code is 2 for wrong usage and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: make_map DESCRIPTION BASE_DIR PATH\n"
                 "  writes the map of DESCRIPTION enciphered to BASE_DIR/PATH (extension .nvq),\n"
                 "  PATH letter-shifted as the content folder stores it, e.g. tilemap/town\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ERROR\tmake_map: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  map m;
  std::string error;
  // A nonzero result is the line of the description at fault, reported as file:line; zero means it
  // parsed.
  if (int line = nvl::map_description::parse(&m, text.str(), error)) {
    std::fprintf(stderr, "ERROR\tmake_map: %s:%d: %s\n", argv[1], line, error.c_str());
    return 1;
  }
  std::vector<char> bytes;
  if (nvl::nvq_file::serialize_nvq(&m, 0, bytes) != 0) return 1;
  // Works in place on the finished bytes, so it must follow serialization.
  advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
  char below[nvl::path::capacity];
  if (nvl::path::copy(below, argv[3]) < 0) return 1;
  nvl::path::fix_extension(below, ".nvq");
  std::string out = content_file_path(argv[2], below);
  if (system_storage::write_file_binary(out.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0) {
    std::fprintf(stderr, "ERROR\tmake_map: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
