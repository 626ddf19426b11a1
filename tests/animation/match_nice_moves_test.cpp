// The nice moves (ids 32 to 65) built on the match layouts and played through the event player: the
// laser pillar's rows, times and what it leaves behind, its flash over a battle background in the
// match's own picture, the members' paths at the steps that tell them, the helpers' lengths, and key
// frames of the composed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_action_animation_nice.h"
#include "animation/match_animations.h"
#include "animation/match_effect.h"
#include "game/events/epq.h"
#include "game/match/match.h"
#include "game/match/match_doll.h"
#include "game/match/move_dispatch.h"
#include "game/gui_hooks.h"
#include "game/match_hooks.h"
#include "game/message_hooks.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_rect.h"
#include "gui/toolkit.h"
#include "shared/match_records.h"
#include "tests/game/match/bg_kit.h"
#include "tests/kit/anim_frames.h"
#include "tests/kit/anim_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_frames::opening;
using anim_frames::whole;
using anim_kit::effect_copy;
using anim_kit::frame_report;
using anim_kit::queued;
using anim_kit::step;

constexpr const char* laser = "effects/laser_column.bmp";

// A target on the match layouts: the portraits placed, the slot aimed at, its top-left.
struct target {
  const char* name;
  int opponents, pos, x, y;
};
const target front{"front portrait", 1, 0, 56, 24};
const target back{"back row", 5, 3, 32, 0};
const target doll{"doll", 1, 5, 52, 44};

class MatchNiceMoves : public anim_kit::scene {
 protected:
  void aim(const target& t) {
    events.clear();
    core._icon_controller.clear();
    core._effect_controller.clear();
    zav_doll_is_live = false;
    anim_pictures::place_opponents(t.opponents);
  }
  template <class Builder>
  std::vector<queued> built(const target& t, Builder&& build) {
    aim(t);
    return anim_kit::recorded(build);
  }
  // Every frame's report until the queue and the effects are done.
  std::vector<frame_report> played(int limit = 3000) {
    anim_kit::timeline t(core);
    std::vector<frame_report> frames;
    while (t.frame < limit && (t.frame < 0 || t.busy())) frames.push_back(t.step());
    return frames;
  }
  static std::vector<effect_copy> of_image(const std::vector<queued>& script, const std::string& image) {
    std::vector<effect_copy> found;
    for (const effect_copy& e : anim_kit::effects_of(script))
      if (e.image == image) found.push_back(e);
    return found;
  }
  // The path's own destination at each of its waits: the first destination after the previous wait.
  static std::vector<__nvn_rect<int>> path(const effect_copy& e) {
    std::vector<__nvn_rect<int>> at;
    bool fresh = true;
    for (const step& s : e.steps) {
      if (s.type == VEE_SLEEP) {
        fresh = true;
        continue;
      }
      if (s.type == VEE_DST_RECT && fresh) {
        at.push_back(s.rect());
        fresh = false;
      }
    }
    return at;
  }
  static int index_of(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
  static int sleeps_between(const std::vector<std::string>& lines, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i)
      if (lines[static_cast<size_t>(i)].rfind("general 105 [", 0) == 0)
        n += std::stoi(lines[static_cast<size_t>(i)].substr(13));
    return n;
  }
  static bool identity(const anim_kit::frame_copy& f) {
    return f.size() == 1 && SDL_RectEquals(&f[0].src, &whole) && SDL_RectEquals(&f[0].dst, &whole);
  }
  static const anim_kit::effect_state* effect(const frame_report& f, const std::string& image) {
    for (const anim_kit::effect_state& e : f.effects)
      if (e.image == image) return &e;
    return nullptr;
  }
  static int first_frame_with(const std::vector<frame_report>& frames, const std::string& image) {
    for (const frame_report& f : frames)
      if (effect(f, image)) return f.frame;
    return -1;
  }
};

// --- The laser pillar ----------------------------------------------------------------------------

// Rows from the top edge to five rows into the portrait: the muzzle, the rows, the tip, all sixteen
// lists in step, the shake as long again from the same start, and the battle's colours, tint and
// picture put back before the struck flash.
TEST_F(MatchNiceMoves, LaserPillarRowsTimesAndWhatItLeaves) {
  const struct {
    target t;
    int rows;
  } cases[] = {{back, 5}, {front, 8}, {doll, 10}};
  for (const auto& c : cases) {
    const std::vector<queued> script = built(c.t, [&] { match_effect_hyperblaster(c.t.pos, 0); });
    const std::vector<effect_copy> l = of_image(script, laser);
    ASSERT_EQ(l.size(), 16u) << c.t.name;
    int rows = 0;
    for (size_t p = 5; p < 16; ++p) {
      const std::vector<step> dst = l[p].only(VEE_DST_RECT);
      if (dst.empty()) continue;
      ++rows;
      EXPECT_EQ(dst.front().rect(), (__nvn_rect<int>(c.t.x + 12 + 8, 8 * static_cast<int>(p) - 32, 16, 8))) << p;
    }
    EXPECT_EQ(rows, c.rows) << c.t.name;
    for (const effect_copy& e : l) EXPECT_EQ(e.frames(), 133 + 14 * c.rows) << c.t.name;
    // The tip ends one row below the last row.
    EXPECT_EQ(l[4].only(VEE_DST_RECT).back().rect(), (__nvn_rect<int>(c.t.x + 12, 8 * (c.rows + 4) - 24, 32, 8)));
    EXPECT_TRUE(l[3].only(VEE_DST_RECT).empty());

    const std::vector<std::string> lines = anim_kit::lines_of(script);
    const int flash = index_of(lines, "match 5 [1]"), reset = index_of(lines, "match 5");
    ASSERT_GE(flash, 0) << c.t.name;
    ASSERT_GT(reset, flash);
    EXPECT_EQ(sleeps_between(lines, flash, reset), 252) << c.t.name;
    EXPECT_EQ(lines[static_cast<size_t>(flash) + 1], "match 3 [255 255 255 1]");
    const std::vector<std::string> ending(lines.end() - 5, lines.end());
    EXPECT_EQ(ending, (std::vector<std::string>{"match 5", "match 3 [1 1 1 1]", "general 119",
                                                "picture 20 [" + std::to_string(c.t.pos) + " 2]", "general 105 [56]"}))
        << c.t.name;
    EXPECT_TRUE(identity(script[script.size() - 3].frames.at(0)));
  }
}

// The composed picture while the pillar stands over a front portrait: its column and eight rows, the
// tip one row below, the icons flashed, and everything back once the struck flash starts.
TEST_F(MatchNiceMoves, LaserPillarOnThePicture) {
  aim({"two", 2, 0, 56, 24});
  match_effect_hyperblaster(front.pos, 0);
  anim_kit::timeline t(core);
  const int start = opening;  // the pillar and the shake start together
  while (t.frame < start + 126) t.step();
  // The pillar has widened; the shake holds the picture 4 pixels to the left.
  const pixel_kit::rgb blue = drawing::colour_of(8038);
  for (int y : {8, 40, 71, 72, 79}) {
    EXPECT_EQ(anim_kit::timeline::at(64, y), blue) << y;
    EXPECT_EQ(anim_kit::timeline::at(95, y), blue) << y;
    EXPECT_NE(anim_kit::timeline::at(96, y), blue) << y;
  }
  EXPECT_NE(anim_kit::timeline::at(80, 80), blue);  // no ninth row below the tip
  EXPECT_EQ(t.slot(1)->level, 1);                    // the icons' flash
  EXPECT_EQ(anim_kit::timeline::at(140, 50), drawing::colour_of(0)) << "the other portrait, flashed";
  while (t.busy() && !(t.slot(0)->effect == 2)) t.step();
  ASSERT_EQ(t.slot(0)->effect, 2);
  EXPECT_EQ(t.frame, start + 252);
  EXPECT_EQ(t.slot(1)->level, 0);  // the other portrait, which the struck flash leaves alone
  EXPECT_TRUE(identity(t.last.post));
}

// --- The laser pillar in the match's own picture -------------------------------------------------

// A running match over the elephant background (id 18: one layer of three plain colours), its map a
// fixture whose levels run in bands of 8 rows, so that every row of the picture shows one colour
// however far the layer's rows ripple sideways. The match's hooks are the real ones, so the move
// dispatch finds the move ids and the background events reach the background.
class MatchNiceMovesInTheMatch : public MatchNiceMoves {
 protected:
  static constexpr int elephant = 18;
  static constexpr unsigned short level_colors[3] = {174, 170, 166};  // the elephant's colour list
  static constexpr unsigned short box_colors[4] = {0, 31145, 50752, 63999};
  std::unique_ptr<_match_> the_match;

  void SetUp() override {
    MatchNiceMoves::SetUp();
    match_event_executioner::init_table();
    connect_match_hooks();
    register_match_animations();
    world_kit::test_map bands = bg_kit::fixture("bg_bands", [](int, int y) { return y / 8 % 3; });
    ASSERT_TRUE(bands.write("tilemap/elephant/elephant.tmx"));
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    match->_running = true;
    battle_controller.set_background(elephant);
  }
  void TearDown() override {
    match = nullptr;
    the_match.reset();
    match_hooks = default_match_hooks;
    status_pictures = status_picture_entry();
    msg_hooks = default_message_hooks;
    gui_hooks = default_interface_hooks;
    for (move_animation& m : move_animations) m = nullptr;
    MatchNiceMoves::TearDown();
  }

  // The background's own colour in a row of the picture, which shows the map's row y + 80.
  static pixel_kit::rgb own_color(int y) { return drawing::colour_of(level_colors[(y + 80) % 32 / 8 % 3]); }
  // The same under the white tint (255, 255, 255, 1): each channel is multiplied by 255 and held at
  // 255, so every channel the colour holds turns full and only an empty one stays 0.
  static pixel_kit::rgb white_tinted(int y) {
    const pixel_kit::rgb c = own_color(y);
    return {c.r ? 255 : 0, c.g ? 255 : 0, c.b ? 255 : 0};
  }
  // The background's pixels away from the portraits and the pillar (left of the portraits, below
  // them and the pillar's tip) that differ from the colour of their row, each as "x,y".
  static std::vector<std::string> background_off(pixel_kit::rgb (*color)(int y)) {
    std::vector<std::string> off;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x)
        if ((x < 48 || y >= 88) && !(anim_kit::timeline::at(x, y) == color(y)))
          off.push_back(std::to_string(x) + "," + std::to_string(y));
    return off;
  }
};

// Id 41 through the move dispatch at the opponent in slot 0 of two: from the frame the script queues
// its flash until the frame it puts the colours back, the whole background shows in the white tint
// and the other portrait in its reversed colours; before and after, both in their own.
TEST_F(MatchNiceMovesInTheMatch, LaserPillarFlashesTheBackgroundAndThePortraits) {
  aim({"two", 2, 0, 56, 24});
  const char values[5] = {41, 0, 0, 2, 0};  // the move id, 0, 0, the other side, position 0
  match_event_executioner::read(match_event(1, 24, values, 5, nullptr));
  const std::vector<std::string> lines = anim_kit::lines_of(anim_kit::record());
  const int flash = index_of(lines, "match 3 [255 255 255 1]"), reset = index_of(lines, "match 3 [1 1 1 1]");
  ASSERT_GE(flash, 0);
  ASSERT_GT(reset, flash);
  const int from = sleeps_between(lines, 0, flash), until = from + sleeps_between(lines, flash, reset);
  EXPECT_EQ(from, opening);
  EXPECT_EQ(until, opening + 252);

  // The portrait in slot 1, right of the pillar: layer 4 in white, or under the flash's reversal in
  // the colour of its first layer.
  const pixel_kit::rgb portrait = drawing::colour_of(anim_pictures::portrait_colors[3]);
  const pixel_kit::rgb reversed = drawing::colour_of(anim_pictures::portrait_colors[0]);
  anim_kit::timeline t(core);
  const struct {
    int frame;
    bool flashed;
  } cases[] = {{from - 1, false}, {from, true}, {from + 126, true}, {until - 1, true}, {until, false}};
  for (const auto& c : cases) {
    while (t.frame < c.frame) t.step();
    SCOPED_TRACE(c.frame);
    const std::vector<std::string> off = c.flashed ? background_off(white_tinted) : background_off(own_color);
    EXPECT_TRUE(off.empty()) << off.size() << " pixels, the first at " << off.front();
    EXPECT_EQ(anim_kit::timeline::at(140, 50), c.flashed ? reversed : portrait);
  }
  EXPECT_EQ(t.slot(0)->effect, 2) << "the struck flash starts as the colours come back";
}

// Slip 'n slide aimed at the doll waves the battle scene alone: the doll reaches into the speech box,
// whose rows from its top border down show as before the move in every frame, while the doll's rows
// above the box wave.
TEST_F(MatchNiceMovesInTheMatch, SlipNSlideOnTheDollLeavesTheSpeechBoxInPlace) {
  for (const char* style : dialog_rect::style_texture)
    pixel_kit::write_image(style, 24, 24, std::vector<unsigned char>(24 * 24, 2));
  std::copy(std::begin(box_colors), std::end(box_colors), cache._dialog_color);
  // A striped doll, so that its rows moved by the wave show.
  std::vector<unsigned char> stripes(56 * 56);
  for (int y = 0; y < 56; ++y) std::fill_n(stripes.begin() + y * 56, 56, static_cast<unsigned char>(y / 3 % 2 + 1));
  pixel_kit::write_image("portrait/character/doll.bmp", 56, 56, stripes);
  connect_toolkit_hooks();
  aim(doll);
  match->set_dialog_to_pending();
  anim_kit::timeline t(core);
  t.step();
  const auto rows_below = [](int top) {
    std::vector<pixel_kit::rgb> px;
    for (int y = top; y < 144; ++y)
      for (int x = 0; x < 160; ++x) px.push_back(anim_kit::timeline::at(x, y));
    return px;
  };
  const std::vector<pixel_kit::rgb> box = rows_below(96);
  ASSERT_EQ(box.front(), anim_kit::timeline::at(80, 120)) << "the box covers the rows below the scene";
  ASSERT_NE(anim_kit::timeline::at(60, 95), anim_kit::timeline::at(60, 96)) << "the doll above the box's top border";
  move_effect_slip_n_slide(5, 0);
  int waved = 0, moved = 0;
  while (t.frame < 600 && t.busy()) {
    t.step();
    if (rows_below(96) != box) ++moved;
    for (int y = 44; y < 96; ++y)
      if (anim_kit::timeline::at(60, y) != pixel_kit::pixel(video::_color_surface, 60, y)) {
        ++waved;
        break;
      }
  }
  EXPECT_EQ(moved, 0) << "frames in which the speech box moved";
  EXPECT_GT(waved, 90) << "frames in which the doll's rows waved";
  hub_speech_dialog().clear();
}

// --- The members with ids 32 to 48 ---------------------------------------------------------------

TEST_F(MatchNiceMoves, CakeHopsAndDriftsLeft) {
  const std::vector<queued> script = built(front, [] { move_effect_creme_brulee(front.pos, 0); });
  const std::vector<effect_copy> cake = of_image(script, "effects/cake.bmp");
  ASSERT_EQ(cake.size(), 1u);
  const std::vector<__nvn_rect<int>> at = path(cake[0]);
  ASSERT_EQ(at.size(), 58u);
  const struct {
    int step, x;
  } cases[] = {{0, 38}, {3, 38}, {4, 37}, {7, 37}, {57, 24}};
  for (const auto& c : cases) EXPECT_EQ(at[static_cast<size_t>(c.step)]._x, front.x + c.x) << c.step;
  // 6 to 12 pixels above Y + 20, the top of a hop cut down to the row above.
  for (const __nvn_rect<int>& r : at) EXPECT_TRUE(r._y >= front.y + 7 && r._y <= front.y + 14) << r._y;
}

// A thrown item rises 19 frames, falls ever faster up to 1.5 a frame and stops on the first step at
// its floor, drifting towards no sideways speed; one started on its floor ends at once.
TEST_F(MatchNiceMoves, ItemDropRisesFallsAndLands) {
  const auto thrown = [](float y, float dx) {
    return anim_kit::recorded([&] {
      item_drop(make_video_effect("effects/cake.bmp", 0, anim_pictures::portrait_colors, {0, 0, 16, 16}, {}, 0), 40, y,
                0, dx, -2.0f);
    })[0].effect[0];
  };
  const effect_copy drop = thrown(40, 0.75f);
  const std::vector<__nvn_rect<int>> at = path(drop);
  ASSERT_GT(at.size(), 20u);
  EXPECT_EQ(at[18]._y, 21);  // 19 frames up
  for (size_t i = 0; i < 18; ++i) EXPECT_GE(at[i]._y, at[i + 1]._y) << i;
  EXPECT_EQ(std::min_element(at.begin(), at.end(), [](auto& a, auto& b) { return a._y < b._y; })->_y, 21);
  for (size_t i = 19; i + 1 < at.size(); ++i) {
    EXPECT_GE(at[i + 1]._y - at[i]._y, 0) << i;
    EXPECT_LE(at[i + 1]._y - at[i]._y, 2) << i;
  }
  EXPECT_GE(at.back()._y, 74 - 16);
  EXPECT_LT(at[at.size() - 2]._y, 74 - 16);
  EXPECT_NEAR(at.back()._x - 40, 14, 1);
  for (size_t i = 0; i + 1 < at.size(); ++i) EXPECT_GE(at[i + 1]._x, at[i]._x) << i;
  for (float floor_or_below : {58.0f, 90.0f}) {
    const effect_copy landed = thrown(floor_or_below, 0.75f);
    EXPECT_TRUE(landed.steps.empty()) << floor_or_below;
    EXPECT_EQ(landed.frames(), 0);
  }
}

// The lens of lines stands at the portrait's resting place even when the portrait has moved, every
// one of its 42 cells for exactly 24 frames.
TEST_F(MatchNiceMoves, BounceIcoStandsAtTheRestingPlace) {
  aim(front);
  icon* ico = core._icon_controller.at(front.pos);
  ico->_sprite->_dst_rect._x += 30;
  const std::vector<effect_copy> lines = anim_kit::effects_of(anim_kit::recorded([&] { bounce_ico(ico); }));
  ASSERT_EQ(lines.size(), 42u);
  for (const effect_copy& e : lines) {
    EXPECT_EQ(e.frames(), 24);
    for (const step& s : e.only(VEE_DST_RECT)) {
      if (s.rect()._w == 0) continue;
      EXPECT_GE(s.rect()._x, front.x + 4);
      EXPECT_LE(s.rect()._x, front.x + 4 + 16 + 24);
      EXPECT_GE(s.rect()._y, front.y);
      EXPECT_LE(s.rect()._y, front.y + 48);
    }
  }
  // Column 2, top row, first step: the left cell one pixel in from its column.
  EXPECT_EQ(lines[2 * 14 + 0].only(VEE_DST_RECT)[0].rect(), (__nvn_rect<int>(front.x + 4 + 16 + 1, front.y, 8, 8)));
}

// Id 45's walk bounces between the table's ends and never leaves it; a colour near no entry starts
// at the first.
TEST_F(MatchNiceMoves, ChromaWalkStaysInItsTable) {
  const std::vector<unsigned short> table = {847, 902, 803, 693, 704, 594, 473, 352,
                                             352, 355, 356, 346, 348, 85,  53,  21};
  unsigned short walk[32];
  chroma_walk(15, walk);
  EXPECT_EQ(std::vector<unsigned short>(walk, walk + 3), (std::vector<unsigned short>{53, 85, 348}));
  chroma_walk(0, walk);
  EXPECT_EQ(std::vector<unsigned short>(walk, walk + 3), (std::vector<unsigned short>{902, 803, 693}));
  EXPECT_EQ(walk[14], 21);  // the far end, then back
  EXPECT_EQ(walk[15], 53);
  for (int start = -3; start < 20; ++start) {
    chroma_walk(start, walk);
    for (unsigned short c : walk) EXPECT_NE(std::find(table.begin(), table.end(), c), table.end()) << start;
  }
  // 214 lies more than 120 from every entry: the walk starts at index 0, so its first colour is 902.
  for (const auto& [b, first] : {std::pair{214, 902}, std::pair{60000, 902}, std::pair{21, 53}}) {
    aim(front);
    unsigned short* root = core._icon_controller.at(front.pos)->_sprite->_root_colors;
    root[0] = 10;
    root[1] = 20;
    root[2] = static_cast<unsigned short>(b);
    events.clear();
    move_effect_chroma_shift(front.pos, 0);
    const std::vector<std::string> lines = queue_record::recorded();
    const int x = (first - first % 121 + 20) / 2, y = (first + b) / 2;
    EXPECT_EQ(lines.at(1), "picture 16 [0 10 " + std::to_string(x) + " " + std::to_string(y) + " 255]") << b;
    events.clear();
  }
}

// Id 34's rippled band enters from the right edge 8 pixels a frame, after ten still frames, and is
// gone from its step 85.
TEST_F(MatchNiceMoves, CleanSweepBandCrossesThePicture) {
  const std::vector<queued> script = anim_kit::recorded([] { move_effect_clean_sweep(0, 0); });
  ASSERT_EQ(script[0].frames.size(), 170u);
  for (int i = 0; i < 170 - 10; ++i) {
    const anim_kit::frame_copy& f = script[0].frames[static_cast<size_t>(10 + i)];
    int widest = 0, left = 160;
    for (size_t k = 1; k < f.size(); ++k) {
      widest = std::max(widest, f[k].src.w);
      if (f[k].src.w > 0) left = std::min(left, f[k].src.x);
    }
    if (i <= 20) {
      EXPECT_EQ(left, 160 - 8 * i) << i;
    }
    if (i >= 85) {
      EXPECT_EQ(widest, 0) << i;
    }
    if (i > 20 && i < 66) {
      EXPECT_EQ(widest, 160) << i;
    }
  }
  EXPECT_EQ(of_image(script, "effects/beam.bmp").size(), 20u);
}

// --- The members with ids 49 to 65 ---------------------------------------------------------------

// Id 49: the shadow is the small ellipse while the portrait is in the upper half of its bob, and the
// portrait ends exactly where it was.
TEST_F(MatchNiceMoves, FloatHoversOverItsShadowAndComesBack) {
  aim(front);
  move_effect_float(front.pos, 0);
  anim_kit::timeline t(core);
  int small = 0, large = 0;
  while (t.busy() && t.frame < 1000) {
    t.step();
    // The shadow of this frame is the newest; the last frame's is still listed until the next update.
    const anim_kit::effect_state* shadow = nullptr;
    for (const anim_kit::effect_state& e : t.last.effects)
      if (e.image == "effects/ellipse.bmp") shadow = &e;
    if (!shadow) continue;
    const bool upper = t.slot(front.pos)->rect._y < front.y - 8;
    EXPECT_EQ(shadow->src, upper ? __nvn_rect<int>(0, 0, 16, 8) : __nvn_rect<int>(16, 0, 24, 8)) << t.frame;
    ++(upper ? small : large);
  }
  EXPECT_GT(small, 50);
  EXPECT_GT(large, 50);
  EXPECT_EQ(t.slot(front.pos)->rect, (__nvn_rect<int>(front.x, front.y, 56, 56)));
}

TEST_F(MatchNiceMoves, HelperLengths) {
  const auto one = [](auto&& build) { return anim_kit::effects_of(anim_kit::recorded(build)).at(0); };
  // A note that sticks lasts life + 1 frames; one that does not falls to its end a pixel a frame.
  EXPECT_EQ(one([] { dropping_note(40, 8, 56, true, 1, 108); }).frames(), 109);
  EXPECT_EQ(one([] { dropping_note(40, 8, 56, false, 0, 120); }).frames(), 48);
  // A heart from 0 stays at 0; one from 24 reaches 0 after 24 frames and stays.
  for (const __nvn_rect<int>& r : path(one([] { heart(30, 0); }))) EXPECT_EQ(r._y, 0);
  const std::vector<__nvn_rect<int>> rising = path(one([] { heart(30, 24); }));
  ASSERT_EQ(rising.size(), 32u);
  EXPECT_EQ(rising[22]._y, 1);
  for (size_t i = 23; i < rising.size(); ++i) EXPECT_EQ(rising[i]._y, 0) << i;
  // A beam past its path ends at once; one of speed 3 from its start runs 64 frames.
  EXPECT_EQ(one([] { beams(144, 20, false, 3, 192); }).frames(), 0);
  EXPECT_EQ(one([] { beams(144, 20, true, 3, 0); }).frames(), 64);
  // A beam that would never move on still ends.
  EXPECT_EQ(one([] { beams(144, 20, true, 0.5f, 0); }).frames(), ves::max_steps);
}

TEST_F(MatchNiceMoves, BucketSlidesTipsAndStays) {
  const std::vector<queued> script = built(front, [] { move_effect_empty_bucket(front.pos, 0); });
  const std::vector<effect_copy> b = of_image(script, "effects/bucket.bmp");
  ASSERT_EQ(b.size(), 1u);
  const std::vector<__nvn_rect<int>> at = path(b[0]);
  ASSERT_EQ(at.size(), 20u);
  EXPECT_EQ(at.front()._x - at.back()._x, 19);
  const std::vector<step> tail(b[0].steps.end() - 3, b[0].steps.end());
  EXPECT_EQ(tail[0].i[0], 30);
  EXPECT_EQ(tail[1].text, "effects/bucket_315.bmp");
  EXPECT_EQ(tail[2].i[0], 150);
}

// Id 61 removes the beams still running 3 frames after its last one starts; id 62 removes the carton
// 190 frames after it starts.
TEST_F(MatchNiceMoves, CommuteAndMilkAreClearedOnTime) {
  const std::vector<std::string> commute = anim_kit::lines_of(built(front, [] { move_effect_commute(front.pos, 0); }));
  const int cleared = index_of(commute, "general 98");
  ASSERT_GE(cleared, 2);
  EXPECT_EQ(commute[static_cast<size_t>(cleared) - 1], "general 105 [3]");
  EXPECT_EQ(commute[static_cast<size_t>(cleared) - 2], "vfx 14");
  EXPECT_EQ(std::count(commute.begin(), commute.end(), "vfx 14"), 42);

  aim(front);
  move_effect_drink_milk(front.pos, 0);
  const std::vector<frame_report> frames = played();
  const int first = first_frame_with(frames, "effects/milk.bmp");
  int last = first;
  for (const frame_report& f : frames)
    if (effect(f, "effects/milk.bmp")) last = f.frame;
  EXPECT_EQ(first, opening);
  EXPECT_EQ(last - first, 189);  // shown 190 frames, gone in the 191st
}

// Id 51: each queued clump keeps the path it had when queued, though the clumps are sprayed again.
TEST_F(MatchNiceMoves, SandClumpsKeepTheirPathsWhenSprayedAgain) {
  const std::vector<queued> script = built(front, [] { move_effect_sand_flick(front.pos, 0); });
  const std::vector<effect_copy> clumps = of_image(script, "effects/sand_clump.bmp");
  // Per flick: a wave of size 0, then sizes 0, 1, 2, 1, 2, 2: 1 + 1 + 2 + 3 + 2 + 3 + 3 = 15 clumps.
  ASSERT_EQ(clumps.size(), 30u);
  const int sx = front.x, sy = front.y + 32;
  EXPECT_EQ(path(clumps[0]).front(), (__nvn_rect<int>(sx + 8, sy + 8, 16, 16)));
  EXPECT_EQ(path(clumps[2]).front(), (__nvn_rect<int>(sx + 10 + 8, sy - 8 + 8, 16, 16)));
  EXPECT_EQ(path(clumps[3]).front(), (__nvn_rect<int>(sx + 10 - 10 + 8, sy - 8 - 4 + 8, 16, 16)));
  for (const effect_copy& c : clumps) EXPECT_EQ(c.frames(), 8);
  aim(front);
  move_effect_sand_flick(front.pos, 0);
  EXPECT_LT(played().size(), 1000u);
}

// --- Key frames --------------------------------------------------------------------------------------

TEST_F(MatchNiceMoves, KeyFramesOnThePicture) {
  // A heart started at y 0 in red, at the top of the picture.
  aim(front);
  heart(40, 0);
  anim_kit::timeline t(core);
  t.step();
  EXPECT_EQ(anim_kit::timeline::at(40 + 2, 0 + 8), drawing::colour_of(62887));

  // The tipped bucket in its third layer's blue.
  aim(front);
  move_effect_empty_bucket(front.pos, 0);
  anim_kit::timeline b(core);
  while (b.frame < opening + 60) b.step();
  const int bx = front.x + 48 - 19, by = front.y - 8;
  EXPECT_EQ(anim_kit::timeline::at(bx + 8, by + 8), drawing::colour_of(8638));

  // Id 49's portrait at its highest and back at its place.
  aim(front);
  move_effect_float(front.pos, 0);
  anim_kit::timeline f(core);
  int highest = front.y;
  bool seen_high = false;
  while (f.busy() && f.frame < 1000) {
    f.step();
    const int y = f.slot(front.pos)->rect._y;
    if (y < highest) highest = y;
    if (y == front.y - 12 && !seen_high) {
      seen_high = true;
      EXPECT_EQ(anim_kit::timeline::at(80, front.y - 12), drawing::colour_of(63999));
      EXPECT_NE(anim_kit::timeline::at(80, front.y + 56 - 12), drawing::colour_of(63999));
    }
  }
  EXPECT_EQ(highest, front.y - 12);
  EXPECT_TRUE(seen_high);
  EXPECT_EQ(anim_kit::timeline::at(80, front.y), drawing::colour_of(63999));
  EXPECT_EQ(anim_kit::timeline::at(80, front.y + 55), drawing::colour_of(63999));
}

TEST_F(MatchNiceMoves, CleanSweepRipplesTheBandAtItsMiddle) {
  aim(front);
  move_effect_clean_sweep(0, 0);
  anim_kit::timeline t(core);
  while (t.frame < 10 + 43) t.step();
  // In the middle of its crossing the band covers the picture: the portrait's rows are moved.
  int moved = 0;
  for (const anim_kit::pair_copy& p : t.last.post)
    if (p.src.w == 160 && p.src.h == 1 && p.dst.y != p.src.y) ++moved;
  EXPECT_GT(moved, 20);
}

}  // namespace GLIMMERKIN_TEST_FILE
