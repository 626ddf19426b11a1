// Two runs of the builder give the same bytes, and the manifest describes what lies on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

namespace fs = std::filesystem;

// Keys are paths relative to root, so the maps of two different folders can be compared name by
// name. Folders themselves are left out; only regular files count.
std::map<std::string, std::string> folder_contents(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = built_content::read_file(entry.path().string());
  return files;
}

TEST(ContentDeterminism, TwoBuildsAreByteIdentical) {
  const std::string a = GLIMMERKIN_BINARY_DIR "/content_builder_test/twice_a/";
  const std::string b = GLIMMERKIN_BINARY_DIR "/content_builder_test/twice_b/";
  // Files left by an earlier run would otherwise be compared as if this build had written them.
  fs::remove_all(a);
  fs::remove_all(b);
  ASSERT_TRUE(built_content::build_into(a));
  ASSERT_TRUE(built_content::build_into(b));
  const auto first = folder_contents(a + "base"), second = folder_contents(b + "base");
  ASSERT_GT(first.size(), 500u);
  // The loop looks only from the first build to the second, so an extra file in the second shows
  // up here alone.
  EXPECT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    auto other = second.find(name);
    ASSERT_NE(other, second.end()) << name;
    // Compared inside EXPECT_TRUE so that a failure prints the name and not both files' bytes.
    EXPECT_TRUE(other->second == bytes) << name << " differs between builds";
  }
}

TEST(ContentDeterminism, ManifestListsEveryFileWithItsSize) {
  const std::string folder = built_content::program_folder();
  ASSERT_FALSE(folder.empty());
  const auto rows = built_content::manifest("file");
  const auto on_disk = folder_contents(folder + "base");
  EXPECT_EQ(rows.size() + 1, on_disk.size());  // the manifest does not list itself
  for (const auto& row : rows) {
    // Stops before a short row is indexed: field 2 is the disk name and field 4 the size, compared
    // as text.
    ASSERT_EQ(row.size(), 6u);
    auto file = on_disk.find(row[2]);
    ASSERT_NE(file, on_disk.end()) << row[2];
    EXPECT_EQ(std::to_string(file->second.size()), row[4]) << row[1];
  }
}

TEST(ContentDeterminism, BuilderFailsWithoutAFolderOrWhereItCannotWrite) {
  const std::string quiet = " > /dev/null 2>&1";
  EXPECT_NE(std::system((std::string("\"") + built_content::builder + "\"" + quiet).c_str()), 0);
  // A file where the content folder's parent should be: nothing can be written below it.
  const std::string blocked = GLIMMERKIN_BINARY_DIR "/content_builder_test/blocked";
  fs::remove_all(blocked);
  fs::create_directories(fs::path(blocked).parent_path());
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the builder is asked to write to "blocked/base".
  std::ofstream(blocked) << "not a folder";
  EXPECT_FALSE(built_content::build_into(blocked + "/"));
}

}  // namespace GLIMMERKIN_TEST_FILE
