// The fight around the portraits, played through the real event player and match: the doll (probed
// on the 160 x 144 picture) and its removals, the flashes, the shake and the counter reel, the
// prompts, and the prototype's battle finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/match/match_dialog.h"
#include "game/match/match_doll.h"
#include "game/message_hooks.h"
#include "game/draw/screen_shaker.h"
#include "sequences/prototype.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;
using lines = std::vector<std::string>;

constexpr unsigned short doll_blue = 8038;

class MatchFight : public match_kit::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    give_entity();
    // The doll's every pixel in its second layer: blue on the coloured doll, black on the blank one.
    pixel_kit::write_image("portrait/character/doll.bmp", 56, 56, std::vector<unsigned char>(56 * 56, 2));
    running_match({{own_usci, hero, "Hero"}, {42, hero, "Pal"}}, {{5001, hedgehog, "Hedgehog"}});
    match->sync_icons();
    screen_offset[1].reset();
  }
  void TearDown() override {
    screen_offset[1].reset();
    scene::TearDown();
  }

  static icon* doll() { return core_controller->_icon_controller.at(5); }
  static bool blue(int x, int y) { return at(x, y) == drawing::colour_of(doll_blue); }
  static bool front_is(int group, int id) {
    return !events.empty() && events._q.front()._group == group && events._q.front()._id == id;
  }
  static int doll_effect() { return doll() && doll()->_effect ? doll()->_effect->_type : 0; }

  // Frames until done() or max frames, X pressed whenever the queue waits for a key or for the
  // speech to close, as a player who reads each speech to its end.
  template <class Done>
  int read_along(int max, Done done) {
    int f = 0;
    for (; f < max && !done(); ++f) {
      const bool asked = front_is(event_packer::DIALOG, 53) || front_is(event_packer::GENERAL, 50);
      frame(asked && f % 2 ? std::initializer_list<SDL_Scancode>{SDL_SCANCODE_X}
                           : std::initializer_list<SDL_Scancode>{});
    }
    return f;
  }
};

// The portrait of the one on the other side covers (56, 24) to (111, 79); the doll (52, 44) to
// (107, 99) in front of it, down to the speech box from row 96.
TEST_F(MatchFight, TheDollStandsBlankAtOnceAndTakesItsColoursWhenTheQueueReachesIt) {
  // The player has chosen: the round plays on the pictures (no doll stands on his turn).
  cache._match._allys[0]._match._played = 1;
  events.clear();
  epq::sleep(3);
  const icon* made = create_zav_doll();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, doll());
  EXPECT_TRUE(zav_doll_is_live);
  frame();
  EXPECT_TRUE(at(80, 60) == drawing::colour_of(0)) << at(80, 60);
  EXPECT_TRUE(white(60, 30));
  EXPECT_TRUE(white(108, 60));
  EXPECT_FALSE(blue(52, 44));
  frames(4);
  EXPECT_TRUE(events.empty());
  EXPECT_NE(doll(), made);
  const struct {
    int x, y;
    bool doll;
  } probes[] = {{52, 44, true},  {107, 44, true}, {52, 95, true},   {107, 95, true}, {80, 60, true},
                {51, 44, false}, {52, 43, false}, {108, 95, false}, {51, 95, false}};
  for (const auto& p : probes) EXPECT_EQ(blue(p.x, p.y), p.doll) << p.x << "," << p.y;
  EXPECT_TRUE(white(108, 60));
}

// Kind 42 on the own side makes the doll and queues two removals; they wait for the round's next
// event, and the second finds the slot empty. The flames start after the handler's opening wait and
// their own.
TEST_F(MatchFight, AfterADollMadeDuringAnEventBothRemovalsPlayAndTheSecondChangesNothing) {
  deliver(event(1, 42, {1, 0}) + event(1, 15, {2, 0}));
  frame();
  EXPECT_EQ(queue_record::only(queued(), "match"), (lines{"match 7", "match 7"}));
  ASSERT_NE(doll(), nullptr);
  frames(121);
  EXPECT_EQ(doll(), nullptr);
  EXPECT_NE(core->_icon_controller.at(0), nullptr);
  EXPECT_TRUE(queue_record::only(queued(), "match").empty());
  EXPECT_STREQ(box()._str, "HEDGEHOG passed!");
}

// The struck doll stays through the speech; reading the round's last speech takes it away.
TEST_F(MatchFight, TheMatchInputRemovesTheDollWhenTheRoundsLastSpeechIsRead) {
  deliver(event(1, 26, {1, 0, 1, 0, 5}));
  frame();
  ASSERT_NE(doll(), nullptr);
  bool struck = false, shown_while_speaking = false;
  const int took = read_along(600, [&] {
    struck |= doll_effect() == icon::STRUCK;
    shown_while_speaking |= doll() && std::string(box()._str).find("HERO lost") == 0;
    return struck && !doll();
  });
  EXPECT_LT(took, 600);
  EXPECT_TRUE(struck);
  EXPECT_TRUE(shown_while_speaking);
  EXPECT_EQ(match_events_left(), 0u);
}

// The round's last speech on the struck doll is one page, two pages or three lines long, read with no
// key or with X at each page or line: the doll's own result's speech, which the event player waits on
// (the player's own name brings the break), or a move's speech after it, which nothing waits on (its
// text brings the break). The doll stands until the last speech has shown its last letter, and goes
// then; unread, a longer speech keeps it standing.
TEST_F(MatchFight, TheDollStaysUntilTheRoundsLastSpeechIsDone) {
  const struct {
    const char* name;
    const char* own_name;
    const char* move;
    bool waits;
  } lengths[] = {{"one page", "Hero", "TACKLE", false},
                 {"two pages", "A\x03" "B", "A\x03" "B", true},
                 {"three lines", "A\nB", "A\nB\nC", true}};
  for (const bool move_after : {false, true}) {
    for (const auto& l : lengths) {
      for (const bool x_at_waits : {false, true}) {
        SCOPED_TRACE(std::string(move_after ? "a move's speech" : "the doll's own speech") + ", " + l.name +
                     (x_at_waits ? ", X at each wait" : ", no key"));
        events.clear();
        core->clear();
        cache._match = match_data();
        running_match({{own_usci, hero, move_after ? "Hero" : l.own_name}, {42, hero, "Pal"}},
                      {{5001, hedgehog, "Hedgehog"}});
        match->sync_icons();
        deliver(event(1, 26, {1, 0, 1, 0, 5}) + (move_after ? event(2, 23, {2, 0}, l.move) : std::string()));
        frame();
        ASSERT_NE(doll(), nullptr);
        const char* last = move_after ? "used" : "lost";
        bool last_letter = false;
        std::string gone;
        for (int f = 1; f < 900 && gone.empty(); ++f) {
          const int state = box()._state;
          const bool waiting = state == speech_dialog::PAGE_WAIT || state == speech_dialog::LINE_WAIT;
          if (x_at_waits && waiting)
            frame({SDL_SCANCODE_X});
          else
            frame();
          last_letter |= box().final_letter() && std::string(box()._str).find(last) != std::string::npos;
          if (!doll()) gone = "doll gone at frame " + std::to_string(f) + ", box state " + std::to_string(box()._state);
        }
        if (l.waits && !x_at_waits) {
          EXPECT_EQ(gone, "") << "the speech was never read to its end";
          EXPECT_TRUE(box()._state == speech_dialog::PAGE_WAIT || box()._state == speech_dialog::LINE_WAIT);
          EXPECT_NE(std::string(box()._str).find(last), std::string::npos);
        } else {
          EXPECT_NE(gone, "") << "the doll never went";
          EXPECT_TRUE(last_letter) << gone;
        }
      }
    }
  }
}

TEST_F(MatchFight, TheCounterThePicturesAndThePromptsQueueTheirEvents) {
  const std::string shake = "general 23 shake [0 -4] 20 [0 2] 20 [0 -2] 20 [0 0]";
  const struct {
    const char* name;
    void (*build)();
    lines queued;
  } cases[] = {
      {"counter", [] { epq::hp_counter(30, 10, 50); }, {shake, "general 105 [20]", "dialog 54", "dialog 7 [30 10 50]"}},
      {"small shake", [] { __dialog_struck_small_effect__(); }, {shake}},
      {"struck", [] { __picture_struck(2); }, {"picture 14 [2]"}},
      {"crit", [] { __picture_crit(5); }, {"picture 13 [5]"}},
      {"defeated", [] { __picture_defeated(5); }, {"picture 15 [5]"}},
      {"replace move",
       [] { match_hooks.replace_move_prompt(); },
       {"dialog 1 \"ALL FOUR SPACES\nTAKEN.\x02REPLACE MOVE?\" 4", "dialog 54", "dialog 10 [66]"}},
      {"level up",
       [] { open_level_up_prompt(); },
       {"dialog 15 \"\x13 ZAV: YOU ARE NOW\n       LEVEL 7.\"", "dialog 71",
        "dialog 15 \"\x13 ZAV: ATK+ 2\n       DEF+ 2\""}},
      {"level up with a move",
       [] { level_up_with_move_prompt(); },
       {"dialog 15 \"\x13 ZAV: YOU ARE NOW\n       LEVEL 7.\"", "dialog 71",
        "dialog 15 \"\x13 ZAV: ATK+ 2\n       DEF+ 2\"", "dialog 71", "dialog 15 \"\x13 ZAV: ATK+ 2\n       DEF+ 2\"",
        "dialog 71", "dialog 17"}},
      {"doll removal without a doll", [] { if_remove_doll(); }, {"match 7"}},
      {"doll removal with one",
       [] {
         create_zav_doll();
         if_remove_doll();
       },
       {"picture 21 [5] icon [52 44 56 56]", "match 7", "match 7"}},
  };
  for (const auto& c : cases) {
    zav_doll_is_live = false;
    core->_icon_controller.take_out(5);
    EXPECT_EQ(queue_record::alone(c.build), c.queued) << c.name;
  }
}

// Dialog 18 reaches the replace-move prompt through its hook.
TEST_F(MatchFight, DialogEighteenQueuesTheReplaceMovePrompt) {
  __event eighteen(event_packer::DIALOG, 18);
  EXPECT_EQ(queue_record::alone([&] { EXPECT_EQ(core->loop_dialog(&eighteen), _core_controller_::POP); }),
            (lines{"dialog 1 \"ALL FOUR SPACES\nTAKEN.\x02REPLACE MOVE?\" 4", "dialog 54", "dialog 10 [66]"}));
}

// The shake moves shaker 1 by its steps, and the reel opens once the speech has its last letter.
TEST_F(MatchFight, TheCounterShakesAndOpensTheReel) {
  events.clear();
  open_dialog_short("OUCH");
  epq::hp_counter(30, 10, 50);
  std::vector<int> offsets;
  bool reel = false;
  read_along(120, [&] {
    if (offsets.empty() || offsets.back() != screen_offset[1]._y) offsets.push_back(screen_offset[1]._y);
    reel |= core->_dialog_controller.text_reel_running();
    return false;
  });
  EXPECT_TRUE(reel);
  EXPECT_EQ(offsets, (std::vector<int>{0, -4, 2, -2, 0}));
}

// Quick 17 in a match reaches the level-up hook, which opens the prompt here at once, as the
// interface's road does once the player is free.
TEST_F(MatchFight, QuickSeventeenFromTheServerQueuesTheLevelUpPrompt) {
  events.clear();
  msg_hooks.level_up = open_level_up_prompt;
  receive(keyword(14, 2, 17) + byte(0) + marker(1));
  msg_hooks.level_up = default_message_hooks.level_up;
  EXPECT_EQ(queued(), (lines{"dialog 15 \"\x13 ZAV: YOU ARE NOW\n       LEVEL 7.\"", "dialog 71",
                             "dialog 15 \"\x13 ZAV: ATK+ 2\n       DEF+ 2\""}));
}

// The prototype's finish through the real match: the doll in its colours, the crit and defeated
// flashes on slot 5, the stamina text and the counter reel, and the match's end.
TEST_F(MatchFight, ThePrototypesBattleFinishShowsTheDollItsFlashesAndTheCounter) {
  events.clear();
  __ember_battle_ending();
  bool coloured = false, crit = false, defeated = false, stamina = false, reel = false;
  const int took = read_along(3000, [&] {
    coloured |= doll() && blue(80, 60);
    crit |= doll_effect() == icon::FLASH;
    defeated |= doll_effect() == icon::WASH;
    stamina |= std::string(box()._str).find("Hedgehog lost \n20 SP!") == 0;
    reel |= core->_dialog_controller.text_reel_running();
    return !match->_running;
  });
  EXPECT_LT(took, 3000);
  EXPECT_TRUE(coloured);
  EXPECT_TRUE(crit);
  EXPECT_TRUE(defeated);
  EXPECT_TRUE(stamina);
  EXPECT_TRUE(reel);
}

// The finish with the real laser pillar, over two portraits: its opening wait starts when the speech's
// last letter shows, and the crit flash on the doll starts 56 frames after the struck flash on slot 1.
TEST_F(MatchFight, ThePrototypesFinishPlaysThePillarBeforeTheCrit) {
  boxer_profile second;
  second._prod = hedgehog;
  std::copy(white_portrait, white_portrait + 4, second._colors);
  battle_controller.add_icon(2, second, 1, false);
  ASSERT_NE(core_controller->_icon_controller.at(1), nullptr);
  events.clear();
  __ember_battle_ending();
  int frame_count = 0, letter = -1, pillar = -1, struck = -1, crit = -1;
  const auto effect_of = [](int slot) {
    const icon* i = core_controller->_icon_controller.at(slot);
    return i && i->_effect ? i->_effect->_type : 0;
  };
  read_along(3000, [&] {
    ++frame_count;
    if (letter < 0 && !front_is(event_packer::DIALOG, 54) && !front_is(event_packer::DIALOG, 2)) letter = frame_count;
    if (pillar < 0 && !core->_effect_controller.empty()) pillar = frame_count;
    if (struck < 0 && effect_of(1) == icon::STRUCK) struck = frame_count;
    if (crit < 0 && effect_of(5) == icon::FLASH) crit = frame_count;
    return crit >= 0;
  });
  ASSERT_GE(letter, 0);
  EXPECT_EQ(pillar, letter + 60);
  ASSERT_GE(struck, 0);
  EXPECT_EQ(crit, struck + 56);
}

}  // namespace GLIMMERKIN_TEST_FILE
