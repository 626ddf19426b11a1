// A shop's buy list in its frame: 19 items and BACK showing 5 rows, moved a row (laid out again) and
// drawn every frame with the shop's action box over it; beside it a bare SDL_BlitScaled of the
// picture at pixel size 6, the reference for a frame's present.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bare_present.h"
#include "platform/fonts.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "tests/kit/box_images.h"
#include "tests/platform/program_folder.h"

namespace {

void BM_list_menu_frame(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  __FONT_NORMAL();
  pixel_kit::write_box_images();
  std::vector<dialog_matrix_item> items;
  for (int i = 0; i < 19; ++i) {
    item goods;
    std::snprintf(goods._name, sizeof goods._name, "potion %d", i);
    goods._price = 10 * i;
    items.emplace_back(63, goods);
  }
  // (96 - 8) / 16 = 5 rows; wrapping keeps every press a move.
  auto list = std::make_unique<dialog_matrix>();
  list->start_matrix(items.data(), 19, 0x62);
  list->build_dialog({64, 0, 96, 96});
  cfm_dialog box({104, 64, 56, 32}, "BUY", "BACK", 63, 12);

  for (auto _ : state) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    list->nav(nvn_dir::DOWN);
    list->draw(0, 0);
    box.draw();
  }
}
BENCHMARK(BM_list_menu_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
