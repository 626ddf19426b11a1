// Level orders at the moments the server may send them, through the receive table, the frame loop
// and keys pushed as SDL events: before the world (the log-in screen, the start-up show, the title
// scene, the title menu) the order is kept until CONTINUE asks for the world; in the world a second
// order, for the level already loaded or another, loaded at once or pending behind a door, runs the
// same steps. Whatever the moment, the world shows within a bounded number of frames, the passage
// is reported once an order, and a door takes the player again. A clock received before the level
// shows is stored and leaves the picture's colours alone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "animation/intro_animation_sequence.h"
#include "content/anim_content.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/title_screen.h"
#include "norvane/core/palette.h"
#include "norvane/hd_timer.h"
#include "shared/map_profile.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/show_pictures.h"

namespace {

using namespace server_bytes;

enum class moment { log_in, show, title_scene, title_menu, after_continue };
enum class second { same, another };
enum class path { at_once, pending };

struct row {
  const char* name;
  moment when;
  second then;
  path way;
};
void PrintTo(const row& r, std::ostream* out) { *out << r.name; }

constexpr int first_level = 3, other_level = 4;
constexpr int own_id = 41, door_id = 40;
constexpr int own_x = 64, own_y = 64, door_x = 80;
// Frames within which the world must show once the player has done his part.
constexpr int show_limit = 900;

const std::string passage("\x03\x0E\x03\x00\x02\x02\x00", 7);

// The level's packet as the server sends it: the map change, the player's own entity facing down
// and a snapshot of one door one cell to his right (or under him).
std::string level_packet(int level, int x = own_x) {
  return keyword(11, 1) + byte(0) + i32(level) + keyword(3, 1) + i32(own_id) + byte(nvn_dir::DOWN) + i32(x) +
         i32(own_y) + text("KIM") + i32(match_kit::hero) + byte(0) + colors(0, 0, 0, 63999) + keyword(2, 1) +
         field(std::string(1, char(1))) + keyword(2, 2) + i32(door_id) + keyword(2, 5) +
         field(std::string{char(12), char(0)}) + keyword(2, 8) + i32(door_x) + keyword(2, 9) + i32(own_y);
}
// Bit 1 needs a field after it; the heartbeat serves.
std::string log_in_confirmation() { return keyword(14, 1, 1) + keyword(14, 1, 0); }
std::string clock(int hour) {
  const std::string value{char(3), char(4), char(5), char(hour), char(30)};
  return keyword(14, 2, 1) + text(value);
}

std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

size_t reports() {
  size_t n = 0;
  const std::string out = sent();
  for (size_t at = out.find(passage); at != std::string::npos; at = out.find(passage, at + 1)) ++n;
  return n;
}

bool title_up() { return _gui_::screen::_id != 0 && _gui_::screen::input == title_screen::input; }

class LevelOrders : public match_kit::scene {
 protected:
  char slots[8][32] = {};
  char* slot_table[8] = {};
  hd_timer timer;
  int tick_no = 0;

  void SetUp() override {
    scene::SetUp();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    create_gui();
    anim_content::init_animations();
    show_pictures::write();
    for (int level : {first_level, other_level}) ASSERT_TRUE(write_level(level));
    own._mask = title_screen::character_bit;
    hd_timer::_pulsed_ms = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    world_kit::keyboard::reset();
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    world_kit::keyboard::reset();
    title_screen::exit_screen();
    destroy_gui();
    clear_fader();
    clear_phaser();
    own._entity.reset();
    scene::TearDown();
  }
  static bool write_level(int level) {
    world_kit::test_map t(40, 40);
    world_kit::sheet s("kit_orders_tiles", 1, 1);
    s.solid(0, 0, 2);
    t.add(s);
    t.fill(0, t.gid(0, 0));
    return t.write(std::string("tilemap/") + shared::get_map(level)->_filepath);
  }

  static SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
  }
  // One frame of the program: the timer's pulses, these key events pushed and polled, then the
  // frame loop's input, update and draw.
  void frame_with(std::initializer_list<SDL_Event> pushed = {}) {
    hd_timer::_ms = ++tick_no;
    timer.update_syncronizer(0);
    for (SDL_Event e : pushed) ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event buffer{};
    poll_api(buffer);
    ::input();
    ::update(1);
    ::draw();
  }
  // X pressed in one frame and released in the next.
  void press_x() {
    frame_with({key(SDL_KEYDOWN, SDL_SCANCODE_X)});
    frame_with({key(SDL_KEYUP, SDL_SCANCODE_X)});
  }

  static bool world_shows() {
    return world->_map && player->_entity && _gui_::screen::_id == 0 && !loading_screen->_running && !fader_running() &&
           !phaser._map;
  }
  // X as a player presses it (past the show, onto the title menu, on CONTINUE) while no level is
  // there or a screen is up, then nothing; whether the world showed within the limit.
  bool reach_world() {
    for (int i = 0; i < show_limit; ++i) {
      if (world_shows()) return true;
      if ((!world->_map || _gui_::screen::_id != 0) && i % 6 == 0)
        press_x();
      else
        frame();
    }
    return world_shows();
  }
  // Frames until the condition holds, at most limit, pressing X every sixth; whether it held.
  bool pressing_x_until(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) i % 6 == 0 ? press_x() : frame();
    return done();
  }
  void frame() { frame_with(); }

  // The log-in screen, and the moment reached from it as the player reaches it.
  void bring_about(moment when) {
    world->_map.reset();
    _gui_::start_login(false, slot_table);
    frame();
    if (when == moment::log_in) return;
    receive(log_in_confirmation());
    for (int i = 0; i < 20; ++i) frame();
    if (when == moment::show) return;
    if (when == moment::title_scene) {
      ASSERT_TRUE(pressing_x_until([] { return title_up(); }));
      ASSERT_FALSE(title_screen::_matrix_dialog);
      return;
    }
    ASSERT_TRUE(pressing_x_until([] { return title_up() && title_screen::_matrix_dialog; }));
    for (int i = 0; i < 10; ++i) frame();
    if (when == moment::title_menu) return;
    press_x();
    ASSERT_TRUE(loading_screen->_running) << "CONTINUE holds the loading screen";
    ASSERT_FALSE(title_up());
  }

  // The right arrow held until the condition holds, at most limit frames; whether it held.
  bool walking_right_until(const std::function<bool()>& done, int limit = 120) {
    frame_with({key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
    for (int i = 0; i < limit && !done(); ++i) frame();
    const bool held = done();
    frame_with({key(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
    return held;
  }
  static bool passage_began() { return phaser._map != nullptr; }
};

class LevelOrderMoments : public LevelOrders, public ::testing::WithParamInterface<row> {};

const row rows[] = {
    {"on_the_log_in_then_the_same_level_at_once", moment::log_in, second::same, path::at_once},
    {"on_the_log_in_then_another_level_behind_a_door", moment::log_in, second::another, path::pending},
    {"during_the_show_then_the_same_level_at_once", moment::show, second::same, path::at_once},
    {"during_the_show_then_the_same_level_behind_a_door", moment::show, second::same, path::pending},
    {"during_the_show_then_another_level_at_once", moment::show, second::another, path::at_once},
    {"during_the_show_then_another_level_behind_a_door", moment::show, second::another, path::pending},
    {"on_the_title_scene_then_the_same_level_behind_a_door", moment::title_scene, second::same, path::pending},
    {"on_the_title_menu_then_the_same_level_at_once", moment::title_menu, second::same, path::at_once},
    {"on_the_title_menu_then_another_level_behind_a_door", moment::title_menu, second::another, path::pending},
    {"after_continue_then_the_same_level_at_once", moment::after_continue, second::same, path::at_once},
    {"after_continue_then_the_same_level_behind_a_door", moment::after_continue, second::same, path::pending},
    {"after_continue_then_another_level_at_once", moment::after_continue, second::another, path::at_once},
    {"after_continue_then_another_level_behind_a_door", moment::after_continue, second::another, path::pending},
};

// The first order arrives at the row's moment and the player goes his way to the world; then the
// second order arrives in the world, standing (at once: the last fade was the level's fade from
// dark) or behind a door's held loading screen (pending). After each, the world shows, the passage
// is reported once, and a door takes the player.
TEST_P(LevelOrderMoments, EveryOrderEndsInTheShownWorldWithItsPassageReportedAndTheDoorsOpen) {
  const row& r = GetParam();
  bring_about(r.when);
  if (HasFatalFailure()) return;
  receive(level_packet(first_level));
  if (r.when == moment::log_in) receive(log_in_confirmation());
  ASSERT_TRUE(reach_world()) << "no world after CONTINUE: loading screen " << loading_screen->_running << ", map "
                             << (world->_map ? world->_map->_id : -1);
  EXPECT_EQ(world->_map->_id, first_level);
  EXPECT_EQ(reports(), 1u);

  if (r.way == path::pending) {
    ASSERT_TRUE(walking_right_until([] { return loading_screen->_running && loading_screen->holding(); }, 300))
        << "the door did not take the player after the first order";
  }
  const int level = r.then == second::same ? first_level : other_level;
  receive(level_packet(level));
  int frames = 0;
  while (frames < show_limit && !world_shows()) {
    frame();
    ++frames;
  }
  ASSERT_TRUE(world_shows()) << "no world after the second order: loading screen " << loading_screen->_running
                             << ", fader " << fader_running();
  // The passage report is queued by the load and plays on the next frames.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(world->_map->_id, level);
  EXPECT_EQ(reports(), 2u);
  EXPECT_FALSE(world->_block_entryway);
  EXPECT_TRUE(walking_right_until(passage_began)) << "the door next to the player does not take him";
}

INSTANTIATE_TEST_SUITE_P(Moments, LevelOrderMoments, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<row>& info) { return std::string(info.param.name); });

// A level that puts the player on a door queues his step off it and then the passage report; a map
// change that comes before they have played takes the report away, so only the new level's report
// goes, once it is there.
TEST_F(LevelOrders, AMapChangeDropsThePassageReportTheLastLoadLeftQueued) {
  bring_about(moment::after_continue);
  if (HasFatalFailure()) return;
  receive(level_packet(first_level, door_x));
  for (int i = 0; i < 10 && !world->_map; ++i) frame();
  ASSERT_TRUE(world->_map);
  ASSERT_EQ(world->_map->_id, first_level);
  ASSERT_EQ(reports(), 0u) << "the report waits behind the step off the door";
  receive(level_packet(other_level));
  size_t before_the_level = 0;
  for (int i = 0; i < show_limit && !world_shows(); ++i) {
    frame();
    if (world->_map->_id == first_level) before_the_level = reports();
  }
  ASSERT_TRUE(world_shows());
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(world->_map->_id, other_level);
  EXPECT_EQ(before_the_level, 0u) << "a passage was reported on the old level after the map change";
  EXPECT_EQ(reports(), 1u);
  EXPECT_EQ(sent().substr(sent().find(passage) + passage.size()), i32(own_x) + i32(own_y));
}

// The clock is stored whenever it comes; its colours reach the location palette only while the
// level shows: during the show and on the title they would repaint the logo's and the title's ramp.
TEST_F(LevelOrders, AClockBeforeTheLevelShowsIsStoredAndLeavesThePictureAlone) {
  const auto palette_now = [] {
    std::string colors;
    for (int i = 0; i < 256; ++i) {
      const nvn_color c = palettes[1].get_color(i);
      colors += {char(c.r()), char(c.g()), char(c.b())};
    }
    return colors;
  };
  // The preset over the colours there now: a preset sets only its own entries.
  const auto preset = [](int id) {
    nvn_palette p(false);
    for (int i = 0; i < 256; ++i) p.set_color(i, palettes[1].get_color(i));
    set_palette(&p, id);
    std::string colors;
    for (int i = 0; i < 256; ++i) {
      const nvn_color c = p.get_color(i);
      colors += {char(c.r()), char(c.g()), char(c.b())};
    }
    return colors;
  };
  for (const moment when : {moment::show, moment::title_menu}) {
    SCOPED_TRACE(when == moment::show ? "during the show" : "on the title menu");
    bring_about(when);
    if (HasFatalFailure()) return;
    const std::string before = palette_now();
    receive(clock(23) + clock(23));
    EXPECT_EQ(world->_clock.get_hour(), 23);
    EXPECT_EQ(palette_now(), before);
    title_screen::exit_screen();
    events.clear();
  }
  // In the world on the open world: the time of day's outdoor colours (day 5, night 6).
  ASSERT_TRUE(write_level(1));
  bring_about(moment::after_continue);
  if (HasFatalFailure()) return;
  receive(level_packet(1));
  ASSERT_TRUE(reach_world());
  for (int i = 0; i < 5; ++i) frame();
  // The world step has put the night's colours of the stored clock in place; each clock changes
  // them at once.
  for (const auto& [hour, chart] : {std::pair{12, 5}, std::pair{23, 6}}) {
    const std::string want = preset(chart);
    ASSERT_NE(palette_now(), want) << hour;
    receive(clock(hour) + clock(hour));
    EXPECT_EQ(world->_clock.get_hour(), hour);
    EXPECT_EQ(palette_now(), want) << hour;
  }
}

}  // namespace
