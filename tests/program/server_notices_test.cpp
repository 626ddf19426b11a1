// The server's notices and prompts wait, as its questions do, until the player is free: through the
// whole program as start-up makes it, the server's bytes through the receive table and the player's
// keys through the frame loop. Each case runs in a forked copy of one program standing free in the
// world, and must end with him free again after the notice has shown and been closed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/meta_menu.h"
#include "gui/player_free.h"
#include "tests/kit/meetings_kit.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace meetings_kit;

// The received-item notice and the level-up as the server sends them, and what each shows.
std::string item_notice() { return keyword(12, 1) + text("gift box") + field(std::string("\x01\x00", 2)); }
std::string level_up_notice() { return quick(17, byte(0)); }
constexpr const char* notice_shows = "GIFT BOX";
constexpr const char* level_up_shows = "LEVEL 7|ATK+ 2";

// What taking the lab's chip sends.
const std::string chip_chosen = kw(14, 3);

// The program driven as the player and the server drive it, with what it sent.
struct notice_play {
  driver& d;
  std::string sent;

  void frame(SDL_Scancode key = NO_KEY) {
    d.frame(key);
    sent += d.last_sent;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(SDL_Scancode key) {
    frame(key);
    frames(20);
  }
  bool until(const std::function<bool()>& done, int limit, SDL_Scancode key = NO_KEY, int every = 6) {
    for (int f = 0; f < limit && !done(); ++f) frame(key != NO_KEY && f % every == 0 ? key : NO_KEY);
    return done();
  }
  bool shows(const char* parts) const { return shows_one_of(picture_text(), parts); }
  // X, X, Z and Z in turn, each once the picture has stood still, until he is free in the world or
  // the notice shows: it opens on the first frame he is free.
  bool free_by_keys(const char* notice) {
    const auto done = [&] { return free_in_world() || shows(notice); };
    for (int presses = 0, end = d.frame_no + way_home_frames; d.frame_no < end && !done(); ++presses) {
      until_still([this] { frame(); }, 30);
      if (!done()) press(presses % 4 < 2 ? X : Z);
    }
    return done();
  }
  // The notice shows, whole, with nothing else open; X closes it, and he is free again.
  void notice_opens_then_closes(const char* notice) {
    EXPECT_TRUE(until([&] { return shows(notice); }, 300)) << "it never showed once he was free";
    EXPECT_TRUE(world_loaded() && !in_match() && !loading_screen_running() && !fader_running() &&
                _gui_::screen::_id == 0 && _gui_::game_dialog::_id == 0 && !room_editor_running() &&
                !core_controller->_cfm_dialog)
        << "it showed while the player was not free";
    EXPECT_TRUE(until([&] { return free_in_world() && !shows(notice); }, 1200, X, 30))
        << "not free after it: \"" << picture_text().substr(0, 160) << "\"";
  }
};

// The program, started once and logged into the world; each case runs in a copy of it.
driver& program() {
  static driver d;
  return d;
}

bool start_in_world() {
  if (!start_program(built_content::program_folder(), GLIMMERKIN_SOURCE_DIR "/config/")) return false;
  notice_play p{program(), {}};
  deliver(greeting() + acceptance());
  if (!p.until(title_menu_open, 3000, X)) return false;
  p.frame(X);
  deliver(level(home_level));
  return p.until(free_in_world, 600);
}

class ServerNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool ready = start_in_world();
    ASSERT_TRUE(ready) << "the program did not reach the world";
  }
  // The case in a copy of the program: its failures print from the copy.
  static void in_copy(const char* name, const std::function<void(notice_play&)>& body) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(300);
      // The copy inherits the test's earlier cases' failures: only its own count.
      const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
      const int before = result.total_part_count();
      notice_play p{program(), {}};
      body(p);
      std::fflush(stdout);
      bool failed = false;
      for (int i = before; i < result.total_part_count(); ++i) failed = failed || result.GetTestPartResult(i).failed();
      _exit(failed ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": the copy failed, as it printed";
  }
};

// Each group of cases is a suite of its own, so the suites run side by side.
using LevelUpInAMatch = ServerNotices;
using NoticeUnderALoadingScreen = ServerNotices;

// The match to its player's turn, and to its ending.
void to_players_turn(notice_play& p) {
  deliver(match_start());
  ASSERT_TRUE(p.until(match_choice, 900, X, 30));
}
void to_match_ending(notice_play& p) {
  to_players_turn(p);
  deliver(match_ending());
  ASSERT_TRUE(p.until(match_ended, 600));
}

// A level-up from the server during a match waited for a key the match never passed on: the match,
// or the loading screen after it, stood for good.
TEST_F(LevelUpInAMatch, OpensOnceTheMatchHasEndedAndThePlayerIsFree) {
  const struct {
    const char* when;
    std::function<void(notice_play&)> meet;
  } cases[] = {
      {"the player's turn",
       [](notice_play& p) {
         to_players_turn(p);
         deliver(level_up_notice());
         p.frames(60);
         deliver(match_exit() + level(home_level));
       }},
      {"the match's ending, then the level order",
       [](notice_play& p) {
         to_match_ending(p);
         deliver(level_up_notice());
         p.press(X);
         deliver(level(home_level));
       }},
      {"the match's opening",
       [](notice_play& p) {
         deliver(match_start() + level_up_notice());
         EXPECT_TRUE(p.until(match_choice, 900, X, 30)) << "the opening never ended";
         deliver(match_exit() + level(home_level));
       }},
  };
  for (const auto& c : cases)
    in_copy(c.when, [&](notice_play& p) {
      c.meet(p);
      ASSERT_TRUE(p.free_by_keys(level_up_shows)) << c.when << ": stuck (loading screen " << loading_screen_running()
                                    << ", in the match " << in_match() << ")";
      p.notice_opens_then_closes(level_up_shows);
    });
}

// Under a held loading screen the notice took the event player's front and the level behind it
// waited for an X that reached nothing: black for good.
TEST_F(NoticeUnderALoadingScreen, OpensOnceTheOrderedLevelHasLoaded) {
  const struct {
    const char* hold;
    std::function<void(notice_play&)> enter;
  } holds[] = {
      {"a door",
       [](notice_play& p) {
         driver::hold(DOWN);
         p.until(loading_screen_running, 240);
         driver::let_go(DOWN);
         p.frames(20);
       }},
      {"the return from a match",
       [](notice_play& p) {
         to_match_ending(p);
         p.until([] { return !in_match(); }, 600, X, 30);
       }},
  };
  const struct {
    const char* kind;
    std::string (*bytes)();
    const char* shows;
  } notices[] = {{"a received item", item_notice, notice_shows}, {"a level-up", level_up_notice, level_up_shows}};
  // Each hold with each notice, and each in one packet with its level order and in two.
  const struct {
    int hold, notice;
    bool one_packet;
  } meetings[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
  for (const auto& m : meetings) {
    const auto& h = holds[m.hold];
    const auto& n = notices[m.notice];
    const std::string name = std::string(h.hold) + ", " + n.kind + (m.one_packet ? ", one packet" : ", two packets");
    in_copy(name.c_str(), [&](notice_play& p) {
      h.enter(p);
      ASSERT_TRUE(loading_screen_running()) << name;
      if (m.one_packet) {
        deliver(n.bytes() + level(home_level));
      } else {
        deliver(n.bytes());
        p.frames(2);
        deliver(level(home_level));
      }
      ASSERT_TRUE(p.free_by_keys(n.shows)) << name << ": stuck (loading screen " << loading_screen_running() << ")";
      p.notice_opens_then_closes(n.shows);
    });
  }
}

// A notice over a story's YES/NO took the question's box: the X that closed it answered the
// question, on the lab's chip question choosing the red chip, (14,3).
TEST_F(ServerNotices, ANoticeOverAStorysQuestionLeavesTheQuestionToThePlayer) {
  const struct {
    const char* story;
    std::function<void(notice_play&)> ask;
    const char* question;  // what the question shows
    std::vector<SDL_Scancode> answer;
  } stories[] = {
      {"the lab's chip question",
       [](notice_play& p) {
         deliver(open_token(lab_chip_token) +
                 snapshot({kept_record(other_id), kept_record(door_id),
                           entity_record(lab_chip_id, lab_chip_product, spawn_col, spawn_row - 1, "ZAV CHIP"),
                           entity_record(lab_professor_id, lab_professor_product, spawn_col - 2, spawn_row - 1,
                                         "VARNI")}));
         p.frames(2);
         p.press(UP);
         p.press(X);
         p.until(story_question, 600, X, 20);
       },
       "ZAV CHIP?",
       {DOWN, X}},
      {"the grandmother's question",
       [](notice_play& p) {
         deliver(open_token(rest_home_token) + level(other_level));
         p.until(story_question, 1500, X, 10);
       },
       "familiar",
       {X}},
  };
  for (const auto& s : stories)
    in_copy(s.story, [&](notice_play& p) {
      s.ask(p);
      ASSERT_TRUE(story_question()) << s.story;
      until_still([&] { p.frame(); }, 90);
      p.sent.clear();
      deliver(item_notice());
      p.frames(60);
      EXPECT_TRUE(p.shows(s.question)) << "the question's text is gone: \"" << picture_text().substr(0, 160) << "\"";
      EXPECT_FALSE(p.shows("received"));
      for (SDL_Scancode k : s.answer) p.press(k);
      EXPECT_EQ(p.sent.find(chip_chosen), std::string::npos) << "the red chip was chosen for him";
      ASSERT_TRUE(p.free_by_keys(notice_shows)) << s.story << ": stuck";
      p.notice_opens_then_closes(notice_shows);
    });
}

// Into the room by the elevator above the spawn, the room as the server answers it; Down to the
// computer and X: its menu.
void to_housing_menu(notice_play& p) {
  ASSERT_TRUE(up_the_elevator_into_the_room(p));
  p.press(DOWN);
  p.press(X);
  ASSERT_EQ(_gui_::game_dialog::_id, meta_menu::id);
}

// Under the room's menus the notice typed itself unseen, and its X went to the menu: the event player
// waited behind a box nobody saw.
TEST_F(ServerNotices, ANoticeUnderTheRoomsMenusWaitsUntilThePlayerLeavesThem) {
  const struct {
    const char* menu;
    std::vector<SDL_Scancode> enter;
    std::vector<SDL_Scancode> way_out;
    bool (*open)();
  } menus[] = {
      {"the housing menu", {}, {Z}, [] { return _gui_::game_dialog::_id == meta_menu::id; }},
      {"the room editor", {DOWN, X}, {Z, Z}, room_editor_running},
  };
  for (const auto& m : menus)
    in_copy(m.menu, [&](notice_play& p) {
      to_housing_menu(p);
      for (SDL_Scancode k : m.enter) p.press(k);
      ASSERT_TRUE(m.open()) << m.menu;
      deliver(item_notice());
      p.frames(60);
      EXPECT_TRUE(events.empty() && !gui->_speech_dialog.running()) << "the notice plays under the menu";
      EXPECT_TRUE(m.open());
      for (SDL_Scancode k : m.way_out) p.press(k);
      ASSERT_TRUE(p.free_by_keys(notice_shows)) << m.menu << ": stuck";
      p.notice_opens_then_closes(notice_shows);
    });
}

// What the server opened on its own and a match start cut while it showed. Five received items
// waiting, the first open on its first page as the match started: after the match the second to
// fifth showed whole and the first's last pages never. Each kind that waits for the player, from the
// waiting place's own list, is opened, cut on its first page by a match start, waits again through
// the match, and after it shows from its first page to its last; the invitation's inviter is gone
// with the level the server orders again after the match, so it goes back and is dropped unanswered.
// Each kind is a case of its own, so the kinds run side by side.
class CutByAMatch : public ServerNotices, public ::testing::WithParamInterface<waiting_kind> {};

std::string five_items() {
  std::string b;
  for (char n = '1'; n <= '5'; ++n) b += keyword(12, 1) + text(std::string("gift ") + n) + field({1, 0});
  return b;
}

TEST_P(CutByAMatch, WhatShowedGoesBackToWaitAndShowsWholeAfterTheMatch) {
  struct cut_case {
    waiting_kind kind;
    const char* name;
    std::string (*bytes)();
    std::vector<std::string> pages;  // what it shows, in order, from its first page to its last
  };
  std::vector<std::string> item_pages;
  for (char n = '1'; n <= '5'; ++n) {
    item_pages.push_back(std::string("GIFT ") + n + ".");
    item_pages.push_back(std::string("GIFT ") + n + " in");
  }
  const cut_case cases[] = {
      {waiting_kind::invitation, "a trade invitation", trade_invitation, {"to trade!"}},
      {waiting_kind::move_offer, "a move offer", move_offer, {"learn TACKLE!", "know four moves!", "delete a move?"}},
      {waiting_kind::item_notice, "five received items", five_items, item_pages},
      {waiting_kind::level_up, "a level-up", level_up_notice, {"LEVEL 7", "ATK+ 2"}},
      {waiting_kind::reward, "a reward prompt", reward_prompt, {"ZAV: ATK+ 2"}},
      {waiting_kind::banner, "a banner", banner, {"SERVER NEWS"}},
  };
  const waiting_kind kind = GetParam();
  const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const cut_case& k) { return k.kind == kind; });
  ASSERT_NE(c, std::end(cases)) << "no case for kind " << static_cast<int>(kind);
  const std::string name = c->name;
  in_copy(c->name, [&](notice_play& p) {
    deliver(c->bytes());
    ASSERT_TRUE(p.until([&] { return p.shows(c->pages.front().c_str()); }, 600)) << name << ": it never opened";
    to_match_ending(p);
    EXPECT_TRUE(question_waiting(kind)) << name << ": it does not wait again";
    p.press(X);
    deliver(level(home_level));
    const bool dropped = kind == waiting_kind::invitation;
    ASSERT_TRUE(p.free_by_keys(c->pages.front().c_str())) << name << ": stuck";
    // X once each page has stood still, until the last has shown.
    size_t next = 0;
    for (int f = 0; f < 40 * 90 && next < c->pages.size() && !dropped; ++f) {
      const std::string now = picture_text();
      while (next < c->pages.size() && now.find(c->pages[next]) != std::string::npos) ++next;
      p.frame(f % 90 == 89 ? X : NO_KEY);
    }
    if (dropped) {
      p.frames(120);
      EXPECT_FALSE(p.shows(c->pages.front().c_str())) << name << ": it opened for an inviter gone";
      EXPECT_TRUE(free_in_world());
      EXPECT_EQ(p.sent.find(kw(7, 1)), std::string::npos) << "an answer was sent for him";
    } else {
      EXPECT_EQ(next, c->pages.size()) << name << ": \"" << c->pages[std::min(next, c->pages.size() - 1)]
                                       << "\" never showed after the match";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Kinds, CutByAMatch, ::testing::ValuesIn(waiting_kinds),
                         [](const ::testing::TestParamInfo<waiting_kind>& info) {
                           return std::to_string(static_cast<int>(info.param));
                         });

}  // namespace GLIMMERKIN_TEST_FILE
