// Every move id through the kind-24 handler on the match's layouts, played to its end and drawn every
// frame: it ends, leaves the picture as drawn, waits no negative time (but the rain's drops), keeps to
// the picture slots and drawing layers, cuts only from its pictures and records the same when played
// again from the same generator state. Ids without an animation only wait; the move families fill the
// table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/match_animations.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match/move_dispatch.h"
#include "game/match_hooks.h"
#include "norvane/file_formats/iif.h"
#include "norvane/core/nvl_math.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

struct layout {
  const char* name;
  int opponents, side, pos;
};
// One opponent; three with the middle one the target; five with the last; the own side (the doll);
// and a position no portrait holds.
const layout layouts[] = {{"one", 1, 2, 0}, {"three", 3, 2, 1}, {"five", 5, 2, 4}, {"doll", 1, 1, 0},
                          {"empty position", 1, 2, 3}};
constexpr int frame_limit = 3000;
constexpr int rain = 87;

class MatchMoveIds : public anim_frames::scene {
 protected:
  void SetUp() override {
    anim_frames::scene::SetUp();
    match_event_executioner::init_table();
    connect_match_hooks();
    register_match_animations();  // fills the move id table
  }
  void TearDown() override {
    match_hooks = default_match_hooks;
    status_pictures = status_picture_entry();
    for (move_animation& m : move_animations) m = nullptr;
    anim_frames::scene::TearDown();
  }

  struct outcome {
    std::vector<anim_kit::queued> script;
    std::vector<std::string> faults;
  };

  static void check_script(int id, const std::vector<anim_kit::queued>& script, std::vector<std::string>& faults) {
    for (const anim_kit::queued& q : script) {
      if (q.group == event_packer::PICTURE) {
        const std::string slot = q.line.substr(q.line.find('[') + 1);
        const int index = q.line.find('[') == std::string::npos ? 0 : std::stoi(slot);
        if (index < 0 || index >= 20) faults.push_back("slot outside 0..19: " + q.line);
      }
      for (const anim_kit::effect_copy& e : q.effect) {
        if (e.depth < -1 || e.depth > 2) faults.push_back("depth " + std::to_string(e.depth));
        // Only the rain has drops already falling when it starts.
        for (const anim_kit::step& s : e.only(VEE_SLEEP))
          if (s.i[0] < 0 && id != rain) faults.push_back("negative sleep " + std::to_string(s.i[0]));
        for (const anim_kit::step& s : e.only(VEE_Z_DEPTH))
          if (s.i[0] < -1 || s.i[0] > 2) faults.push_back("depth step " + std::to_string(s.i[0]));
      }
    }
  }

  // Every lit effect cuts from inside its picture.
  void check_frame(std::vector<std::string>& faults) const {
    for (const video_effect* e : core._effect_controller._video_effects) {
      const __nvn_rect<int>& r = e->_sprite._src_rect;
      const iif* image = e->_sprite._iif;
      if (r._w <= 0 || r._h <= 0 || !image) continue;
      if (r._x < 0 || r._y < 0 || r._x + r._w > image->_w || r._y + r._h > image->_h)
        faults.push_back("source outside its picture in " + anim_kit::image_name(image));
    }
  }

  // The shown picture is the drawn one, pixel for pixel.
  static bool picture_as_drawn() {
    const SDL_Surface* drawn = video::_color_surface;
    const SDL_Surface* shown = video::_post_fx_surface;
    const size_t row = static_cast<size_t>(drawn->w) * drawn->format->BytesPerPixel;
    for (int y = 0; y < drawn->h; ++y)
      if (std::memcmp(static_cast<const char*>(drawn->pixels) + y * drawn->pitch,
                      static_cast<const char*>(shown->pixels) + y * shown->pitch, row) != 0)
        return false;
    return true;
  }

  // The move's script as the handler queues it; played to its end when asked.
  outcome play(int id, const layout& l, bool to_the_end) {
    fresh(l.opponents);
    nvl::math::_rand_state = 777;  // the one generator that a move (id 12) draws from
    const char values[5] = {static_cast<char>(id), 0, 0, static_cast<char>(l.side), static_cast<char>(l.pos)};
    match_event_executioner::read(match_event(1, 24, values, 5, nullptr));
    outcome o;
    o.script = anim_kit::record();
    if (!to_the_end) return o;
    check_script(id, o.script, o.faults);
    anim_kit::timeline t(core);
    t.step();
    while (t.frame < frame_limit && t.busy()) {
      t.step();
      check_frame(o.faults);
    }
    if (t.busy()) o.faults.push_back("still running after 3,000 frames");
    if (!picture_as_drawn()) o.faults.push_back("the post-processing left moves pixels");
    return o;
  }

  void check(int id, const layout& l) {
    const outcome first = play(id, l, true);
    EXPECT_EQ(first.faults, std::vector<std::string>{}) << "id " << id << " on " << l.name;
    EXPECT_TRUE(play(id, l, false).script == first.script) << "id " << id << " on " << l.name << " records differently again";
  }
};

// In CI each id plays on the one-opponent layout, on the doll and on one other layout by id mod 3;
// the dispatch fuzz target's seed corpus holds every id on every layout. The ids go in sixty-four parts
// of 4, each its own test, so that the sweep shares the machine's cores and no part takes long under
// the sanitizers: the longest moves sit together (ids 80 to 95 took half the sweep's time).
constexpr int ids_a_part = 4;
class MatchMoveIdParts : public MatchMoveIds, public ::testing::WithParamInterface<int> {};

TEST_P(MatchMoveIdParts, EveryIdEndsCleanly) {
  const layout& one = layouts[0];
  const layout& doll = layouts[3];
  const layout* others[3] = {&layouts[1], &layouts[2], &layouts[4]};
  const int first = GetParam() * ids_a_part;
  for (int id = first; id < first + ids_a_part && !HasFailure(); ++id) {
    check(id, one);
    check(id, doll);
    check(id, *others[id % 3]);
  }
}

INSTANTIATE_TEST_SUITE_P(Ids, MatchMoveIdParts, ::testing::Range(0, 256 / ids_a_part));

}  // namespace GLIMMERKIN_TEST_FILE
