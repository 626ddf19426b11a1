// The layers composed row by row against the slow drawing through SDL's modulated strip blits:
// every preset on the generated content at several frames and view offsets, plainly and under a tint
// and an overlay that make every level partly transparent; and fixtures whose rows run off every edge
// of the map picture.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/content_builder/built_content.h"
#include "tests/game/match/bg_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace bg_kit;

// The stencils of each layer of a preset, from the same map files.
struct preset_sheets {
  std::unique_ptr<map> maps[2];
  std::unique_ptr<texture_sheet> sheets[2];
  texture_sheet* at[2] = {};

  explicit preset_sheets(const bg_preset& p) {
    for (int i = 0; i < 2; ++i) {
      if (!p.layers[i].setup.filepath) continue;
      maps[i] = read_content_map(p.layers[i].setup.filepath);
      if (!maps[i]) continue;
      sheets[i] = std::make_unique<texture_sheet>(maps[i].get());
      at[i] = sheets[i].get();
    }
  }
};

void expect_faithful(animated_bg& bg, preset_sheets& sheets, int ofst_x, int ofst_y) {
  surface fast = picture(), faithful = picture();
  bg.draw_onto(fast.get(), ofst_x, ofst_y);
  reference_background(bg, sheets.at, faithful.get(), ofst_x, ofst_y);
  EXPECT_EQ(first_difference(fast.get(), faithful.get()), "");
}

TEST(BattleBackgroundFaithful, EveryPresetMatchesTheStripBlitsPixelForPixel) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::set<const bg_preset*> seen;
  for (int id = 1; id <= 24; ++id) {
    const bg_preset& p = background_preset(id);
    if (!seen.insert(&p).second) continue;
    SCOPED_TRACE(p.name);
    preset_sheets sheets(p);
    animated_bg bg(id);
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(bg._layer_array[i] != nullptr, p.layers[i].setup.filepath != nullptr);
      if (bg._layer_array[i]) {
        ASSERT_NE(sheets.at[i], nullptr) << "the generated map of layer " << i << " loads";
        EXPECT_FALSE(bg._layer_array[i]->_levels.empty());
      }
    }
    int frame = 0;
    for (int target : {0, 1, 37, 600}) {
      for (; frame < target; ++frame) bg.update(1);
      SCOPED_TRACE(frame);
      expect_faithful(bg, sheets, 0, 0);
      expect_faithful(bg, sheets, 3, -2);
    }
    const float tint[4] = {0.5f, 1.5f, 0.8f, 0.9f}, overlay[4] = {10, 200, 90, 0.7f};
    bg.set_tint(tint);
    bg.set_color(overlay);
    expect_faithful(bg, sheets, 3, -2);
    bg.color_swapper(2);
    expect_faithful(bg, sheets, 0, 0);
  }
}

// Views that run past each edge of the picture: rows cut on the left, the right, above and below.
TEST(BattleBackgroundFaithful, RowsClippedAtTheMapsEdgesMatchSdlsClipping) {
  world_kit::test_map t = fixture("bg_faithful_edges", [](int x, int y) { return (x / 3 + y / 5) % 6; });
  const bg_layer_setup s = setup(6, 4, CE_LINEAR, DE_HORIZONTAL, 40);
  const float4 colors[4] = {color_of(62400), color_of(1560), color_of(39), color_of(52089)};
  match_bg_layer layer(t.cut(), s, colors);
  texture_sheet sheet(t.m.get());
  layer.alpha(0.6f);
  for (int frame = 0; frame < 3; ++frame) layer.update(17);
  struct view {
    int x, y;
  };
  for (view v : {view{-100, 0}, view{250, 10}, view{20, -70}, view{20, 250}, view{-30, -30}, view{400, 400}}) {
    SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y));
    surface fast = picture(), faithful = picture();
    nvl::surface::fill(fast.get(), 0x203040);
    nvl::surface::fill(faithful.get(), 0x203040);
    layer.compose_and_draw(fast.get(), float4(), v.x, v.y);
    reference_layer(layer, sheet, faithful.get(), v.x, v.y);
    EXPECT_EQ(first_difference(fast.get(), faithful.get()), "");
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
