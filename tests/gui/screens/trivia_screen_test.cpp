// The trivia album through its starter: the collected entries arriving as a (4,8) token list through
// the real dispatcher, the rows and picture read from the picture frame by frame, scrolling, the
// card opened and closed by keys, the settings' icons and labels, leaving, and hostile entries.
#include "gui/screens/trivia_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

constexpr int trivia_id = trivia_screen::id;
// The 16-bit colours as the screen's palettes hold them; colour_of turns each into what the
// picture shows before the two are compared.
constexpr unsigned short knob_orange = 63202, label_blue = 226, pad_green = 15329, key_silver = 31145;
constexpr unsigned short blank_colors[4] = {26132, 32656, 32700, 37545};

// (4,8): the count, then each token's id and status.
std::string token_list(const std::vector<int>& ids) {
  using namespace server_bytes;
  // The keyword, the count and then two fields a token: {4, 9} gives 2, 4, 1, 9, 1 after the
  // keyword. The count is taken from the list, so it agrees with the tokens that follow.
  std::string bytes = keyword(4, 8) + i32(static_cast<int>(ids.size()));
  for (int t : ids) bytes += i32(t) + byte(1);
  return bytes;
}
using server_bytes::receive;
using server_bytes::sent;

// v is a palette index, not a colour: 1 takes the first colour of the image's palette. x must stay
// below w, or the pixel lands on a later row.
void put(std::vector<unsigned char>& px, int w, int x, int y, unsigned char v) { px[static_cast<size_t>(y * w + x)] = v; }

// The album's sheet: (0, 0) and the arrow's column white, the knob's top-left in its orange, the English back label's first
// pixel white, the Swedish one's in the strip's blue; each picture layer a pixel in its second colour
// (layer 1 at (2, 2), layer 2 at (3, 2)), the blank picture's first layer its four colours from (2, 2);
// a frame of one pixel; the icons filled in their first colour.
void write_album_images() {
  // The code font of the scene, its glyphs in their first colour: the album's rows and the card's
  // texts take white as their first colour only.
  std::vector<unsigned char> font(248 * 144, 0);
  // Glyphs stand 31 to a row in cells of 8 x 16. 'A', code 65, is at column 3, row 2, so its
  // corner is (24, 32); the last, 255, begins at (56, 128), inside the 248 x 144 sheet.
  for (int c = 1; c < 256; ++c) {
    const int x = (c % 31) * 8, y = (c / 31) * 16;
    // The corner is lit whatever the code, which tells a glyph from an empty cell. The eight
    // pixels below it spell the code's bits: for 'A' the first and the seventh, so text can be
    // read back from the picture.
    put(font, 248, x, y, 1);
    for (int bit = 0; bit < 8; ++bit)
      if (c & (1 << bit)) put(font, 248, x + bit, y + 1, 1);
  }
  pixel_kit::write_image("font/standard.bmp", 248, 144, font);
  std::vector<unsigned char> sheet(160 * 152, 0);
  put(sheet, 160, 0, 0, 4);
  put(sheet, 160, 0, 144, 2);
  // This pixel of the English label is looked for at (30, 136), eight to the right of its place on
  // the sheet; the blue one at (29, 144) is looked for at (29, 136).
  put(sheet, 160, 22, 136, 4);
  put(sheet, 160, 29, 144, 2);
  // White over the whole height of the list, so an arrow drawn in colour 0 shows as a dark patch
  // wherever it stands.
  for (int y = 0; y < 144; ++y)
    for (int x = 64; x < 72; ++x) put(sheet, 160, x, y, 4);
  pixel_kit::write_image("dialog/trivia_screen.bmp", 160, 152, sheet);
  std::vector<unsigned char> frame(56 * 48, 0);
  for (int x = 0; x < 56; ++x) put(frame, 56, x, 0, 1);
  pixel_kit::write_image("dialog/picture/black_bars.bmp", 56, 48, frame);
  for (const char* stem : {"trivia_log", "ion_water"}) {
    // Value 2 picks entry 1 of a layer's colour array. The layers mark neighbouring pixels, so
    // neither mark covers the other and both palettes can be checked.
    for (int layer = 1; layer <= 2; ++layer) {
      std::vector<unsigned char> pic(56 * 48, 0);
      put(pic, 56, layer + 1, 2, 2);
      pixel_kit::write_image(("dialog/trivia/" + std::string(stem) + std::to_string(layer) + ".bmp").c_str(), 56, 48,
                             pic);
    }
  }
  std::vector<unsigned char> blank(56 * 48, 0);
  // Values 1 to 4 at x 2 to 5 bring out the whole palette of the layer in one row.
  for (int v = 1; v <= 4; ++v) put(blank, 56, v + 1, 2, static_cast<unsigned char>(v));
  pixel_kit::write_image("dialog/trivia/null1.bmp", 56, 48, blank);
  // One flat value cannot give four different colours, so finding them on the screen shows that
  // this layer does not hide the first.
  pixel_kit::write_image("dialog/trivia/null2.bmp", 56, 48, std::vector<unsigned char>(56 * 48, 1));
  for (const char* icon : {"dialog/symbols/gp_b.bmp", "dialog/symbols/kb_z.bmp"})
    pixel_kit::write_image(icon, 8, 8, std::vector<unsigned char>(64, 1));
  for (const char* icon : {"dialog/symbols/gp_select.bmp", "dialog/symbols/kb_bksp.bmp"})
    pixel_kit::write_image(icon, 24, 8, std::vector<unsigned char>(24 * 8, 1));
  pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
}

// Runs the album through its real starter and dispatcher, then reads the result from the drawn
// picture and the screen's static state. A test usually sends the tokens first, opens the album,
// and advances it a frame at a time with the keys of that frame.
class Album : public toolkit::screen_scene {
 protected:
  _cache_ settings_before;  // the fader's clearing resets the dialogue colours to their defaults

  void SetUp() override {
    toolkit::screen_scene::SetUp();
    settings_before = cache;
    write_album_images();
    trivia_content::init_trivia();
    world_tokens_content::init_tokens();
    tcp_dispatch::init_dataset_ptrs();
    // The collection lives in the shared cache, so it is emptied here; otherwise tokens already
    // held there would fill rows that the tests expect to be placeholders.
    cache._data._tokens.clear();
    start_hub();
  }
  void TearDown() override {
    loading_screen->_mask = 0;  // no fade-in left darkening the next test's texts
    toolkit::screen_scene::TearDown();
    // Tests overwrite titles, ids and file paths in the shared entries; building the table again
    // keeps those changes out of the next test.
    trivia_content::init_trivia();
    // This also undoes the controller and language that the settings test writes.
    cache = settings_before;
  }

  // The album starts a fade-out of its own; the loading screen in front of a deferred start ends
  // it when it releases, as here.
  void open() {
    _gui_::start_trivia_screen(false, nullptr);
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_EQ(_gui_::screen::_id, trivia_id);
    EXPECT_TRUE(screen_fader->_running);
    clear_fader();
  }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(trivia_id, keys); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Opened and past its 15-frame opening.
  void open_ready() {
    open();
    frames(trivia_screen::opening_frames);
  }

  // Rows count from 0 and are 16 pixels apart: row 0 is read at y 16, row 6 at y 112. The text
  // starts at x 72, just right of the arrow's column.
  static std::string row(int i) { return line_at(72, 16 * (i + 1)); }
  // The picture's corner is at (3, 8) on the screen, so the marks at (2, 2) and (3, 2) appear at
  // (5, 10) and (6, 10).
  static bool shows_picture(const trivia& t) {
    return at(5, 10) == colour_of(t._colors1[1]) && at(6, 10) == colour_of(t._colors2[1]);
  }
  static bool shows_blank_picture() {
    for (int i = 0; i < 4; ++i)
      if (at(5 + i, 10) != colour_of(blank_colors[i])) return false;
    return true;
  }
  // The arrow is drawn in colour 0 on the sheet's white column.
  static bool arrow_at_row(int r) { return !white(64, 16 * r) && !white(71, 16 * r + 7) && white(64, 16 * r - 1); }
};

// The request is a length byte of 3 and the keyword (4, 7, 0). The explicit length 4 keeps the
// final zero byte in the expected string. Three further frames would reveal a request repeated
// while the album stays open, and the second pass one that is sent for the first opening alone.
TEST_F(Album, AsksForTheTriviaOnceAnOpening) {
  for (int opening = 0; opening < 2; ++opening) {
    outgoing_packet().clear();
    open_ready();
    frames(3);
    EXPECT_EQ(sent(), std::string("\x03\x04\x07\x00", 4)) << opening;
    frame({SDL_SCANCODE_Z});
    EXPECT_EQ(_gui_::screen::_id, 0);
  }
}

TEST_F(Album, WithoutEntriesEveryRowIsAPlaceholderAndNothingOpens) {
  open_ready();
  frame();
  // Between the twelve checks lie eleven Downs: six take the arrow to the bottom row and five
  // scroll, so placeholders are tried both ways.
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(row(i), "----") << i;
    EXPECT_TRUE(shows_blank_picture());
    frame({SDL_SCANCODE_BACKSPACE});
    EXPECT_EQ(trivia_screen::_trivia_card, nullptr);
    frame({SDL_SCANCODE_DOWN});
  }
}

TEST_F(Album, CollectedEntriesFillTheirSlotsWithTitlesAndPictures) {
  // Token ids are not slot numbers: token 4 brings the entry of slot 1 and token 9 that of slot 4,
  // hence rows 0 and 3.
  receive(token_list({4, 9}));
  trivia_content::_trivia[4]->_title = "ABCDEFGHIJKL";  // twelve letters
  open_ready();
  frame();
  EXPECT_EQ(row(0), "TRIVIA!");
  EXPECT_EQ(row(1), "----");
  EXPECT_EQ(row(3), "ABCDEFGHI") << "the nine letters the list holds";
  EXPECT_TRUE(shows_picture(*trivia_content::_trivia[1]));
  EXPECT_EQ(at(3, 8), colour_of(0)) << "the frame over the picture";
  frame({SDL_SCANCODE_DOWN});
  EXPECT_TRUE(shows_blank_picture());
  frames(1);
  // With the Down above this makes three, from row 1 to row 4.
  for (int i = 0; i < 2; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_TRUE(arrow_at_row(4));
  EXPECT_TRUE(shows_picture(*trivia_content::_trivia[4]));
}

TEST_F(Album, RowsShowFromUpdateTenAndArrowPictureAndKeysFromFifteen) {
  receive(token_list({4}));
  open();
  for (int f = 1; f <= 15; ++f) {
    SCOPED_TRACE(f);
    // Down and Backspace alternate through the opening, and both must be ignored. Frame 15 is a
    // Down too, yet the arrow appears on row 1; the sixteenth frame is the first whose key counts.
    frame({f % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_BACKSPACE});
    EXPECT_TRUE(white(0, 0)) << "the background";
    EXPECT_EQ(at(148, 6), colour_of(knob_orange)) << "the knob at the top";
    EXPECT_EQ(row(0) == "TRIVIA!", f >= 10);
    EXPECT_EQ(arrow_at_row(1), f >= 15);
    EXPECT_EQ(shows_picture(*trivia_content::_trivia[1]), f >= 15);
    EXPECT_EQ(trivia_screen::_trivia_card, nullptr);
  }
  frame({SDL_SCANCODE_DOWN});
  EXPECT_TRUE(arrow_at_row(2)) << "keys count once the opening is over";
}

TEST_F(Album, DownScrollsToTheLastSlotAndUpBack) {
  open_ready();
  for (int r = 2; r <= 7; ++r) {
    frame({SDL_SCANCODE_DOWN});
    EXPECT_TRUE(arrow_at_row(r)) << r;
    EXPECT_EQ(trivia_screen::_scroll_y, 0);
  }
  // More presses than needed: 94 scroll the list and the other 26 must change nothing.
  for (int i = 0; i < 120; ++i) frame({SDL_SCANCODE_DOWN});
  frame();
  EXPECT_EQ(trivia_screen::_scroll_y, 94);
  // The 94 rows scrolled plus the six between the top row and the arrow make 100.
  EXPECT_EQ(trivia_screen::selected_slot(), 100);
  EXPECT_TRUE(arrow_at_row(7));
  EXPECT_EQ(at(148, 118), colour_of(knob_orange)) << "the knob at the bottom";
  EXPECT_TRUE(shows_blank_picture()) << "made again at the end";
  // Going up, the arrow first crosses the visible rows; the list scrolls back once it is at the
  // top.
  for (int i = 0; i < 6; ++i) frame({SDL_SCANCODE_UP});
  EXPECT_TRUE(arrow_at_row(1));
  EXPECT_EQ(trivia_screen::_scroll_y, 94);
  for (int i = 0; i < 120; ++i) frame({SDL_SCANCODE_UP});
  frame();
  EXPECT_EQ(trivia_screen::_scroll_y, 0);
  EXPECT_EQ(at(148, 6), colour_of(knob_orange));
}

TEST_F(Album, TheCardOpensAloneScrollsAndClosesThenZLeaves) {
  receive(token_list({4, 9}));
  open_ready();
  frame({SDL_SCANCODE_BACKSPACE});
  ASSERT_NE(trivia_screen::_trivia_card, nullptr);
  frames(trivia_card::opening_frames);
  EXPECT_FALSE(white(0, 0)) << "the album is hidden";
  EXPECT_EQ(line_at(16, 40), "TRIVIA!");
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(line_at(16, 24), "TRIVIA!") << "scrolled by 16";
  frame({SDL_SCANCODE_UP});
  EXPECT_EQ(line_at(16, 40), "TRIVIA!");
  frame({SDL_SCANCODE_BACKSPACE});
  EXPECT_NE(trivia_screen::_trivia_card, nullptr) << "Backspace does nothing on the card";
  // The first pass closes the card already open. Later passes open a new one and press the closing
  // key on all but the last frame of its opening, where it must do nothing; one frame without keys
  // then completes the opening.
  for (SDL_Scancode close : {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE}) {
    if (!trivia_screen::_trivia_card) {
      frame({SDL_SCANCODE_BACKSPACE});
      for (int i = 0; i < trivia_card::opening_frames - 1; ++i) frame({close});
      ASSERT_NE(trivia_screen::_trivia_card, nullptr) << "keys wait for the card's opening";
      frame();
    }
    frame({close});
    EXPECT_EQ(trivia_screen::_trivia_card, nullptr) << close;
    EXPECT_EQ(_gui_::screen::_id, trivia_id);
    EXPECT_TRUE(white(0, 0)) << "the album again";
  }
  // With no card open, the same key that closed a card now leaves the album.
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
}

// The card pointer is static and outlives the screen, so it must be null after leaving even when
// the same frame asked for a card.
TEST_F(Album, BackspaceAndZInOneFrameLeaveAndKeepNoCard) {
  receive(token_list({4}));
  open_ready();
  frame({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(trivia_screen::_trivia_card, nullptr);
}

TEST_F(Album, SettingsPickTheIconsAndLabels) {
  struct setting {
    char controller, language;
    unsigned short back_icon;
    bool english;
  };
  // All four pairs of controller and language, so that neither setting can be seen to affect the
  // other's part. The icon at x 92 keeps one colour throughout.
  for (const setting s : {setting{0, 0, key_silver, true}, setting{1, 0, pad_green, true},
                          setting{0, 1, key_silver, false}, setting{1, 1, pad_green, false}}) {
    SCOPED_TRACE(testing::Message() << int(s.controller) << int(s.language));
    cache._controller = s.controller;
    cache._language = s.language;
    open();
    frame();
    EXPECT_EQ(at(19, 136), colour_of(s.back_icon));
    EXPECT_EQ(at(92, 136), colour_of(key_silver));
    EXPECT_EQ(white(30, 136), s.english) << "the English label moved 8 right";
    EXPECT_EQ(at(29, 136), colour_of(label_blue)) << "the strip's own label";
    // Closes the album without a key, so the next pass opens it afresh under its own settings.
    trivia_screen::free_and_exit();
  }
}

TEST_F(Album, LeavingShowsTheLoadingScreenAndFadesIn) {
  open_ready();
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  // The timer starts at 14 and fifteen updates of 1 carry it past zero; the fade-in bit in the
  // mask then has the fader started.
  for (int i = 0; i < 15; ++i) loading_screen->update(1);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_TRUE(screen_fader->_running) << "the fade-in";
}

TEST_F(Album, HostileEntriesAreSkippedOrShowTheBlankPicture) {
  for (int bad : {0, 150}) {
    SCOPED_TRACE(bad);
    // Repairs the entry spoiled by the pass before, so each pass tests one bad id.
    trivia_content::init_trivia();
    trivia_content::_trivia[1]->_id = bad;
    receive(token_list({4, 9}));
    // The error line is printed while the album opens, so the capture encloses just that.
    testing::internal::CaptureStdout();
    open_ready();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR\ttrivia entry " + std::to_string(bad)), std::string::npos) << out;
    frame();
    EXPECT_EQ(row(0), "----");
    EXPECT_EQ(row(3), "ION WATER");
    trivia_screen::free_and_exit();
  }
  trivia_content::init_trivia();
  // No picture of this name is written above. The entry itself stays valid, so its title shows
  // while the picture falls back to the blank one.
  trivia_content::_trivia[1]->_filepath = "abc";
  receive(token_list({4}));
  open_ready();
  frame();
  EXPECT_EQ(row(0), "TRIVIA!");
  EXPECT_TRUE(shows_blank_picture());
}

}  // namespace GLIMMERKIN_TEST_FILE
