/*
 * Calls the epq builders and reads back what they leave on the global queue events. Builders that
 * store plain values, a text or a bitmask are rows of one table, which a single loop runs and
 * compares field by field. Builders that attach a camera, dialog or entity record are called in a
 * fixed order and read back by position. The remaining tests cover refused and cut input, and
 * input changed after the append. Positions such as front() and at(1) hold because the queue
 * starts out empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/world/camera.h"
#include "game/events/dialog_controller.h"
#include "game/entities/entity_computer.h"
#include "game/events/entity_sequence.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::printed;

// One row: a builder call with fixed arguments and the event it must leave behind. Text and
// bitmask have defaults, so a row can stop after its values.
struct built {
  const char* name;
  std::function<void()> call;
  int group, id;
  // Gives both the expected contents and the expected length: {3, 4} demands _len 2, then 3 and 4,
  // then zeros in the slots behind them.
  std::vector<float> values;
  const char* text = "";
  int bitmask = 0;
};

// Some rows show what a builder changes or adds. set_entity_pos(7, 37, -20) must store 32 and -16,
// so positions are cut to multiples of 16 toward zero; rounding down would give -32.
// set_entity_local_override_off and let_go_entity share group 8, id 26 and differ in the second
// value, 4 against 2. send_action_token stores the token's first byte, the length and then the
// bytes, hence {5, 2, 'A', 'B'}.
const std::vector<built>& builders() {
  // Built once, on the first call. The lambdas run when the test invokes them, so building the
  // table appends nothing.
  static const std::vector<built> table = {
      {"sleep", [] { epq::sleep(60); }, 1, 105, {60}},
      {"sleep 0", [] { epq::sleep(0); }, 1, 105, {0}},
      {"wait_for_any_key", [] { epq::wait_for_any_key(); }, 1, 50, {}},
      {"play_music", [] { epq::play_music(3, 4); }, 1, 101, {3, 4}},
      {"play_sound", [] { epq::play_sound(1, 27, 8); }, 1, 9, {1, 27, 8}},
      {"master_volume", [] { epq::master_volume(64, 2); }, 1, 41, {64, 2}},
      {"pause_music", [] { epq::pause_music(); }, 1, 62, {}},
      {"resume_music", [] { epq::resume_music(); }, 1, 63, {}},
      {"fade_out", [] { epq::fade_out(14); }, 1, 102, {14}},
      {"fade_in", [] { epq::fade_in(0); }, 1, 103, {0}},
      {"loading_screen", [] { epq::loading_screen(120, 6); }, 1, 113, {120, 6}},
      {"screen_shake_pos", [] { epq::screen_shake_pos(-3, 2); }, 1, 18, {-3, 2}},
      {"clear_graphics", [] { epq::clear_graphics(); }, 1, 11, {}},
      {"clear_effects", [] { epq::clear_effects(); }, 1, 98, {}},
      {"free_texture", [] { epq::free_texture("a/b.bmp"); }, 1, 111, {}, "a/b.bmp"},
      {"unskippable_checkpoint", [] { epq::unskippable_checkpoint(); }, 1, 99, {}},
      {"skippable_checkpoint", [] { epq::skippable_checkpoint(); }, 1, 117, {}},
      {"start_title_screen()", [] { epq::start_title_screen(); }, 1, 76, {}},
      {"start_title_screen(1)", [] { epq::start_title_screen(1.0f); }, 1, 74, {1}},
      {"go_to_name_screen", [] { epq::go_to_name_screen(); }, 1, 31, {}},
      {"go_to_character_selection_screen", [] { epq::go_to_character_selection_screen(); }, 1, 30, {}},
      {"send_entryway_completed", [] { epq::send_entryway_completed(); }, 1, 32, {}},
      {"tell_server_world_token_was_completed", [] { epq::tell_server_world_token_was_completed(12); }, 1, 33, {12}},
      {"send_action_token", [] { epq::send_action_token("\x05", "AB", 2); }, 1, 21, {5, 2, 'A', 'B'}},
      {"send_action_token 0", [] { epq::send_action_token("\x02", nullptr, 0); }, 1, 21, {2, 0}},
      {"dialog_speech", [] { epq::dialog_speech("HELLO"); }, 2, 2, {}, "HELLO"},
      {"dialog_speech mask", [] { epq::dialog_speech("HI", 0x22); }, 2, 2, {}, "HI", 0x22},
      {"dialog_top", [] { epq::dialog_top("TOP", 0x7A); }, 2, 2, {}, "TOP", 0x7A},
      {"clear_dialog", [] { epq::clear_dialog(); }, 2, 3, {}},
      {"advance_speech", [] { epq::advance_speech(); }, 2, 77, {}},
      {"wait_for_speech_to_close", [] { epq::wait_for_speech_to_close(); }, 2, 53, {}},
      {"wait_for_final_speech_letter", [] { epq::wait_for_final_speech_letter(); }, 2, 54, {}},
      {"wait_for_end_of_speech_line", [] { epq::wait_for_end_of_speech_line(); }, 2, 59, {}},
      {"clear_chat", [] { epq::clear_chat(); }, 2, 52, {}},
      {"confirmation_dialog", [] { epq::confirmation_dialog(44, 45, 20); }, 2, 11, {44, 45, 20}},
      {"start_pet", [] { epq::start_pet(3); }, 2, 66, {3}},
      {"trying_to_learn_move", [] { epq::trying_to_learn_move(99, "FIREBALL"); }, 2, 127, {}, "FIREBALL", 0},
      {"set_battle_bg", [] { epq::set_battle_bg(4); }, 3, 1, {4}},
      {"stop_battle_bg", [] { epq::stop_battle_bg(); }, 3, 2, {}},
      {"battle_bg_tint", [] { epq::battle_bg_tint(1, 2, 3, 4); }, 3, 3, {1, 2, 3, 4}},
      {"exit_battle", [] { epq::exit_battle(); }, 3, 4, {}},
      {"battle_color_swap", [] { epq::battle_color_swap(2); }, 3, 5, {2}},
      {"remove_doll", [] { epq::remove_doll(); }, 3, 7, {}},
      {"battle_fade_out", [] { epq::battle_fade_out(); }, 3, 16, {}},
      {"out_of_battle", [] { epq::out_of_battle(); }, 3, 27, {}},
      {"icon_delete", [] { epq::icon_delete(3); }, 4, 2, {3}},
      {"icon_reset", [] { epq::icon_reset(3); }, 4, 12, {3}},
      {"icon_effect", [] { epq::icon_effect(3, 8); }, 4, 20, {3, 8}},
      {"color_swap_icon", [] { epq::color_swap_icon(3, 2); }, 4, 4, {3, 2}},
      {"icon_set_colors", [] { epq::icon_set_colors(3, 1, 2, 3, 4); }, 4, 16, {3, 1, 2, 3, 4}},
      {"icon_src_rect", [] { epq::icon_src_rect(3, 1, 2, 3, 4); }, 4, 7, {3, 1, 2, 3, 4}},
      {"icon_dst_rect", [] { epq::icon_dst_rect(3, 1, 2, 3, 4); }, 4, 10, {3, 1, 2, 3, 4}},
      {"picture_overlay", [] { epq::picture_overlay(3, "o.bmp", 9, 0.5f, -1); }, 4, 17, {3, 9, 0.5f, -1}, "o.bmp"},
      {"vfx_color_swap", [] { epq::vfx_color_swap(2); }, 5, 5, {2}},
      {"wait_for_video_effects", [] { epq::wait_for_video_effects(); }, 5, 58, {}},
      {"queue_world", [] { epq::queue_world(level_order::of_level(5)); }, 6, 6, {5, level_order::level}},
      {"world_color_swap", [] { epq::world_color_swap(2); }, 6, 32, {2}},
      {"set_world_palette", [] { epq::set_world_palette(7); }, 6, 44, {7}},
      {"start_phaser", [] { epq::start_phaser(); }, 6, 4, {}},
      {"stop_phaser", [] { epq::stop_phaser(); }, 6, 5, {}},
      {"sync_entity_animations", [] { epq::sync_entity_animations(); }, 8, 4, {}},
      {"wait_for_entity_events", [] { epq::wait_for_entity_events(); }, 8, 57, {}},
      {"erase_entity", [] { epq::erase_entity(7); }, 8, 7, {7}},
      {"set_entity_mask", [] { epq::set_entity_mask(7, 2, 8); }, 8, 9, {7, 2, 8}},
      {"set_entity_local_override_on", [] { epq::set_entity_local_override_on(7); }, 8, 25, {7}},
      {"set_entity_local_override_off", [] { epq::set_entity_local_override_off(7); }, 8, 26, {7, 4}},
      {"let_go_entity", [] { epq::let_go_entity(7, holder::sleep); }, 8, 26, {7, 2}},
      {"entity_set_master", [] { epq::entity_set_master(7, 8); }, 8, 10, {7, 8}},
      {"entity_release_slave", [] { epq::entity_release_slave(7); }, 8, 11, {7}},
      {"set_entity_color", [] { epq::set_entity_color(7, 12, 13); }, 8, 12, {7, 12, 13}},
      {"set_entity_dir", [] { epq::set_entity_dir(7, nvn_dir::LEFT); }, 8, 14, {7, 3}},
      {"set_entity_pos", [] { epq::set_entity_pos(7, 37, -20); }, 8, 15, {7, 32, -16}},
      {"set_entity_expr", [] { epq::set_entity_expr(7, 4); }, 8, 16, {7, 4}},
      {"set_entity_opr", [] { epq::set_entity_opr(7, 3); }, 8, 17, {7, 3}},
      {"entity_propel", [] { epq::entity_propel(7, nvn_dir::UP); }, 8, 20, {7, 1}},
      {"entity_level_up", [] { epq::entity_level_up(7, 65000); }, 8, 21, {7, 65000}},
      {"client_to_entryway", [] { epq::client_to_entryway(37, 50); }, 8, 91, {32, 48}},
  };
  return table;
}

class Builders : public ::testing::Test {
 protected:
  event_kit::event_session session;
};

TEST_F(Builders, EachBuilderAppendsItsOneEvent) {
  for (const built& b : builders()) {
    SCOPED_TRACE(b.name);
    // Makes the size check below count this row's append alone, with front() as the event just
    // made.
    events.clear();
    EXPECT_EQ(printed(b.call), "");
    // An assert, because front() needs an event to return; a row failing here ends the test, and
    // the rows after it do not run.
    ASSERT_EQ(events.size(), 1);
    const __event& e = events.front();
    EXPECT_EQ(e._group, b.group);
    EXPECT_EQ(e._id, b.id);
    EXPECT_EQ(e._len, static_cast<int>(b.values.size()));
    // Walks the full value array, past _len, so a leftover number behind the stored values fails
    // too. Exact comparison works because whole numbers of this size and 0.5 have exact float
    // forms.
    for (int i = 0; i < __event::value_count; ++i)
      EXPECT_EQ(e._value[i], i < static_cast<int>(b.values.size()) ? b.values[i] : 0.0f) << i;
    EXPECT_STREQ(e._str, b.text);
    EXPECT_EQ(e._bitmask, b.bitmask);
  }
}

// The ten calls take positions 0 to 9, and the checks address events by those numbers: 0 and 1
// camera, 2 to 5 dialog, 6 and 7 movement, 8 and 9 added entities. A call inserted in between
// shifts the ones after it.
TEST_F(Builders, AttachedRecordsCarryWhatTheBuilderWasGiven) {
  epq::cam_pos(40, 16);
  epq::cam_controller(49, 7, 0, 0, 0);
  epq::open_menu(3);
  epq::dialog_controller_nav(2);
  epq::dialog_controller_a();
  epq::dialog_controller_button_b();
  epq::entity_movement_event_absolute(7, 2, 37, 50);
  epq::entity_movement_event_relative(7, 8, 3, 16, -5);
  epq::add_computer_entity(9, 203, 37, 50);
  epq::add_computer_entity_relative(9, 203, -20, 17, 4);
  ASSERT_EQ(events.size(), 10);

  const camera_controller* cam = events.at(0).u._camera_controller;
  EXPECT_EQ(events.at(0)._group, 7);
  EXPECT_EQ(events.at(0)._id, 6);
  EXPECT_TRUE(cam->_running);
  EXPECT_EQ(cam->_opr, 3);
  // cam_pos takes one point, which must become both start and end.
  EXPECT_EQ((std::vector<int>{cam->_start_x, cam->_start_y, cam->_end_x, cam->_end_y}), (std::vector<int>{40, 16, 40, 16}));
  EXPECT_EQ(events.at(1).u._camera_controller->_opr, 49);

  // Expected _type in call order: open_menu 6, dialog_controller_nav 1, dialog_controller_a 3,
  // dialog_controller_button_b 4. Entry i belongs to event 2 + i, as two camera events come first.
  const int types[] = {6, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    const __event& e = events.at(2 + i);
    EXPECT_EQ(e._group, 2);
    EXPECT_EQ(e._id, 49);
    ASSERT_EQ(e.u._dialog_controller->_events.size(), 1u);
    EXPECT_EQ(e.u._dialog_controller->_events[0]._type, types[i]);
  }
  // The argument lands in a different field by kind: the 3 of open_menu in _value, the 2 of
  // dialog_controller_nav in _dir.
  EXPECT_EQ(events.at(2).u._dialog_controller->_events[0]._value, 3);
  EXPECT_EQ(events.at(3).u._dialog_controller->_events[0]._dir, 2);

  const entity_event& walk = events.at(6).u._entity_controller->_events.at(0);
  EXPECT_EQ(walk._this_temp_id, 7);
  EXPECT_EQ(walk._opr, 2);
  EXPECT_EQ(walk._tense, entity_event::ABSOLUTE);
  EXPECT_EQ(walk._coord._x, 32);
  EXPECT_EQ(walk._coord._y, 48);
  // A relative movement keeps its offset as given: -5 is no multiple of 16 and still arrives as
  // -5, while the absolute 37, 50 above became 32, 48.
  const entity_event& near = events.at(7).u._entity_controller->_events.at(0);
  EXPECT_EQ(near._other_temp_id, 8);
  EXPECT_EQ(near._tense, entity_event::RELATIVE);
  EXPECT_EQ(near._coord._x, 16);
  EXPECT_EQ(near._coord._y, -5);

  const entity* added = events.at(8).u._entity;
  EXPECT_EQ(events.at(8)._id, 5);
  EXPECT_EQ(added->_usci, 9);
  EXPECT_EQ(added->_prod, 203);
  EXPECT_EQ(added->_target_rect._x, 32);
  EXPECT_EQ(added->_target_rect._y, 48);
  // The relative form has its own id, 6 against 5, and carries its last argument, 4, as a value
  // beside the entity. Unlike a relative movement, its offsets are cut toward zero: -20 gives -16
  // and 17 gives 16.
  EXPECT_EQ(events.at(9)._id, 6);
  EXPECT_EQ(events.at(9)._value[0], 4);
  EXPECT_EQ(events.at(9).u._entity->_target_rect._x, -16);
  EXPECT_EQ(events.at(9).u._entity->_target_rect._y, 16);
}

TEST_F(Builders, EdgeCases) {
  // clear_match and world_mask append nothing; a token text past 17 bytes is cut.
  EXPECT_EQ(printed([] { epq::clear_match(); }), "ERROR\tevent_packer::dialog(char func): not found.\n");
  epq::world_mask(1);
  EXPECT_TRUE(events.empty());
  const char twenty[] = "ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(printed([&] { epq::send_action_token("\x03", twenty, 20); }),
            "ERROR\tsend_action_token: 20 bytes, the first 17 are sent\n");
  ASSERT_EQ(events.size(), 1);
  // The token byte and the length come first, then 17 text bytes: 2 + 17 = 19. The stored length
  // is the cut one, and the last byte kept is the 17th letter, Q, at index 2 + 16 = 18.
  EXPECT_EQ(events.front()._len, 19);
  EXPECT_EQ(events.front()._value[1], 17);
  EXPECT_EQ(events.front()._value[18], 'Q');
  EXPECT_EQ(events.front()._value[19], 0) << "the byte after the text reads as its end";
}

// Had the events kept the caller's pointers, they would read BYE and 99 here. Callers may
// therefore pass local buffers that change or go away before the event is played.
TEST_F(Builders, ArraysAndTextsChangedAfterTheAppendLeaveTheEventAsItWas) {
  // A writable array, since a string literal must not be overwritten; BYE is shorter than HELLO,
  // so the strcpy fits.
  char text[] = "HELLO";
  float v[] = {1, 2, 3};
  epq::dialog_speech(text);
  events.general(9, v, 3);
  std::strcpy(text, "BYE");
  v[1] = 99;
  EXPECT_STREQ(events.at(0)._str, "HELLO");
  EXPECT_EQ(events.at(1)._value[1], 2);
}

}  // namespace GLIMMERKIN_TEST_FILE
