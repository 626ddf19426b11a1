#pragma once
// The content builder run once for all test programs of a build, and each test program's own copy of
// its content in a program folder of its own, the program's storage pointed at it, so that the
// program's own readers find the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"

namespace built_content {

inline const char* builder = GLIMMERKIN_BINARY_DIR "/tools/content_builder/content_builder";

// Runs the builder into folder + "base/"; true when it succeeded.
inline bool build_into(const std::string& folder) {
  const std::string command = std::string("\"") + builder + "\" \"" + folder + "base\" > /dev/null";
  return std::system(command.c_str()) == 0;
}

// The builder's content, built once for every test program of the build: the tests run in programs
// of their own, several side by side, and a sanitized builder takes a second. Built into a folder of
// this program's own and renamed into place whole, so a program finds all of it or none (and builds
// it then); named after the builder's time, so a rebuilt builder builds anew. Empty when it cannot
// be built.
inline std::filesystem::path shared() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(GLIMMERKIN_BINARY_DIR) / "content_builder_test" /
                          ("built." + std::to_string(fs::last_write_time(builder, ec).time_since_epoch().count()));
  if (ec) return {};
  if (!fs::exists(folder / "base")) {
    const fs::path own = folder.string() + "." + std::to_string(getpid());
    if (!build_into(own.string() + "/")) return {};
    fs::create_directories(folder, ec);
    fs::rename(own / "base", folder / "base", ec);  // another program was first: the same content
    fs::remove_all(own, ec);
  }
  return fs::exists(folder / "base") ? folder / "base" : fs::path();
}

// A fresh program folder holding a copy of the built content (a test may write into its own); false
// when there is none.
inline bool copy_into(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const fs::path content = shared();
  return !content.empty() && (fs::copy(content, folder + "base", fs::copy_options::recursive, ec), !ec);
}

// The program folder holding the built content, copied on first use into a folder named after the
// running test (tests run in parallel processes), and the storage folders set to it.
inline const std::string& program_folder() {
  static const std::string folder = [] {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string f = std::string(GLIMMERKIN_BINARY_DIR "/content_builder_test/") + test->test_suite_name() + "." +
                    test->name() + "/";
    if (!copy_into(f)) f.clear();
    return f;
  }();
  system_storage::establish_program_filepath((folder + "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  return folder;
}

// The file the program opens for a path below dir: letter-shifted below the content folder, with
// the extension ext.
inline std::string content_file(const char* dir, const char* path, const char* ext) {
  char joined[nvl::path::capacity], file[nvl::path::capacity];
  nvl::path::copy(joined, system_storage::make_system_path(dir, path));
  nvl::path::encrypt_path(file, joined);
  nvl::path::fix_extension(file, ext);
  return file;
}

inline std::string read_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A picture the builder wrote: its size and a byte a pixel, the colour slot plus one (other values
// are transparent). Empty when the file is short of its pixels.
struct image {
  int w = 0, h = 0;
  std::string px;
};

inline image read_image(const char* path) {
  program_folder();
  const std::string bytes = read_file(content_file(system_storage::get_content_directory(), path, ".qif"));
  image p;
  if (bytes.size() < 2) return p;
  p.w = static_cast<unsigned char>(bytes[0]);
  p.h = static_cast<unsigned char>(bytes[1]);
  p.px = bytes.substr(2);
  if (p.px.size() != static_cast<size_t>(p.w * p.h)) p = image();
  return p;
}

// The w x h pixels of p at (x, y), row after row.
inline std::string cell(const image& p, int x, int y, int w, int h) {
  std::string s;
  for (int j = y; j < y + h; ++j) s += p.px.substr(static_cast<size_t>(j * p.w + x), static_cast<size_t>(w));
  return s;
}

// The manifest's lines of one kind ("file", "level", "door"), split at tabs.
inline std::vector<std::vector<std::string>> manifest(const char* kind) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(read_file(program_folder() + "base/manifest.tsv"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (!fields.empty() && fields[0] == kind) rows.push_back(fields);
  }
  return rows;
}

// The disk name (below the content folder) the manifest gives a logical path; empty when absent.
inline std::string disk_name(const std::string& logical) {
  for (const auto& row : manifest("file"))
    if (row.size() > 2 && row[1] == logical) return row[2];
  return {};
}

// A built map file (below the content folder) deciphered and read back with its gids numbered;
// null when it cannot be read.
inline std::unique_ptr<map> read_map(const std::string& disk) {
  const std::string file = program_folder() + "base/" + disk;
  std::string bytes = read_file(file);
  if (bytes.empty()) return nullptr;
  advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
  auto m = std::make_unique<map>();
  if (nvl::nvq_file::read_nvq_file(m.get(), bytes.data(), static_cast<int>(bytes.size()), file.c_str()) != 0)
    return nullptr;
  nvl::nvq::init_gids(m.get());
  return m;
}

}  // namespace built_content
