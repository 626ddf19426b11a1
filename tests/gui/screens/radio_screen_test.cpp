// The radio screen through the hub's starter: the stations and the selected index as the server's
// bytes through the real dispatcher, keys one frame each, the display read back from the picture,
// and the bytes it sends on leaving.
#include "gui/screens/radio_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/draw/patterns.h"
#include "game/gui_hooks.h"
#include "gui/components/speech_dialog.h"
#include "tests/gui/screens/record_screen_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace profile_bytes;

constexpr unsigned short ink_id = 5600;  // the display's fourth colour

// A glyph cell marked at its top-left pixel, with its digit's bits in the four pixels after it.
void mark_glyph(std::vector<unsigned char>& px, int w, int x, int y, int digit) {
  px[static_cast<size_t>(y * w + x)] = 4;
  for (int bit = 0; bit < 4; ++bit)
    if (digit & (1 << bit)) px[static_cast<size_t>(y * w + x + 1 + bit)] = 4;
}

void write_radio_images() {
  constexpr int w = 80, h = 48;
  std::vector<unsigned char> digits(w * h, 0);
  for (int d = 0; d <= 9; ++d) {
    const int cell = d == 0 ? 9 : d - 1;
    mark_glyph(digits, w, cell % 5 * 16, cell / 5 * 16, d);
    mark_glyph(digits, w, 8 * d, 32, d);
  }
  for (int label_x : {0, 16, 32}) digits[40 * w + label_x] = 4;  // ST, FM, MHz
  digits[72] = 4;                                                 // the dot
  pixel_kit::write_image("dialog/radio/digits.bmp", w, h, digits);
  pixel_kit::write_image("dialog/radio/radio.bmp", 160, 144, std::vector<unsigned char>(160 * 144, 0));
  pixel_kit::write_image("dialog/radio/population.bmp", 24, 8, std::vector<unsigned char>(24 * 8, 4));
  pixel_kit::write_image("dialog/radio/knob.bmp", 8, 8, std::vector<unsigned char>(64, 1));
}

class RadioScreen : public record_screen_scene<radio_screen, _gui_::start_radio_screen> {
 protected:
  void write_images() override {
    write_radio_images();
    write_file(audio_file_paths[25], wav_file(20));
  }

  static bool ink(int x, int y) { return at(x, y) == drawing::colour_of(ink_id); }
  // The digit of the glyph drawn at (x, y), or -1 when none is.
  static int digit_at(int x, int y) {
    if (!ink(x, y)) return -1;
    int d = 0;
    for (int bit = 0; bit < 4; ++bit)
      if (ink(x + 1 + bit, y)) d |= 1 << bit;
    return d;
  }
  // The three frequency digits as the display shows them, "" where a cell is blank.
  static std::string frequency() {
    std::string shown;
    for (int x : {97, 105, 121}) shown += digit_at(x, 33) < 0 ? '_' : static_cast<char>('0' + digit_at(x, 33));
    return shown;
  }
  static std::string station() {
    std::string shown;
    for (int x : {90, 98}) shown += digit_at(x, 17) < 0 ? '_' : static_cast<char>('0' + digit_at(x, 17));
    return shown;
  }
  // The population bar's first lit column and width on one of its rows.
  static std::pair<int, int> bar() {
    int first = -1, width = 0;
    for (int x = 112; x < 160; ++x)
      if (ink(x, 20)) {
        if (first < 0) first = x;
        ++width;
      }
    return {first, width};
  }
  static void three_stations() { receive(channels({{180, 10}, {190, 21}, {200, 15}})); }
};

TEST_F(RadioScreen, OpensAtTheSelectedStationWithoutASweep) {
  three_stations();
  _gui_::start_radio_screen(false, nullptr);
  EXPECT_EQ(_gui_::screen::_id, radio_screen::id);
  EXPECT_EQ(_gui_::screen::_z, 2);
  EXPECT_EQ(gui->_speech_dialog._z, 1);
  EXPECT_EQ(radio_screen::_mhz_value, 880);
  struct stage {
    int frames;
    bool labels, readings;
  };
  // The bare set, then the labels at countdown 10, then the readings at 5.
  int done = 0;
  for (const stage s : {stage{4, false, false}, stage{5, true, false}, stage{10, true, true}}) {
    for (; done < s.frames; ++done) frame();
    EXPECT_EQ(ink(76, 17) && ink(76, 33) && ink(129, 38) && ink(115, 43), s.labels) << s.frames << " frames";
    EXPECT_EQ(frequency(), s.readings ? "880" : "___") << s.frames << " frames";
    EXPECT_EQ(station(), s.readings ? "01" : "__") << s.frames << " frames";
  }
  EXPECT_EQ(radio_screen::_mhz_value, 880);
}

TEST_F(RadioScreen, UpSweepsOneTenthAFrameAndTheKnobFollows) {
  three_stations();
  open();
  frame({SDL_SCANCODE_UP});
  EXPECT_EQ(cache._ch, 1);
  for (int v = 881; v <= 890; ++v) {
    ASSERT_EQ(radio_screen::_mhz_value, v);
    EXPECT_EQ(frequency(), std::to_string(v)) << v;
    const __TEMPLATE_O2<int> p = theta_circle(7, 16, v / 2 - 300);
    EXPECT_EQ(radio_screen::_movable_knob._dst_rect._x, 128 + p._x) << v;
    EXPECT_EQ(radio_screen::_movable_knob._dst_rect._y, 96 + p._y) << v;
    frame();
  }
  EXPECT_EQ(radio_screen::_mhz_value, 890);
  EXPECT_EQ(station(), "02");
}

TEST_F(RadioScreen, StationStepsStayInsideTheList) {
  struct step_case {
    int start;
    SDL_Scancode key;
    int index;
  };
  for (const step_case c : {step_case{2, SDL_SCANCODE_UP, 2}, step_case{0, SDL_SCANCODE_DOWN, 0},
                            step_case{127, SDL_SCANCODE_UP, 2}, step_case{127, SDL_SCANCODE_DOWN, 2},
                            step_case{-128, SDL_SCANCODE_DOWN, 0}, step_case{1, SDL_SCANCODE_LEFT, 1}}) {
    three_stations();
    receive(quick_channel(c.start));
    ASSERT_EQ(static_cast<signed char>(cache._ch), c.start);
    open();
    frame({c.key});
    EXPECT_EQ(cache._ch, c.index) << c.start;
    TearDown();
    SetUp();
  }
}

TEST_F(RadioScreen, PopulationBarsGrowLeftwardsToColumn151) {
  struct bar_case {
    int population, width;
  };
  for (const bar_case c : {bar_case{10, 8}, bar_case{11, 16}, bar_case{20, 16}, bar_case{21, 24}}) {
    receive(channels({{180, c.population}}));
    open();
    EXPECT_EQ(bar(), std::make_pair(152 - c.width, c.width)) << c.population;
    TearDown();
    SetUp();
  }
}

TEST_F(RadioScreen, EmptyListShowsZerosUntilAListArrivesAndAnIndexOutsideRestsBelowTheFirst) {
  open();
  EXPECT_EQ(frequency(), "000");
  frame({SDL_SCANCODE_UP});
  EXPECT_EQ(static_cast<int>(cache._ch), 0);
  receive(channels({{190, 5}, {200, 5}}));
  frame();
  EXPECT_EQ(radio_screen::_mhz_value, 890);  // pulled up to the first station, already there
  EXPECT_EQ(frequency(), "890");
  receive(quick_channel(200));  // a byte read as -56: no station
  EXPECT_EQ(get_mhz(), 0);
  EXPECT_EQ(get_population(), 0);
  frames(3);
  EXPECT_EQ(radio_screen::_mhz_value, 889);
  EXPECT_EQ(frequency(), "889");
}

// The server may list its stations in any order: each one's frequency shows once the sweep has
// reached it, the display kept between the lowest and the highest of the whole list.
TEST_F(RadioScreen, AnUnsortedListShowsEveryStationsFrequency) {
  const struct order {
    std::vector<profile_bytes::station> stations;
    std::vector<std::string> shown;  // by index
  } orders[] = {
      {{{200, 5}, {181, 5}, {190, 5}}, {"900", "881", "890"}},
      {{{190, 5}, {200, 5}, {181, 5}}, {"890", "900", "881"}},
      {{{181, 5}, {200, 5}, {190, 5}}, {"881", "900", "890"}},
  };
  for (const order& o : orders) {
    for (int index = 0; index < 3; ++index) {
      SCOPED_TRACE(o.shown[static_cast<size_t>(index)]);
      receive(channels(o.stations));
      receive(quick_channel(index));
      open();
      frames(30);
      EXPECT_EQ(frequency(), o.shown[static_cast<size_t>(index)]);
      for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}) {
        frame({k});
        frames(30);
        const int now = static_cast<signed char>(cache._ch);
        EXPECT_EQ(frequency(), o.shown[static_cast<size_t>(now)]) << "after a step to " << now;
      }
      TearDown();
      SetUp();
    }
  }
}

TEST_F(RadioScreen, ZLeavesAfterTheCountdownSendingTheStation) {
  struct leave_case {
    std::vector<SDL_Scancode> before;
    std::string bytes;
  };
  for (const leave_case& c : {leave_case{{SDL_SCANCODE_UP}, hex("03 03 08 00 01 01")},
                              leave_case{{}, hex("03 03 08 00 01 00")}}) {
    sounds.clear();
    three_stations();
    _gui_::start_radio_screen(false, nullptr);
    for (int i = 0; i < radio_screen::open_frames; ++i) frame({SDL_SCANCODE_Z});
    EXPECT_EQ(_gui_::screen::_id, radio_screen::id);
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(sounds.empty());
    for (SDL_Scancode k : c.before) frame({k});
    frame({SDL_SCANCODE_Z});
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_EQ(sent(), c.bytes);
    EXPECT_EQ(sounds, (std::vector<toolkit::sound>{{0, 25, 8}}));
    EXPECT_TRUE(screen_fader->_running);
    EXPECT_EQ(screen_fader->_velocity, -_screen_fader_::step);
    EXPECT_TRUE(loading_screen->_running);
    EXPECT_EQ(loading_screen->_timer, 14);
    EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
    TearDown();
    SetUp();
  }
}

TEST_F(RadioScreen, HostileStationsAndIndexesNeverLeaveTheList) {
  for (int index : {-128, -1, 3, 127}) {
    receive(channels({{255, 127}, {0, -128}, {255, -1}}));
    receive(quick_channel(index));
    open();
    for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) frame({k});
    frames(200);
    const int i = static_cast<signed char>(cache._ch);
    EXPECT_TRUE(i >= 0 && i <= 2) << index;
    EXPECT_GE(radio_screen::_mhz_value, 700);
    EXPECT_LE(radio_screen::_mhz_value, 955);
    TearDown();
    SetUp();
  }
}

// General events 66 and 69 reach the hub through its screen starter hook, undeferred.
TEST_F(RadioScreen, EventPlayerOpensTheRadioAndTheCard) {
  three_stations();
  gui_hooks.start_screen(hub_screen::RADIO, nullptr);
  EXPECT_EQ(_gui_::screen::_id, radio_screen::id);
  EXPECT_EQ(radio_screen::_mhz_value, 880);
  gui_hooks.start_screen(hub_screen::WALLET, nullptr);
  EXPECT_EQ(_gui_::screen::_id, 12);
  EXPECT_EQ(sent(), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
