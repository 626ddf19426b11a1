// Every content path the program names exists in the built content folder and reads with the
// program's own readers, without falling back to the error image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "norvane/file_formats/iif.h"
#include "shared/catalogue_images.h"
#include "tests/tools/content_builder/built_content.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

namespace fs = std::filesystem;

// Folders of the program's own sources (tests, tools, benchmarks and fuzz targets name made-up paths).
const char* const source_folders[] = {"shared", "content",   "game",    "platform", "program", "sequences",
                                      "gui",    "animation", "norvane", "os"};

// First path components of the content folder; a quoted name starting elsewhere is a fragment
// that a table joins to a folder, and the tables are checked through their own functions.
const std::set<std::string> content_folders = {"animation", "base",  "dialog", "effects",   "font",
                                               "match",     "menu",  "meta",   "miniature", "music",
                                               "portrait",  "sound", "sprite", "tilemap",   "video"};
const std::set<std::string> root_pictures = {"error.bmp", "pixels.bmp", "nodraw.bmp"};

// Quoted texts that end in a content file extension: from each extension and closing quote back
// over the characters a content name may hold to the opening quote.
std::vector<std::string> quoted_file_names(const std::string& text) {
  static const std::string allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./#+-";
  std::vector<std::string> names;
  for (const char* ext : {".bmp\"", ".wav\"", ".mid\"", ".nvq\"", ".tmx\""}) {
    for (size_t at = text.find(ext); at != std::string::npos; at = text.find(ext, at + 1)) {
      size_t start = at;
      while (start > 0 && allowed.find(text[start - 1]) != std::string::npos) --start;
      if (start > 0 && text[start - 1] == '"' && start < at) names.push_back(text.substr(start, at + 4 - start));
    }
  }
  return names;
}

std::set<std::string> paths_named_in_sources() {
  std::vector<fs::path> files;
  const fs::path root = GLIMMERKIN_SOURCE_DIR;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(entry.path());
  for (const char* folder : source_folders)
    if (fs::exists(root / folder))
      for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
  std::set<std::string> paths;
  for (const fs::path& file : files) {
    if (file.extension() != ".cpp" && file.extension() != ".h") continue;
    const std::string text = built_content::read_file(file.string());
    for (const std::string& path : quoted_file_names(text)) {
      const std::string first = path.substr(0, path.find('/'));
      if (root_pictures.count(path) || (path.find('/') != std::string::npos && content_folders.count(first)))
        paths.insert(path);
    }
  }
  return paths;
}

bool is_picture(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0; }

class ContentPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
    video::nuke_textures();
    fallback = video::load_image("no/such/picture.bmp");
    ASSERT_NE(fallback, nullptr) << "error.bmp is missing";
  }
  void TearDown() override { video::nuke_textures(); }

  void expect_picture(const std::string& path) {
    const iif* image = video::load_image(path.c_str());
    EXPECT_NE(image, fallback) << path << " falls back to the error image";
    if (image) {
      EXPECT_GT(image->_w * image->_h, 0) << path;
    }
  }

  // A map file: letter-shifted, ".nvq", below the content folder, or below the program folder for
  // a name that starts with the content folder's own ("base/tilemap/map.nvq").
  void expect_map(const std::string& path) {
    const std::string file = built_content::content_file(system_storage::get_content_directory(), path.c_str(), ".nvq");
    const std::string from_program =
        built_content::content_file(system_storage::get_program_directory(), path.c_str(), ".nvq");
    const bool found = system_storage::get_file_size(file.c_str()) > 3 ||
                       (path.rfind("base/", 0) == 0 && system_storage::get_file_size(from_program.c_str()) > 3);
    EXPECT_TRUE(found) << path << " has no map file " << file;
  }

  // A music or sound file under the name the audio table gives it.
  static void expect_audio(const std::string& path) {
    const bool music = path.compare(path.size() - 4, 4, ".mid") == 0;
    std::unique_ptr<char[]> file(make_audio_filepath(path.c_str(), music ? ".dif" : ".abs"));
    EXPECT_GT(system_storage::get_file_size(file.get()), 12) << path << " has no file " << file.get();
  }

  iif* fallback = nullptr;
};

TEST_F(ContentPaths, EveryQuotedContentPathOfTheSourcesExists) {
  const std::set<std::string> paths = paths_named_in_sources();
  ASSERT_TRUE(paths.count("font/standard.bmp") && paths.count("sound/menu_a.wav")) << "the source scan missed names";
  for (const std::string& path : paths) {
    if (path == "error.bmp") continue;  // the fallback itself, checked in SetUp
    if (is_picture(path)) {
      expect_picture(path);
    } else if (path.find(".nvq") != std::string::npos || path.find(".tmx") != std::string::npos) {
      expect_map(path);
    } else {
      expect_audio(path);
    }
  }
}

TEST_F(ContentPaths, EveryCataloguePictureReadsWithoutFallingBack) {
  const std::vector<std::string> paths = catalogue_image_paths();
  ASSERT_GT(paths.size(), 100u);
  for (const std::string& path : paths) expect_picture(path);
}

TEST_F(ContentPaths, TheFallbackIsTheLiteralErrorPicture) {
  const std::string file = built_content::program_folder() + "base/error.bmp";
  std::unique_ptr<iif> image(load_iif_file(file.c_str()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->_w, 16);
  EXPECT_EQ(image->_h, 16);
}

// Each font sheet has ink (colour slot 3) in the cell of every character its table places, and
// the sheet is large enough for every cell.
TEST_F(ContentPaths, FontSheetsHoldAGlyphInEveryCellTheFontTablesName) {
  struct sheet {
    int font;
    const char* path;
    const char* characters;
  };
  const sheet sheets[] = {
      {1, "font/standard.bmp", "AZaz09$!?.,:/()"},      {2, "font/standard.bmp", "Hello"},
      {3, "font/tiny.bmp", "0123456789/.DILNPTdinopv"}, {4, "font/chat.bmp", "AZaz09!?@#"},
      {5, "font/narrow.bmp", "0123456789/:ABCKXYZ"},    {6, "font/arcade.bmp", "0123456789"},
  };
  __FONT_NORMAL();
  __FONT_ASCII();
  __FONT_COMPRESSED();
  __FONT_CHAT();
  __FONT_NARROW();
  __FONT_ARCADE();
  for (const sheet& s : sheets) {
    iif* image = video::load_image(s.path);
    ASSERT_NE(image, fallback) << s.path;
    ASSERT_NE(image->_surface[3], nullptr);
    const __font__& f = fonts[s.font];
    for (const char* c = s.characters; *c; ++c) {
      const symbol at = f._symbols[static_cast<unsigned char>(*c)];
      ASSERT_LE(at.x + f._font_w, image->_w) << s.path << " '" << *c << "'";
      ASSERT_LE(at.y + f._font_h, image->_h) << s.path << " '" << *c << "'";
      int ink = 0;
      for (int y = at.y; y < at.y + f._font_h; ++y)
        for (int x = at.x; x < at.x + f._font_w; ++x) ink += get_pixel32(image->_surface[3], x, y) != 0;
      EXPECT_GT(ink, 0) << s.path << " has no glyph for '" << *c << "'";
    }
  }
}

// Chat text stores å Å ä Ä ö Ö as the bytes 170 to 175: the fonts that show it draw those letters
// there, the same glyphs as their Latin-1 cells.
TEST_F(ContentPaths, ChatFontsDrawTheSwedishLettersInCells170To175) {
  const unsigned char latin1[6] = {0xE5, 0xC5, 0xE4, 0xC4, 0xF6, 0xD6};
  __FONT_NORMAL();
  __FONT_CHAT();
  for (const auto& [font, path] : {std::pair{1, "font/standard.bmp"}, std::pair{4, "font/chat.bmp"}}) {
    iif* image = video::load_image(path);
    ASSERT_NE(image, fallback) << path;
    const __font__& f = fonts[font];
    auto cell = [&](int code) {
      std::vector<bool> ink;
      const symbol at = f._symbols[code];
      for (int y = at.y; y < at.y + f._font_h; ++y)
        for (int x = at.x; x < at.x + f._font_w; ++x) ink.push_back(get_pixel32(image->_surface[3], x, y) != 0);
      return ink;
    };
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(cell(170 + k), cell(latin1[k])) << path << " cell " << 170 + k;
      EXPECT_NE(cell(170 + k), cell('a')) << path << " cell " << 170 + k;
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
