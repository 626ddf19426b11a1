#include <benchmark/benchmark.h>

#include "content/trivia_content.h"
#include "shared/catalogue_images.h"
#include "shared/product.h"
#include "shared/product_paths.h"

// A catalogue lookup as entities make it every time one is created or drawn.
static void BM_GetProd(benchmark::State& state) {
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(shared::get_prod(id));
    id = (id + 37) % 300;
  }
}
BENCHMARK(BM_GetProd);

static void BM_MiniaturePath(benchmark::State& state) {
  const product* p = shared::get_prod(100);
  for (auto _ : state) benchmark::DoNotOptimize(get_miniature_path(p));
}
BENCHMARK(BM_MiniaturePath);

// The nearest-colour search behind each trivia colour given as RGB.
static void BM_TriviaColor(benchmark::State& state) {
  int rgb = 0x2D2026;
  for (auto _ : state) {
    benchmark::DoNotOptimize(get_color(rgb));
    rgb = (rgb + 0x010203) & 0xFFFFFF;
  }
}
BENCHMARK(BM_TriviaColor);

static void BM_CatalogueImagePaths(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(catalogue_image_paths());
}
BENCHMARK(BM_CatalogueImagePaths);
