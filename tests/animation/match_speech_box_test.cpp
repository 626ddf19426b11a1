// What plays on the doll stays in the battle scene: the doll's square reaches four rows into the
// speech box, which starts at row 96, yet no move at the own side and no stat change of the own side,
// played through the match-event handlers over a running match, shows anything of the scene in the
// box or copies the box's rows. Only a shake of the whole picture moves the box, with the scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/match_animations.h"
#include "game/gui_hooks.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/move_dispatch.h"
#include "game/match_hooks.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_rect.h"
#include "gui/toolkit.h"
#include "platform/globals.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int box_top = 96;
constexpr int frame_limit = 3000;
// A stat change's speech waits for a key once typed; its overlay is over after the opening wait and
// its 100 frames.
constexpr int stat_frames = 300;
constexpr unsigned short box_colors[4] = {0, 31145, 50752, 63999};

// The rows of the box, as bytes, into rows. Read every frame twice: a vector kept from frame to frame,
// not one grown row by row, which took half of the sweep's time under the sanitizers.
void box_rows(const SDL_Surface* s, std::vector<unsigned char>& rows) {
  const size_t row = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
  rows.resize(row * static_cast<size_t>(s->h - box_top));
  for (int y = box_top; y < s->h; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(y - box_top) * row,
                static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
}

bool whole_picture(const SDL_Rect& r) { return r.w == 160 && r.h == 144; }
int last_row(const SDL_Rect& r) { return r.y + r.h - 1; }

class MatchSpeechBox : public anim_frames::scene {
 protected:
  std::unique_ptr<_match_> the_match;

  void SetUp() override {
    anim_frames::scene::SetUp();
    match_event_executioner::init_table();
    connect_match_hooks();
    register_match_animations();
    for (const char* style : dialog_rect::style_texture)
      pixel_kit::write_image(style, 24, 24, std::vector<unsigned char>(24 * 24, 2));
    std::copy(std::begin(box_colors), std::end(box_colors), cache._dialog_color);
    connect_toolkit_hooks();
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    match->_running = true;
  }
  void TearDown() override {
    hub_speech_dialog().clear();
    match = nullptr;
    the_match.reset();
    match_hooks = default_match_hooks;
    status_pictures = status_picture_entry();
    gui_hooks = default_interface_hooks;
    for (move_animation& m : move_animations) m = nullptr;
    anim_frames::scene::TearDown();
  }

  // The event played over a fresh layout to its end, at most limit frames; what of it reached the box,
  // as one line, or "".
  std::string play(const std::string& name, int kind, const std::vector<char>& values, int limit) {
    fresh(1);
    hub_speech_dialog().clear();
    match->set_dialog_to_pending();
    match_event_executioner::read(
        match_event(1, static_cast<char>(kind), values.data(), static_cast<char>(values.size()), nullptr));
    anim_kit::timeline t(core);
    std::vector<unsigned char> drawn, shown;
    t.drawn = [&drawn] { box_rows(video::_color_surface, drawn); };
    int spilled = 0, warped = 0;
    std::string first_warp;
    t.step();
    while (t.frame < limit && t.busy()) {
      t.step();
      bool whole_shake = false, reaches_box = false;
      for (const anim_kit::pair_copy& p : t.last.post) {
        if (whole_picture(p.src)) {
          whole_shake = whole_shake || !SDL_RectEquals(&p.src, &p.dst);
          continue;
        }
        // A pair that copies nothing, or a rectangle onto itself, moves nothing.
        if (p.src.h <= 0 || p.dst.h <= 0 || p.src.w <= 0 || p.dst.w <= 0 || SDL_RectEquals(&p.src, &p.dst)) continue;
        if (last_row(p.src) < box_top && last_row(p.dst) < box_top) continue;
        reaches_box = true;
        if (first_warp.empty()) first_warp = " (the first: rows " + std::to_string(p.src.y) + " to " +
                                             std::to_string(last_row(p.src)) + " onto " + std::to_string(p.dst.y) +
                                             " to " + std::to_string(last_row(p.dst)) + ")";
      }
      warped += reaches_box;
      if (whole_shake) continue;
      box_rows(video::_post_fx_surface, shown);
      spilled += shown != drawn;
    }
    if (!spilled && !warped) return "";
    return name + ": the scene shows in the box in " + std::to_string(spilled) +
           " frames, a warp reaches its rows in " + std::to_string(warped) + first_warp;
  }
};

// The table in nine parts, each its own test, so that the sweep shares the machine's cores and no
// part takes long under the sanitizers: the move ids in eight ranges of 32, then the stat events.
constexpr int ids_a_part = 32, id_parts = 8;
class MatchSpeechBoxParts : public MatchSpeechBox, public ::testing::WithParamInterface<int> {};

TEST_P(MatchSpeechBoxParts, NothingAtTheOwnSideReachesTheSpeechBox) {
  const int part = GetParam();
  std::string faults;
  const auto note = [&faults](const std::string& fault) { faults += fault.empty() ? "" : fault + "\n"; };
  if (part < id_parts) {
    for (int id = part * ids_a_part; id < (part + 1) * ids_a_part; ++id)
      // A move used (kind 24) at the own side (side 1, position 0).
      if (move_animations[id])
        note(play("move " + std::to_string(id), 24, {static_cast<char>(id), 0, 0, 1, 0}, frame_limit));
  } else {
    // A stat of the own side's first fighter grew or dropped by 1.
    for (int kind = 82; kind <= 95; ++kind)
      note(play("stat event " + std::to_string(kind), kind, {1, 0, 1}, stat_frames));
  }
  EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Parts, MatchSpeechBoxParts, ::testing::Range(0, id_parts + 1));

}  // namespace GLIMMERKIN_TEST_FILE
