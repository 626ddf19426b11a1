// The moisture moves: the ripple table, the pieces the scripts are built from and the members'
// timing, read from what they queue and from the event player playing it; the ripples in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/match_action_animation_moisture.h"
#include "animation/match_effect.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/match_doll.h"
#include "norvane/core/nvn_color_id.h"
#include "tests/kit/anim_frames.h"
#include "tests/kit/anim_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_frames::opening;
using anim_kit::effect_copy;
using anim_kit::frame_report;

class MatchMoistureMoves : public anim_kit::scene {
 protected:
  std::vector<frame_report> played(int limit = 2000) { return anim_kit::played(core, limit); }
  static int count(const frame_report& f, const std::string& image) {
    return static_cast<int>(std::count_if(f.effects.begin(), f.effects.end(),
                                          [&](const anim_kit::effect_state& e) { return e.image == image; }));
  }
  // The frames in which an effect of the image runs.
  static std::vector<int> frames_with(const std::vector<frame_report>& frames, const std::string& image) {
    std::vector<int> found;
    for (const frame_report& f : frames)
      if (count(f, image)) found.push_back(f.frame);
    return found;
  }
  // The frames in which the sound starts.
  static std::vector<int> sound_frames(const std::vector<frame_report>& frames, anim_kit::sound s) {
    std::vector<int> found;
    for (const frame_report& f : frames)
      if (std::find(f.sounds.begin(), f.sounds.end(), s) != f.sounds.end()) found.push_back(f.frame);
    return found;
  }
  __nvn_rect<int> portrait(int slot = 0) const { return core._icon_controller.at(slot)->_base_rect; }
};

TEST_F(MatchMoistureMoves, DisplacementTableHoldsRowOffsetsAndStripHeights) {
  for (int t : {0, 1, 7, 55, 143, 287}) {
    const __nvn_rect<int>* table = water_displacement(t);
    std::vector<__nvn_rect<int>> first(table, table + 144);
    EXPECT_EQ(table[0]._y, 0) << t;
    for (int r = 0; r < 144; ++r) {
      EXPECT_TRUE(table[r]._y >= 0 && table[r]._y <= 2) << t << " row " << r;
      EXPECT_TRUE(table[r]._h == 2 || table[r]._h == 3) << t << " row " << r;
    }
    water_displacement(t + 11);
    table = water_displacement(t);
    for (int r = 0; r < 144; ++r) EXPECT_TRUE(first[r] == table[r]) << "phase " << t << " again differs at row " << r;
  }
}

TEST_F(MatchMoistureMoves, BubbleShotSpiralsInHiddenInItsFirstAndThirdFrames) {
  const std::vector<anim_kit::queued> script = anim_kit::recorded([] { bubble_shot(40, 20); });
  const std::vector<effect_copy> fx = anim_kit::effects_of(script);
  ASSERT_EQ(fx.size(), 1u);
  const std::vector<anim_kit::step> sleeps = fx[0].only(VEE_SLEEP);
  EXPECT_EQ(sleeps.size(), 60u);
  EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](const anim_kit::step& s) { return s.i[0] == 1; }));

  bubble_shot(40, 20);
  const std::vector<frame_report> frames = played();
  std::vector<int> widths;
  for (int f = 0; f < 4; ++f) widths.push_back(frames[static_cast<size_t>(f)].effects.at(0).dst._w);
  EXPECT_EQ(widths, (std::vector<int>{0, 16, 0, 16}));
  // The large bubble turns small halfway, on an odd pixel.
  const anim_kit::effect_state& late = frames[40].effects.at(0);
  EXPECT_EQ(late.dst._w, 8);
  EXPECT_EQ(late.src, (__nvn_rect<int>{0, 8, 8, 8}));
}

TEST_F(MatchMoistureMoves, DewGasCirclesFourTimesAndSoundsOnce) {
  const std::vector<anim_kit::queued> gas = anim_kit::recorded([] { __DEW_GAS_VFX(56, 16, 4, false); });
  ASSERT_EQ(gas.size(), 2u);
  EXPECT_EQ(gas[0].line, "general 9 [1 40 8]");
  EXPECT_EQ(anim_kit::effects_of(gas).at(0).frames(), 352);
  std::vector<frame_report> frames;

  // Condensate: six puffs 16 frames apart, each with its sound, then four drops; no opening wait.
  anim_pictures::place_opponents(1);
  move_effect_condensate(0, 0);
  frames = played();
  EXPECT_EQ(sound_frames(frames, {1, 40}), (std::vector<int>{0, 16, 32, 48, 64, 80}));
  EXPECT_EQ(frames_with(frames, "effects/effect/water_drop.bmp").front(), 6 * 16 + 96);
}

TEST_F(MatchMoistureMoves, RainDropsDueEarlyNeverShowAndLateOnesAreCleared) {
  const std::vector<effect_copy> drops = anim_kit::effects_of(anim_kit::recorded([] { move_effect_telepluie(0, 0); }));
  ASSERT_EQ(drops.size(), 400u);
  int early = 0;
  for (int n = 0; n < 400; ++n) {
    const bool shown = std::any_of(drops[n].steps.begin(), drops[n].steps.end(),
                                   [](const anim_kit::step& s) { return s.type == VEE_DST_RECT && s.i[2] > 0; });
    const bool due_early = ves::random(488, static_cast<unsigned>(n)) <= 96;
    early += due_early;
    EXPECT_EQ(shown, !due_early) << "drop " << n;
  }
  EXPECT_GT(early, 0);

  anim_pictures::place_opponents(1);
  move_effect_telepluie(0, 0);
  const std::vector<frame_report> frames = played();
  EXPECT_GT(count(frames[199], "effects/rain.bmp"), 0);
  EXPECT_EQ(count(frames[200], "effects/rain.bmp"), 0);
}

TEST_F(MatchMoistureMoves, FoamShieldRowsAndTheLastPuffOfRowZero) {
  anim_pictures::place_opponents(1);
  const std::vector<effect_copy> puffs = anim_kit::effects_of(anim_kit::recorded([] { move_effect_foam_shield(0, 0); }));
  ASSERT_EQ(puffs.size(), 19u + 14u + 8u);
  const effect_copy& last = puffs[18];
  EXPECT_EQ(last.steps.front().type, VEE_SLEEP);
  EXPECT_EQ(last.steps.front().i[0], 288);
  EXPECT_EQ(last.only(VEE_DST_RECT).size(), 14u);
  // Row 1 does not sway up and down: its flattening is 0.
  const int row_1 = portrait()._y + 20;
  for (const anim_kit::step& s : puffs[19].only(VEE_DST_RECT)) EXPECT_EQ(s.i[1], row_1 % 2 ? row_1 : row_1 + 1);
}

TEST_F(MatchMoistureMoves, SubmergeAndDiveTimings) {
  anim_pictures::place_opponents(1);
  // The lead-in, twenty columns of 288 frames with their ripple, the wait for them and the identity,
  // then the struck ripple, the flash and the overlay.
  const std::vector<anim_kit::queued> script = anim_kit::recorded([] { move_effect_submerge(0, 0); });
  ASSERT_GE(script.size(), 25u);
  EXPECT_EQ(script[0].line, "general 105 [60]");
  for (size_t c = 1; c <= 20; ++c) EXPECT_EQ(script[c].effect.at(0).frames(), 288) << c;
  EXPECT_EQ(script[21].frames.size(), 288u);
  EXPECT_EQ(script[22].line, "general 105 [288]");
  EXPECT_EQ(script[23].frames.at(0).size(), 1u);
  EXPECT_EQ(script[24].line, "vfx 58");
  EXPECT_EQ(script[25].frames.size(), 57u);
  move_effect_submerge(0, 0);
  std::vector<frame_report> frames = played(3000);
  EXPECT_EQ(frames_with(frames, "effects/waterline.bmp").front(), opening);
  EXPECT_EQ(count(frames[opening], "effects/waterline.bmp"), 20);

  // The dive sinks the portrait and resets it 80 frames later.
  move_effect_dive(0, 0);
  frames = played();
  int sunk = -1, reset = -1;
  for (const frame_report& f : frames) {
    const anim_kit::slot_state* s = nullptr;
    for (const anim_kit::slot_state& st : f.slots)
      if (st.slot == 0) s = &st;
    if (!s) continue;
    if (sunk < 0 && s->effect == icon::SINK) sunk = f.frame;
    if (sunk >= 0 && reset < 0 && s->effect != icon::SINK) reset = f.frame;
  }
  EXPECT_EQ(sunk, opening);
  EXPECT_EQ(reset - sunk, 80);
}

// Rows of the shown picture that differ from the drawn one.
std::vector<int> moved_rows() {
  std::vector<int> rows;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x)
      if (pixel_kit::pixel(video::_post_fx_surface, x, y) != pixel_kit::pixel(video::_color_surface, x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

// Stripes three rows high behind everything, so that rows moved by a ripple show.
void stripes(int frames) {
  std::vector<unsigned char> px(160 * 144);
  for (int y = 0; y < 144; ++y) std::fill_n(px.begin() + y * 160, 160, static_cast<unsigned char>(y / 3 % 2 + 1));
  pixel_kit::write_image("effects/test_stripes.bmp", 160, 144, px);
  static constexpr unsigned short colors[4] = {NVN_COLOR_WHITE, NVN_EFFECT_RED_1, 0, 0};
  video_effect* e = make_video_effect("effects/test_stripes.bmp", 0, colors, {0, 0, 160, 144}, {0, 0, 160, 144}, -1);
  e->_sleep_timer = frames;
  epq::add_video_effect(e);
}

TEST_F(MatchMoistureMoves, SubmergeRipplesTheSceneAboveTheSpeechBoxOnly) {
  anim_pictures::place_opponents(1);
  stripes(800);
  move_effect_submerge(0, 0);
  anim_kit::timeline t(core);
  int rippled = 0;
  while (t.frame < opening + 288) {
    t.step();
    const std::vector<int> rows = moved_rows();
    if (!rows.empty()) ++rippled;
    EXPECT_TRUE(rows.empty() || rows.back() < 96) << "frame " << t.frame << " moved row " << rows.back();
  }
  EXPECT_GT(rippled, 200);
  t.step();
  EXPECT_EQ(moved_rows(), std::vector<int>{}) << "the identity frame after the waterline";
}

TEST_F(MatchMoistureMoves, StruckRippleDrainsDownThePortrait) {
  anim_pictures::place_opponents(1);
  const icon* ico = core._icon_controller.at(0);
  const __nvn_rect<int> p = ico->_base_rect;
  post_process_water_struck(ico);
  anim_kit::timeline t(core);
  while (t.frame < 10) t.step();
  // Frame 10: the top ten rows of the portrait stay, the white below them is pushed down past its
  // lower edge, and nothing moves beside the portrait.
  const std::vector<int> rows = moved_rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), p._y + 10);
  EXPECT_LE(rows.back(), p._y + p._h + 5);
  EXPECT_GE(rows.back(), p._y + p._h) << "the portrait's lower rows pushed past its edge";
  ASSERT_TRUE(p._x > 0 && p._x + p._w < 160);
  for (int y = 0; y < 144; ++y) {
    EXPECT_EQ(anim_kit::timeline::at(p._x - 1, y), pixel_kit::pixel(video::_color_surface, p._x - 1, y));
    EXPECT_EQ(anim_kit::timeline::at(p._x + p._w, y), pixel_kit::pixel(video::_color_surface, p._x + p._w, y));
  }
  while (t.frame < 60) t.step();
  EXPECT_EQ(moved_rows(), std::vector<int>{}) << "drained and at rest";
}

// The struck ripple and the looping ripples of muddy water and the buoys' shield wave the scene above
// the speech box alone, on an opponent's portrait and on the doll's, which reaches into the box; once
// the move is over the picture is at rest.
TEST_F(MatchMoistureMoves, RipplesStayAboveTheSpeechBoxAndEndAtRest) {
  enum rippled { struck, muddy_water, buoys_shield };
  // Striped portraits and doll, so that their rows moved by a ripple show; nothing behind them, so
  // that the moves' wait for the video effects ends.
  std::vector<unsigned char> portrait(56 * 56), doll(56 * 56);
  for (int y = 0; y < 56; ++y) {
    std::fill_n(portrait.begin() + y * 56, 56, static_cast<unsigned char>(y / 3 % 2 ? 4 : 1));
    std::fill_n(doll.begin() + y * 56, 56, static_cast<unsigned char>(y / 3 % 2 + 1));
  }
  const product* prod = shared::get_prod(anim_pictures::portrait_prod);
  pixel_kit::write_image((std::string("portrait/") + prod->_folder + prod->_portrait).c_str(), 56, 56, portrait);
  pixel_kit::write_image("portrait/character/doll.bmp", 56, 56, doll);
  const struct {
    const char* name;
    rippled what;
    int slot;
  } cases[] = {{"struck, opponent", struck, 0},          {"struck, doll", struck, 5},
               {"muddy water, opponent", muddy_water, 0}, {"muddy water, doll", muddy_water, 5},
               {"buoys shield, opponent", buoys_shield, 0}, {"buoys shield, doll", buoys_shield, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    core._effect_controller.clear();
    core._icon_controller.clear();
    core._post_fx = post_fx_controller();
    core._sleep = 0;
    anim_pictures::place_opponents(1);
    if (c.slot == 5) create_zav_doll();
    if (c.what == struck)
      post_process_water_struck(core._icon_controller.at(c.slot));
    else
      (c.what == muddy_water ? move_effect_muddy_water : move_effect_buoys_shield)(c.slot, 0);
    anim_kit::timeline t(core);
    int rippled = 0;
    // The script is over when nothing is queued, waits or runs and its ripple is played.
    const auto moving = [&] {
      return !events.empty() || core._sleep > 0 || !core._effect_controller.empty() ||
             core._post_fx._pos < core._post_fx._anim.size();
    };
    while (t.frame < 2000 && moving()) {
      t.step();
      const std::vector<int> rows = moved_rows();
      if (!rows.empty()) ++rippled;
      ASSERT_TRUE(rows.empty() || rows.back() < 96) << "frame " << t.frame << " moved row " << rows.back();
    }
    EXPECT_GT(rippled, 40);
    for (int i = 0; i < 60; ++i) t.step();
    EXPECT_EQ(moved_rows(), std::vector<int>{}) << "at rest after the move";
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
