// The animation toolkit and the status pictures played on the built content: every picture they show
// is one the builder made, and every source rectangle they cut lies inside its picture.
#include <gtest/gtest.h>

#include <string>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "game/draw/icon.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/match/match_controller.h"
#include "shared/match_records.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/tools/content_builder/cut_check.h"
#include "tests/kit/event_kit.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

// Fixture that puts two portraits in place before the test body and drops them afterwards. The
// pieces in the table address these portraits by slot 0 or 1, so both must exist before any piece
// is queued.
class ContentMatchEffects : public content_cuts {
 protected:
  // The base fixture is set up first, then one profile is added twice, at positions 0 and 1. This
  // runs once per test, so all pieces in the table share the same two portraits.
  void SetUp() override {
    content_cuts::SetUp();
    boxer_profile b;
    b._prod = 106;
    for (int pos = 0; pos < 2; ++pos) battle_controller.add_icon(2, b, pos, false);
  }
  // battle_controller outlives the fixture, so a fresh value is assigned to keep these portraits
  // out of the next test.
  void TearDown() override {
    battle_controller = match_controller();
    content_cuts::TearDown();
  }

};

TEST_F(ContentMatchEffects, EveryPieceCutsOnlyFromItsPicture) {
  const unsigned short grey[4] = {0, 27815, 57189, 63999};
  const struct {
    const char* name;
    // A plain function pointer, so the lambdas can't capture anything: the colours come in as the
    // argument, and got_grappled looks up its icon only when its row is run.
    void (*queue)(const unsigned short*);
  } pieces[] = {
      {"impact", [](const unsigned short*) { ves::impact(10, 10, 5, 0); }},
      {"impact_medium", [](const unsigned short*) { ves::impact_medium(10, 10, 5, 0); }},
      {"tornado", [](const unsigned short* c) { ves::tornado(c, 60, 10); }},
      {"sonic_sweep", [](const unsigned short*) { ves::sonic_sweep(80, 60, 48, 4, 24, nvn_dir::LEFT); }},
      {"tri_d_stereo", [](const unsigned short*) { ves::tri_d_stereo(20, 20, "effects/stereo_plus.bmp", "effects/stereo_minus.bmp"); }},
      {"got_grappled", [](const unsigned short*) { ves::got_grappled(core_controller->_icon_controller.at(0)); }},
      {"grapple_from_center", [](const unsigned short* c) { ves::grapple_from_center("effects/grapple_l.bmp", c, 10, 10, 30, 0); }},
      {"grapple_right_to_left", [](const unsigned short* c) { ves::grapple_right_to_left("effects/grapple_r.bmp", c, 10, 10, 30, 0); }},
      {"card", [](const unsigned short*) { status_effect_red_card(0); }},
      {"yellow card", [](const unsigned short*) { status_effect_yellow_card(1); }},
      {"sleep", [](const unsigned short*) { status_effect_sleep(0); }},
      {"winded", [](const unsigned short*) { status_effect_winded(0); }},
      {"stamina", [](const unsigned short*) { status_effect_stamina_boost(0); }},
      {"burned", [](const unsigned short*) { status_effect_burned(0); }},
      {"confused", [](const unsigned short*) { status_effect_confused(0); }},
      {"confusedss", [](const unsigned short*) { status_effect_confusedss(0); }},
      {"birds", [](const unsigned short*) { status_effect_confused_birds(0); }},
      {"grappled", [](const unsigned short*) { status_effect_grappled(0); }},
  };
  for (const auto& p : pieces) {
    // The count of checked cuts runs on across pieces, so each is measured against its own start:
    // with 40 before, a piece must bring it to at least 41. Without this, a piece that draws
    // nothing would pass unnoticed.
    const int before = cuts.checked;
    p.queue(grey);
    play(p.name);
    EXPECT_GT(cuts.checked, before) << p.name << " showed nothing";
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
