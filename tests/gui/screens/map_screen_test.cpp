// The world map through its starter: the start location read from the arguments, the bar's name,
// the figure and the cursor on their points, the keys through the input layer frame by frame, the
// cursor's pulse and colours by the world's hour, the water's drift, chart 1 given back on every road out,
// and a missing map file.
#include "gui/screens/map_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/world/world.h"
#include "gui/match_start.h"
#include "program/session.h"
#include "norvane/hd_timer.h"
#include "norvane/core/palette.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

constexpr int map_screen_id = map_screen::id;
constexpr int bar_x = 8;

// The cursor's corners: each 8 x 8 cell lit only at its outer corner, in chart 1's entry 2 (the
// map's green), so a corner's place reads from one pixel.
void write_map_images() {
  // A 16 x 16 picture stored row by row, so the four corners are the indices 0, 15, 240 and 255;
  // the rest stays 0 and is not lit.
  std::vector<unsigned char> cursor(16 * 16, 0);
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) cursor[static_cast<size_t>(y * 16 + x)] = 2;
  pixel_kit::write_image("dialog/map_cursor.bmp", 16, 16, cursor);
  pixel_kit::write_image("dialog/map/graphics.bmp", 40, 8, std::vector<unsigned char>(40 * 8, 3));
}

// Scene for the map tests: it adds a small world with the player's own entity, from which the map
// takes its figure, and sets the state the map shares with the rest of the program (clock, water
// offset, pulses, dialogue colours) to known values.
class WorldMap : public toolkit::screen_scene {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;
  _cache_ settings_before;  // the fader's clearing resets the dialogue colours to their defaults

  void SetUp() override {
    toolkit::screen_scene::SetUp();
    settings_before = cache;
    write_map_images();
    fixture = std::make_unique<entity_kit::entity_world>();
    fixture->own._entity = fixture->place(1, 190, 32, 32);
    // Noon gives the day colours, and the water offset is a global that outlives a closed map, so
    // both are set before each test.
    set_hour(12);
    water_timer = 0;
    start_hub();
  }
  void TearDown() override {
    // A test may end with the map still open. It is closed first, while the world and the player's
    // entity it was opened with still exist.
    if (_gui_::screen::_id == map_screen_id) map_screen::free_and_exit();
    loading_screen->_mask = 0;  // no fade-in left darkening the next test's texts
    toolkit::screen_scene::TearDown();
    fixture->own._entity.reset();
    fixture.reset();
    // The pulses are shared flags; one left set would reach the next test's first update.
    syncronizer::_20 = syncronizer::_60 = 0;
    cache = settings_before;
  }

  static void set_hour(int hour) {
    ymdhm clock;
    clock.set_time(1, 1, 1, static_cast<unsigned char>(hour), 0);
    world->set_clock(clock);
  }
  // Starts the map and keeps what the start printed in map_output, which is how the missing-file
  // test sees its error line. The ASSERT only leaves this helper, not the calling test, so a
  // failed start is reported and the test goes on.
  void open(char** args) {
    outgoing_packet().clear();
    testing::internal::CaptureStdout();
    _gui_::start_map_screen(false, args);
    map_output = testing::internal::GetCapturedStdout();
    ASSERT_EQ(_gui_::screen::_id, map_screen_id);
  }
  // Writes the arguments as text into the shared slots, the map in slot 0 and the location in slot
  // 1, and starts from that table.
  void open(const char* map, const char* loc) {
    std::snprintf(slots[0], sizeof slots[0], "%s", map);
    std::snprintf(slots[1], sizeof slots[1], "%s", loc);
    open(slot_table);
  }
  // Runs one frame with the pulses given. Both are written each time and default to false, so a
  // pulse lasts for exactly one frame unless the next call asks for it again.
  void frame(const std::vector<SDL_Scancode>& keys = {}, bool pulse20 = false, bool pulse60 = false) {
    syncronizer::_20 = pulse20;
    syncronizer::_60 = pulse60;
    screen_frame(map_screen_id, keys);
  }
  // Opens the map and runs its opening frames, after which the figure and cursor are shown and
  // keys are taken. Tests about the opening itself call open() instead.
  void open_ready(const char* loc) {
    open("1", loc);
    for (int i = 0; i < map_screen::opening_frames; ++i) frame();
  }

  static std::string bar() { return line_at(bar_x, 0); }
  // The cursor's top-left corner at (x, y) in the colour chart 1's entry 2 has now.
  static bool cursor_at(int x, int y) { return at(x, y) == colour_of(2, 1) && at(x + 15, y + 15) == colour_of(2, 1); }
  // The small cursor has its corners one pixel further in: (x + 1, y + 1) and (x + 14, y + 14),
  // against (x, y) and (x + 15, y + 15) for the large one.
  static bool small_cursor_at(int x, int y) {
    return at(x + 1, y + 1) == colour_of(2, 1) && at(x + 14, y + 14) == colour_of(2, 1);
  }
  std::string map_output;
};

TEST_F(WorldMap, StartsOnThePassedLocationOrOnStreet12) {
  struct row {
    const char* loc;
    const char* name;
    int x, y;
  };
  // The last three rows, a letter, an empty text and a negative number, must all fall back to the
  // same place as "12".
  for (const row& r : {row{"3", "BROOMLOG CITY", 28, 60}, row{"0", "BLOOMER TOWN", 52, 36},
                       row{"9", "BOXHOLME CITY", 124, 76}, row{"12", "STREET 12", 44, 20},
                       row{"x", "STREET 12", 44, 20}, row{"", "STREET 12", 44, 20}, row{"-1", "STREET 12", 44, 20}}) {
    SCOPED_TRACE(r.loc);
    open_ready(r.loc);
    frame();
    EXPECT_EQ(bar(), r.name);
    EXPECT_TRUE(cursor_at(r.x, r.y));
    ASSERT_NE(map_screen::_player_sprite, nullptr);
    // The cursor's corner lies 4 pixels up and left of the table's point: for "3" the corner (28,
    // 60) belongs to the point (32, 64).
    const auto& at = map_screen_location_coordinates[map_screen::_loc];
    EXPECT_EQ(at._x - 4, r.x);
    EXPECT_EQ(at._y - 4, r.y);
    EXPECT_EQ(map_screen::_player_sprite->_dir, nvn_dir::DOWN) << "the figure faces down";
    EXPECT_EQ(outgoing_packet()._len, 0) << "the map sends nothing";
    map_screen::free_and_exit();
  }
  // Two more ways to have no location: no argument table at all, and a table whose second pointer
  // is null. Neither may be read as text.
  char* no_location[2] = {slots[0], nullptr};
  for (char** args : {static_cast<char**>(nullptr), static_cast<char**>(no_location)}) {
    std::snprintf(slots[0], sizeof slots[0], "1");
    open(args);
    // One frame more than the opening takes, the same as open_ready() followed by frame().
    for (int i = 0; i <= map_screen::opening_frames; ++i) frame();
    EXPECT_EQ(bar(), "STREET 12");
    EXPECT_TRUE(cursor_at(44, 20));
    map_screen::free_and_exit();
  }
}

// Opened as the world's map object opens it: deferred, behind a fade-out that has darkened the
// dialogue colours by then.
TEST_F(WorldMap, TheBarNamesTheLocationInTheDialogueColoursAfterTheFadeOut) {
  set_fade_out(0);
  // Enough steps to take the fade from 0 to its darkest value. The ASSERT below makes sure the
  // colours really changed, as otherwise a readable name would prove nothing.
  for (int i = 0; i < _screen_fader_::dark / _screen_fader_::step; ++i) screen_fader->update(1);
  ASSERT_NE(cache._dialog_color[3], settings_before._dialog_color[3]) << "the fade-out darkened the text";
  open_ready("3");
  frame();
  EXPECT_EQ(bar(), "BROOMLOG CITY");
}

TEST_F(WorldMap, UpAndDownStepTheCursorRoundTheTableAndTheFigureStays) {
  open_ready("9");
  // The figure's place is kept apart from the cursor's: _loc must be the same after all the steps
  // below.
  const int figure_at = map_screen::_loc;
  // UP counts upwards and wraps, so from 9 it reaches 0, BLOOMER TOWN.
  frame({SDL_SCANCODE_UP});
  frame();
  EXPECT_EQ(bar(), "BLOOMER TOWN");
  EXPECT_TRUE(cursor_at(52, 36));
  // Two steps down from 0 go back over 9 to 8, COPPING CITY.
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  frame();
  EXPECT_EQ(bar(), "COPPING CITY");
  // Eight steps take the cursor from 8 to 0, and the single one after them wraps to 9.
  for (int i = 0; i < 8; ++i) frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(bar(), "BOXHOLME CITY") << "before 0 comes 9";
  frame({SDL_SCANCODE_LEFT});
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(bar(), "BOXHOLME CITY");
  EXPECT_EQ(map_screen::_loc, figure_at);
}

TEST_F(WorldMap, TheCursorPulsesBetweenTwoSizesOnTheTwentyFramePulse) {
  open_ready("3");
  frame();
  EXPECT_TRUE(cursor_at(28, 60));
  // Pulses 0 and 2 give the large square, 1 and 3 the small one. The cursor is already large
  // before the first pulse, so that one changes nothing to be seen.
  for (int pulse = 0; pulse < 4; ++pulse) {
    frame({}, true);
    frame();
    SCOPED_TRACE(pulse);
    if (pulse % 2 == 0) {
      EXPECT_TRUE(cursor_at(28, 60)) << "the first pulse sets the large square";
    } else {
      EXPECT_TRUE(small_cursor_at(28, 60));
      // The small square must also leave the large one's corner unlit, or both sizes could be on
      // the picture at once.
      EXPECT_NE(at(28, 60), colour_of(2, 1));
    }
    // Nineteen frames without a pulse must leave the size alone: it follows the flag and not a
    // count of frames made by the screen.
    for (int i = 0; i < 19; ++i) frame();
    EXPECT_EQ(cursor_at(28, 60), pulse % 2 == 0) << "unchanged between pulses";
  }
}

TEST_F(WorldMap, TheFirstFifteenUpdatesShowNoFigureOrCursorAndTakeNoKey) {
  open("1", "3");
  for (int f = 1; f <= map_screen::opening_frames; ++f) {
    SCOPED_TRACE(f);
    // Read before the frame, since the timer may reach 0 during it. The cursor is expected from
    // the very frame in which that happens.
    const bool ready_before = map_screen::_loading_timer == 0;
    // Z on odd frames and ESCAPE on even ones, so both closing keys are tried during the opening.
    frame({f % 2 ? SDL_SCANCODE_Z : SDL_SCANCODE_ESCAPE});
    ASSERT_EQ(_gui_::screen::_id, map_screen_id);
    EXPECT_EQ(bar(), "BROOMLOG CITY");
    EXPECT_EQ(cursor_at(28, 60), ready_before || map_screen::_loading_timer == 0);
  }
  for (SDL_Scancode key : {SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE}) {
    // The first key finds the map open and ready from the loop above; it closes it, so the second
    // key needs a new opening.
    if (_gui_::screen::_id != map_screen_id) open_ready("3");
    frame({key});
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_EQ(map_screen::_tilemap, nullptr);
    EXPECT_EQ(map_screen::_player_sprite, nullptr);
    EXPECT_TRUE(loading_screen->_running);
    EXPECT_EQ(loading_screen->_timer, 14);
    EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
    // The loading screen's end starts the one fade-in; none runs under it.
    EXPECT_FALSE(screen_fader->_running);
    // Fifteen updates outlast the timer of 14, so the loading screen has released and its fade-in
    // bit has started the fader.
    for (int i = 0; i < 15; ++i) loading_screen->update(1);
    EXPECT_TRUE(screen_fader->_running) << "the fade-in";
  }
}

TEST_F(WorldMap, TheWaterDriftsOnePixelASecondWrapsAtSixteenAndKeepsItsOffset) {
  open_ready("3");
  for (int second = 1; second <= 17; ++second) {
    // A second is 59 frames without the pulse and one with it, which shows that the offset moves
    // on the pulse alone.
    for (int i = 0; i < 59; ++i) frame();
    frame({}, false, true);
    // Second 16 gives 0 and second 17 gives 1, the value that the reopening below must still find.
    EXPECT_EQ(water_timer, second % 16) << second;
  }
  map_screen::free_and_exit();
  open_ready("3");
  EXPECT_EQ(water_timer, 1) << "kept between openings";
}

TEST_F(WorldMap, TheCursorTakesTheColoursOfTheHour) {
  struct row {
    int hour;
    void (*colours)(nvn_palette*);
  };
  // Opened once for all the rows, so a change of hour has to recolour a map that is already open,
  // within one frame.
  open_ready("3");
  for (const row& r : {row{12, palette_library::map_palette_day}, row{19, palette_library::map_twilight_day},
                       row{23, palette_library::map_night_day}, row{7, palette_library::map_twilight_day}}) {
    SCOPED_TRACE(r.hour);
    set_hour(r.hour);
    frame();
    // The expected colour comes from the palette function for that hour, read at entry 2, the
    // entry the cursor's corners are painted in.
    nvn_palette expected(false);
    r.colours(&expected);
    const nvn_color c = expected.get_color(2);
    EXPECT_EQ(at(28, 60), (pixel_kit::rgb{c.r(), c.g(), c.b()}));
  }
}

// Every road out gives chart 1 back: the screen's own exit (Z), a match start closing it, and the
// end of the session. Each leaves the entries as the same road leaves them with no map open (the
// session's end makes the world, and its colours, again).
TEST_F(WorldMap, ChartOnesFirstEntriesAreGivenBackOnEveryRoadOut) {
  // A way of leaving the map, as a name for the trace and the call that does it.
  struct road {
    const char* name;
    std::function<void()> leave;
  };
  const road roads[] = {
      {"its own exit", [this] { frame({SDL_SCANCODE_Z}); }},
      {"a match start", [] { close_for_match(); }},
      {"the session's end", [] { end_session(); }},
  };
  for (const road& r : roads) {
    for (int preset : {21, 5, 6, 2}) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(preset));
      // The first of two runs from the same preset: the road is taken with no map open, and the
      // entries it leaves are noted as the measure for the second run.
      set_palette(&palettes[1], preset);
      r.leave();
      nvn_color before[5];
      for (int i = 0; i < 5; ++i) before[i] = palettes[1].get_color(i);
      // The preset is set again, so the one difference between the runs is the map that was open.
      set_palette(&palettes[1], preset);
      open_ready("3");
      // A few frames past the opening, so the map has drawn in its own colours before the road is
      // taken.
      for (int i = 0; i < 3; ++i) frame();
      r.leave();
      EXPECT_NE(_gui_::screen::_id, map_screen_id);
      for (int i = 0; i < 5; ++i) {
        const nvn_color now = palettes[1].get_color(i);
        EXPECT_EQ((pixel_kit::rgb{now.r(), now.g(), now.b()}),
                  (pixel_kit::rgb{before[i].r(), before[i].g(), before[i].b()}))
            << i;
      }
    }
  }
}

TEST_F(WorldMap, AMissingMapFilePrintsTheLineAndTheScreenRunsOnBlack) {
  open("1", "3");
  EXPECT_NE(map_output.find("ERROR\terror update_intermission stuff."), std::string::npos) << map_output;
  // Update and draw are called directly, on a picture filled with a colour before each draw, so
  // black at the end must come from the screen itself. The pulse is set each time, so the water's
  // step also runs without a map.
  for (int i = 0; i <= map_screen::opening_frames; ++i) {
    fill_picture({200, 100, 50});
    syncronizer::_60 = 1;
    _gui_::screen::update(1);
    _gui_::screen::draw();
  }
  EXPECT_EQ(at(80, 100), (pixel_kit::rgb{0, 0, 0})) << "black in place of the map";
  EXPECT_EQ(bar(), "BROOMLOG CITY");
  EXPECT_TRUE(cursor_at(28, 60));
}

// A map of two layers: layer 0 two water tiles in turn with a dot each, layer 1 land on a band of
// rows with the sea left empty.
void write_world_map() {
  world_kit::test_map t(40, 40, true);
  world_kit::sheet s("kit_world_map.bmp", 3, 1);
  // The two water tiles differ in the place and colour of their dot, so a tile drawn in the wrong
  // place changes pixels. The land tile is striped for the same reason.
  s.paint(0, 0, [](int x, int y) { return x == 1 && y == 2 ? 4 : 3; });
  s.paint(1, 0, [](int x, int y) { return x == 5 && y == 6 ? 2 : 3; });
  s.paint(2, 0, [](int x, int y) { return (x + y) % 3 ? 2 : 1; });
  const int sheet = t.add(s);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The water tiles alternate like a chessboard: an even x + y takes tile 0. Land covers
      // columns 3 to 14 of rows 4 to 11, and elsewhere layer 1 stays empty, so the sea shows
      // through.
      t.put(0, x, y, t.gid(sheet, (x + y) % 2));
      if (y >= 4 && y < 12 && x >= 3 && x < 15) t.put(1, x, y, t.gid(sheet, 2));
    }
  ASSERT_TRUE(t.write("tilemap/map.nvq"));
}

TEST_F(WorldMap, AFrameIsTheMapDrawnPassByPass) {
  write_world_map();
  open_ready("3");
  // An empty map would make both pictures agree without testing the passes, so the tiles must have
  // loaded.
  ASSERT_FALSE(map_screen::_tilemap->_source_tiles._all.empty());
  for (int offset : {0, 5, 15}) {
    SCOPED_TRACE(offset);
    // Set directly; the frame after it has no pulse, so the offset is still this value when the
    // picture is drawn.
    water_timer = offset;
    frame();
    // Copies the screen's own picture before the passes below are drawn over it by hand and
    // compared pixel by pixel.
    std::vector<pixel_kit::rgb> shown;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x) shown.push_back(at(x, y));
    fill_picture({0, 0, 0});
    palette_library::map_palette_day(&palettes[1]);
    const tilemap_graphic& g = *map_screen::_tilemap;
    g.draw(0, 0);
    // The water is laid in steps of 32 pixels, moved left and down by the offset and begun one
    // step outside the picture. With offset 5 the first copy goes to (-37, -27).
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) g.draw_1(32 * j - offset - 32, 32 * i + offset - 32);
    g.draw_2(0, 0);
    // The order matters: bar, name and arrows cover the map, and the cursor comes last, over the
    // figure.
    map_screen::_dialog_bar->draw(video::_color_surface);
    map_screen::_location_title->draw();
    map_screen::_dialog_up_down_arrows->draw(video::_color_surface);
    map_screen::_player_sprite->animatron::draw(28, 60);
    map_screen::_cursor->draw();
    int differing = 0;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x) differing += shown[static_cast<size_t>(y * 160 + x)] != at(x, y);
    EXPECT_EQ(differing, 0);
    // The dot at (1, 2) of the tile in column 2, row 2 is at (17, 18) undrifted; offset 5 puts it
    // at (12, 23). The pixel to its right has no dot.
    EXPECT_NE(at(17 - offset, 18 + offset), at(18 - offset, 18 + offset)) << "layer 0's dot, drifted left and down";
  }
}

TEST_F(WorldMap, WithoutAPlayerEntityThereIsNoFigure) {
  // Removed before the opening, so the map starts with no entity to take a figure from; the keys,
  // the bar and the cursor must work all the same.
  fixture->own._entity.reset();
  open_ready("3");
  frame({SDL_SCANCODE_UP});
  frame();
  EXPECT_EQ(map_screen::_player_sprite, nullptr);
  EXPECT_EQ(bar(), "POTHOLME CITY");
  EXPECT_TRUE(cursor_at(52, 60));
}

}  // namespace GLIMMERKIN_TEST_FILE
