// The on-screen keyboard built in each mode, its keys fed frame by frame and its picture read back.
#include "gui/components/on_screen_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;
using sounds_t = std::vector<sound>;

// A character's position in these strings is its key's index, in 4 rows of 9. Index 26 is the 0 in
// the upper-case layout and the blank in the lower-case one.
constexpr char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char lower[] = "abcdefghijklmnopqrstuvwxyz -?!&()/.,";
constexpr unsigned short mark = 50752;  // colour slot 2 of the dialogue colours

// Key 26 is in column 8 of row 2, which gives (144, 96).
int key_x(int k) { return 16 + 16 * (k % 9); }
int key_y(int k) { return 64 + 16 * (k / 9); }

class Keyboard : public toolkit::scene {
 protected:
  std::unique_ptr<on_screen_keyboard> kb;

  void SetUp() override {
    toolkit::scene::SetUp();
    // The tests expect sound 11 from X on a grid key and sound 13 from Z, so both get a short
    // file.
    for (int id : {11, 13}) write_file(audio_file_paths[id], wav_file(20));
    toolkit::write_keyboard_images();
  }
  void TearDown() override {
    kb.reset();
    toolkit::scene::TearDown();
  }

  // Replaces the keyboard of an earlier build, so one test can try many cases. The picture is
  // drawn at once and can be read before a frame has run.
  void build(int mode, int max, const char* text = nullptr) {
    kb = std::make_unique<on_screen_keyboard>(mode, max, text);
    draw();
  }
  void draw() {
    fill_picture({0, 0, 0});
    kb->draw();
  }

  // One frame: the key goes down, input, the key comes up, update, draw. Returns the input's answer.
  int frame(SDL_Scancode k = SDL_SCANCODE_UNKNOWN) {
    tick();
    if (k != SDL_SCANCODE_UNKNOWN) press(k);
    const int answer = kb->input();
    // The key comes up within the same frame, so the next frame() with it is a new press. frames()
    // and walk_to() count on one step for each call.
    if (k != SDL_SCANCODE_UNKNOWN) release(k);
    kb->update(1);
    draw();
    record_sounds();
    return answer;
  }
  void frames(SDL_Scancode k, int n) {
    for (int i = 0; i < n; ++i) frame(k);
  }
  // From key 0, the selector walked onto key k.
  void walk_to(int k) {
    // Key 26 takes 8 steps right and 2 down. The count holds only from key 0, so a walk needs a
    // newly built keyboard or a selector still at the start.
    frames(SDL_SCANCODE_RIGHT, k % 9);
    frames(SDL_SCANCODE_DOWN, k / 9);
  }

  static bool marked(int x, int y) { return at(x, y) == drawing::colour_of(mark); }
  static bool selector_at(int x, int y) { return marked(x + 7, y + 7); }
  // The mark of the wide form is at 14 in the sheet and 6 pixels into the left part. The right
  // part stands 16 pixels further on and has its mark 7 pixels in, hence x + 23.
  static bool shift_selector_at(int x, int y) { return marked(x + 6, y + 7) && marked(x + 8 + 15, y + 7); }
  // Where the selector's left part stands for an index.
  static std::pair<int, int> place(int idx) {
    // 40 is SHIFT, 42 SPACE and 43 END, all in the row under the grid.
    if (idx >= 36) return {idx == 40 ? 80 : idx == 42 ? 128 : 144, 128};
    return {key_x(idx), key_y(idx)};
  }
  // Drawn with the selector shown, whatever its blink.
  void draw_shown() {
    // Setting both parts to 8 pixels high brings them into this one picture without running a
    // frame, so the keyboard's counters do not move on.
    kb->_cursor_l._dst_rect._h = kb->_cursor_r._dst_rect._h = 8;
    draw();
  }
  static bool selector_shown() {
    for (int k = 0; k < 36; ++k)
      if (selector_at(key_x(k), key_y(k))) return true;
    return selector_at(128, 128) || selector_at(144, 128) || shift_selector_at(80, 128);
  }
  static std::string typed() { return input_str; }
};

TEST_F(Keyboard, EveryKeySitsOnItsGridPlaceInBothLayouts) {
  build(0, 36);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(glyph_at(key_x(k), key_y(k)), upper[k]) << "upper-case key " << k;
  EXPECT_TRUE(marked(81, 128)) << "the SHIFT key in its upper-case form";
  // W switches the case and answers 0, while X answers the index of the key it pressed.
  EXPECT_EQ(frame(SDL_SCANCODE_W), 0);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(glyph_at(key_x(k), key_y(k)), lower[k]) << "lower-case key " << k;
  EXPECT_EQ(glyph_at(key_x(26), key_y(26)), ' ') << "the blank key";
  EXPECT_TRUE(marked(80, 128));
  EXPECT_FALSE(marked(81, 128));
  // The blank key types a space, as SPACE and Q do.
  walk_to(26);
  EXPECT_EQ(frame(SDL_SCANCODE_X), 26);
  EXPECT_EQ(frame(SDL_SCANCODE_Q), 0);
  // From key 26 down to 35, down again to END, then left to SPACE.
  frames(SDL_SCANCODE_DOWN, 2);
  frame(SDL_SCANCODE_LEFT);
  ASSERT_EQ(kb->_cursor_idx, on_screen_keyboard::SPACE);
  EXPECT_EQ(frame(SDL_SCANCODE_X), on_screen_keyboard::SPACE);
  EXPECT_EQ(typed(), "   ");
  EXPECT_EQ(sounds, (sounds_t{{0, 11, 8}})) << "only a grid key sounds";
}

TEST_F(Keyboard, TheSelectorFollowsItsTable) {
  struct move {
    int from;  // a grid index or 40, 42, 43
    SDL_Scancode key;
    int to;
  };
  // Rows wrap sideways, as 9 to 17, but the top row does not wrap upwards. Down from the last row
  // depends on the column: 27 and 32 reach SHIFT, 33 and 34 SPACE, 35 END. The way back up goes to
  // a fixed key, so down and up from 27 ends on 31.
  const move moves[] = {
      {0, SDL_SCANCODE_UP, 0},      {4, SDL_SCANCODE_UP, 4},         {13, SDL_SCANCODE_UP, 4},
      {13, SDL_SCANCODE_DOWN, 22},  {9, SDL_SCANCODE_LEFT, 17},      {17, SDL_SCANCODE_RIGHT, 9},
      {29, SDL_SCANCODE_UP, 20},    {27, SDL_SCANCODE_LEFT, 35},     {35, SDL_SCANCODE_RIGHT, 27},
      {27, SDL_SCANCODE_DOWN, 40},  {32, SDL_SCANCODE_DOWN, 40},     {33, SDL_SCANCODE_DOWN, 42},
      {34, SDL_SCANCODE_DOWN, 42},  {35, SDL_SCANCODE_DOWN, 43},     {40, SDL_SCANCODE_UP, 31},
      {40, SDL_SCANCODE_RIGHT, 42}, {40, SDL_SCANCODE_LEFT, 40},     {40, SDL_SCANCODE_DOWN, 40},
      {42, SDL_SCANCODE_UP, 34},    {42, SDL_SCANCODE_LEFT, 40},     {42, SDL_SCANCODE_RIGHT, 43},
      {43, SDL_SCANCODE_UP, 35},    {43, SDL_SCANCODE_LEFT, 42},     {43, SDL_SCANCODE_RIGHT, 43},
      {43, SDL_SCANCODE_DOWN, 43},
  };
  for (const move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.from << " by key " << m.key);
    build(0, 36);
    if (m.from < 36) {
      walk_to(m.from);
    } else {
      // Each of the three lower keys is entered from a grid key that leads down to it.
      walk_to(m.from == 40 ? 27 : m.from == 42 ? 33 : 35);
      frame(SDL_SCANCODE_DOWN);
    }
    ASSERT_EQ(kb->_cursor_idx, m.from);
    frame(m.key);
    EXPECT_EQ(kb->_cursor_idx, m.to);
    EXPECT_EQ(std::make_pair(kb->_cursor_l._dst_rect._x, kb->_cursor_l._dst_rect._y), place(m.to));
  }
  // On SHIFT the selector takes its wide form over the key; on SPACE and END its plain one.
  build(0, 36);
  walk_to(27);
  frame(SDL_SCANCODE_DOWN);
  draw_shown();
  EXPECT_TRUE(shift_selector_at(80, 128));
  EXPECT_FALSE(selector_at(80, 128));
  frame(SDL_SCANCODE_RIGHT);
  draw_shown();
  EXPECT_TRUE(selector_at(128, 128));
  // The wide form had its right mark here, so it must be gone once the plain form is back.
  EXPECT_FALSE(marked(80 + 8 + 15, 128 + 7));
  frame(SDL_SCANCODE_RIGHT);
  draw_shown();
  EXPECT_TRUE(selector_at(144, 128));
}

TEST_F(Keyboard, TheReturnCodes) {
  build(0, 36, "AB");
  walk_to(12);
  EXPECT_EQ(frame(SDL_SCANCODE_BACKSPACE), 12) << "the index it left";
  EXPECT_EQ(kb->_cursor_idx, on_screen_keyboard::END);
  EXPECT_EQ(frame(SDL_SCANCODE_BACKSPACE), 43);
  EXPECT_EQ(frame(SDL_SCANCODE_X), 43) << "X on END";
  // Two steps left lead from END over SPACE to SHIFT.
  frames(SDL_SCANCODE_LEFT, 2);
  EXPECT_EQ(frame(SDL_SCANCODE_X), 40) << "X on SHIFT";
  EXPECT_FALSE(kb->_uppercase);
  EXPECT_EQ(frame(SDL_SCANCODE_X), 40);
  EXPECT_TRUE(kb->_uppercase);
  frame(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(frame(SDL_SCANCODE_X), 42) << "X on SPACE";
  EXPECT_EQ(typed(), "AB ");
  EXPECT_EQ(frame(SDL_SCANCODE_UP), 0);
  // The 26 letters come first in the upper-case layout, so key 34 types 8.
  EXPECT_EQ(frame(SDL_SCANCODE_X), 34) << "X on a key";
  EXPECT_EQ(typed(), "AB 8");
  EXPECT_EQ(frame(SDL_SCANCODE_A), 0);
  // One sound for the whole run: moves, Backspace and X on END, SHIFT or SPACE are silent.
  EXPECT_EQ(sounds, (sounds_t{{0, 11, 8}}));

  // Z on an empty text: END, then END taken in the counter and hash modes; nothing in the title and
  // code modes. Every Z sounds.
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    build(mode, 12, "A");
    sounds.clear();
    walk_to(4);
    EXPECT_EQ(frame(SDL_SCANCODE_Z), 0);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(kb->_cursor_idx, 4);
    // The first Z removes the A in every mode. In modes 0 and 3 the second one moves to END and
    // the third takes it, answering 43. In modes 1 and 2 the selector stays on key 4 and the
    // answer stays 0.
    const bool ends = mode == 0 || mode == 3;
    EXPECT_EQ(frame(SDL_SCANCODE_Z), 0);
    EXPECT_EQ(kb->_cursor_idx, ends ? 43 : 4);
    EXPECT_EQ(frame(SDL_SCANCODE_Z), ends ? 43 : 0);
    EXPECT_EQ(sounds, sounds_t(3, sound{0, 13, 8}));
  }
}

TEST_F(Keyboard, EveryMoveFlipsTheSelectorWhichBlinksThreeAndThreeAndTheBeamSeventeen) {
  build(0, 36);
  std::string selector, beam;
  for (int i = 0; i < 12; ++i) {
    frame();
    selector += selector_at(16, 64) ? '1' : '0';
  }
  // Phases last 3 frames, but the first has only 2 left once frames are recorded: 2 shown, 3
  // hidden, 3 shown, 3 hidden, 1 shown.
  EXPECT_EQ(selector, "110001110001");
  // The selector has just come on and would stay for two more frames, so it is the move that hides
  // it.
  frame(SDL_SCANCODE_RIGHT);
  EXPECT_FALSE(selector_shown()) << "hidden by the move";
  frame(SDL_SCANCODE_LEFT);
  EXPECT_TRUE(selector_at(16, 64)) << "shown by the next";
  frame(SDL_SCANCODE_RIGHT);
  frame(SDL_SCANCODE_RIGHT);
  EXPECT_TRUE(selector_at(key_x(2), key_y(2)));

  build(0, 36);
  for (int i = 0; i < 36; ++i) {
    frame();
    beam += glyph_at(16, 48) == '_' ? '1' : '0';
  }
  // The beam's phases last 17 frames, the first again one short: 16 + 17 + 3 = 36.
  EXPECT_EQ(beam, std::string(16, '1') + std::string(17, '0') + std::string(3, '1'));
}

TEST_F(Keyboard, TheCounterModeFillsTwoRowsUnderItsCounter) {
  build(0, 36);
  // Five characters of 8 pixels end at the right edge: 160 - 40 = 120.
  EXPECT_EQ(line_at(120, 0), "00/36");
  EXPECT_EQ(glyph_at(16, 48), '_');
  build(0, 36, "HELLO");
  EXPECT_EQ(line_at(120, 0), "05/36");
  EXPECT_EQ(line_at(16, 48), "HELLO_") << "the beam after the text";
  build(0, 36, "ABCDEFGHIJKLMNOPQ");
  // Key 17 is the R, so one press adds the eighteenth character and fills the row.
  walk_to(17);
  frame(SDL_SCANCODE_X);
  EXPECT_EQ(line_at(16, 40), "ABCDEFGHIJKLMNOPQR") << "a full row rises 8 pixels";
  EXPECT_EQ(line_at(16, 48), "_") << "the beam at the start of the next row";
  // These presses bring the text to 35 characters with the selector still on R. Only the press
  // that reaches the maximum sends it to END.
  for (int i = 0; i < 17; ++i) frame(SDL_SCANCODE_X);
  EXPECT_EQ(kb->_cursor_idx, 17);
  frame(SDL_SCANCODE_X);
  EXPECT_EQ(kb->_cursor_idx, on_screen_keyboard::END) << "the 36th character";
  EXPECT_EQ(line_at(120, 0), "36/36");
  EXPECT_EQ(line_at(16, 40), "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(line_at(16, 48), std::string(18, 'R'));
  // 40 frames are longer than the beam's full period of 34, so a beam that was only hidden for a
  // while would show up.
  for (int i = 0; i < 40; ++i) {
    frame();
    ASSERT_NE(glyph_at(16, 56), '_') << "no beam on a full text";
  }
  // A full text: X on a key sounds and changes nothing.
  frame(SDL_SCANCODE_UP);
  sounds.clear();
  EXPECT_EQ(frame(SDL_SCANCODE_X), 35);
  EXPECT_EQ(typed().size(), 36u);
  EXPECT_EQ(kb->_cursor_idx, 35);
  EXPECT_EQ(sounds, (sounds_t{{0, 11, 8}}));

  const struct {
    int length, max;
    const char* counter;
  } counters[] = {{0, 36, "00/36"}, {9, 54, "09/54"}, {12, 12, "12/12"}, {3, 7, "03/07"}, {0, 1, "00/01"}};
  for (const auto& c : counters) {
    build(0, c.max, std::string(static_cast<size_t>(c.length), 'A').c_str());
    EXPECT_EQ(line_at(160 - 8 * static_cast<int>(std::string(c.counter).size()), 0), c.counter);
  }
}

TEST_F(Keyboard, TheTitleModeShowsPlaceHoldersThatNeverBlink) {
  build(1, 7, "ABC");
  EXPECT_EQ(line_at(16, 16), "ENTER NAME:");
  // The next free place is marked in the text's own row, the later ones 3 pixels lower, so
  // line_at() reads just one. With a maximum of 7 the last place is at x 64, and 72 must stay
  // empty.
  EXPECT_EQ(line_at(16, 32), "ABC_");
  for (int i = 0; i < 40; ++i) {
    frame();
    ASSERT_EQ(glyph_at(40, 32), '_') << "frame " << i;
    for (int x : {48, 56, 64}) ASSERT_EQ(glyph_at(x, 35), '_') << "frame " << i;
    ASSERT_EQ(glyph_at(72, 35), 0);
  }
  EXPECT_EQ(line_at(120, 0), "") << "no counter";
}

TEST_F(Keyboard, TheHashAndCodeModesShowGroupsOfFour) {
  build(3, 12, "123456789012");
  EXPECT_EQ(line_at(16, 16), "FRIEND CODE:");
  // The # is character 0 and a blank follows each full group, so the blanks are characters 5 and
  // 10, drawn at x 56 and 96.
  EXPECT_EQ(std::string(kb->_user_input[0]._symbols, static_cast<size_t>(kb->_user_input[0]._len)), "#1234 5678 9012");
  EXPECT_EQ(line_at(16, 32).substr(0, 5), "#1234");
  EXPECT_EQ(glyph_at(56, 32), '<') << "the separator over the blank";
  EXPECT_EQ(glyph_at(96, 32), '<');
  EXPECT_EQ(glyph_at(64, 32), '5');
  EXPECT_EQ(glyph_at(104, 32), '9');
  EXPECT_EQ(at(130, 39), drawing::colour_of(31145)) << "the bar";
  EXPECT_EQ(at(20, 39), drawing::colour_of(0));

  build(2, 12, "ABCDEF");
  EXPECT_EQ(line_at(16, 16), "ENTER CODE:");
  // Place-holders for positions 6 to 11, after a blank for each full group of four.
  EXPECT_EQ(line_at(16, 32), "ABCD EF_");
  // Each full group adds one blank before a place: position 7 is at 16 + 8 * 8 = 80, position 8 at
  // 16 + 8 * 10 = 96.
  for (int i : {7, 8, 9, 10, 11}) EXPECT_EQ(glyph_at(16 + 8 * (i + i / 4), 35), '_') << i;
  // The third frame is the first hidden one in the selector's blink.
  frames(SDL_SCANCODE_UNKNOWN, 3);
  EXPECT_EQ(line_at(16, 32), "ABCD EF") << "they blink with the selector";
}

TEST_F(Keyboard, SnappingSelectsTheKeyOfTheLastCharacterTheUpperCaseFirst) {
  const struct {
    const char* text;
    int key;
  } cases[] = {{"A?", 28}, {"x0", 26}, {"Az", 25}, {"", 0}, {"Q ", 26}, {"b", 1}, {"B", 1}, {",", 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    build(0, 36, c.text);
    frame(SDL_SCANCODE_W);
    // The selector is moved off key 0 first, so the empty text shows a real return to it. The 0
    // and the blank share key 26, each found in its own layout.
    walk_to(13);
    kb->snap_to_last_key();
    EXPECT_EQ(kb->_cursor_idx, c.key);
    EXPECT_FALSE(kb->_uppercase) << "the case stays";
  }
}

TEST_F(Keyboard, StartingTextsMaximumsAndModesStayBounded) {
  std::string bytes;
  // The remainder runs from 0 to 254, so no byte is 0 and the text cannot end early. Bytes above
  // 127 occur too.
  for (int i = 0; i < 60; ++i) bytes += static_cast<char>(1 + (i * 37) % 255);
  const struct {
    int mode, max;
    int length;  // of the text taken
  } cases[] = {{0, 0, 1}, {0, 54, 54}, {0, 500, 54}, {7, 20, 20}, {1, 7, 7}, {2, 54, 54}, {3, 54, 54}, {-1, 5, 5}};
  for (const auto& c : cases) {
    for (size_t len : {size_t{0}, size_t{1}, size_t{18}, size_t{53}, size_t{60}}) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " max " << c.max << " text " << len);
      build(c.mode, c.max, bytes.substr(0, len).c_str());
      EXPECT_EQ(kb->_char_max, std::clamp(c.max, 1, 54));
      EXPECT_EQ(kb->_mode, c.mode >= 0 && c.mode <= 3 ? c.mode : 0);
      // A starting text is cut to the clamped maximum: 60 bytes with a maximum of 500 leave 54,
      // and with a maximum of 0 they leave 1.
      EXPECT_EQ(typed(), bytes.substr(0, std::min(len, static_cast<size_t>(c.length))));
      // Typing, spaces, deletion, moves and case changes follow each other, and none of them may
      // push the text past the maximum.
      for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_Q, SDL_SCANCODE_Z, SDL_SCANCODE_DOWN, SDL_SCANCODE_W})
        frames(k, 8);
      EXPECT_LE(typed().size(), static_cast<size_t>(kb->_char_max));
    }
  }
}

TEST_F(Keyboard, ACopyIsAKeyboardOfItsOwn) {
  on_screen_keyboard inert;
  inert.draw();
  EXPECT_FALSE(inert._running);
  {
    on_screen_keyboard made(1, 7, "ANNA");
    inert = made;
  }
  // By now made is destroyed, and inert is overwritten on the next line, so the picture below has
  // to come from what copy holds itself.
  on_screen_keyboard copy = inert;
  inert = on_screen_keyboard();
  fill_picture({0, 0, 0});
  copy.draw();
  EXPECT_TRUE(copy._running);
  EXPECT_EQ(line_at(16, 16), "ENTER NAME:");
  EXPECT_EQ(line_at(16, 32), "ANNA_");
  EXPECT_EQ(glyph_at(key_x(35), key_y(35)), '9');
  copy.exit();
  EXPECT_FALSE(copy._running);
  // exit() empties the typed text as well as stopping the keyboard.
  EXPECT_EQ(typed(), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
