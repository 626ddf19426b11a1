// Level orders at the moments the server may send them, through the receive table, the frame loop
// and keys pushed as SDL events: before the world (the log-in screen, the start-up show, the title
// scene, the title menu) the order is kept until CONTINUE asks for the world; in the world a second
// order, for the level already loaded or another, loaded at once or pending behind a door, runs the
// same steps. Whatever the moment, the world shows within a bounded number of frames, the passage
// is reported once an order, and a door takes the player again. A clock received before the level
// shows is stored and leaves the picture's colours alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "animation/intro_animation_sequence.h"
#include "content/anim_content.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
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

namespace GLIMMERKIN_TEST_FILE {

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
std::string level_change_order(int level) { return keyword(11, 1) + byte(0) + i32(level); }
std::string own_entity(int x = own_x) {
  return keyword(3, 1) + i32(own_id) + byte(nvn_dir::DOWN) + i32(x) + i32(own_y) + text("KIM") + i32(match_kit::hero) +
         byte(0) + colors(0, 0, 0, 63999);
}
// A snapshot of one record: his own entity named by its id alone, or the door.
std::string snapshot_of(const std::string& record) {
  return keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + record;
}
std::string own_entity_and_door(int x = own_x) {
  return own_entity(x) + snapshot_of(i32(door_id) + keyword(2, 5) + field(std::string{char(12), char(0)}) +
                                     keyword(2, 8) + i32(door_x) + keyword(2, 9) + i32(own_y));
}
std::string level_packet(int level, int x = own_x) { return level_change_order(level) + own_entity_and_door(x); }
// The room (13,7): a 4 x 3 floor of tileset 1 and palette 0, every tile in palette row 1.
std::string room_order() { return keyword(13, 7) + field(std::string{4, 3, 1, 0} + std::string(12, 1)); }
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

// Runs of orders, the room among them, in one packet, one a packet or one a frame: the last is carried
// out, its passage reported once, and nothing is left to wait. A match start behind the run keeps the
// last, which is carried out once the match has ended. One a frame, the first order has become the
// pending change when the next comes, which takes its place whatever either names; only the two-order
// run is sent so, since in a longer run an order may be carried out, and report its passage, before
// the next comes.
TEST_F(LevelOrders, ARunOfOrdersEndsOnTheLastWithItsPassageReportedOnce) {
  struct run {
    const char* name;
    std::vector<std::string> orders;
    int last;  // the level it ends on; 0 for the room
    bool one_a_frame = false;
  };
  enum class packing { one_packet, one_a_packet, one_a_frame };
  const std::string room = room_order(), first = level_change_order(first_level), other = level_change_order(other_level);
  const run runs[] = {
      {"a level, the room, a level", {other, room, first}, first_level},
      {"the room, a level", {room, other}, other_level, true},
      {"a level, the room", {first, room}, 0},
      {"a level, a level", {first, other}, other_level},
      {"the room, the room", {room, room}, 0},
  };
  connect_housing_hooks();
  bring_about(moment::after_continue);
  if (HasFatalFailure()) return;
  receive(level_packet(first_level));
  ASSERT_TRUE(reach_world());
  for (const bool with_match : {false, true})
    for (const packing way : {packing::one_packet, packing::one_a_packet, packing::one_a_frame})
      for (const run& r : runs) {
        if (way == packing::one_a_frame && (with_match || !r.one_a_frame)) continue;
        SCOPED_TRACE(std::string(r.name) +
                     (way == packing::one_packet     ? ", in one packet"
                      : way == packing::one_a_packet ? ", one a packet"
                                                     : ", one a frame") +
                     (with_match ? ", then a match start" : ""));
        for (int i = 0; i < 5; ++i) frame();
        outgoing_packet().clear();
        std::string bytes;
        for (size_t i = 0; i < r.orders.size(); ++i) {
          if (way == packing::one_a_frame && i > 0) frame();
          if (way != packing::one_packet) receive(r.orders[i]);
          bytes += r.orders[i];
        }
        if (way == packing::one_packet) receive(bytes);
        if (with_match) {
          receive(match_kit::start(0) + match_kit::side(1, 1, {{own_id, match_kit::hero, "KIM"}}) +
                  match_kit::side(1, 2, {{5001, match_kit::hedgehog, "H"}}));
          ASSERT_TRUE(pressing_x_until([] { return match->_running; }, 1500)) << "the match did not begin";
          EXPECT_FALSE(meta._set) << "the room was built in the match";
          receive(match_kit::event(2, 8, {}));
          ASSERT_TRUE(pressing_x_until([] { return !match->_running && battle_controller.empty(); }, 1500));
        }
        if (r.last) receive(own_entity_and_door());
        ASSERT_TRUE(pressing_x_until(world_shows, show_limit))
            << "loading screen " << loading_screen->_running << ", map " << (world->_map ? world->_map->_id : -1);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(meta._set, r.last == 0) << "map id " << world->_map->_id;
        if (r.last) {
          EXPECT_EQ(world->_map->_id, r.last);
        }
        EXPECT_EQ(reports(), 1u);
        // The next run starts from a level, whatever this one ended on.
        if (r.last == 0) {
          receive(level_packet(first_level));
          ASSERT_TRUE(pressing_x_until([] { return world_shows() && !meta._set; }, show_limit));
        }
      }
  housing_hooks = default_house_hooks;
  meta = _meta_();
}

// After CONTINUE, before any level: the room, a level, or a run of both comes first. The held loading
// screen lets go into what the last names, its passage reported once. His entity may come in a packet
// of its own after the change is carried out: it stands him where the change would have (the room's
// corner), the passage is reported from there, and he walks.
TEST_F(LevelOrders, AfterContinueTheFirstOrderMayBeTheRoom) {
  struct run {
    const char* name;
    std::string orders;
    bool in_room;
    bool entity_later = false;  // 0.4 s after the orders, with a snapshot naming him
  };
  const run runs[] = {
      {"the room", room_order(), true},
      {"a level", level_change_order(first_level), false},
      {"the room, a level", room_order() + level_change_order(first_level), false},
      {"a level, the room", level_change_order(first_level) + room_order(), true},
      {"a level, the room, a level", level_change_order(other_level) + room_order() + level_change_order(first_level), false},
      {"the room, his entity in the next packet", room_order(), true, true},
      {"a level, his entity in the next packet", level_change_order(first_level), false, true},
  };
  connect_housing_hooks();
  for (const run& r : runs) {
    SCOPED_TRACE(r.name);
    bring_about(moment::after_continue);
    if (HasFatalFailure()) return;
    // A session's first CONTINUE: no entity of his yet.
    player->_entity.reset();
    outgoing_packet().clear();
    if (r.entity_later) {
      receive(r.orders);
      for (int i = 0; i < 24; ++i) frame();
      receive(own_entity() + snapshot_of(i32(own_id)));
    } else {
      receive(r.orders + own_entity_and_door());
    }
    EXPECT_TRUE(pressing_x_until(world_shows, show_limit))
        << "loading screen " << loading_screen->_running << ", holding " << loading_screen->holding() << ", map "
        << (world->_map ? world->_map->_id : -1);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(meta._set, r.in_room);
    if (!r.in_room && world->_map) {
      EXPECT_EQ(world->_map->_id, first_level);
    }
    EXPECT_EQ(reports(), 1u);
    // Reported from where he stands: the room's corner, or where his entity put him on the level.
    const int x = r.in_room ? 0 : own_x, y = r.in_room ? 0 : own_y;
    EXPECT_NE(sent().find(passage + i32(x) + i32(y)), std::string::npos) << "the passage is not reported from " << x << ", " << y;
    if (r.in_room && player->_entity) {
      EXPECT_EQ(player->_entity->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
      const int at = player->_entity->_target_rect._x;
      EXPECT_TRUE(walking_right_until([&] { return player->_entity->_target_rect._x != at; }))
          << "the arrow does not move him in the room";
    }
    meta = _meta_();
    housing_data = _housing_data_();
    title_screen::exit_screen();
    events.clear();
    core_controller->_queue_world = {};
  }
  housing_hooks = default_house_hooks;
}

// His entity (3,1) once more after the room's passage was reported stands him where it says, in the
// room as on a level, the room's floor or not; the passage is not reported again.
TEST_F(LevelOrders, HisEntityAfterTheRoomsPassageStandsHimAtItsOwnCoordinates) {
  connect_housing_hooks();
  bring_about(moment::after_continue);
  if (HasFatalFailure()) return;
  receive(level_packet(first_level));
  ASSERT_TRUE(pressing_x_until(world_shows, show_limit));
  receive(room_order());
  ASSERT_TRUE(pressing_x_until([] { return meta._set && world_shows(); }, show_limit));
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_EQ(player->_entity->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
  outgoing_packet().clear();
  receive(own_entity(21));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(meta._set);
  EXPECT_EQ(player->_entity->get_rect(), __nvn_rect<int>(16, own_y, 16, 16));
  EXPECT_EQ(reports(), 0u);
  meta = _meta_();
  housing_data = _housing_data_();
  housing_hooks = default_house_hooks;
}

// Matches that end by their exit event alone, then a level with his entity and a snapshot: the level
// shows with his figure, and an arrow moves him. The exit may share its packet with the level order,
// and several starts may have come while a match was on. Or the level order comes before the start in
// its packet, with his entity: it is kept through the match with his entity, and shows him after it.
TEST_F(LevelOrders, ALevelAfterMatchesThatEndByTheirExitAloneShowsHisFigure) {
  const auto match_start = [](int id) {
    return match_kit::start(0) + match_kit::side(id, 1, {{own_id, match_kit::hero, "KIM"}}) +
           match_kit::side(id, 2, {{5001, match_kit::hedgehog, "H"}});
  };
  const auto exit = [](int id) { return match_kit::event(id, 8, {}); };
  struct road {
    const char* name;
    std::function<void()> go;
  };
  const auto until_running = [this] {
    ASSERT_TRUE(pressing_x_until([] { return match->_running; }, 1500)) << "the match did not begin";
  };
  const auto until_ended = [this] {
    ASSERT_TRUE(pressing_x_until([] { return !match->_running && battle_controller.empty(); }, 1500));
  };
  const road roads[] = {
      {"the exit alone with the level order in its packet",
       [&] {
         receive(match_start(100));
         until_running();
         receive(exit(100) + level_packet(other_level));
       }},
      {"three starts, each exit alone, then the level",
       [&] {
         for (int id : {100, 200, 300}) receive(match_start(id));
         until_running();
         for (int id : {100, 200, 300}) {
           receive(exit(id));
           for (int i = 0; i < 60; ++i) frame();
         }
         until_ended();
         receive(level_packet(other_level));
       }},
      {"three matches one after another, each ended by its exit alone, then the level",
       [&] {
         for (int id : {100, 200, 300}) {
           receive(match_start(id));
           until_running();
           receive(exit(id));
           until_ended();
         }
         receive(level_packet(other_level));
       }},
      // The next start comes once the match has ended, before it is cleared: it is kept, its exit comes
      // alone, and the level, his entity and the snapshot come before the kept start has begun.
      {"a start kept behind an ended match, its exit alone, then the level",
       [&] {
         receive(match_start(100));
         until_running();
         receive(exit(100));
         ASSERT_TRUE(pressing_x_until([] { return match->_ended; }, 1500)) << "the match did not end";
         receive(match_start(200));
         receive(exit(200));
         receive(level_packet(other_level));
       }},
      // The start, the level, his entity and the snapshot in one packet, the exit alone after.
      {"the level in the packet of the start, the exit alone after",
       [&] {
         receive(match_start(100) + level_packet(other_level));
         until_running();
         receive(exit(100));
       }},
      {"each exit alone at once, then the level",
       [&] {
         for (int id : {100, 200, 300}) receive(match_start(id));
         until_running();
         for (int id : {100, 200, 300}) receive(exit(id));
         receive(level_packet(other_level));
       }},
      // The map change and his entity, then the start, in one packet: a snapshot ends its packet, so
      // none stands before a start.
      {"the level and his entity, then the start in their packet, the exit alone after",
       [&] {
         receive(level_change_order(other_level) + own_entity() + match_start(100));
         until_running();
         receive(exit(100));
       }},
      {"a level, the room, the level and his entity, then the start, all in one packet",
       [&] {
         receive(level_change_order(first_level) + room_order() + level_change_order(other_level) + own_entity() +
                 match_start(100));
         until_running();
         receive(exit(100));
       }},
      {"a level, the room, then the level and his entity with the start, one a packet",
       [&] {
         receive(level_packet(first_level));
         receive(room_order());
         receive(level_change_order(other_level) + own_entity() + match_start(100));
         until_running();
         receive(exit(100));
       }},
  };
  bring_about(moment::after_continue);
  if (HasFatalFailure()) return;
  for (const road& r : roads) {
    SCOPED_TRACE(r.name);
    receive(level_packet(first_level));
    ASSERT_TRUE(pressing_x_until([] { return world_shows() && world->_map->_id == first_level; }, show_limit));
    r.go();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pressing_x_until([] { return world_shows() && battle_controller.empty(); }, 3000))
        << "loading screen " << loading_screen->_running << ", match " << !battle_controller.empty();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(world->_map->_id, other_level);
    const entity* own = player->_entity.get();
    ASSERT_TRUE(own);
    EXPECT_TRUE(std::any_of(world->_entities.begin(), world->_entities.end(),
                            [&](const std::shared_ptr<entity>& e) { return e.get() == own; }))
        << "his entity is not in the world's list";
    EXPECT_FALSE(own->_mask[1] & entity::M1_HIDDEN);
    const int x = own->_target_rect._x;
    EXPECT_TRUE(walking_right_until([&] { return player->_entity && player->_entity->_target_rect._x != x; }))
        << "the arrow does not move him";
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
