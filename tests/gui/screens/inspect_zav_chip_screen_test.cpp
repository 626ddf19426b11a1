// The chip card through its starter: the kind read from the argument, the reveal read from the
// picture frame by frame, the keys that close it and the question queued after it.
#include "gui/screens/inspect_zav_chip_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/world/world_tokens.h"
#include "sequences/zav_lab.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/screens/view_images.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

constexpr int id = inspect_zav_chip_screen::id;
// The green is read at the card's top left corner, the silver in the two unit pictures.
constexpr unsigned short card_green = 15329, card_silver = 50752;

struct card {
  const char* arg;
  unsigned short sphere[2];
  // Held as data because the text does not give it: "AW 18" and "AW 16" are equally long, yet
  // their units stand at 120 and 112.
  int second_unit_x;
  std::vector<std::string> lines;
};

const card water = {"1", {5108, 26478}, 120,
                    {"AN --", "H2O", "LIQUID", "DN 0.95", "AW 18", "Inorganic molec-", "ule with a range",
                     "of states."}};
const card oxygen = {"3", {840, 1366}, 112,
                     {"AN 8", "O", "GAS", "DN 1.43", "AW 16", "Chemical element,", "affects atmos-",
                      "pheric pressure."}};
// Also the card for each argument tried here other than "1" and "3". Lines are compared exactly,
// so the space after "highly" counts.
const card hydrogen = {"", {52800, 62407}, 120,
                       {"AN.1", "HYDROGEN", "GAS", "DN 0.09", "AW 1.0", "The gaseous ele-", "ement H is highly ",
                        "flammable."}};

const int line_x[8] = {16, 72, 72, 72, 72, 16, 16, 16};
const int line_y[8] = {64, 16, 32, 48, 64, 88, 104, 120};

class ChipCard : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    toolkit::screen_scene::SetUp();
    view_images::write_chip_card_images();
    world_tokens_content::init_tokens();
    // _timer is static and outlives both the card and the test, so each test has to set it. Tests
    // that want the whole card at once set it to 0 before opening.
    inspect_zav_chip_screen::_timer = inspect_zav_chip_screen::reveal_frames;  // the run's first opening
    start_hub();
  }
  void TearDown() override {
    // The tokens are shared by all tests. One case below leaves token 7 at status 1, which would
    // silence the question in a later test.
    for (const auto& t : world_tokens_content::_tokens) t->_status = 0;
    toolkit::screen_scene::TearDown();
  }

  void open(char** args) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    _gui_::start_inspect_zav_chip_screen(false, args);
    ASSERT_EQ(_gui_::screen::_id, id);
  }
  void open(const char* arg) {
    // The starter takes writable strings, so the literal is copied into the fixture's slot, cut to
    // its size. Arguments that must arrive null or whole use the char** overload instead.
    std::snprintf(slots[0], sizeof slots[0], "%s", arg);
    open(slot_table);
  }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(id, keys); }

  // False means that at least one line differs, not that the card is blank.
  static bool shows_texts(const card& c) {
    for (int i = 0; i < 8; ++i)
      if (line_at(line_x[i], line_y[i]) != c.lines[i]) return false;
    return true;
  }
  // Two opposite corners are silver and the pixels just left of and below the picture are not,
  // which pins a 32 by 8 picture to its place. For (128, 48) the corners are (128, 48) and (159,
  // 55).
  static bool shows_unit_at(int x, int y) {
    return at(x, y) == colour_of(card_silver) && at(x + 31, y + 7) == colour_of(card_silver) &&
           at(x - 1, y) != colour_of(card_silver) && at(x, y + 8) != colour_of(card_silver);
  }
  static bool shows_sphere(const card& c) {
    return at(16, 24) == colour_of(c.sphere[0]) && at(17, 24) == colour_of(c.sphere[1]);
  }
};

TEST_F(ChipCard, EachKindShowsItsSphereTextsAndUnits) {
  struct row {
    const char* arg;
    const card& shown;
  };
  // Only "1" and "3" have cards of their own; other numbers, a word and an empty string fall back
  // to hydrogen.
  const row rows[] = {{"1", water}, {"3", oxygen}, {"7", hydrogen}, {"0", hydrogen}, {"2", hydrogen},
                      {"abc", hydrogen}, {"", hydrogen}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.arg);
    inspect_zav_chip_screen::_timer = 0;
    open(r.arg);
    frame();
    EXPECT_EQ(at(0, 0), colour_of(card_green)) << "the card";
    EXPECT_TRUE(shows_sphere(r.shown));
    // Compared one by one rather than through shows_texts, so a failure names the line that is
    // wrong.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(line_at(line_x[i], line_y[i]), r.shown.lines[i]) << i;
    EXPECT_TRUE(shows_unit_at(128, 48)) << "after the density line";
    EXPECT_TRUE(shows_unit_at(r.shown.second_unit_x, 64)) << "after the atomic weight line";
  }
}

TEST_F(ChipCard, ANullArrayOrFirstArgumentIsHeat) {
  char* no_first[1] = {nullptr};
  // The cast gives the braced list a single element type, char**, which a bare nullptr would not
  // allow.
  for (char** args : {static_cast<char**>(nullptr), no_first}) {
    inspect_zav_chip_screen::_timer = 0;
    open(args);
    frame();
    EXPECT_TRUE(shows_texts(hydrogen));
    EXPECT_TRUE(shows_sphere(hydrogen));
  }
}

TEST_F(ChipCard, TheFirstOpeningRevealsTextsUnitsAndSphereFiveFramesApartAndTakesNoKeyUntilThen) {
  open("1");
  // X is pressed in every frame. The texts come at frame 5, the units at 10 and the sphere at 15,
  // and the card is still open then; the loop ends there, so the X after it falls in frame 16.
  for (int f = 1; f <= 16; ++f) {
    SCOPED_TRACE(f);
    frame({SDL_SCANCODE_X});
    ASSERT_EQ(_gui_::screen::_id, id) << "no key before the sphere";
    EXPECT_EQ(at(0, 0), colour_of(card_green));
    EXPECT_EQ(shows_texts(water), f >= 5);
    EXPECT_EQ(shows_unit_at(128, 48), f >= 10);
    EXPECT_EQ(shows_sphere(water), f >= 15);
    if (f == 15) break;
  }
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, 0);

  // The second opening of the run shows everything at once and takes a key in its first frame.
  events.clear();
  open("3");
  // Drawn without any input or update, so what shows is there from the opening itself and not from
  // a first step.
  fill_picture({0, 0, 0});
  _gui_::screen::draw();
  EXPECT_TRUE(shows_texts(oxygen));
  EXPECT_TRUE(shows_unit_at(112, 64));
  EXPECT_TRUE(shows_sphere(oxygen));
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
}

// The question is asked as the chip menu asks it: while token 7 is held at status 0, the chip's
// question still open.
TEST_F(ChipCard, XZOrEscapeClosesWithAFadeInAndTheQuestionOnlyWhileToken7IsHeldAtStatusZero) {
  struct row {
    SDL_Scancode key;
    const char* arg;
    char kind;
    int token;  // token 7's status; -1: not held
  };
  // The three closing keys with token 7 at status 0, then without the token, then with it at 1.
  // The argument "9" has no card, so its question is the one for kind 0.
  const row rows[] = {{SDL_SCANCODE_X, "1", 1, 0},       {SDL_SCANCODE_Z, "3", 3, 0},
                      {SDL_SCANCODE_ESCAPE, "9", 0, 0},  {SDL_SCANCODE_X, "1", 1, -1},
                      {SDL_SCANCODE_ESCAPE, "3", 3, -1}, {SDL_SCANCODE_X, "1", 1, 1}};
  const std::vector<std::string> fade_in = {"general 103"};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.arg) + " with token 7 at " + std::to_string(r.token));
    cache._data._token_triggers.clear();
    if (r.token >= 0) add_world_token_for_testing(7);
    // The list was just emptied, so this sets token 7 alone; in the rows with -1 there is nothing
    // to set.
    for (world_token_condition* t : cache._data._token_triggers) t->_status = static_cast<char>(r.token);
    // The expected question is recorded from the real sequence, so a change to its text needs no
    // change here. It must not be empty, or the rows with and without a question would expect the
    // same queue.
    const std::vector<std::string> question = queue_record::alone([&] { tutorial_zav_lab_pt2(r.kind); });
    ASSERT_FALSE(question.empty());
    inspect_zav_chip_screen::_timer = 0;
    open(r.arg);
    frame({SDL_SCANCODE_A});
    EXPECT_EQ(_gui_::screen::_id, id) << "another key does nothing";
    EXPECT_TRUE(events.empty());
    frame({r.key});
    EXPECT_EQ(_gui_::screen::_id, 0);
    // The order is checked too: the fade-in is queued before the question.
    std::vector<std::string> want = fade_in;
    if (r.token == 0) want.insert(want.end(), question.begin(), question.end());
    EXPECT_EQ(queue_record::recorded(), want);
    EXPECT_EQ(outgoing_packet()._len, 0) << "the card sends nothing";
    events.clear();
  }
}

TEST_F(ChipCard, HostileArgumentsReadAsAKind) {
  // A thousand digits must not be read as the "1" they begin with, nor may the long word upset the
  // reading. Both are passed whole through the char** overload and give hydrogen, which still
  // closes on X.
  std::string long_number(1000, '1'), long_text(1000, 'x');
  char* numbers[1] = {long_number.data()};
  char* text[1] = {long_text.data()};
  for (char** args : {numbers, text}) {
    inspect_zav_chip_screen::_timer = 0;
    open(args);
    frame();
    EXPECT_TRUE(shows_texts(hydrogen));
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(_gui_::screen::_id, 0);
    events.clear();
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
