// Loading the largest ".qif" image and cutting a tileset of 32 x 32 tiles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/tileset.h"

namespace {

// A 255 x 255 image using the sprite slots and tileset indexes 0..125 and transparent.
std::string largest_qif_file() {
  // Kept for the whole process: the first call writes the file and later calls return at once, so
  // the benchmarks share one image.
  static std::string path;
  if (!path.empty()) return path;
  path = (std::filesystem::temp_directory_path() / "bench_tiles_255.qif").string();
  // Two size bytes come first, 255 each, then one byte per pixel.
  std::vector<char> data = {char(255), char(255)};
  // The remainder keeps each byte in 1..127; pixel 0 gives 1, and pixel 255, which starts the
  // second row, gives 1 + 1786 % 127 = 9.
  for (int i = 0; i < 255 * 255; ++i) data.push_back(static_cast<char>(1 + (i * 7 + i / 255) % 127));
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return path;
}

void BM_LoadQifSprite(benchmark::State& state) {
  std::string path = largest_qif_file();
  for (auto _ : state) {
    // Loading and deleting both fall inside the timed loop, while the file was written before it.
    iif* image = load_iif_file(path.c_str());
    benchmark::DoNotOptimize(image->_surface[0]);
    delete image;
  }
}
BENCHMARK(BM_LoadQifSprite)->Unit(benchmark::kMicrosecond);

void BM_LoadQifIndexMap(benchmark::State& state) {
  std::string path = largest_qif_file();
  for (auto _ : state) {
    SDL_Surface* s = load_index_map_file(path.c_str());
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_LoadQifIndexMap)->Unit(benchmark::kMicrosecond);

void BM_CutTileset32x32(benchmark::State& state) {
  // Loaded once outside the loop, so only the tileset work is timed; each pass reuses this
  // surface, which must outlive the last one.
  SDL_Surface* image = load_index_map_file(largest_qif_file().c_str());
  for (auto _ : state) {
    tileset* ts = make_tileset("bench", 32, 32);
    init_tileset_graphics(ts, image);
    benchmark::DoNotOptimize(ts->_tg[31][31]);
    release_tileset(ts);
  }
  SDL_FreeSurface(image);
}
BENCHMARK(BM_CutTileset32x32)->Unit(benchmark::kMillisecond);

}  // namespace
