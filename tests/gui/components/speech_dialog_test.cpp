#include "gui/components/speech_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/trivia_content.h"
#include "game/world/player.h"
#include "norvane/hd_timer.h"
#include "norvane/os/fault_log.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::rgb;
using toolkit::sound;

constexpr int upper_y = 112, lower_y = 128;

class SpeechDialog : public toolkit::scene {
 protected:
  std::unique_ptr<speech_dialog> box;

  void SetUp() override {
    toolkit::scene::SetUp();
    box = std::make_unique<speech_dialog>();
    cache._text_speed = 2;
  }
  void TearDown() override {
    box.reset();
    toolkit::scene::TearDown();
  }

  // As the dialogue controller opens a text.
  void open(const char* text, char flags = speech_dialog::flag_indicator) {
    box->make_dialogue_rectangle(nvn_dir(2));
    box->set_string(text);
    box->_state = speech_dialog::PRINTING;
    box->clear_lines();
    box->reset_letter_num();
    box->start(2, flags, 0, 20);
  }

  // One frame: X goes down when asked, the box takes its input and update, and is drawn over red
  // while it runs. Returns what input() answered.
  bool frame(bool x_down = false) {
    tick();
    if (x_down) press(SDL_SCANCODE_X);
    const bool taken = box->input();
    box->update(1);
    fill_picture({255, 0, 0});
    if (box->running()) box->draw(0, 0);
    record_sounds();
    if (x_down) release(SDL_SCANCODE_X);
    return taken;
  }

  bool waiting() const { return box->_state >= speech_dialog::PAGE_WAIT; }

  // Frames until the box waits for X or closes; false when it never does.
  bool run_to_wait(int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (waiting() || !box->running()) return true;
      frame();
    }
    return false;
  }

  static std::string page() { return line_at(8, upper_y) + "/" + line_at(8, lower_y); }

  // The pages shown, X pressed at each wait, until the box closes.
  std::vector<std::string> pages() {
    std::vector<std::string> shown;
    while (box->running()) {
      if (!run_to_wait() || shown.size() > 20) break;
      if (!box->running()) break;
      shown.push_back(page());
      frame(true);
    }
    return shown;
  }
};

TEST_F(SpeechDialog, LettersAppearOnTheFramesOfTheTextSpeed) {
  struct speed_case {
    int speed, every;
  };
  for (const speed_case c : {speed_case{0, 8}, speed_case{1, 4}, speed_case{2, 2}}) {
    SCOPED_TRACE(c.speed);
    cache._text_speed = c.speed;
    frame_no = 0;
    open("ABCDEFGH");
    std::vector<int> shown_at;
    for (int f = 1; f <= 200; ++f) {
      frame();
      const std::string line = line_at(8, upper_y);
      if (f <= 20) {
        EXPECT_EQ(line, "") << f;
      }
      while (shown_at.size() < line.size()) shown_at.push_back(f);
    }
    ASSERT_EQ(shown_at.size(), 8u);
    EXPECT_EQ(line_at(8, upper_y), "ABCDEFGH");
    const int first = (20 / c.every + 1) * c.every;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shown_at[i], first + i * c.every) << i;
  }
}

TEST_F(SpeechDialog, HoldingXTypesALetterEveryFrameOnceTheLineHasBegun) {
  cache._text_speed = 0;
  open("ABCDEFGH");
  press(SDL_SCANCODE_X);
  std::vector<int> shown_at;
  for (int f = 1; f <= 60; ++f) {
    frame();
    while (shown_at.size() < line_at(8, upper_y).size()) shown_at.push_back(f);
  }
  ASSERT_EQ(shown_at.size(), 8u);
  EXPECT_EQ(shown_at[0], 24);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(shown_at[i], 24 + i) << i;
}

TEST_F(SpeechDialog, TheBellRingsOnceAndLocksTheKeysForSixtyFrames) {
  cache._text_speed = 1;
  open("\x07HELLO");
  for (int f = 1; f <= 21; ++f) frame();
  EXPECT_EQ(sounds, (std::vector<sound>{{0, 14, 24}}));
  run_to_wait();
  ASSERT_TRUE(box->final_letter());
  EXPECT_EQ(line_at(8, upper_y), "HELLO");
  // The lock rung at frame 21 counts sixty frames, the last at frame 81: X is taken by it until
  // then, and the steady indicator waits for it.
  while (frame_no < 79) {
    frame();
    EXPECT_FALSE(white(144, 136)) << frame_no;
  }
  EXPECT_TRUE(frame(true));  // frame 80: X is swallowed
  EXPECT_TRUE(box->running());
  frame();
  EXPECT_TRUE(white(144, 136));
  frame(true);
  EXPECT_FALSE(box->running());
  EXPECT_EQ(sounds.size(), 1u);
}

// A line's bell rings once as the line is about to start, whether or not the update that reaches the
// line also types its first letter: at every text speed, whatever frame the text opens on.
TEST_F(SpeechDialog, TheBellRingsWhateverFrameItsLineStartsOn) {
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"on the first line", "\x07HI"}, {"on the second line", "HI\n\x07HO"}, {"alone", "\x07"}};
  for (const auto& t : texts) {
    for (int speed = 0; speed <= 2; ++speed) {
      for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(std::string("the bell ") + t.name + ", speed " + std::to_string(speed) + ", opened at frame " +
                     std::to_string(offset));
        cache._text_speed = speed;
        frame_no = offset;
        sounds.clear();
        open(t.text);
        ASSERT_TRUE(run_to_wait(400));
        EXPECT_EQ(sounds, (std::vector<sound>{{0, 14, 24}}));
      }
    }
  }
}

// The box counts its lock and its pauses itself, a frame at a time, however it is stepped: by its
// input and update as in the world, by update alone as the match steps it, or twice a frame as an
// entity menu steps it beside the hub. Counted from the bell, the end mark shows 60 frames later, and
// a comma holds the typing 30 frames (X held, the next letter comes on the frame after). A new text,
// or the box cleared, ends a lock that runs.
TEST_F(SpeechDialog, TheLockAndThePausesCountFramesHoweverTheBoxIsStepped) {
  struct stepping {
    const char* name;
    bool input;
    int updates;
  };
  for (const stepping st : {stepping{"input and update", true, 1}, stepping{"update alone", false, 1},
                            stepping{"updated twice a frame", true, 2}}) {
    SCOPED_TRACE(st.name);
    const auto step = [&](bool x_held) {
      tick();
      if (x_held) press(SDL_SCANCODE_X);
      if (st.input) box->input();
      for (int i = 0; i < st.updates; ++i) box->update(1);
      fill_picture({255, 0, 0});
      if (box->running()) box->draw(0, 0);
      record_sounds();
      if (x_held) release(SDL_SCANCODE_X);
    };
    sounds.clear();
    open("\x07HI");
    int bell = 0, mark = 0;
    for (int f = 1; f <= 300 && !mark; ++f) {
      step(false);
      if (!bell && !sounds.empty()) bell = f;
      if (box->final_letter() && white(144, 136)) mark = f;
    }
    ASSERT_NE(bell, 0);
    EXPECT_EQ(mark - bell, speech_dialog::bell_lock);

    open("AB,CDE");
    int comma = 0, next = 0;
    for (int f = 1; f <= 300 && !next; ++f) {
      step(true);
      const std::string line = line_at(8, upper_y);
      if (!comma && line == "AB,") comma = f;
      if (comma && line.size() > 3) next = f;
    }
    ASSERT_NE(comma, 0);
    EXPECT_EQ(next - comma, speech_dialog::comma_pause + 1);

    for (const bool cleared : {false, true}) {
      open("\x07HI");
      for (int f = 1; f <= 300 && !box->_disable_input; ++f) step(false);
      ASSERT_EQ(box->_disable_input, speech_dialog::bell_lock);
      if (cleared) {
        box->clear();
        fill_picture({255, 0, 0});
        box->draw_indicator(0, 0);
        EXPECT_TRUE(white(144, 136)) << "the indicator over the cleared box";
        continue;
      }
      open("OK");
      int shown = 0;
      for (int f = 1; f <= 300 && !shown; ++f) {
        step(false);
        if (box->final_letter() && white(144, 136)) shown = f;
      }
      EXPECT_TRUE(shown && shown < speech_dialog::bell_lock) << "the new text's end mark at frame " << shown;
    }
  }
}

// A menu steps the box besides the hub, twice a frame. A text opened between a frame's two updates
// comes after the box counted that frame: its pause (the 20 frames open() gives it) counts from the
// next frame, as that of a text opened before both updates of the next frame does.
TEST_F(SpeechDialog, ATextOpenedBetweenAFramesTwoUpdatesKeepsItsWholePause) {
  constexpr int pause = 20;
  for (const bool between : {true, false}) {
    SCOPED_TRACE(between ? "opened between the updates" : "opened before the next frame's updates");
    open("OLD");
    ASSERT_TRUE(run_to_wait());
    const int first = frame_no + 1;  // the frame the text opens in between the updates
    int spent = 0;
    for (int f = 0; f <= pause + 5 && !spent; ++f) {
      tick();
      const bool opens = (between && f == 0) || (!between && f == 1);
      if (opens && !between) open("NEW");
      box->update(1);
      if (opens && between) open("NEW");
      box->update(1);
      if (f >= 1 && box->_pause_timer == 0) spent = frame_no;
    }
    EXPECT_EQ(spent - first, pause) << "the frames after the first whose count fell on the pause";
  }
}

TEST_F(SpeechDialog, CommasAndTheLongPauseMarkHoldTheBox) {
  struct pause_case {
    const char* text;
    int hold;  // frames from the comma being shown until the box moves on
  };
  const pause_case cases[] = {
      {"AB,CD", 2 + 30},      {"AB\x97" "CD", 2 + 40}, {"AB,\nCD", 4 + 30},
      {"AB,\x03" "CD", 2},    {"AB,", 2},
  };
  for (const pause_case& c : cases) {
    SCOPED_TRACE(c.text);
    frame_no = 0;
    open(c.text);
    int third = 0;
    while (!third && frame_no < 200) {
      frame();
      if (line_at(8, upper_y).size() == 3) third = frame_no;
    }
    ASSERT_NE(third, 0);
    while (frame_no < 400) {
      frame();
      if (line_at(8, upper_y).size() != 3 || !line_at(8, lower_y).empty() || !box->printing()) break;
    }
    EXPECT_EQ(frame_no - third, c.hold);
  }
}

TEST_F(SpeechDialog, PageBreaksStartNewPages) {
  struct page_case {
    const char* text;
    std::vector<std::string> pages;
  };
  const page_case cases[] = {
      {"AB\x03" "CD", {"AB/", "CD/"}},
      {"AB\nCD\x03" "EF", {"AB/CD", "EF/"}},
      {"AB\nCD\x03\x03" "EF", {"AB/CD", "EF/"}},
      {"AB\x03\x03" "CD", {"AB/", "/", "CD/"}},
      {"AB\x02" "CD", {"AB/", "CD/"}},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.text);
    open(c.text);
    EXPECT_EQ(pages(), c.pages);
  }
}

TEST_F(SpeechDialog, AThirdLineScrollsUpAfterX) {
  open("L1\nL2\nL3");
  ASSERT_TRUE(run_to_wait());
  EXPECT_EQ(box->_state, speech_dialog::LINE_WAIT);
  EXPECT_EQ(page(), "L1/L2");
  while (frame_no % 4 != 0) frame();
  const int x_frame = frame_no + 1;
  frame(true);
  EXPECT_EQ(line_at(8, lower_y), "L2");
  while (frame_no < x_frame + 31) frame();
  EXPECT_EQ(line_at(8, 120), "L2");
  EXPECT_EQ(glyph_at(8, upper_y), 0);  // the upper line is cut away to nothing at mid-scroll
  while (frame_no < x_frame + 62) frame();
  EXPECT_EQ(line_at(8, 113), "L2");
  frame();
  EXPECT_EQ(line_at(8, upper_y), "L2");
  ASSERT_TRUE(run_to_wait());
  EXPECT_EQ(page(), "L2/L3");
  ASSERT_TRUE(box->final_letter());
  for (int i = 0; i < 30; ++i) {
    frame();
    EXPECT_TRUE(white(144, 136)) << i;
  }
  frame(true);
  EXPECT_FALSE(box->running());
  EXPECT_EQ(at(8, upper_y), (rgb{255, 0, 0}));
  EXPECT_EQ(at(100, 100), (rgb{255, 0, 0}));
}

// The frame timer on a clock that moves only by the frames' work and the timer's own sleeps.
struct work_clock {
  static long long now;
  static long long read() { return now; }
  static void sleep(long long ns) { now += ns; }
};
long long work_clock::now = 0;

// At a steady frame rate below 60, from an odd or an even tick count, the scroll still ends in the
// real time it takes at 60: its pulses come from the real frame timer.
TEST_F(SpeechDialog, AScrollEndsAtSteadySlowFrameRates) {
  const hd_clock clock = {work_clock::read, work_clock::sleep};
  const hd_timer::sleep_statistics saved_sleep = hd_timer::_sleep;
  const int saved_ms = hd_timer::_ms;
  constexpr long long frame_ns = 1000000000LL / 60;
  for (int start : {1, 2}) {
    for (int ticks : {1, 2, 4}) {
      SCOPED_TRACE("start " + std::to_string(start) + ", " + std::to_string(ticks) + "-tick frames");
      open("L1\nL2\nL3");
      ASSERT_TRUE(run_to_wait());
      frame(true);
      ASSERT_TRUE(box->_scrolling);
      hd_timer timer(&clock);
      hd_timer::_ms = start;
      timer.init();
      int frames = 0;
      while (box->_scrolling && frames < 600) {
        timer.begin_lap();
        timer.update_syncronizer(0);
        nvl::input::clear();
        box->input();
        box->update(1);
        work_clock::now += frame_ns * ticks - frame_ns / 10;
        timer.end_lap();
        ++frames;
      }
      EXPECT_FALSE(box->_scrolling);
      // Sixteen pulses of the every-fourth-tick flag: 64 ticks.
      EXPECT_NEAR(frames, 64 / ticks, 4);
    }
  }
  hd_timer::_sleep = saved_sleep;
  hd_timer::_ms = saved_ms;
}

TEST_F(SpeechDialog, TheIndicatorBlinksTenFramesInTwentyOneWhileWaiting) {
  for (const char* text : {"AB\x03" "CD", "L1\nL2\nL3"}) {
    SCOPED_TRACE(text);
    open(text);
    ASSERT_TRUE(run_to_wait());
    int lit = 0;
    for (int i = 0; i < 42; ++i) {
      frame();
      lit += white(144, 136);
    }
    EXPECT_EQ(lit, 20);
  }
}

TEST_F(SpeechDialog, KeepBalloonStaysAndIgnoresXUntilCleared) {
  open("ABC", speech_dialog::flag_indicator | speech_dialog::flag_keep_balloon);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(box->running());
  EXPECT_FALSE(box->busy());
  EXPECT_FALSE(frame(true));
  EXPECT_TRUE(box->running());
  EXPECT_EQ(line_at(8, upper_y), "ABC");
  EXPECT_FALSE(white(144, 136));
  box->clear();
  EXPECT_FALSE(box->running());
}

TEST_F(SpeechDialog, ControlBytesExpandToThePlayersValues) {
  trivia_content::init_trivia();
  cache._data._tokens = {{11, 1}, {17, 1}, {9, 0}};
  const size_t cards = get_trivia_entries(cache._data._tokens).size();
  ASSERT_GT(cards, 0u);
  struct expand_case {
    const char* name;
    int persona;
    const char* text;
    std::vector<std::string> pages;
  };
  const expand_case cases[] = {
      {"ANNA", 3, "HI \x06!", {"HI ANNA!/"}},
      {"ABCDEFGHIJ", 3, "ONE\nHI \x06", {"ONE/HI ABCDEFGHIJ"}},
      {"ANNA", 3, "CARDS \x11", {"CARDS " + std::to_string(cards) + "/"}},
      {"ANNA", 3, "\x1A \x1B", {"champ champ/"}},
      {"ANNA", 97, "\x1A", {"NULL/"}},
      {"ANNA", -1, "\x1A", {"NULL/"}},
  };
  // The player without an entity takes its persona from scratch slot 0's first byte.
  char slot[1] = {};
  char* table[1] = {slot};
  char** const saved_pad = cache._scratch_pad;
  cache._scratch_pad = table;
  _player_* const saved_player = player;
  _player_ own;
  player = &own;
  for (const expand_case& c : cases) {
    SCOPED_TRACE(c.text);
    std::strcpy(cache._data._client_prof._name, c.name);
    slot[0] = static_cast<char>(c.persona);
    open(c.text);
    EXPECT_EQ(pages(), c.pages);
  }
  player = saved_player;
  cache._scratch_pad = saved_pad;
}

TEST(Pronouns, EveryCodeHasAWordAndAnAcronym) {
  EXPECT_STREQ(client_pronouns[2], "buddy");
  EXPECT_STREQ(client_pronouns_acronyms[6], "EM");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(std::strlen(client_pronouns_acronyms[i]), 2u) << i;
}

TEST_F(SpeechDialog, StartAndAdvanceSoundsFollowTheFlags) {
  struct sound_case {
    char flags;
    std::vector<sound> at_start, at_advance;
  };
  const sound_case cases[] = {
      {0x10, {{0, 24, 8}}, {}},
      {0x20, {}, {{0, 24, 8}}},
      {0x40, {}, {{0, 10, 8}}},
      {0x60, {}, {{0, 24, 8}}},
  };
  for (const sound_case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    sounds.clear();
    open("AB\x03" "CD", c.flags);
    record_sounds();
    EXPECT_EQ(sounds, c.at_start);
    sounds.clear();
    ASSERT_TRUE(run_to_wait());
    EXPECT_TRUE(sounds.empty());
    frame(true);
    EXPECT_EQ(sounds, c.at_advance);
    ASSERT_TRUE(run_to_wait());
    sounds.clear();
    frame(true);  // closing at the end plays nothing
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(box->running());
  }
}

// Hostile texts: the box types everything up to the cut, with X held and pressed at every wait,
// and every letter shows on some line.
class SpeechDialogHostile : public SpeechDialog {
 protected:
  std::string typed_letters() {
    std::string letters;
    press(SDL_SCANCODE_X);
    for (int guard = 0; box->running() && guard < 200000; ++guard) {
      const int line = box->_line_it;
      const int shown = box->_scroll_enabled || (line & 1) ? 1 : 0;
      tick();
      if (waiting()) press(SDL_SCANCODE_X);
      box->input();
      box->update(1);
      if (guard % 16 == 0) box->draw(0, 0);
      if (box->_line_it != line && line < box->_l && box->_ll[line] > 1)
        letters.append(box->_chrsq[shown]._symbols, static_cast<size_t>(box->_chrsq[shown]._len));
    }
    EXPECT_FALSE(box->running());
    return letters;
  }
};

TEST_F(SpeechDialogHostile, EveryLetterUpToTheCutReachesALine) {
  std::strcpy(cache._data._client_prof._name, "\x06\x06\x06\x06\x06\x06\x06\x06\x06\x06");
  std::string letters_2000;
  for (int i = 0; i < 2000; ++i) letters_2000 += static_cast<char>('A' + i % 26);
  const std::string comma_30 = std::string(29, 'A') + ",BCD\nEF", comma_31 = std::string(30, 'A') + ",BCD\nEF";
  struct hostile_case {
    std::string text, letters;
    bool cut;
  };
  const hostile_case cases[] = {
      {letters_2000, letters_2000.substr(0, 999), true},
      {std::string(50, 'Q'), std::string(50, 'Q'), false},
      {std::string(999, '\n'), "", false},
      {std::string(1500, '\n'), "", true},
      {std::string(999, '\x03'), "", false},
      {comma_30, std::string(29, 'A') + ",BCDEF", false},
      {comma_31, std::string(30, 'A') + ",BCDEF", false},
      {"NAME \x06!", "NAME " + std::string(10, '\x06') + "!", false},
  };
  for (const hostile_case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    testing::internal::CaptureStdout();
    open(c.text.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("ERROR\t") != std::string::npos, c.cut) << out;
    EXPECT_LE(box->_len, speech_dialog::text_limit);
    EXPECT_EQ(typed_letters(), c.letters);
  }
}

// Texts from a server's packet: however many are cut, the packet's walk prints one line for them.
TEST_F(SpeechDialogHostile, TextsCutDuringAWalkAreOneLine) {
  const std::string text(2000, 'Q');
  testing::internal::CaptureStdout();
  open_input_batch();
  for (int i = 0; i < 50; ++i) open(text.c_str());
  close_input_batch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\t(set_string) dialogue text exceeds 999 bytes and is cut. (50 in one packet)\n");
}

// A line runs on after the letters that stand inside the frame from x 8: 18, where the server's
// texts may carry 31 between their breaks.
TEST_F(SpeechDialogHostile, ALongLineRunsOnIntoTheNextLine) {
  open(std::string(50, 'Q').c_str());
  ASSERT_EQ(box->_l, 3);
  EXPECT_EQ(std::string(box->_lines[0]), std::string(18, 'Q'));
  EXPECT_EQ(std::string(box->_lines[1]), std::string(18, 'Q'));
  EXPECT_EQ(std::string(box->_lines[2]), std::string(14, 'Q'));
  // A comma as a line's last letter still pauses after it is shown.
  open((std::string(17, 'A') + ",B").c_str());
  EXPECT_EQ(box->_pause_symbol[0][18], speech_dialog::comma_pause);
  // The first page shows whole inside the frame.
  testing::internal::CaptureStdout();
  open(std::string(31, 'W').c_str());
  ASSERT_TRUE(run_to_wait());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(page(), std::string(18, 'W') + "/" + std::string(13, 'W'));
}

}  // namespace GLIMMERKIN_TEST_FILE
