// The match menu in a running match, through the frame loop and the hub: the options, moves and
// items lists from the server's (4,9), (4,3) and (4,2), the choices and the bytes they send, the
// targeting and its picture events, the ally box read back from the picture, and the events after
// which the match would otherwise never reach the menu or its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "game/match/match_doll.h"
#include "gui/menus/match_menu.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;
using pixel_kit::rgb;

const rgb black = {0, 0, 0};

struct move_slot {
  int id;
  std::string name;
  int range = 8;
};

std::string moves_message(const std::vector<move_slot>& moves) {
  std::string s = keyword(4, 3) + byte(static_cast<int>(moves.size()));
  for (const move_slot& m : moves)
    s += byte(m.id) + text(m.name) + text("") + byte('P') + byte(10) + byte(7) + byte(m.range) + byte(0);
  return s;
}

// The goods: the numbers name ITEM0, ITEM1 and so on, ITEMi known by the id 700 + i.
// Item i has the id 700 + i and, unless all read `name`, the name ITEMi.
std::string items_message(const std::vector<int>& items, const std::string& name = "") {
  std::string s = keyword(4, 2) + byte(static_cast<int>(items.size()));
  for (int i : items)
    s += i32(700 + i) + i32(i + 1) + text(name.empty() ? "ITEM" + std::to_string(i) : name) + text("") + i32(0) + i32(0) +
         field(std::string(5, '\0'));
  return s;
}

std::string items_message(int count) {
  std::vector<int> items;
  for (int i = 0; i < count; ++i) items.push_back(i);
  return items_message(items);
}

const std::vector<move_slot> four_moves = {{1, "TACKLE", 8}, {2, "GUARD", 1}, {3, "SHOUT", 8}, {4, "HEAL", 4}};
const std::vector<fighter> three_others = {{5001, hedgehog, "A"}, {5002, hedgehog, "B", 0x02}, {5003, hedgehog, "C"}};

class MatchMenu : public match_kit::scene {
 protected:
  match_menu* menu = nullptr;
  const rgb ground = {10, 20, 30};

  void SetUp() override {
    scene::SetUp();
    for (const char* arrow : {"dialog/arrow_left_i.bmp", "dialog/arrow_right_i.bmp"})
      pixel_kit::write_image(arrow, 8, 8, std::vector<unsigned char>(64, 4));
    pixel_kit::write_image("font/tiny.bmp", 64, 32, std::vector<unsigned char>(64 * 32, 4));
    __FONT_COMPRESSED();
    // The light frame tells its columns apart: the left edge's 2, the inside's 1, the right edge's 3.
    std::vector<unsigned char> light(24 * 24);
    for (int i = 0; i < 24 * 24; ++i) light[i] = i % 24 < 4 ? 2 : i % 24 >= 20 ? 3 : 1;
    pixel_kit::write_image("dialog/dialog_light.bmp", 24, 24, light);
    create_gui();
    menu = &gui->_battle_dialog;
    forget_lists();
    give_entity();
  }
  void TearDown() override {
    destroy_gui();
    scene::TearDown();
  }

  // The moves and items of earlier tests stay in the settings record.
  static void forget_lists() {
    for (move& m : cache._data._client_moves) m = move();
    cache._data._buffer_items.clear();
  }

  // Another turn from nothing: no match data, nothing sent or locked, the menu closed.
  // A turn with nothing of an earlier match left: no controller, loading screen or pictures, the
  // player's entity given again.
  void fresh_match() {
    fresh_turn();
    create_loading_screen_and_fader();
    battle_controller = match_controller();
    match->_running = false;
    core->clear_graphics();
    give_entity();
  }
  void fresh_turn() {
    menu->clear();
    forget_lists();
    cache._match = match_data();
    cache._data._option.clear();
    outgoing_packet().clear();
    events.clear();
    match->_timeout_timer = 0;
    match->_mask = 0;
  }

  // The player's turn with the options, the moves and the items the server sent.
  void players_turn(const std::vector<fighter>& others, const std::vector<option>& options = five_options,
                    int items = 2) {
    running_match({{own_usci, hero, "Hero"}}, others);
    deliver(options_message(options) + moves_message(four_moves) + items_message(items));
    match->sync_icons();
    frame();
  }

  // The keys of one frame through the match's input alone, so that what it queued can be read
  // before the event player plays it; then the rest of the frame.
  std::vector<std::string> input_then_frame(std::initializer_list<SDL_Scancode> keys) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    ::input();
    for (SDL_Scancode k : keys) release(k);
    std::vector<std::string> queued_now = queued();
    ::update(1);
    ::draw();
    return queued_now;
  }

  static std::string sent_bytes() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

  // The rows a list shows, read from the picture: the lines 8 apart from its top, 16 in.
  std::vector<std::string> rows_of(const dialog_matrix& list) {
    std::vector<std::string> rows;
    const __nvn_rect<int> r = list.get_rect();
    for (int i = 0; i < list._rows_size; ++i) rows.push_back(line_at(r._x + 16, r._y + 8 + 8 * i));
    return rows;
  }

  // The menu alone on a plain ground.
  void draw_menu() {
    fill_picture(ground);
    menu->draw(0, 0);
  }
  void draw_ally_box() {
    fill_picture(ground);
    menu->draw_ally_dialog(0, 0);
  }
  static std::vector<rgb> picture() {
    std::vector<rgb> pixels;
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x) pixels.push_back(at(x, y));
    return pixels;
  }
  // A frame's edge: the first row from the top, in column x, that is not the ground.
  int top_at(int x) {
    for (int y = 0; y < 144; ++y)
      if (!(at(x, y) == ground)) return y;
    return 144;
  }
};

// --- Lists ---------------------------------------------------------------------------------------

TEST_F(MatchMenu, TheMovesListShowsItsSlotsUpToTheFirstUnnamedFromTheFifth) {
  struct list_case {
    const char* name;
    std::vector<move_slot> slots;
    std::vector<std::string> rows;
  };
  const list_case cases[] = {
      {"six moves, the seventh slot empty",
       {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}, {0, ""}},
       {"A", "B", "C", "D", "E", "F"}},
      {"seven moves", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}, {7, "G"}},
       {"A", "B", "C", "D", "E", "F", "G"}},
      {"a fifth slot named --", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {0, "--"}, {6, "F"}, {0, ""}},
       {"A", "B", "C", "D"}},
      {"a third slot named --", {{1, "A"}, {2, "B"}, {0, "--"}, {4, "D"}, {5, "E"}, {6, "F"}, {0, ""}},
       {"A", "B", "--", "D", "E", "F"}},
      {"an empty name", {{1, "A"}, {2, ""}, {3, "C"}, {4, "D"}, {0, ""}, {0, ""}, {0, ""}}, {"A", "--", "C", "D"}},
      {"a nine-letter name", {{1, "ABCDEFGHI"}, {2, "B"}, {3, "C"}, {4, "D"}, {0, ""}, {0, ""}, {0, ""}},
       {"ABCDEFG", "B", "C", "D"}},
  };
  for (const list_case& c : cases) {
    deliver(moves_message(c.slots));
    menu->open_move_dialog();
    draw_menu();
    ASSERT_TRUE(menu->_moves_dialog) << c.name;
    EXPECT_EQ(rows_of(*menu->_moves_dialog), c.rows) << c.name;
    const int rows = static_cast<int>(c.rows.size());
    EXPECT_EQ(top_at(81), 136 - (8 * rows + 16)) << c.name << ": the list stands on y 136";
    EXPECT_TRUE(at(81, 136) == ground) << c.name;
    menu->clear();
  }
}

TEST_F(MatchMenu, TheItemsListShowsFourAtMostAndBackAloneWithoutItems) {
  struct items_case {
    int items;
    std::vector<std::string> rows;
    int height;
  };
  const items_case cases[] = {
      {5, {"ITEM0", "ITEM1", "ITEM2", "ITEM3"}, 48},
      {4, {"ITEM0", "ITEM1", "ITEM2", "ITEM3"}, 48},
      {3, {"ITEM0", "ITEM1", "ITEM2"}, 48},  // three rows or fewer take 8 more
      {1, {"ITEM0"}, 32},
      {0, {"BACK"}, 32},
  };
  for (const items_case& c : cases) {
    deliver(items_message(c.items));
    menu->open_item_dialog();
    draw_menu();
    ASSERT_TRUE(menu->_items_dialog) << c.items;
    EXPECT_EQ(rows_of(*menu->_items_dialog), c.rows) << c.items;
    EXPECT_EQ(top_at(81), 136 - c.height) << c.items;
    menu->clear();
  }
}

TEST_F(MatchMenu, TheOptionsListStandsOnThePicturesLowerEdgeAtX80) {
  for (int n : {1, 2, 5}) {
    deliver(options_message(std::vector<option>(five_options.begin(), five_options.begin() + n)));
    menu->open_option_dialog();
    draw_menu();
    EXPECT_EQ(top_at(81), 144 - (8 * n + 16)) << n;
    EXPECT_TRUE(at(79, 143) == ground && !(at(80, 143) == ground)) << n << ": the frame starts at x 80";
    EXPECT_TRUE(!(at(159, 143) == ground)) << n;
    EXPECT_EQ(rows_of(*menu->_options_dialog)[0], "FIGHT");
    menu->clear();
  }
}

// --- Choices and the bytes sent --------------------------------------------------------------------

TEST_F(MatchMenu, EachOptionDoesWhatItsIdSaysAndOnlyASentChoiceLocksTheMatch) {
  struct choice_case {
    const char* name;
    std::vector<std::vector<SDL_Scancode>> keys;
    std::string sent;
    bool moves, items, targeting;
  };
  const choice_case cases[] = {
      {"3 sends at once", {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}, choice(3, 2, 0), false, false, false},
      {"4 sends at once", {{SDL_SCANCODE_UP}, {SDL_SCANCODE_UP}, {SDL_SCANCODE_X}}, choice(3, 3, 0), false, false, false},
      {"1 opens the moves", {{SDL_SCANCODE_X}}, "", true, false, false},
      {"Z on the moves returns to the options", {{SDL_SCANCODE_X}, {SDL_SCANCODE_Z}}, "", false, false, false},
      {"2 opens the items", {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}, "", false, true, false},
      {"X on an item sends it", {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}, {SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}},
       choice(5, 1, 0), false, false, false},
      {"Z does not close the options", {{SDL_SCANCODE_Z}}, "", false, false, false},
      {"5 aims at the other side", {{SDL_SCANCODE_UP}, {SDL_SCANCODE_X}}, "", false, false, true},
  };
  for (const choice_case& c : cases) {
    fresh_turn();
    players_turn(three_others);
    ASSERT_TRUE(menu->_options_dialog) << c.name;
    for (const std::vector<SDL_Scancode>& k : c.keys) {
      tick();
      for (SDL_Scancode key : k) press(key);
      ::input();
      for (SDL_Scancode key : k) release(key);
      ::update(1);
      ::draw();
    }
    EXPECT_EQ(sent_bytes(), c.sent) << c.name;
    const bool sent = !c.sent.empty();
    EXPECT_EQ(match->_timeout_timer, sent ? _match_::commit_lock - 1 : 0) << c.name;
    EXPECT_EQ(get_boxer(own_usci)->_match._played, sent ? 1 : 0) << c.name;
    EXPECT_EQ((match->_mask & _match_::pending_dialog) != 0, sent) << c.name;
    EXPECT_EQ(menu->_options_dialog != nullptr, !sent) << c.name;
    EXPECT_EQ(menu->_moves_dialog != nullptr, c.moves) << c.name;
    EXPECT_EQ(menu->_items_dialog != nullptr, c.items) << c.name;
    EXPECT_EQ(menu->targeting(), c.targeting) << c.name;
    if (sent) {
      EXPECT_EQ(menu->_ally_target, 0) << c.name;
      EXPECT_TRUE(at(40, 120) == drawing::colour_of(31145)) << c.name << ": the speech box's empty frame shows";
    }
  }
}

// A start while the match runs is refused, and the rest of its packet (the new match's sides, options
// and opening speech, as a server sends a start) is that match's: after the player's choice nothing
// of it shows a speech or gives him a second turn in the round he has chosen in, however he presses X.
TEST_F(MatchMenu, ARefusedStartsPacketGivesNoSecondChoice) {
  players_turn(three_others);
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  ASSERT_EQ(sent_bytes(), choice(3, 2, 0));
  outgoing_packet().clear();
  deliver(start(0) + side(1, 1, own_side) + side(1, 2, others) + options_message(five_options) +
          event(1, 2, {}, "A WILD ONE!"));
  bool spoke = false;
  for (int i = 0; i < 400 && sent_bytes().empty(); ++i) {
    if (i % 2)
      frame({SDL_SCANCODE_X});
    else
      frame();
    spoke = spoke || box().running();
  }
  EXPECT_EQ(sent_bytes(), "");
  EXPECT_FALSE(spoke);
  EXPECT_FALSE(menu->_options_dialog);
}

TEST_F(MatchMenu, TheMenuReopensAfterTheLockOrOnceASpeechIsReadToItsEnd) {
  players_turn(three_others);
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  ASSERT_EQ(sent_bytes(), choice(3, 2, 0));
  EXPECT_TRUE(cache._data._option.empty()) << "the options were the turn's";
  // The server's next round: the player's fighter has not played.
  get_boxer(own_usci)->_match._played = 0;
  frames(_match_::commit_lock - 2);
  deliver(options_message(five_options));
  EXPECT_FALSE(menu->_options_dialog) << "the lock still runs";
  frame();
  EXPECT_TRUE(menu->_options_dialog) << "the lock has run out";

  fresh_turn();
  players_turn(three_others);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  ASSERT_EQ(sent_bytes(), choice(3, 3, 0));
  get_boxer(own_usci)->_match._played = 0;
  deliver(event(1, 2, {}, "HI") + options_message(five_options));
  for (int i = 0; i < 300 && match_events_left() + events.size() > 0; ++i) frame({SDL_SCANCODE_X});
  for (int i = 0; i < 300 && box().running(); ++i) frame({SDL_SCANCODE_X});
  EXPECT_EQ(match->_timeout_timer, 0);
  EXPECT_TRUE(menu->_options_dialog) << "the speech read to its end lifted the lock";
}

TEST_F(MatchMenu, TheMenuWaitsForThePlayersTurnAndTheOptions) {
  running_match({{42, hero, "Other"}, {own_usci, hero, "Hero"}}, three_others);
  deliver(options_message(five_options));
  frames(3);
  EXPECT_FALSE(menu->_options_dialog) << "another fighter of the team chooses first";
  fresh_turn();
  running_match({{own_usci, hero, "Hero"}}, three_others);
  frames(3);
  EXPECT_FALSE(menu->_options_dialog) << "no options yet";
  deliver(options_message(five_options));
  frame();
  EXPECT_TRUE(menu->_options_dialog);
}

// --- Targeting -------------------------------------------------------------------------------------

TEST_F(MatchMenu, TheOtherSideIsTargetedPastTheUntargetableAndTheMarksFollow) {
  players_turn(three_others);
  frame({SDL_SCANCODE_X});  // FIGHT opens the moves
  ASSERT_TRUE(menu->_moves_dialog);
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  // SHOUT (range 8): the icons of the fighters without bit 2 are reset, then the target blinks.
  EXPECT_EQ(input_then_frame({SDL_SCANCODE_X}),
            (std::vector<std::string>{"picture 12", "picture 12 [2]", "picture 11"}));
  EXPECT_TRUE(menu->targeting());
  EXPECT_EQ(menu->_target_pos, 0);
  EXPECT_EQ(input_then_frame({SDL_SCANCODE_RIGHT}),
            (std::vector<std::string>{"picture 12", "picture 12 [2]", "picture 11 [2]"}));
  EXPECT_EQ(menu->_target_pos, 2) << "the middle fighter carries bit 2";
  input_then_frame({SDL_SCANCODE_LEFT});
  EXPECT_EQ(menu->_target_pos, 0);
  input_then_frame({SDL_SCANCODE_LEFT});
  EXPECT_EQ(menu->_target_pos, 2) << "left from 0 wraps to the last and skips down past the middle";
  // Only the ally box shows while the target is chosen: the moves list's place is empty.
  EXPECT_TRUE(at(120, 130) == black);
  EXPECT_EQ(sent_bytes(), "");
  input_then_frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent_bytes(), choice(4, 2, 2));
  EXPECT_FALSE(menu->targeting());
  EXPECT_EQ(match->_timeout_timer, _match_::commit_lock - 1);
}

TEST_F(MatchMenu, ZWhileTargetingReturnsToTheListAndTakesEveryMarkAway) {
  players_turn(three_others);
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_DOWN});
  // GUARD (range 1) marks every occupied slot and every ally edge.
  EXPECT_EQ(input_then_frame({SDL_SCANCODE_X}),
            (std::vector<std::string>{"picture 12", "picture 12 [2]", "picture 11", "picture 11 [1]",
                                      "picture 11 [2]"}));
  EXPECT_EQ(menu->_v_ally_edge[0]._colors, ally_edge::disabled);
  EXPECT_EQ(input_then_frame({SDL_SCANCODE_Z}), (std::vector<std::string>{"picture 12", "picture 12 [2]"}));
  EXPECT_FALSE(menu->targeting());
  EXPECT_TRUE(menu->_moves_dialog) << "the moves list is open again";
  for (const ally_edge& e : menu->_v_ally_edge) EXPECT_EQ(e._colors, cache._dialog_color);
  EXPECT_EQ(sent_bytes(), "");
}

TEST_F(MatchMenu, TheSkipEndsAndRangesWithoutATargetStayAtZero) {
  struct range_case {
    const char* name;
    int range;
    std::vector<fighter> others;
    int after_right;
  };
  const range_case cases[] = {
      {"every fighter untargetable", 8, {{5001, hedgehog, "A", 2}, {5002, hedgehog, "B", 2}}, 1},
      {"range 0", 0, three_others, 0},
      {"range 3", 3, three_others, 0},
      {"range 8 of one fighter", 8, {{5001, hedgehog, "A"}}, 0},
  };
  for (const range_case& c : cases) {
    fresh_turn();
    players_turn(c.others);
    deliver(moves_message({{1, "ODD", c.range}}));
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_X});
    ASSERT_TRUE(menu->targeting()) << c.name;
    EXPECT_EQ(menu->_target_pos, 0) << c.name;
    frame({SDL_SCANCODE_RIGHT});
    EXPECT_EQ(menu->_target_pos, c.after_right) << c.name;
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent_bytes(), choice(4, 0, c.after_right)) << c.name;
  }
}

TEST_F(MatchMenu, AllyTargetingMovesTheBoxWithTheTarget) {
  running_match({{own_usci, hero, "Hero"}, {7, hero, "Bob"}, {8, hero, "Cyd", 0x02}, {9, hero, "Dee"}}, three_others);
  deliver(options_message(five_options) + moves_message(four_moves) + items_message(0));
  frame();
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_UP});  // HEAL, slot 3: range 4
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(menu->targeting());
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(menu->_target_pos, 1);
  EXPECT_EQ(line_at(4 + 8, 104), "BOB") << "the box stands on the second ally";
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(menu->_target_pos, 3) << "the third carries bit 2";
  EXPECT_EQ(line_at(12 + 8, 104), "DEE");
  EXPECT_EQ(menu->_v_ally_edge[3]._colors, ally_edge::disabled);
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent_bytes(), choice(4, 3, 3));
  EXPECT_EQ(menu->_ally_target, 0) << "the box returns to the first ally";
}

// A match that ends while the player targets leaves nothing chosen for the next: its first X would
// otherwise send the old choice.
TEST_F(MatchMenu, AMatchEndedWhileTargetingLeavesNoChoiceBehind) {
  players_turn(three_others);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(menu->targeting());
  match->clear();
  EXPECT_FALSE(menu->targeting());
  EXPECT_FALSE(menu->_options_dialog);
  outgoing_packet().clear();
  events.clear();
  running_match({{own_usci, hero, "Hero", 0, 1}}, three_others);
  tick();
  press(SDL_SCANCODE_X);
  match->input();
  release(SDL_SCANCODE_X);
  EXPECT_EQ(sent_bytes(), "");
}

// The ally edges' targeting marks outlived the match and the session: the next match's box was
// drawn with its edges marked {0, 9, 9, 63999} until a choice was sent.
TEST_F(MatchMenu, TheAllyEdgesMarksEndWithTheMatchAndWithTheSession) {
  const std::vector<fighter> team = {{own_usci, hero, "Hero"}, {7, hero, "Bob"}, {8, hero, "Cyd"}};
  const auto next_match = [&] {
    running_match(team, three_others);
    deliver(options_message(five_options) + moves_message(four_moves) + items_message(0));
    frame();
  };
  // The box below its numerals' strip, where the chosen numeral flickers from frame to frame: the
  // edges' bottom pieces carry the marks.
  const auto below_the_numerals = [](const std::vector<rgb>& all) {
    return std::vector<rgb>(all.begin() + 104 * 160, all.end());
  };
  next_match();
  draw_ally_box();
  const std::vector<rgb> unmarked = picture();
  const struct {
    const char* end;
    void (*ends)();
  } ends[] = {{"the match's end", [] { match->clear(); }}, {"a session's end", [] { match->drop(); }}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.end);
    fresh_match();
    next_match();
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_DOWN});  // GUARD, range 1: every edge marked
    frame({SDL_SCANCODE_X});
    ASSERT_EQ(menu->_v_ally_edge[1]._colors, ally_edge::disabled);
    e.ends();
    for (const ally_edge& edge : menu->_v_ally_edge) EXPECT_EQ(edge._colors, cache._dialog_color);
    outgoing_packet().clear();
    events.clear();
    next_match();
    draw_ally_box();
    EXPECT_TRUE(below_the_numerals(picture()) == below_the_numerals(unmarked))
        << "the next match's ally box is drawn with its edges marked";
  }
}

// The options come again, empty, while the player targets: the choice goes with its option, and
// nothing is sent; a list shorter than the old one is shown whole.
TEST_F(MatchMenu, ListsReplacedUnderTheMenuAreNeverReadPastTheirEnd) {
  players_turn(three_others);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(menu->targeting());
  deliver(options_message({}));
  EXPECT_FALSE(menu->targeting());
  frame({SDL_SCANCODE_RIGHT});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent_bytes(), "");

  fresh_turn();
  players_turn(three_others);
  deliver(options_message({{1, "FIGHT"}}));
  draw_menu();
  ASSERT_TRUE(menu->_options_dialog);
  EXPECT_EQ(rows_of(*menu->_options_dialog), (std::vector<std::string>{"FIGHT"}));
  // Sizes beyond the lists: the box and the targeting still read only what is there.
  menu->_ally_size = 4;
  menu->_other_size = 5;
  menu->set_ally_dialog(3);
  frame({SDL_SCANCODE_LEFT});
  frame({SDL_SCANCODE_LEFT});
  EXPECT_EQ(menu->_ally_target, 1);
  EXPECT_EQ(line_at(8, 104), "HERO") << "the one ally's texts stay where they were laid out";
}

// A list the server sends again while the player has it open, or has chosen from it and aims: the
// cursor and the choice follow their entry into the new list and X sends its place there; once the
// entry has gone its list closes, and the choice with it.
TEST_F(MatchMenu, AListSentAgainKeepsTheCursorAndTheChoiceOnTheirEntryOrClosesIt) {
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN, U = SDL_SCANCODE_UP;
  const std::vector<move_slot> reversed_moves(four_moves.rbegin(), four_moves.rend());
  struct again_case {
    const char* name;
    std::vector<SDL_Scancode> before;
    std::string again;
    std::vector<SDL_Scancode> after;
    std::string sent;
    std::string open;  // the lists open a frame later, and whether a choice waits for its target
  };
  const again_case cases[] = {
      {"the items reversed under the items list", {D, X}, items_message(std::vector<int>{1, 0}), {X},
       choice(5, 1, 0), ""},
      {"the item under the cursor gone", {D, X}, items_message(std::vector<int>{1}), {}, "", "options"},
      {"the moves reversed under the moves list", {X}, moves_message(reversed_moves), {X, X}, choice(4, 3, 0), ""},
      {"the moves reversed while a move aims", {X, X}, moves_message(reversed_moves), {X}, choice(4, 3, 0), ""},
      {"the aiming move gone", {X, X}, moves_message({{2, "GUARD", 1}, {3, "SHOUT"}, {4, "HEAL", 4}}), {}, "",
       "options"},
      {"the options reordered under the options list", {D, D}, options_message({{3, "PASS"}, {1, "FIGHT"}}), {X},
       choice(3, 0, 0), ""},
      {"the options reordered while an option aims", {U, X}, options_message({{5, "AIM"}, {1, "FIGHT"}}), {X},
       choice(3, 0, 0), ""},
      {"the aiming option gone", {U, X}, options_message({{1, "FIGHT"}}), {}, "", "options"},
  };
  for (const again_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_turn();
    players_turn(three_others);
    for (SDL_Scancode k : c.before) frame({k});
    deliver(c.again);
    for (SDL_Scancode k : c.after) frame({k});
    frame();  // a closed options list opens again on the new options, unless a choice has gone
    EXPECT_EQ(sent_bytes(), c.sent);
    std::string open;
    for (const auto& [list, name] : {std::pair{menu->_options_dialog.get(), "options"},
                                     {menu->_moves_dialog.get(), "moves"}, {menu->_items_dialog.get(), "items"}})
      if (list) open += open.empty() ? name : std::string(" ") + name;
    if (menu->targeting()) open += " aiming";
    EXPECT_EQ(open, c.open);
  }
}

// Entries that read alike, by their names cut to the row's letters or by their ids where ids repeat:
// the moves list followed its entry by the name cut to 7 letters, so PROTECTION and PROTECTIVE POSE
// were one, and X on PROTECTIVE POSE after the list came again sent PROTECTION. Each entry is known by
// its id, and by its place among the entries of that id where ids repeat. Entries that read alike
// come in both orders: a list that followed the name and its place among the names would keep them
// in one.
TEST_F(MatchMenu, EntriesThatReadAlikeAreKnownByTheirIdsAndPlacesWhenTheListComesAgain) {
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN;
  const std::vector<move_slot> alike = {{1, "TACKLE"}, {5, "PROTECTION"}, {6, "PROTECTIVE POSE"}, {4, "HEAL", 4}};
  const std::vector<move_slot> reordered = {{5, "PROTECTION"}, {4, "HEAL", 4}, {1, "TACKLE"}, {6, "PROTECTIVE POSE"}};
  const std::vector<move_slot> swapped = {{1, "TACKLE"}, {6, "PROTECTIVE POSE"}, {5, "PROTECTION"}, {4, "HEAL", 4}};
  struct alike_case {
    const char* name;
    std::string first;  // the lists as the turn begins, after the usual ones
    std::vector<SDL_Scancode> before;
    std::string again;
    std::vector<SDL_Scancode> after;
    std::string sent;
  };
  const alike_case cases[] = {
      {"the same moves again under the cursor on PROTECTIVE POSE", moves_message(alike), {X, D, D},
       moves_message(alike), {X, X}, choice(4, 2, 0)},
      {"the moves reordered under the cursor on PROTECTIVE POSE", moves_message(alike), {X, D, D},
       moves_message(reordered), {X, X}, choice(4, 3, 0)},
      {"the moves reordered while PROTECTIVE POSE aims", moves_message(alike), {X, D, D, X},
       moves_message(reordered), {X}, choice(4, 3, 0)},
      {"PROTECTIVE POSE before PROTECTION under the cursor", moves_message(alike), {X, D, D},
       moves_message(swapped), {X, X}, choice(4, 1, 0)},
      {"PROTECTIVE POSE before PROTECTION while it aims", moves_message(alike), {X, D, D, X},
       moves_message(swapped), {X}, choice(4, 1, 0)},
      {"the same items again under the second of two alike", items_message(std::vector<int>{0, 1, 0}), {D, X, D, D},
       items_message(std::vector<int>{0, 1, 0}), {X}, choice(5, 2, 0)},
      {"the items reordered under the second of two alike", items_message(std::vector<int>{0, 1, 0}), {D, X, D, D},
       items_message(std::vector<int>{1, 0, 0}), {X}, choice(5, 2, 0)},
      {"the same items of one name again", items_message({0, 1, 2}, "POTION"), {D, X, D, D},
       items_message({0, 1, 2}, "POTION"), {X}, choice(5, 2, 0)},
      {"the third of three items of one name comes first", items_message({0, 1, 2}, "POTION"), {D, X, D, D},
       items_message({2, 0, 1}, "POTION"), {X}, choice(5, 0, 0)},
      {"the same options of one name again", options_message({{1, "FIGHT"}, {3, "PASS"}, {4, "PASS"}}), {D, D},
       options_message({{1, "FIGHT"}, {3, "PASS"}, {4, "PASS"}}), {X}, choice(3, 2, 0)},
      {"the second of two options of one name comes first", options_message({{1, "FIGHT"}, {3, "PASS"}, {4, "PASS"}}),
       {D, D}, options_message({{4, "PASS"}, {1, "FIGHT"}, {3, "PASS"}}), {X}, choice(3, 0, 0)},
  };
  for (const alike_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_turn();
    players_turn(three_others);
    deliver(c.first);
    frame();
    for (SDL_Scancode k : c.before) frame({k});
    deliver(c.again);
    for (SDL_Scancode k : c.after) frame({k});
    EXPECT_EQ(sent_bytes(), c.sent);
  }
}

// Option ids outside 1 to 5 make entries that do nothing; 249 + 8 is not an arrow's answer.
TEST_F(MatchMenu, OptionIdsOutsideOneToFiveDoNothing) {
  for (int id : {0, 6, 105, 102, 249, 255}) {
    fresh_turn();
    players_turn(three_others, {{id, "ODD"}, {3, "PASS"}});
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent_bytes(), "") << id;
    EXPECT_TRUE(menu->_options_dialog && !menu->_moves_dialog && !menu->_items_dialog && !menu->targeting()) << id;
    EXPECT_EQ(menu->_options_dialog->get_cursor_pos(), 0) << id;
  }
}

// --- The ally box ----------------------------------------------------------------------------------

boxer_profile ally(const char* name, int sp, int max_sp, bool played = false) {
  boxer_profile b;
  std::snprintf(b._name, sizeof b._name, "%s", name);
  b._status._sp = static_cast<unsigned char>(sp);
  b._max_sp = max_sp;
  b._match._played = played;
  return b;
}

TEST_F(MatchMenu, TheAllyBoxShowsTheNameAndTheStatsRightAligned) {
  struct stats_case {
    int sp, max_sp;
    const char* name;
    std::string shown_name, hp, max;
  };
  const stats_case cases[] = {
      {7, 50, "ab", "AB", "HP  7/", "   50"},
      {42, 120, "Hedgehog", "HEDGEH", "HP 42/", "  120"},
      {100, 100, "HERO", "HERO", "HP100/", "  100"},
  };
  for (const stats_case& c : cases) {
    cache._match._allys = {ally(c.name, c.sp, c.max_sp)};
    menu->_ally_size = 1;
    menu->set_ally_dialog(0);
    draw_ally_box();
    EXPECT_EQ(line_at(8, 104), c.shown_name) << c.name;
    EXPECT_EQ(line_at(8, 120), c.hp) << c.name;
    EXPECT_EQ(line_at(8, 128), c.max) << c.name;
  }
}

TEST_F(MatchMenu, ThreeAlliesWithTheSecondChosenLayOutEdgesAndNumerals) {
  cache._match._allys = {ally("ANN", 1, 1), ally("BOB", 2, 2), ally("CYD", 3, 3, true)};
  menu->_ally_size = 3;
  menu->set_ally_dialog(1);
  menu->_ally_num_flicker = false;
  draw_ally_box();
  const rgb silver1 = drawing::colour_of(31145), silver2 = drawing::colour_of(50752), blue = drawing::colour_of(32758);
  EXPECT_EQ(line_at(12, 104), "BOB");
  EXPECT_TRUE(at(4, 120) == silver1 && at(8, 120) == black) << "the box starts at x 4";
  EXPECT_TRUE(at(67, 120) == silver2) << "and ends at x 67";
  EXPECT_TRUE(at(0, 120) == silver1 && at(3, 120) == silver1) << "the first edge faces left at x 0";
  EXPECT_TRUE(at(68, 120) == blue && at(71, 120) == blue) << "the third faces right at x 68, blue: it has played";
  EXPECT_TRUE(at(72, 120) == ground);
  EXPECT_TRUE(at(13, 98) == drawing::colour_of(12) && at(21, 98) == drawing::colour_of(10) &&
              at(29, 98) == drawing::colour_of(11))
      << "P1 to P3 at x 12, 20 and 28";
  EXPECT_TRUE(at(43, 98) == drawing::colour_of(63999) && at(44, 98) == black) << "the strip is 40 wide";
  EXPECT_TRUE(at(5, 96) == drawing::colour_of(63999) && at(5, 95) == drawing::colour_of(63999))
      << "the left arrow at x 4, y 95";
  EXPECT_TRUE(at(36, 95) == drawing::colour_of(63999) && at(44, 95) == ground) << "the right arrow at x 36";

  menu->_ally_num_flicker = true;
  draw_ally_box();
  EXPECT_TRUE(at(21, 98) == drawing::colour_of(63999)) << "the chosen numeral is hidden";
  EXPECT_TRUE(at(13, 98) == drawing::colour_of(12));
}

TEST_F(MatchMenu, TheChosenNumeralFlipsEveryFourthFrame) {
  int flips = 0;
  bool last = menu->_ally_num_flicker;
  for (int i = 0; i < 16; ++i) {
    tick();
    menu->update(1);
    flips += menu->_ally_num_flicker != last;
    last = menu->_ally_num_flicker;
  }
  EXPECT_EQ(flips, 4);
}

TEST_F(MatchMenu, ATeamOfOneShowsNoStripEdgesNumeralsOrArrowsAndFiveLayOutFour) {
  cache._match._allys = {ally("SOLO", 9, 9)};
  menu->_ally_size = 1;
  menu->set_ally_dialog(0);
  menu->_ally_num_flicker = false;
  draw_ally_box();
  EXPECT_EQ(line_at(8, 104), "SOLO");
  EXPECT_TRUE(at(9, 98) == black) << "no strip or numeral over the box's top";
  EXPECT_TRUE(at(1, 95) == ground && at(17, 95) == ground) << "no arrows";
  EXPECT_TRUE(at(64, 120) == ground) << "no edge";

  cache._match._allys = {ally("A", 1, 1), ally("B", 1, 1), ally("C", 1, 1), ally("D", 1, 1), ally("E", 1, 1)};
  menu->_ally_size = 5;
  menu->set_ally_dialog(0);
  draw_ally_box();
  EXPECT_TRUE(at(33, 98) == drawing::colour_of(12)) << "P4 at x 32";
  EXPECT_TRUE(at(41, 98) == drawing::colour_of(63999)) << "no P5";
  EXPECT_TRUE(at(47, 98) == drawing::colour_of(63999) && at(48, 98) == black) << "the strip ends after six cells";
  EXPECT_TRUE(at(72, 120) == drawing::colour_of(50752) && at(76, 120) == ground) << "three edges, up to x 75";
  EXPECT_TRUE(at(41, 95) == drawing::colour_of(63999) && at(49, 95) == ground) << "the right arrow after four numerals";
}

TEST_F(MatchMenu, RefusedPositionsChangeNothing) {
  cache._match._allys = {ally("ANN", 1, 1), ally("BOB", 2, 2)};
  menu->_ally_size = 2;
  menu->set_ally_dialog(1);
  draw_ally_box();
  const std::vector<rgb> before = picture();
  for (int refused : {4, -1, 99}) {
    menu->set_ally_dialog(refused);
    menu->fill_ally_dialog(4, 96, refused + 2);
  }
  draw_ally_box();
  EXPECT_TRUE(picture() == before);
  EXPECT_EQ(menu->_ally_target, 1);
}

// --- A match that goes on ---------------------------------------------------------------------------

// Whatever the server sends, a match reaches its end, the player's choice or the next match's own
// first speech: no event held for a key that no frame takes, no doll held for a speech never shown,
// no event of an ended match played in the next.
TEST_F(MatchMenu, NoEventLeavesTheMatchWaitingForGood) {
  enum outcome { ends_after_one_key, the_choice_leaves, next_match_speaks_first };
  struct go_on_case {
    std::string name;
    std::string sent;
    outcome then;
  };
  const std::vector<fighter> one_other = {{5001, hedgehog, "A"}};
  std::vector<go_on_case> cases = {
      {"an exit with no speech before it", event(1, 8, {}), ends_after_one_key},
      {"the player leaving with no speech before it", event(1, 22, {1, 0}), ends_after_one_key},
      {"an exit after the last match ended", event(9, 8, {}), next_match_speaks_first},
      {"a speech after the last match ended", event(9, 2, {}, "OLD ONE"), next_match_speaks_first},
  };
  for (int kind : {39, 42, 45, 48, 59, 60}) {
    cases.push_back({"kind " + std::to_string(kind) + " on the own side", event(1, kind, {1, 0}), the_choice_leaves});
    cases.push_back(
        {"kind " + std::to_string(kind) + " where no portrait stands", event(1, kind, {2, 3}), the_choice_leaves});
  }
  for (const go_on_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_match();
    if (c.then == ends_after_one_key) {
      running_match({{own_usci, hero, "Hero", 0, 1}}, one_other);
      deliver(c.sent);
      int f = 0;
      while (!(events.size() > 0 && events._q.front()._id == 50) && f++ < 400) frame();
      ASSERT_LT(f, 400) << "the wait for a key comes";
      frames(3);
      EXPECT_TRUE(match->_running) << "the wait holds without a key";
      frame({SDL_SCANCODE_Z});
      for (int i = 0; i < 120 && match->_running; ++i) frame();
      EXPECT_FALSE(match->_running) << "one key ends the match";
    } else if (c.then == the_choice_leaves) {
      running_match({{own_usci, hero, "Hero"}}, one_other);
      deliver(c.sent + options_message(five_options) + moves_message(four_moves));
      frames(400);
      EXPECT_TRUE(events.empty()) << "nothing still waits";
      EXPECT_EQ(core->_icon_controller.at(5), nullptr) << "the doll went";
      frame({SDL_SCANCODE_DOWN});
      frame({SDL_SCANCODE_DOWN});
      frame({SDL_SCANCODE_X});
      EXPECT_EQ(sent_bytes(), choice(3, 2, 0));
    } else {
      // The late event comes while no match is on; the next match's own come during its start.
      own._entity.reset();
      deliver(c.sent);
      deliver(start(0));
      frame();
      deliver(side(1, 1, {{own_usci, hero, "Hero", 0, 1}}) + side(1, 2, one_other) + event(1, 2, {}, "NEW ONE"));
      for (int i = 0; i < 400 && !box().running(); ++i) frame();
      EXPECT_TRUE(match->_running);
      EXPECT_STREQ(box()._str, "NEW ONE");
      EXPECT_EQ(cache._match._queued_events.size(), 0u);
    }
  }
}

// A mark is every fighter's or one fighter's; the doll stands for the own side, which the ally edges
// mark. A doll standing as GUARD (range 1) is chosen takes no blink, which nothing would ever reset.
TEST_F(MatchMenu, ARangeOneMarkNeverBlinksTheDoll) {
  players_turn(three_others);
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_DOWN});
  create_zav_doll();
  events.clear();
  ASSERT_NE(core->_icon_controller.at(5), nullptr);
  EXPECT_EQ(input_then_frame({SDL_SCANCODE_X}),
            (std::vector<std::string>{"picture 12", "picture 12 [2]", "picture 11", "picture 11 [1]",
                                      "picture 11 [2]"}));
  input_then_frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent_bytes(), choice(4, 1, 0));
}

// The own side's results that make the doll and queue no removal of it (a status result, the item
// sparkles, a move played on the own side, the charge-up moves 8 and 81), come after the round's last
// speech was read: on the player's turn the doll has gone, and GUARD, which marks every fighter, is
// chosen and sent.
TEST_F(MatchMenu, NoDollStandsOnThePlayersTurn) {
  struct doll_case {
    std::string name;
    std::string result;
  };
  const std::string speech = event(1, 2, {}, "ROUND ONE");
  const std::vector<doll_case> cases = {
      {"kind 27", event(2, 27, {1, 0})},          {"kind 112", event(2, 112, {1, 0})},
      {"kind 113", event(2, 113, {1, 0})},        {"kind 24 (move 8)", event(2, 24, {8, 0, 0, 1, 0})},
      {"kind 30 (move 8)", event(2, 30, {8, 1, 0})}, {"kind 30 (move 81)", event(2, 30, {81, 1, 0})},
  };
  const std::vector<fighter> one_other = {{5001, hedgehog, "A"}};
  // X only while a speech is up, so no key reaches the menu before the test's own.
  auto read_until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 900 && !done(); ++i) {
      if (box().running())
        frame({SDL_SCANCODE_X});
      else
        frame();
    }
    return done();
  };
  for (const doll_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_match();
    running_match({{own_usci, hero, "Hero"}}, one_other);
    deliver(speech + options_message(five_options) + moves_message(four_moves));
    auto menu_shows = [&] { return match->players_turn() && menu->_options_dialog; };
    ASSERT_TRUE(read_until(menu_shows));
    deliver(c.result);
    frame();
    ASSERT_TRUE(read_until(menu_shows));
    EXPECT_EQ(core->_icon_controller.at(5), nullptr) << "the doll went before the player's turn";
    frame({SDL_SCANCODE_X});  // FIGHT
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});  // GUARD marks every fighter
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent_bytes(), choice(4, 1, 0));
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
