// The match menu's busiest frame on the player's turn at pixel size 6: the options list opened and
// laid out from five options, the ally box laid out on the first of four allies (box, texts, strip,
// numerals, edges and arrows) and both drawn, every frame; beside a bare SDL present of the same window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/bare_present.h"
#include "platform/fonts.h"
#include "platform/globals.h"
#include "gui/menus/match_menu.h"
#include "tests/kit/box_images.h"
#include "tests/platform/program_folder.h"

namespace {

constexpr int pixel_size = 6;
constexpr int allys = 4;
const char* const option_names[] = {"FIGHT", "ITEM", "PASS", "RUN", "AIM"};

void fill_turn() {
  cache._match = match_data();
  for (int i = 0; i < allys; ++i) {
    boxer_profile b;
    b._usci = 41 + i;
    std::snprintf(b._name, sizeof b._name, "ALLY%d", i);
    b._status._sp = static_cast<unsigned char>(20 * i + 7);
    b._max_sp = 100;
    b._match._played = i == 2;
    cache._match._allys.push_back(b);
  }
  cache._data._option.clear();
  for (int i = 0; i < 5; ++i) {
    dialog_item o;
    o._id = static_cast<char>(i + 1);
    std::snprintf(o._name, sizeof o._name, "%s", option_names[i]);
    cache._data._option.push_back(o);
  }
}

void BM_match_menu_frame(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  __FONT_NORMAL();
  __FONT_COMPRESSED();
  pixel_kit::write_box_images();
  pixel_kit::write_image("font/tiny.bmp", 64, 32, std::vector<unsigned char>(64 * 32, 4));
  fill_turn();
  match_menu menu;
  menu._ally_size = allys;
  for (auto _ : state) {
    menu.clear();
    menu.open_option_dialog();
    menu.set_ally_dialog(menu._target_pos);
    menu.draw(0, 0);
  }
  state.counters["rows"] = menu._options_dialog ? menu._options_dialog->_rows_size : 0;
  cache._match = match_data();
  cache._data._option.clear();
}
BENCHMARK(BM_match_menu_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(pixel_size)->Unit(benchmark::kMicrosecond);

}  // namespace
