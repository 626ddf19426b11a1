// The new character screen through the hub's starter, its keys fed frame by frame and its picture
// read back.
#include "gui/screens/new_character_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/anim_content.h"
#include "norvane/core/nvn_color_id.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;
using toolkit::sound;
using sounds_t = std::vector<sound>;

// Picture checks go through colour ids: shows() turns an id into a colour with colour_of before
// comparing, so these constants are never compared with raw pixels.
constexpr unsigned short blue = NVN_COLOR_NEW_CHAR_SCREEN_BLUE, background = NVN_COLOR_NEW_CHAR_SCREEN_2;
constexpr unsigned short skin_1 = 63306, skin_2 = 63292, skin_3 = 47000;
// Entry 0 is only a filler. The skin test turns every value except 2 and 3 into 1 before indexing
// here.
constexpr unsigned short shade[4] = {0, 33021, 34622, 31097};  // by skin
// Top-left pixel of the 16 x 16 figure. The tests sample the skin at +8, +8 and look for the
// persona's pixel along the top row.
constexpr int figure_x = 84, figure_y = 64;

// A picture of w x h pixels all of one value (a colour slot plus one).
void write_plain(const char* path, int w, int h, unsigned char value) {
  pixel_kit::write_image(path, w, h, std::vector<unsigned char>(static_cast<size_t>(w * h), value));
}

// Each persona's walk sheet: two 16 x 16 frames in the skin slot, with a pixel of the shade slot at
// x = persona in the top row, so the figure tells which miniature it shows.
void write_miniatures() {
  // Personas 1 to 6 stand for products 190 to 195. The same offset of 189 returns in the _prod
  // values the tests expect.
  for (int persona = 1; persona <= 6; ++persona) {
    // Pixel value 3 is slot 2, the one figure_skin() reads, and value 2 is slot 1, the shade.
    std::vector<unsigned char> sheet(32 * 16, 3);
    // The sheet is 32 pixels wide, so the second frame starts at column 16: persona 4 marks pixels
    // 4 and 20 of the top row. Marking both frames lets figure_persona() work whichever walk frame
    // is drawn.
    for (int frame = 0; frame < 2; ++frame) sheet[static_cast<size_t>(frame * 16 + persona)] = 2;
    pixel_kit::write_image(get_miniature_path(shared::get_prod(189 + persona)).c_str(), 32, 16, sheet);
  }
}

// Drives the screen through the hub. Pictures, sounds and music are written before start_hub(),
// open() starts the screen, and frame() feeds it keys. The checks then read both the screen's
// static state and the drawn pixels, so a value that changed without being redrawn is caught too.
class NewCharacterScreen : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    toolkit::screen_scene::SetUp();
    anim_content::init_animations();
    write_plain("pixels.bmp", 16, 16, 1);  // as the content has it: the hint bar cuts 16 x 16
    write_plain("dialog/new_player_screen.bmp", 160, 144, 2);
    // The marks: the first slot, and the second in the bottom-right corner.
    for (const char* mark : {"dialog/symbols/male.bmp", "dialog/symbols/female.bmp"}) {
      std::vector<unsigned char> px(64, 1);
      px[63] = 2;
      pixel_kit::write_image(mark, 8, 8, px);
    }
    write_plain("dialog/arrow_right.bmp", 8, 8, 3);
    write_plain("dialog/arrow_right_i.bmp", 8, 8, 4);
    write_plain("font/inst.bmp", 130, 16, 0);
    for (const char* symbol : {"arrow_u", "arrow_d", "arrow_l", "arrow_r", "kb_bksp"})
      write_plain((std::string("dialog/symbols/") + symbol + ".bmp").c_str(), 24, 8, 0);
    write_miniatures();
    audio_file_paths[19] = make_audio_filepath("sound/row.wav", ".abs");  // no file in the game's table
    // Ids 15 and 16 are expected when YES is chosen and when the question closes, 19 when the age
    // changes and 20 when the question opens.
    for (int id : {15, 16, 19, 20}) write_file(audio_file_paths[id], wav_file(20));
    for (int id : {0, 6}) write_music(id);
    start_hub();
  }
  void TearDown() override {
    // The question is held in static state that outlives the fixture, so a test ending with it
    // open must not pass it on to the next.
    new_character_screen::close_cfm();
    // SetUp makes this path afresh each time, and one test runs TearDown and SetUp again within
    // its own body. Freeing and clearing the entry here keeps the table from holding a dangling
    // pointer in between.
    delete[] audio_file_paths[19];
    audio_file_paths[19] = nullptr;
    toolkit::screen_scene::TearDown();
  }

  void open() {
    _gui_::start_new_player_screen(false, nullptr);
    // The sounds of opening are collected and then dropped, so later comparisons see only what the
    // keys caused.
    record_sounds();
    sounds.clear();
  }
  // Opened and past the reveal.
  void open_revealed() {
    open();
    // No keys are fed here, so the screen is still at persona 1 and skin 1 when a test takes over.
    for (int i = 0; i < new_character_screen::reveal_frames; ++i) frame();
    sounds.clear();
  }

  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(new_character_screen::id, keys); }

  static bool shows(int x, int y, unsigned short id) { return at(x, y) == colour_of(id); }

  // The code of the black glyph whose top-left pixel is at (x, y), or 0.
  static int black_glyph_at(int x, int y) {
    // A glyph counts as present when its top-left pixel is black. Its code is in the next pixel
    // row, lowest bit at the left: 'J' is 74, or 64 + 8 + 2, so the pixels at x + 1, x + 3 and x +
    // 6 are black.
    if (!shows(x, y, 0)) return 0;
    int code = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (shows(x + bit, y + 1, 0)) code |= 1 << bit;
    return code;
  }
  static std::string row_at(int row) {
    const int y = 48 + 16 * row;
    // A row that is not drawn gives two zero characters, not an empty string, and the reveal test
    // compares against exactly that.
    return {static_cast<char>(black_glyph_at(56, y)), static_cast<char>(black_glyph_at(64, y))};
  }
  static std::vector<std::string> rows() { return {row_at(0), row_at(1), row_at(2)}; }

  static bool arrow_at(int y) { return shows(48, y, 0); }
  // The marks are 8 x 8 at (96, 40) and (104, 40), so these are their bottom-right pixels, the
  // only ones SetUp wrote in the second slot.
  static bool marks_drawn() { return shows(103, 47, 63999) && shows(111, 47, 63999); }
  // The first slot of the male and the female mark.
  static std::vector<unsigned short> mark_colors() {
    return {new_character_screen::_male_symbol._swapped_colors[0],
            new_character_screen::_female_symbol._swapped_colors[0]};
  }
  // The persona whose miniature the figure shows: the shade pixel in its top row.
  static int figure_persona() {
    // The middle pixel gives the current skin, so the search works for any skin colour. The result
    // is 0 when none of the six top-row pixels differs from it.
    const drawing::rgb skin = at(figure_x + 8, figure_y + 8);
    for (int p = 1; p <= 6; ++p)
      if (at(figure_x + p, figure_y) != skin) return p;
    return 0;
  }
  static unsigned short figure_skin() { return new_character_screen::_figure._sprite._swapped_colors[2]; }
};

TEST_F(NewCharacterScreen, TheRevealShowsTheSceneThenTheMarksAndRowsThenTheFigure) {
  // Another piece plays first, so that finding music 0 afterwards proves that opening the screen
  // changed it.
  audio::play_music(6, 0);
  ASSERT_EQ(audio::_music_id, 6);
  open();
  EXPECT_EQ(audio::_music_id, 0);
  EXPECT_EQ(_gui_::screen::_id, 9);
  for (int updates = 0; updates <= new_character_screen::reveal_frames; ++updates) {
    if (updates > 0) frame();
    // Pass 0 looks at the screen before any update. frame() would update it, so the picture is
    // cleared and drawn by hand.
    if (updates == 0) {
      fill_picture({0, 0, 0});
      _gui_::screen::draw();
    }
    SCOPED_TRACE(updates);
    // Always: the background, the central square, the black hint bar.
    EXPECT_TRUE(shows(20, 120, background));
    EXPECT_TRUE(shows(50, 90, blue));
    for (int x : {0, 60, 159}) EXPECT_TRUE(shows(x, 0, 0) && shows(x, 7, 0)) << x;
    EXPECT_TRUE(shows(0, 8, background));
    // The marks, rows and arrow come with the fifth update and the figure with the fifteenth. Each
    // pass checks both what is there and what is still missing, so appearing a frame early fails
    // as well.
    const bool marks = updates >= 5, figure = updates >= 15;
    EXPECT_EQ(marks_drawn(), marks);
    EXPECT_EQ(arrow_at(48), marks);
    EXPECT_EQ(rows(), marks ? (std::vector<std::string>{"JR", "MR", "SR"}) : std::vector<std::string>(3, std::string(2, '\0')));
    EXPECT_EQ(shows(figure_x + 8, figure_y + 8, skin_1), figure);
  }
  EXPECT_EQ(mark_colors(), (std::vector<unsigned short>{0, blue}));
  EXPECT_TRUE(shows(96, 40, 0));
  EXPECT_TRUE(shows(104, 40, blue));
  EXPECT_EQ(figure_persona(), 1);
}

TEST_F(NewCharacterScreen, KeysDuringTheRevealOrWhileTheFaderRunsChangeNothing) {
  open();
  const std::vector<SDL_Scancode> keys[] = {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_RIGHT}, {SDL_SCANCODE_BACKSPACE},
                                            {SDL_SCANCODE_X}};
  // Cycles through the four keys, so every frame of the reveal, the last one included, has a key
  // to ignore.
  for (int i = 0; i < new_character_screen::reveal_frames; ++i) frame(keys[i % 4]);
  // The reveal is over by now, so only the running fader can be what holds the keys back.
  screen_fader->_running = true;
  for (const auto& k : keys) frame(k);
  screen_fader->_running = false;
  EXPECT_EQ(new_character_screen::_persona, 1);
  EXPECT_EQ(new_character_screen::_skin_color, 1);
  EXPECT_FALSE(new_character_screen::_cfm_dialog);
  EXPECT_EQ(sounds, sounds_t{});
  // The same key works once the fader stops, which shows that the screen was ready and the earlier
  // keys were really ignored.
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(new_character_screen::_persona, 2);
}

TEST_F(NewCharacterScreen, ArrowsChooseAgeAndGenderAndBackspaceTheSkin) {
  struct step {
    SDL_Scancode key;
    int persona;
    int arrow_y;
    sounds_t sounds;
  };
  const sounds_t row_sound = {{1, 19, 8}};
  // Ages wrap within the gender and sound; the gender keeps the age and is silent.
  const step steps[] = {
      {SDL_SCANCODE_UP, 3, 80, row_sound},   {SDL_SCANCODE_UP, 2, 64, row_sound},
      {SDL_SCANCODE_UP, 1, 48, row_sound},   {SDL_SCANCODE_DOWN, 2, 64, row_sound},
      {SDL_SCANCODE_RIGHT, 5, 64, {}},       {SDL_SCANCODE_DOWN, 6, 80, row_sound},
      {SDL_SCANCODE_DOWN, 4, 48, row_sound}, {SDL_SCANCODE_LEFT, 1, 48, {}},
      {SDL_SCANCODE_RIGHT, 4, 48, {}},       {SDL_SCANCODE_UP, 6, 80, row_sound},
  };
  open_revealed();
  for (const step& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + " to " + std::to_string(s.persona));
    frame({s.key});
    EXPECT_EQ(new_character_screen::_persona, s.persona);
    // The choice reaches the cached profile with every step, not only when it is confirmed.
    EXPECT_EQ(cache._data._client_prof._prod, 189 + s.persona);
    EXPECT_EQ(new_character_screen::_cursor._dst_rect._y, s.arrow_y);
    for (int y : {48, 64, 80}) EXPECT_EQ(arrow_at(y), y == s.arrow_y) << y;
    const bool male = s.persona <= 3;
    EXPECT_EQ(rows(), male ? (std::vector<std::string>{"JR", "MR", "SR"}) : (std::vector<std::string>{"JR", "MS", "EM"}));
    EXPECT_EQ(mark_colors(), male ? (std::vector<unsigned short>{0, blue}) : (std::vector<unsigned short>{blue, 0}));
    EXPECT_TRUE(shows(96, 40, male ? 0 : blue) && shows(104, 40, male ? blue : 0));
    EXPECT_EQ(figure_persona(), s.persona);
    EXPECT_EQ(sounds, s.sounds);
    sounds.clear();
  }
  // The list starts with skin 2 because the screen opens on skin 1; the third press wraps back to
  // it. The persona stays at 6, where the steps above ended.
  for (unsigned short skin : {skin_2, skin_3, skin_1}) {
    frame({SDL_SCANCODE_BACKSPACE});
    EXPECT_EQ(figure_skin(), skin);
    EXPECT_TRUE(shows(figure_x + 8, figure_y + 8, skin)) << skin;
    EXPECT_EQ(figure_persona(), 6);
  }
  EXPECT_EQ(new_character_screen::_skin_color, 1);
  EXPECT_EQ(sounds, sounds_t{});
}

TEST_F(NewCharacterScreen, SkinsGiveTheFiguresShadeAndSkin) {
  open_revealed();
  // 0 and 4 are out of range and fall back to skin 1. 0 follows 3 so that the fallback has to
  // change the colours instead of finding them already right.
  for (int skin : {1, 2, 3, 0, 4}) {
    new_character_screen::set_skin_color(skin);
    const int as = skin == 2 || skin == 3 ? skin : 1;
    const unsigned short* c = new_character_screen::_figure._sprite._root_colors;
    EXPECT_EQ(std::vector<unsigned short>(c, c + 4),
              (std::vector<unsigned short>{0, shade[as], as == 1 ? skin_1 : as == 2 ? skin_2 : skin_3, 64001}))
        << skin;
  }
}

TEST_F(NewCharacterScreen, XAsksIsThatYouAndZOrNoCloseTheQuestion) {
  for (int language : {0, 1}) {
    // The framework has already run SetUp once, so each pass first takes that scene down. The last
    // scene is left for the framework's own TearDown.
    TearDown();
    SetUp();
    cache._language = language;
    open_revealed();
    for (SDL_Scancode closer : {SDL_SCANCODE_Z, SDL_SCANCODE_X}) {
      frame({SDL_SCANCODE_X});
      EXPECT_EQ(sounds, (sounds_t{{1, 20, 8}}));
      sounds.clear();
      ASSERT_TRUE(new_character_screen::_cfm_dialog);
      ASSERT_TRUE(new_character_screen::_qck_dialog);
      // The answer box ends at x = 160 and at y = 96, where the question box begins; that one
      // fills the full width down to y = 144.
      EXPECT_EQ(new_character_screen::_cfm_dialog->_rect._rect, (__nvn_rect<int>{112, 64, 48, 32}));
      EXPECT_EQ(new_character_screen::_cfm_dialog->_pos, 0);
      EXPECT_EQ(new_character_screen::_qck_dialog->_rect._rect, (__nvn_rect<int>{0, 96, 160, 48}));
      // Swedish letters are single bytes here, as line_at() reads one code per glyph. The hex
      // escape ends before the r because r is not a hex digit.
      EXPECT_EQ(line_at(8, 112), language == 0 ? "Is that you?" : "\xC4r det du?");
      EXPECT_EQ(line_at(128, 72), language == 0 ? "YES" : "JA");
      // The age arrow is hidden while the question is open, leaving the blue square in its place.
      EXPECT_FALSE(arrow_at(48));
      EXPECT_TRUE(shows(48, 48, blue));
      // Keys other than the box's go nowhere.
      frame({SDL_SCANCODE_RIGHT});
      frame({SDL_SCANCODE_BACKSPACE});
      EXPECT_EQ(new_character_screen::_persona, 1);
      EXPECT_EQ(new_character_screen::_skin_color, 1);
      // X takes the line the box's cursor is on, which is YES at first, so it must move down to
      // NO. Z closes the question from either line and is tried from YES.
      if (closer == SDL_SCANCODE_X) frame({SDL_SCANCODE_DOWN});
      EXPECT_EQ(new_character_screen::_cfm_dialog->_pos, closer == SDL_SCANCODE_X ? 1 : 0);
      frame({closer});
      EXPECT_FALSE(new_character_screen::_cfm_dialog);
      EXPECT_FALSE(new_character_screen::_qck_dialog);
      EXPECT_EQ(sounds, (sounds_t{{1, 16, 8}}));
      sounds.clear();
      EXPECT_TRUE(arrow_at(48));
    }
    EXPECT_EQ(_gui_::screen::_id, 9);
  }
}

TEST_F(NewCharacterScreen, YesRecordsTheChoiceFadesThroughSevenEightNineAndStartsTheIntroduction) {
  open_revealed();
  // RIGHT goes from persona 1 to 4, DOWN on to 5, and BACKSPACE picks skin 2.
  frame({SDL_SCANCODE_RIGHT});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_BACKSPACE});
  frame({SDL_SCANCODE_X});
  // The steps above already stored the product. Clearing it proves that YES writes it again: 189 +
  // 5 = 194.
  cache._data._client_prof._prod = 0;
  sounds.clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sounds, (sounds_t{{1, 15, 8}}));
  EXPECT_EQ(cache._data._client_prof._prod, 194);
  EXPECT_EQ(slots[0][0], 5);
  EXPECT_EQ(slots[0][1], 2);
  // The update of the YES frame is the first; level 8 comes on the sixth and 9 on the twelfth.
  std::vector<int> levels;
  for (int update = 1; update <= 12; ++update) {
    // The YES frame above was update 1, so no frame is run for it here. The others feed Z on even
    // updates and X on odd ones, to show that neither closes nor repeats the confirmation.
    if (update > 1) frame({update % 2 ? SDL_SCANCODE_X : SDL_SCANCODE_Z});
    levels.push_back(new_character_screen::_color_swap);
    // The twelfth update closes the screen, so its state is checked after the loop instead.
    if (update < 12) {
      SCOPED_TRACE(update);
      EXPECT_EQ(_gui_::screen::_id, 9);
      EXPECT_EQ(cache._color_swap, new_character_screen::_color_swap);
      EXPECT_EQ(new_character_screen::_background._swap_state, new_character_screen::_color_swap);
      EXPECT_TRUE(new_character_screen::_cfm_dialog);  // the confirmation stays through the fade
      EXPECT_EQ(new_character_screen::_cursor._swapped_colors[2], 64001);
      EXPECT_TRUE(events.empty());
    }
  }
  EXPECT_EQ(levels, (std::vector<int>{7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 9}));
  // The background keeps the last level, while the cache's own swap is back at 0 for whatever is
  // drawn next.
  EXPECT_EQ(new_character_screen::_background._swap_state, 9);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_FALSE(new_character_screen::_cfm_dialog);
  EXPECT_FALSE(new_character_screen::_qck_dialog);
  EXPECT_EQ(cache._color_swap, 0);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.at(events.size() - 1)._group, 1);
  EXPECT_EQ(events.at(events.size() - 1)._id, 31);  // the introduction ends on the name screen
  // Keys in the fade neither sounded nor restarted it.
  EXPECT_EQ(sounds, (sounds_t{{1, 15, 8}}));
  EXPECT_EQ(slots[0][0], 5);
  EXPECT_EQ(slots[0][1], 2);
  EXPECT_EQ(outgoing_packet()._len, 0);  // the screen sends nothing
}

}  // namespace GLIMMERKIN_TEST_FILE
