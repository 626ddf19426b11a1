// The options screen through the hub's starter, its keys fed frame by frame through the input layer.
#include "gui/screens/options_screen.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/entities/entity_computer.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "norvane/core/map.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/os/fault_log.h"
#include "platform/preferences.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/screens/screen_hub.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;
using sounds_t = std::vector<sound>;

using screen_hub::slots;
using screen_hub::slot_table;
// Kept outside the fixture so that the builder in SetUp, a lambda without captures, can count into
// it.
int game_menus_built = 0;

constexpr unsigned short white_id = 63999;
// These two go into slots 1 and 2 of the dialog colours and so colour the left and right halves of
// the corner squares.
constexpr int gold_1 = 47132, gold_2 = 57178;

// Frame styles whose corner squares are lit, their left half in the border's first colour and their
// right half in its second; the rest of the box stays black, so text reads on it in any colour.
std::vector<unsigned char> corner_style() {
  std::vector<unsigned char> pixels(24 * 24, 1);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if ((x < 8 || x >= 16) && (y < 8 || y >= 16)) pixels[static_cast<size_t>(y * 24 + x)] = x % 8 < 4 ? 2 : 3;
  return pixels;
}

std::string config_path() { return system_storage::get_program_directory() + std::string("config/config.ini"); }

std::string config_text() {
  // A file that cannot be opened gives an empty text, which then fails the comparison with the
  // expected settings.
  std::ifstream in(config_path());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the file holds for the settings in memory.
std::string expected_config() {
  char text[config_text_size];
  make_config_text(text);
  return text;
}

// The screen decides where to return from global state: the player, his entity and the world. The
// fixture starts with no entity, as when coming from the title, and each test sets the cache
// before open() so that the screen starts from those values.
class OptionsScreen : public toolkit::scene {
 protected:
  // The global player points at this member, so TearDown has to clear that pointer before the
  // fixture goes away.
  _player_ own;

  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    for (const char* style : dialog_rect::style_texture) pixel_kit::write_image(style, 24, 24, corner_style());
    write_file(audio_file_paths[12], wav_file(20));
    // This also clears a plain file named config, which the failed-write test leaves where the
    // folder belongs.
    std::filesystem::remove_all(std::filesystem::path(config_path()).parent_path());  // a case before wrote it
    own._entity.reset();
    cache._sound_channels = 2;  // as the scene's mixer is open
    player = &own;
    screen_hub::create();
    game_menus_built = 0;
    // The real game menu is replaced by a counter, so a test can tell that leaving asked for it
    // without building one.
    _gui_::builders.game_menu = [] { ++game_menus_built; };
  }
  void TearDown() override {
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    clear_fader();
    player = nullptr;
    // The leaving test switches this on, and it is written into the settings file, so it must not
    // carry over.
    troubleshoot_enabled = 0;
    text_hooks = text_graphic_hooks();
    toolkit::scene::TearDown();
  }

  void open() {
    _gui_::start_option_screen(false, nullptr);
    record_sounds();
    sounds.clear();
  }

  // One frame as the frame loop gives it: the keys go down, the hub takes the input and the update,
  // the loading screen or the fader steps, and the open screen is drawn onto a black picture.
  void frame(std::vector<SDL_Scancode> keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    gui->input(player);
    // The key is let go once the input has been read, so the next frame can press it again as a
    // new key.
    for (SDL_Scancode k : keys) release(k);
    gui->update(1);
    update_loading_screen_or_fader(1);
    fill_picture({0, 0, 0});
    // Once the screen has closed nothing is drawn, and the picture stays black.
    if (_gui_::screen::_id == options_screen::id) _gui_::screen::draw();
    record_sounds();
  }
  // The key's frame up to the input alone: what leaving started has not stepped yet.
  void input_frame(SDL_Scancode key) {
    tick();
    press(key);
    gui->input(player);
    release(key);
    record_sounds();
  }
  void reveal() {
    for (int i = 0; i < options_screen::reveal_frames; ++i) frame();
  }
  void go_to(int row) {
    // Only DOWN is used, and the arrow wraps, so any row can be reached except the disabled row 2.
    // The loop is bounded so that a stuck arrow ends in a failure instead of running forever. The
    // ASSERT leaves only this helper; the calling test goes on.
    for (int i = 0; i < options_screen::row_count && options_screen::_arrow_y_index != row; ++i)
      frame({SDL_SCANCODE_DOWN});
    ASSERT_EQ(options_screen::_arrow_y_index, row);
  }

  // The text drawn from (x, y) in the code font, its glyphs lit in the colour given.
  static std::string line_in(int x, int y, unsigned short colour) {
    const toolkit::rgb lit = drawing::colour_of(colour);
    std::string text;
    // Reading stops at the first 8-pixel cell whose top-left pixel is not in the wanted colour, or
    // at the right edge. Text in another colour thus reads as empty, which is how the disabled row
    // is told from the others.
    for (; x + 8 <= 160 && at(x, y) == lit; x += 8) {
      int code = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (at(x + bit, y + 1) == lit) code |= 1 << bit;
      text += static_cast<char>(code);
    }
    return text;
  }
  static std::string label(int row) { return line_in(16, 16 + 16 * row, white_id); }
  // A value stands 8 pixels below its label: row 2 has its label at y = 48 and its value at y =
  // 56. Longer values start further left than 80, so their tests pass their own x.
  static std::string value(int row, int x = 80) { return line_in(x, 24 + 16 * row, white_id); }
  // Read at the time of the call, because changing the border colour changes this entry too.
  static unsigned short dark() { return cache._dialog_color_dark[3]; }
};

TEST_F(OptionsScreen, TheBoxAndTheDisabledRowFirstThenTheLabelsThenTheArrowAndValues) {
  open();
  fill_picture({0, 0, 0});
  _gui_::screen::draw();
  // Pass 0 is the picture before any update, and the others follow frames 1 to 4. The labels come
  // with the fifth frame.
  for (int n = 0; n < 5; ++n) {
    if (n > 0) frame();
    EXPECT_EQ(at(1, 1), drawing::colour_of(31145)) << n;
    EXPECT_EQ(line_in(16, 48, dark()), "WINDOW MODE") << n;
    EXPECT_EQ(line_in(80, 56, dark()), ":WINDOWED") << n;
    EXPECT_EQ(label(0), "") << n;
  }
  frame();  // 10 frames left
  // Row 2 is blank in this list because its label is drawn in the dark colour, and label() looks
  // for white.
  const char* const labels[] = {"TEXT SPEED", "LANGUAGE", "", "PIXEL SIZE", "SOUND", "CONTROLLER", "BORDER COLOR",
                                "CANCEL"};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(label(row), labels[row]) << row;
  EXPECT_EQ(line_in(16, 48, dark()), "WINDOW MODE");
  EXPECT_FALSE(white(8, 16));
  EXPECT_EQ(value(0), "");
  for (int n = 0; n < 4; ++n) frame();
  EXPECT_FALSE(white(8, 16));
  // This is the tenth frame; the arrow and the values come together.
  frame();  // 5 frames left
  EXPECT_TRUE(white(8, 16));
  EXPECT_TRUE(white(15, 23));
  const char* const values[] = {":MID", ":ENGLISH", "", ":1", ":STEREO", ":KEYBOARD", ":SILVER", ""};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(value(row), values[row]) << row;
  EXPECT_EQ(line_in(80, 56, dark()), ":WINDOWED");
}

TEST_F(OptionsScreen, TheArrowPassesOverTheWindowModeAndWrapsRound) {
  struct move_case {
    int from;
    SDL_Scancode key;
    int to;
  };
  // Row 2 is stepped over in both directions, and rows 7 and 0 are neighbours.
  const move_case cases[] = {
      {1, SDL_SCANCODE_DOWN, 3}, {3, SDL_SCANCODE_UP, 1}, {7, SDL_SCANCODE_DOWN, 0},
      {0, SDL_SCANCODE_UP, 7},   {0, SDL_SCANCODE_DOWN, 1},
  };
  open();
  reveal();
  for (const move_case& c : cases) {
    go_to(c.from);
    frame({c.key});
    EXPECT_EQ(options_screen::_arrow_y_index, c.to) << c.from;
    EXPECT_TRUE(white(8, 16 + 16 * c.to)) << c.from;
  }
  EXPECT_EQ(sounds, sounds_t{});
}

TEST_F(OptionsScreen, LeftAndRightStepThroughTheValuesAndWrap) {
  struct step_case {
    int row;
    // A pointer to the cache member lets one loop set and check different settings.
    int _cache_::*field;
    int before;
    SDL_Scancode key;
    int after;
    const char* shown;
  };
  // Each setting wraps within its own range: the text speed in 0 to 2, the border colour in 0 to 6
  // and the pixel size in 1 to 6. For a setting with two values, either key simply switches to the
  // other.
  const step_case cases[] = {
      {0, &_cache_::_text_speed, 0, SDL_SCANCODE_LEFT, 2, ":FAST"},
      {0, &_cache_::_text_speed, 2, SDL_SCANCODE_RIGHT, 0, ":LOW"},
      {6, &_cache_::_border_color, 6, SDL_SCANCODE_RIGHT, 0, ":SILVER"},
      {6, &_cache_::_border_color, 0, SDL_SCANCODE_LEFT, 6, ":PURPLE"},
      {3, &_cache_::_pixel_size, 1, SDL_SCANCODE_LEFT, 6, ":6"},
      {3, &_cache_::_pixel_size, 6, SDL_SCANCODE_RIGHT, 1, ":1"},
      {5, &_cache_::_controller, 1, SDL_SCANCODE_RIGHT, 0, ":KEYBOARD"},
      {1, &_cache_::_language, 0, SDL_SCANCODE_LEFT, 1, ":SVENSKA"},
  };
  for (const step_case& c : cases) {
    // Every case gets a fresh scene, because the cache has to hold the starting value before the
    // screen opens.
    TearDown();
    SetUp();
    cache.*c.field = c.before;
    open();
    reveal();
    go_to(c.row);
    frame({c.key});
    EXPECT_EQ(cache.*c.field, c.after) << c.shown;
    EXPECT_EQ(value(c.row), c.shown);
  }
}

TEST_F(OptionsScreen, ANewChannelCountReopensTheMixerAroundThePlayingMusic) {
  write_music(3);
  write_music(0);
  audio::play_music(3, music_loop);
  load_asked_piece();
  audio::play_sound(1, 14, sound_loop);
  // The starter is called directly instead of through open(), so that the sound on channel 1 can
  // be checked right after it.
  _gui_::start_option_screen(false, nullptr);  // stereo already: the mixer stays open, the sound goes on
  EXPECT_NE(audio::_chunk[1], nullptr);
  EXPECT_TRUE(Mix_Playing(1));
  record_sounds();
  sounds.clear();
  reveal();
  go_to(4);
  struct channel_case {
    SDL_Scancode key;
    int channels;
    const char* shown;
  };
  for (const channel_case& c : {channel_case{SDL_SCANCODE_RIGHT, 1, ":MONO"}, {SDL_SCANCODE_RIGHT, 2, ":STEREO"},
                                {SDL_SCANCODE_LEFT, 1, ":MONO"}}) {
    frame({c.key});
    int channels = 0;
    // Asks the mixer how it was really opened, as the cached number alone would not prove that it
    // was reopened. The call returns 0 when no device is open.
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &channels), 0);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(cache._sound_channels, c.channels);
    EXPECT_EQ(value(4), c.shown);
    // Closing the mixer ends the music, so the piece has to be remembered across the reopening and
    // started again.
    EXPECT_EQ(audio::_music_id, 3) << c.shown;
    load_asked_piece();  // the reopened mixer loads the piece again
    EXPECT_TRUE(Mix_PlayingMusic()) << c.shown;
    EXPECT_EQ(paused_music, 0) << c.shown;
  }
}

TEST_F(OptionsScreen, PixelSizeResizesTheWindowAndFullScreenShowsDashes) {
  for (int mode : {0, 1}) {
    TearDown();
    SetUp();
    cache._pixel_size = 3;
    cache._window_mode = mode;
    open();
    reveal();
    go_to(3);
    frame({SDL_SCANCODE_RIGHT});
    int w = 0, h = 0;
    // One step right takes the size from 3 to 4, so the window is 160 * 4 = 640 by 144 * 4 = 576.
    // The mode set in the cache does not change that, only the text shown for the value.
    SDL_GetWindowSize(video::_window, &w, &h);
    EXPECT_EQ(w, 640) << mode;
    EXPECT_EQ(h, 576) << mode;
    EXPECT_EQ(cache._pixel_size, 4);
    EXPECT_EQ(value(3), mode ? ":--" : ":4");
    // The longer mode starts further left, so that it ends inside the frame.
    EXPECT_EQ(line_in(mode ? 64 : 80, 56, dark()), mode ? ":FULLSCREEN" : ":WINDOWED");
  }
}

TEST_F(OptionsScreen, GoldRecoloursTheScreensOwnBoxAtOnce) {
  open();
  reveal();
  go_to(6);
  EXPECT_EQ(at(1, 1), drawing::colour_of(31145));
  EXPECT_EQ(at(5, 1), drawing::colour_of(50752));
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(value(6), ":GOLD");
  // These points lie in the top-left and bottom-right corner squares, the second of which starts
  // at (152, 136). The same offsets from the square's edge pick the same halves, so the colours
  // must match in both.
  for (auto [x, y] : {std::pair{1, 1}, {153, 137}}) {
    EXPECT_EQ(at(x, y), drawing::colour_of(gold_1));
    EXPECT_EQ(at(x + 4, y), drawing::colour_of(gold_2));
  }
  // Both the current and the default dialog colours take the new border, and the dark colour of
  // the disabled row follows with the first gold.
  const unsigned short gold[4] = {0, gold_1, gold_2, 63999};
  EXPECT_TRUE(std::equal(gold, gold + 4, cache._dialog_color));
  EXPECT_TRUE(std::equal(gold, gold + 4, cache._default_dialog_color));
  EXPECT_EQ(dark(), gold_1);
  EXPECT_EQ(line_in(16, 48, gold_1), "WINDOW MODE");
}

TEST_F(OptionsScreen, SwedishRelabelsEveryRowAndMovesTheLongerValuesLeft) {
  struct place_case {
    int language, controller, border;
    int controller_x, border_x;
    const char* controller_text;
    const char* border_text;
  };
  // Each value that moves left still ends at x = 152. ":TURQUOISE" has 10 glyphs and starts at 72,
  // ":TANGENTBORD" has 12 and starts at 56, and ":SPELKONTROLL" has 13 and starts at 48.
  const place_case cases[] = {
      {0, 0, 3, 80, 72, ":KEYBOARD", ":TURQUOISE"}, {0, 1, 4, 80, 80, ":GAMEPAD", ":CYAN"},
      {1, 0, 3, 56, 80, ":TANGENTBORD", ":TURKOS"}, {1, 1, 2, 48, 80, ":SPELKONTROLL", ":RUBIN"},
  };
  for (const place_case& c : cases) {
    TearDown();
    SetUp();
    cache._controller = c.controller;
    cache._border_color = c.border;
    // The screen opens in the other language, so the RIGHT below switches to the one under test
    // while the screen is already showing.
    cache._language = 1 - c.language;
    open();
    reveal();
    go_to(1);
    frame({SDL_SCANCODE_RIGHT});
    EXPECT_EQ(value(5, c.controller_x), c.controller_text);
    EXPECT_EQ(value(6, c.border_x), c.border_text);
    EXPECT_EQ(line_in(c.language ? 56 : 80, 56, dark()), c.language ? ":F\xD6NSTERL\xC4GE" : ":WINDOWED");
  }
  // The last case ended in Swedish, and these checks read the picture it left.
  EXPECT_EQ(label(0), "TEXTHASTIGHET");
  EXPECT_EQ(label(1), "SPR\xC5K");
  EXPECT_EQ(line_in(16, 48, dark()), "F\xD6NSTERL\xC4GE");
  EXPECT_EQ(label(3), "PIXEL STORLEK");
  EXPECT_EQ(label(6), "GR\xC4NS F\xC4RG");
  EXPECT_EQ(label(7), "AVBRYT");
  EXPECT_EQ(value(0), ":MEDEL");
  EXPECT_EQ(value(1), ":SVENSKA");
}

TEST_F(OptionsScreen, XActsOnlyOnCancel) {
  open();
  reveal();
  // Row 2 is missing because the arrow cannot stop there, and row 7 because it is CANCEL.
  for (int row : {0, 1, 3, 4, 5, 6}) {
    go_to(row);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(_gui_::screen::_id, options_screen::id) << row;
  }
  EXPECT_EQ(sounds, sounds_t{});
  EXPECT_FALSE(std::filesystem::exists(config_path()));
  EXPECT_FALSE(screen_fader->_running);
}

TEST_F(OptionsScreen, LeavingWritesTheSettingsOnceAndGoesBackWhereItCameFrom) {
  struct leave_case {
    int row;
    SDL_Scancode key;
    bool in_world;
    int sound;
    bool entity_before_the_world = false;  // a level ordered on the title gave it, the map waits for CONTINUE
  };
  const leave_case cases[] = {
      {4, SDL_SCANCODE_Z, true, 12},
      {0, SDL_SCANCODE_Z, false, 12},
      {7, SDL_SCANCODE_X, true, 10},
      {7, SDL_SCANCODE_X, false, 10},
      {0, SDL_SCANCODE_Z, false, 12, true},
  };
  // The loaded world is local to this test, so the global pointer is put back at the end, before
  // that object is gone.
  _world_* const saved_world = world;
  _world_ loaded;
  // A map is what makes this world count as entered. The last case shows that an entity alone is
  // not enough: leaving then still goes to the title.
  loaded._map = std::make_shared<map>();
  for (const leave_case& c : cases) {
    TearDown();
    SetUp();
    world = c.in_world ? &loaded : saved_world;
    // This has to follow SetUp, which clears the entity.
    if (c.in_world || c.entity_before_the_world) own._entity = std::make_shared<entity_computer>(9, 190, 0, 0);
    // Settings the screen has no row for must reach the file as well, so they are given values to
    // look for there.
    cache._volume = 77;
    cache._remember_login = true;
    troubleshoot_enabled = 1;
    open();
    reveal();
    go_to(6);
    frame({SDL_SCANCODE_RIGHT});  // GOLD, kept: leaving undoes nothing
    go_to(c.row);
    ASSERT_FALSE(std::filesystem::exists(config_path()));
    // Only the input is run, so the fade is found just as leaving started it: its mask is still 0
    // and the loading screen's timer is still at 14.
    input_frame(c.key);
    EXPECT_EQ(sounds, (sounds_t{{0, c.sound, 8}})) << c.row;
    const std::string written = config_text();
    ASSERT_EQ(written, expected_config());
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 11);
    EXPECT_NE(written.find("border_color \"1\"\nsound_channels \"2\"\nvolume \"77\"\n"
                                 "enable_hashed_credentials \"1\"\nrestore_defaults \"0\"\ngenerate_trace_file \"1\"\n"),
              std::string::npos);
    // The folder must hold nothing but the settings file, so a helper file left behind by the
    // writing would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(config_path()).parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(screen_fader->_running);
    EXPECT_GT(screen_fader->_velocity, 0);
    EXPECT_EQ(screen_fader->_mask, 0);
    // From the world the game menu is built and the screen closed at once, behind the loading
    // screen. From the title the next screen is only noted as pending, with its argument.
    if (c.in_world) {
      EXPECT_EQ(game_menus_built, 1);
      EXPECT_EQ(loading_screen->_timer, 14);
      EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
      EXPECT_EQ(_gui_::screen::_id, 0);
      EXPECT_EQ(_gui_::pending_screen, nullptr);
    } else {
      EXPECT_EQ(game_menus_built, 0);
      EXPECT_EQ(slots[0][0], 1);
      EXPECT_EQ(_gui_::pending_screen, &_gui_::start_title_screen_menu);
      EXPECT_EQ(_gui_::pending_screen_arg, slot_table);
    }
    // The fade holds the input: pressing again writes nothing more.
    std::filesystem::remove(config_path());
    for (SDL_Scancode k : {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_Z}) frame({k});
    EXPECT_FALSE(std::filesystem::exists(config_path())) << c.row;
  }
  world = saved_world;
}

TEST_F(OptionsScreen, ChangesAlonePutNothingOnTheDisk) {
  open();
  reveal();
  go_to(6);
  // RIGHT and LEFT take turns, so each press changes the value and the fifty end where they began.
  for (int i = 0; i < 50; ++i) frame({i % 2 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT});
  go_to(0);
  for (int i = 0; i < 50; ++i) frame({i % 2 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT});
  EXPECT_FALSE(std::filesystem::exists(config_path()));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(config_path()).parent_path()));
}

TEST_F(OptionsScreen, AFailedWritePrintsTheWritersErrorAndStillLeaves) {
  const std::string program = system_storage::get_program_directory();
  // A plain file takes the name the settings folder needs, so the folder cannot be made and the
  // write fails. The temporary stream closes at the end of this statement, so the file is complete
  // before the screen tries.
  std::ofstream(program + "config") << "not a folder";
  open();
  reveal();
  go_to(3);
  frame({SDL_SCANCODE_RIGHT});
  // Capturing starts just before the key that leaves, so the output searched belongs to that
  // frame.
  testing::internal::CaptureStdout();
  frame({SDL_SCANCODE_Z});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t"), std::string::npos) << out;
  EXPECT_EQ(_gui_::pending_screen, &_gui_::start_title_screen_menu);
  // The changed setting stays in memory although it could not be saved.
  EXPECT_EQ(cache._pixel_size, 2);
  EXPECT_TRUE(std::filesystem::is_regular_file(program + "config"));
}

}  // namespace GLIMMERKIN_TEST_FILE
