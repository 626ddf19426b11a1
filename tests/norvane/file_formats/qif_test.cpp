/*
 * Turns .qif bytes into SDL surfaces and back. A file is a width byte, a height byte and one byte
 * per pixel, and the same bytes can be read in two ways: as a sprite with four black and white
 * masks, or as one index map with palette indexes in red. Short or missing data gives an empty
 * sprite or a null index map and no error code. The converter goes the other way and returns the
 * number of bytes written, or 0. The caller frees index maps and deletes loaded sprites.
 */
#include "norvane/file_formats/iif.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "norvane/file_formats/surface_format.h"

namespace GLIMMERKIN_TEST_FILE {

Uint32 pixel(SDL_Surface* s, int x, int y) { return nvl::surface::row(s, y)[x]; }

TEST(Qif, SpriteBytesGoToTheirMasks) {
  const char data[] = {2, 1, 1, 4};
  iif image;
  int before = iif_id;
  make_iif_from_file_data(&image, data, sizeof data);
  EXPECT_EQ(image._id, before);
  EXPECT_EQ(iif_id, before + 1);
  ASSERT_EQ(image._w, 2);
  ASSERT_EQ(image._h, 1);
  for (int j = 0; j < 4; ++j) {
    ASSERT_NE(image._surface[j], nullptr);
    EXPECT_EQ(image._surface[j]->format->format, nvl::surface::pixel_format);
    // Byte k lights mask k - 1: the 1 is white in mask 0 alone and the 4 in mask 3 alone.
    EXPECT_EQ(pixel(image._surface[j], 0, 0), j == 0 ? nvl::surface::white : nvl::surface::black);
    EXPECT_EQ(pixel(image._surface[j], 1, 0), j == 3 ? nvl::surface::white : nvl::surface::black);
    Uint32 key = 1;
    EXPECT_EQ(SDL_GetColorKey(image._surface[j], &key), 0);
    EXPECT_EQ(key, nvl::surface::black);
  }
}

TEST(Qif, OtherBytesAreTransparentEverywhere) {
  const char data[] = {3, 2, 0, 5, 127, char(128), char(255), 2};
  iif image;
  make_iif_from_file_data(&image, data, sizeof data);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 6; ++i) {
      // The last pixel, byte 2, is the one that is lit: i = 5 in a width of 3 is x 2, y 1, and it
      // belongs to mask 1.
      bool lit = i == 5 && j == 1;
      EXPECT_EQ(pixel(image._surface[j], i % 3, i / 3), lit ? nvl::surface::white : nvl::surface::black);
    }
}

TEST(Qif, ShortDataIsRefused) {
  const char data[] = {4, 4, 1, 1, 1};
  iif image;
  make_iif_from_file_data(&image, data, sizeof data);
  EXPECT_EQ(image._w, 0);
  EXPECT_EQ(image._surface[0], nullptr);
  EXPECT_EQ(make_index_map_from_file_data(data, sizeof data), nullptr);
  EXPECT_EQ(make_index_map_from_file_data(data, 1), nullptr);
}

TEST(Qif, ResetPutsModulationBack) {
  const char data[] = {1, 1, 1};
  iif image;
  make_iif_from_file_data(&image, data, sizeof data);
  SDL_SetSurfaceColorMod(image._surface[0], 10, 20, 30);
  SDL_SetSurfaceBlendMode(image._surface[0], SDL_BLENDMODE_BLEND);
  image.reset();
  Uint8 r, g, b;
  SDL_BlendMode mode;
  SDL_GetSurfaceColorMod(image._surface[0], &r, &g, &b);
  SDL_GetSurfaceBlendMode(image._surface[0], &mode);
  // A channel cannot exceed 255, so the sum 765 proves that the three are back at full.
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

TEST(IndexMap, BytesBecomePaletteIndexesInRed) {
  std::vector<char> data = {8, 2};
  const int bytes[] = {1, 2, 126, 127, 128, 0, 129, 255};
  // Red is the byte less one, wrapping in eight bits: 2 gives 1, 128 gives 127 and 0 gives 255.
  // Byte 127 is the exception and turns into white, not red 126.
  const Uint32 want[] = {nvl::surface::rgb(0, 0, 0),   nvl::surface::rgb(1, 0, 0),   nvl::surface::rgb(125, 0, 0),
                         nvl::surface::white,           nvl::surface::rgb(127, 0, 0), nvl::surface::rgb(255, 0, 0),
                         nvl::surface::rgb(128, 0, 0), nvl::surface::rgb(254, 0, 0)};
  for (int b : bytes) data.push_back(static_cast<char>(b));
  data.resize(2 + 16, 127);
  SDL_Surface* s = make_index_map_from_file_data(data.data(), static_cast<int>(data.size()));
  ASSERT_NE(s, nullptr);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(s, x, 0), want[x]) << x;
  EXPECT_EQ(pixel(s, 7, 1), nvl::surface::white);
  Uint32 key;
  EXPECT_NE(SDL_GetColorKey(s, &key), 0);  // no colour key on an index map
  SDL_FreeSurface(s);
}

TEST(IndexMap, TooNarrowOrFlatGivesNoSurface) {
  // The seven pixels are all there, so the width below 8 is what gets it refused.
  const char narrow[] = {7, 1, 1, 1, 1, 1, 1, 1, 1};
  const char flat[] = {8, 0};
  EXPECT_EQ(make_index_map_from_file_data(narrow, sizeof narrow), nullptr);
  EXPECT_EQ(make_index_map_from_file_data(flat, sizeof flat), nullptr);
}

TEST(Qif, FilesReadWholeAndMissingFilesReadEmpty) {
  std::string path = std::string(GLIMMERKIN_BINARY_DIR) + "/qif_test_image.qif";
  std::vector<char> data = {8, 1, 1, 2, 3, 4, 5, 6, 7, 127};
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  iif* sprite = load_iif_file(path.c_str());
  EXPECT_EQ(sprite->_w, 8);
  EXPECT_EQ(pixel(sprite->_surface[3], 3, 0), nvl::surface::white);
  delete sprite;
  SDL_Surface* s = load_index_map_file(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(pixel(s, 6, 0), nvl::surface::rgb(6, 0, 0));
  SDL_FreeSurface(s);
  std::remove(path.c_str());
  // A missing file still yields an object, of width 0, that has to be deleted, while the index map
  // comes back null.
  sprite = load_iif_file(path.c_str());
  EXPECT_EQ(sprite->_w, 0);
  delete sprite;
  EXPECT_EQ(load_index_map_file(path.c_str()), nullptr);
}

// The buffer is the file's own length: the largest file is read whole, one byte more is refused, a
// missing file reads as two zeros, and a header promising more pixels than the file holds reads
// nothing past the file.
TEST(Qif, ReadsNoMoreThanTheFileHolds) {
  const std::string path = std::string(GLIMMERKIN_BINARY_DIR) + "/qif_test_sized.qif";
  const struct {
    int bytes;
    int size;
  } cases[] = {{10, 10}, {qif_buffer_size - 1, qif_buffer_size - 1}, {qif_buffer_size, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // Removes the previous case's file, without which the -1 case, meaning no file, would find
    // one.
    std::remove(path.c_str());
    if (c.bytes >= 0) {
      std::vector<char> data(static_cast<size_t>(c.bytes), 9);
      // A 255 x 255 header promises 65025 pixels, far more than the ten-byte file holds.
      data[0] = data[1] = static_cast<char>(255);
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(data.data(), 1, data.size(), f);
      std::fclose(f);
    }
    const qif_file_bytes file = read_qif_file(path.c_str());
    EXPECT_EQ(file.size, c.size) << c.bytes;
    // Data is non-null and starts with two readable zeros even when nothing was read, so a caller
    // can look at the header without checking the size.
    ASSERT_NE(file.data, nullptr);
    if (c.size == 0) {
      EXPECT_EQ(file.data[0] | file.data[1], 0) << c.bytes;
    }
    if (c.bytes == 10) {
      EXPECT_EQ(load_index_map_file(path.c_str()), nullptr);
    }
  }
  std::remove(path.c_str());
}

TEST(QifConvert, RedValuesBecomeBytes) {
  SDL_Surface* s = nvl::surface::create(4, 1);
  const Uint8 reds[] = {0, 126, 127, 255};
  for (int x = 0; x < 4; ++x) nvl::surface::row(s, 0)[x] = nvl::surface::rgb(reds[x], 9, 9);
  char out[16] = {};
  ASSERT_EQ(convert_bmp_to_iif_file_data(out, sizeof out, s), 6);
  // Red r is written as r + 1, so 0 gives 1 and 126 gives 127. Reds 127 and 255 both come out as
  // 129.
  EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{4, 1, 1, 127, char(129), char(129)}));
  // Six bytes are needed, two of header and four of pixels, so a limit of 5 gives 0.
  EXPECT_EQ(convert_bmp_to_iif_file_data(out, 5, s), 0);
  iif* image = bmp_to_iif(s);
  EXPECT_EQ(image->_w, 4);
  EXPECT_EQ(pixel(image->_surface[0], 0, 0), nvl::surface::white);
  delete image;
  SDL_FreeSurface(s);
  SDL_Surface* big = nvl::surface::create(256, 1);
  EXPECT_EQ(convert_bmp_to_iif_file_data(out, sizeof out, big), 0);
  SDL_FreeSurface(big);
}

TEST(QifConvert, PalettedImagesUseTheirColoursRed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[2] = {{5, 0, 0, 255}, {40, 1, 1, 255}};
  SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
  static_cast<Uint8*>(s->pixels)[0] = 1;
  static_cast<Uint8*>(s->pixels)[1] = 0;
  char out[8];
  ASSERT_EQ(convert_bmp_to_iif_file_data(out, sizeof out, s), 4);
  // The first pixel has palette index 1, whose red is 40, hence 41; the index itself plays no part
  // in the byte.
  EXPECT_EQ(out[2], 41);
  EXPECT_EQ(out[3], 6);
  SDL_FreeSurface(s);
}

TEST(QifConvert, InvertFollowsTheMask) {
  SDL_Surface* s = nvl::surface::create(2, 1);
  SDL_Surface* mask = nvl::surface::create(2, 1);
  nvl::surface::row(s, 0)[0] = nvl::surface::rgb(10, 20, 30);
  nvl::surface::row(s, 0)[1] = nvl::surface::rgb(10, 20, 30);
  nvl::surface::row(mask, 0)[1] = nvl::surface::rgb(1, 0, 0);
  invert_surface_colors_using_bw_mask(s, mask);
  EXPECT_EQ(pixel(s, 0, 0), nvl::surface::rgb(10, 20, 30));
  // A mask pixel that is not black inverts the colour under it, 255 - 10 being 245; red 1 is
  // enough.
  EXPECT_EQ(pixel(s, 1, 0), nvl::surface::rgb(245, 235, 225));
  SDL_FreeSurface(s);
  SDL_FreeSurface(mask);
}

}  // namespace GLIMMERKIN_TEST_FILE
