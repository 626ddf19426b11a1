/*
 * Plays picture and effect events through the core controller and checks the controllers' state,
 * the recorded calls and the drawn pixels. Tests that queue work through epq or events then call
 * core.update(1), and what they expect has to be checked after the update that plays it. The slot
 * test and the layer test hand pictures and effects to the controllers directly instead. A raw
 * icon or effect passed on in either way is no longer the test's to delete.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/draw/icon.h"
#include "game/events/icon_controller.h"
#include "game/draw/overlay.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;
using event_kit::calls;
using event_kit::fakes;

// Works with 8 x 8 blocks of a single colour, so one pixel is enough to tell which layer came out
// on top.
class Pictures : public drawing::scene {
 protected:
  event_kit::event_session session;
  // A reference into session, so session has to stay declared above it: members are initialised in
  // declaration order.
  _core_controller_& core = *session.core;

  void SetUp() override {
    drawing::scene::SetUp();
    pixel_kit::write_image("block.bmp", 8, 8, std::vector<unsigned char>(64, 1));
  }

  // The image holds one value throughout and the four colours are equal, so the block comes out in
  // one colour whichever of the four that value picks. The result is a raw pointer that the caller
  // has to hand on to a controller or an event.
  static icon* block_icon(unsigned short color, int x, int y, int z) {
    const unsigned short colors[4] = {color, color, color, color};
    return make_icon("block.bmp", 0, colors, {0, 0, 8, 8}, {x, y, 8, 8}, z, false);
  }
  static video_effect* block_effect(unsigned short color, int x, int y, int z) {
    const unsigned short colors[4] = {color, color, color, color};
    return make_video_effect("block.bmp", 0, colors, {0, 0, 8, 8}, {x, y, 8, 8}, z);
  }
  static float f(int v) { return static_cast<float>(v); }
};

// The cases run in order on one icon and leave their changes behind. Event 12 expects no effect,
// which proves something only because event 20 has just set one.
TEST_F(Pictures, EachPictureEventActsOnItsSlot) {
  epq::add_icon(3, block_icon(red_id, 0, 0, 1));
  core.update(1);
  icon* ic = core._icon_controller.at(3);
  ASSERT_NE(ic, nullptr);
  ASSERT_TRUE(core._icon_controller._running);
  // Gives 0 for an icon without an effect, which is what the case of event 12 looks for.
  const auto effect = [](const icon* i) { return i->_effect ? i->_effect->_type : 0; };
  const struct {
    int id;
    // The event's values; the first is the slot, which the loop below swaps for others.
    std::vector<float> v;
    const char* text;
    std::function<bool(const icon*)> acted;
  } cases[] = {
      {11, {3}, nullptr, [&](const icon* i) { return effect(i) == icon::BLINK; }},
      {13, {3}, nullptr, [&](const icon* i) { return effect(i) == icon::FLASH; }},
      {14, {3}, nullptr, [&](const icon* i) { return effect(i) == icon::STRUCK; }},
      {15, {3}, nullptr, [&](const icon* i) { return effect(i) == icon::WASH; }},
      {18, {3}, nullptr, [&](const icon* i) { return effect(i) == icon::PULSE; }},
      {20, {3, 10}, nullptr, [&](const icon* i) { return effect(i) == icon::SINK; }},
      {12, {3}, nullptr, [&](const icon* i) { return effect(i) == 0; }},
      {17, {3, f(red_id), 1, 0}, "block.bmp", [&](const icon* i) { return i->_ol && effect(i) == icon::OVERLAY; }},
      {4, {3, 2}, nullptr, [](const icon* i) { return i->_sprite->_swap_state == 2; }},
      {7, {3, 1, 2, 3, 4}, nullptr, [](const icon* i) { return i->_sprite->_src_rect == __nvn_rect<int>(1, 2, 3, 4); }},
      {10, {3, 5, 6, 7, 8}, nullptr,
       [](const icon* i) { return i->_sprite->_dst_rect == __nvn_rect<int>(5, 6, 7, 8) && i->_base_rect != i->_sprite->_dst_rect; }},
      {16, {3, f(blue_id), 2, 3, 4}, nullptr, [](const icon* i) { return i->_sprite->_swapped_colors[0] == blue_id; }},
      {19, {3}, nullptr, [](const icon* i) { return i->_sprite->_dst_rect._w == 0 && i->_sprite->_dst_rect._h == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.text)
      events.picture(static_cast<char>(c.id), c.v.data(), static_cast<int>(c.v.size()), c.text);
    else
      events.picture(static_cast<char>(c.id), c.v.data(), static_cast<int>(c.v.size()));
    // The same event on an empty slot and on no slot at all changes nothing.
    std::vector<float> elsewhere = c.v;
    // Slot 4 exists but is empty, while 20 and -1 lie outside the slots.
    for (float slot : {4.0f, 20.0f, -1.0f}) {
      elsewhere[0] = slot;
      if (c.text)
        events.picture(static_cast<char>(c.id), elsewhere.data(), static_cast<int>(elsewhere.size()), c.text);
      else
        events.picture(static_cast<char>(c.id), elsewhere.data(), static_cast<int>(elsewhere.size()));
    }
    // One update has to play the whole batch, the event for slot 3 and its three strays, or the
    // queue would not be empty below.
    core.update(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(c.acted(ic));
    EXPECT_EQ(core._icon_controller.at(4), nullptr);
  }

  // Erasing an empty slot changes nothing; erasing the last picture stops the slots.
  epq::icon_delete(7);
  // Slot 3 still holds its icon, so the controller keeps running.
  core.update(1);
  EXPECT_TRUE(core._icon_controller._running);
  epq::icon_delete(3);
  core.update(1);
  EXPECT_EQ(core._icon_controller.at(3), nullptr);
  EXPECT_FALSE(core._icon_controller._running);
}

// Follows the slots' share in a picture through doll's use count: 2 while slot 5 holds it beside
// the test, 1 again once the slot is overwritten or taken out.
TEST_F(Pictures, SlotsShareTheirPicturesWithOtherHoldersAndReleaseTheirOwn) {
  icon_controller slots;
  auto doll = std::make_shared<icon>();
  slots.insert(5, doll);
  slots.insert(5, new icon());  // replaces the doll without destroying it
  EXPECT_EQ(doll.use_count(), 1);
  slots.insert(5, doll);
  slots.take_out(5);  // remove_doll
  EXPECT_EQ(doll.use_count(), 1);
  EXPECT_FALSE(slots._running);
  slots.insert(6, new icon());
  slots.insert(6, new icon());  // the first, held by nobody else, is released
  // The slot gets an icon built from the template, with _z arriving as the icon's _z_depth.
  icon_template t;
  std::snprintf(t._filepath, sizeof t._filepath, "block.bmp");
  t._z = 2;
  slots.insert(7, &t);
  ASSERT_NE(slots.at(7), nullptr);
  EXPECT_EQ(slots.at(7)->_z_depth, 2);
  // Neither index is a slot, yet both calls are handed an icon that still has to be freed, or the
  // sanitizer build would report it.
  slots.insert(-1, new icon());
  slots.insert(20, new icon());
  slots.insert(8, doll);
  slots.clear();  // kills every picture, the shared one included
  EXPECT_FALSE(slots._running);
  // The test still holds doll, so the icon object outlives the clearing and can be looked at; its
  // sprite is gone.
  EXPECT_EQ(doll->_sprite, nullptr);
  // The sanitizer build reports a picture leaked or released twice.
}

// Follows one effect over four updates. The first adds it and moves x from 10 to 11, the second
// falls within the sleep, the third finds the sleep of 2 run out and lets the prompt through, and
// the fourth takes the effect off the list.
TEST_F(Pictures, AnEffectPlaysItsFirstStepWhenAddedAndGoesTheUpdateAfterItsScriptAndSleepRunOut) {
  video_effect* e = block_effect(red_id, 10, 10, 0);
  e->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 1, 0, 0, 0))->push_back(vfx_event(VEE_SLEEP, 2));
  epq::add_video_effect(e);
  // Queued between the effect and the prompt, so the prompt's arrival in the log marks the update
  // in which the wait ends.
  epq::wait_for_video_effects();
  events.dialog(15, "after");
  core.update(1);
  ASSERT_EQ(core._effect_controller._video_effects.size(), 1u);
  EXPECT_EQ(core._effect_controller._video_effects[0]->_sprite._dst_rect._x, 11) << "the first step ran at once";
  core.update(1);
  EXPECT_TRUE(core._effect_controller.running()) << "its sleep still runs";
  EXPECT_EQ(fakes::log, calls{});
  core.update(1);
  EXPECT_FALSE(core._effect_controller.running()) << "the sleep of 2 ran out two updates after it began";
  EXPECT_FALSE(core._effect_controller.empty()) << "listed until the next update";
  EXPECT_EQ(fakes::log, (calls{"prompt after"})) << "vfx 58 lets the queue on in the frame the last one runs out";
  core.update(1);
  EXPECT_TRUE(core._effect_controller.empty());
}

// The wait holds while any effect has steps or a sleep left, a looping one for good, and lets go
// once every listed effect has run out, even before the update that removes them.
TEST_F(Pictures, TheWaitForEffectsHoldsWhileAnyEffectStillRuns) {
  struct wait_case {
    const char* name;
    std::vector<int> sleeps;  // one effect each: a first step, then a sleep of that many frames
    bool loops;
    int released_after;  // updates after the one that adds them; -1 never
  };
  // The sleeps of 3 and 5 come in both orders, so a wait that looked only at the first or only at
  // the last effect would fail one of them.
  const wait_case cases[] = {
      {"one sleep of 1", {1}, false, 1},
      {"sleeps of 3 and 5", {3, 5}, false, 5},
      {"sleeps of 5 and 3", {5, 3}, false, 5},
      {"a looping sleep of 2", {2}, true, -1},
  };
  for (const wait_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A finished effect stays listed until the next update and the log still holds the previous
    // prompt, so both are emptied before a case begins.
    events.clear();
    core._effect_controller.clear();
    fakes::log.clear();
    for (int sleep : c.sleeps) {
      video_effect* e = block_effect(red_id, 10, 10, 0);
      if (c.loops) e->_mask = video_effect::LOOPS;
      e->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 1, 0, 0, 0))->push_back(vfx_event(VEE_SLEEP, sleep));
      epq::add_video_effect(e);
    }
    epq::wait_for_video_effects();
    events.dialog(15, "after");
    core.update(1);
    // Counts from the update that added the effects, so a longest sleep of n is expected to give
    // n.
    int updates = 0;
    // The cap ends the looping case, whose prompt does not come; the longest finite case needs 5
    // updates.
    while (fakes::log.empty() && updates < 20) {
      core.update(1);
      ++updates;
    }
    EXPECT_EQ(fakes::log.empty() ? -1 : updates, c.released_after);
  }
}

// Events 1 and 2 set depths 0 and 1, the first replacing the effect's own depth of 5. The first of
// the three clearings also has to remove the looping effect, which would not run out by itself.
TEST_F(Pictures, VfxEventsSetDepthsAndEveryClearingFreesTheEffects) {
  const unsigned short colors[4] = {red_id, red_id, red_id, red_id};
  video_effect looping("block.bmp", 0, colors, {0, 0, 8, 8}, {0, 0, 8, 8}, 5);
  looping._mask = video_effect::LOOPS;
  looping.push_back(vfx_event(VEE_SLEEP, 3));
  events.vfx(1, looping);
  video_effect second;
  second.push_back(vfx_event(VEE_SLEEP, 3));
  events.vfx(2, second);
  core.update(1);
  ASSERT_EQ(core._effect_controller._video_effects.size(), 2u);
  EXPECT_EQ(core._effect_controller._video_effects[0]->_z_depth, 0);
  EXPECT_EQ(core._effect_controller._video_effects[1]->_z_depth, 1);
  for (int clearing = 0; clearing < 3; ++clearing) {
    SCOPED_TRACE(clearing);
    video_effect again;
    // A sleep of 30 outlasts the two updates of a round, so the list can be empty only through the
    // clearing.
    again.push_back(vfx_event(VEE_SLEEP, 30));
    events.vfx(3, again);
    core.update(1);
    ASSERT_FALSE(core._effect_controller.empty());
    if (clearing == 0) events.vfx(4);
    if (clearing == 1) epq::clear_effects();
    if (clearing == 2) epq::clear_graphics();
    core.update(1);
    EXPECT_TRUE(core._effect_controller.empty());
  }
}

// One pixel inside each overlapping pair shows which block lies on top. A block moved by the
// offset of the shaker at index 1 would start at (15, 16) at the earliest and miss the sample at
// (13, 12).
TEST_F(Pictures, LayersGoByDepthPicturesBeforeEffectsAndTheReelAtTheSecondShaker) {
  // Depth 1 picture over a depth 0 effect; a depth 1 effect over a depth 1 picture; depth -1 first.
  core._icon_controller.insert(0, block_icon(red_id, 10, 10, 1));
  core._effect_controller.add(block_effect(green_id, 10, 10, 0));
  core._icon_controller.insert(1, block_icon(white_id, 30, 10, 1));
  core._effect_controller.add(block_effect(blue_id, 30, 10, 1));
  core._icon_controller.insert(2, block_icon(green_id, 50, 10, 2));
  core._effect_controller.add(block_effect(red_id, 50, 10, -1));
  core._icon_controller.insert(3, block_icon(white_id, 70, 10, 3));  // no layer draws depth 3
  // Only index 1 gives an offset, so the reel's place tells which shaker it follows: draw gets 2
  // and 0, and 2 + 5 and 0 + 6 make the 7 and 6 in the log.
  gui_hooks.shaker_offset = [](int i, int* x, int* y) {
    *x = i == 1 ? 5 : 0;
    *y = i == 1 ? 6 : 0;
  };
  core._dialog_controller.open_text_reel(1, 2, 3);
  fakes::log.clear();
  core.draw(2, 0);
  EXPECT_EQ(at(13, 12), colour_of(red_id));
  EXPECT_EQ(at(33, 12), colour_of(blue_id));
  EXPECT_EQ(at(53, 12), colour_of(green_id));
  EXPECT_EQ(at(73, 12), pixel_kit::black);
  EXPECT_EQ(fakes::log, (calls{"draw_text_reel 7 6"}));
}

}  // namespace GLIMMERKIN_TEST_FILE
