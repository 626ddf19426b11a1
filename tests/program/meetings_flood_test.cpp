// Seeded floods through the whole program as the meetings table drives it: from one program standing
// free in the world, each seed plays at most flood_frames frames of random packets of the server's
// messages (several in one packet), keys and pauses, then the way home. The server is a model of the
// real one: it logs him in on the log-in screen, answers the title's CONTINUE and a door with their
// level order once, and answers his first choice in a match with a round and his next turn, his
// second with the match's end; it never ends a match he has not played, nor sends an order again to
// rescue him. At every frame:
//   1. nothing is chosen for him: an answer to an invitation or a move offer goes out only when its
//      question's text was on the picture before the key that sent it;
//   the rule: nothing waits for a key that no one can press (tests/kit/key_rule.h);
//   4. a question the server sent while he was not free shows only once what held him then (a screen, a
//      game dialogue, a match, a loading screen, the room editor, the chat's keyboard) has let him go;
//   on his turn in a match (its start, or the round after his choice), his menu comes back within
//      turn_bound frames in which nothing waits for his key;
//   a packet with a message cut before a field the next keyword could fill leaves no more than its
//      whole messages before the cut (and the cut one's whole entries) leave on their own;
// and at the end, 3. he is never stuck: the way home's keys, each once the picture stood still, bring
// him within the table's bound to where an arrow moves him, and free in the world, its list of
// entities holds his.
// Each seed runs in a forked copy of the program, so a seed replays identically whatever ran before:
//   GLIMMERKIN_FLOOD_SEEDS=FIRST-LAST test_program --gtest_filter='Floods/MeetingsFlood.Seeds/0'
// runs those seeds in place of the entry's own (scripts/flood runs a long range over several cores).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "game/entities/entity_lookup.h"
#include "game/messages/receive_table.h"
#include "game/match/match.h"
#include "gui/screens/chat_screen.h"
#include "platform/preferences.h"
#include "tests/kit/key_rule.h"
#include "tests/kit/meetings_checks.h"
#include "tests/kit/meetings_program.h"
#include "tests/kit/received_state.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace meetings_kit;

// Frames of random play a seed runs at most, before its way home.
constexpr int flood_frames = 3000;
// His choices in a match the server's model plays before it ends the match: the first has a round
// and his next turn, the second the end.
constexpr int choices_per_match = 2;
// Frames of his turn in which nothing waits for his key (the match's texts read, no key owed) before
// his menu must be back: about twice the longest seen in seeds 0 to 299 (248; a round takes 49).
constexpr int turn_bound = 500;
// CI runs seeds 0 to flood_entries * seeds_per_entry - 1, in entries that run side by side.
constexpr int flood_entries = 30, seeds_per_entry = 2;

// What the server sends on its own, how often against the others, and the text the question, notice
// or prompt it opens shows (empty: it opens none).
struct message {
  const char* name;
  std::string (*bytes)();
  int weight;
  const char* shows;
};
// A snapshot setting his operation. Behind a message cut before a count, it is the one message of
// the server's whose bytes make whole entries, were the count taken from its keyword: group 2 counts
// two byte values (its record count and first tag), then its first id gives a text length and its
// next tag the text, so a match event cut before its value count would come whole.
const message an_operation = {"an operation", [] { return own_operation(); }, 1, ""};
const std::vector<message> messages = {
    {"a trade invitation", trade_invitation, 4, "to trade!"},
    {"a spar invitation", spar_invitation, 4, "to spar!"},
    {"a move offer", move_offer, 3, "You are trying to"},
    {"a received-item notice", received_item, 4, "GIFT BOX"},
    {"a level-up", level_up, 3, "LEVEL 7."},
    {"a reward prompt", reward_prompt, 3, "ATK+ 2"},
    {"a banner", banner, 3, "SERVER NEWS"},
    {"an inventory", [] { return own_items(true); }, 3, ""},
    {"a goods list", [] { return own_items(true, 4, 2); }, 2, ""},
    {"a contact list", contact_list, 2, ""},
    {"a shop's first list", shop_list, 2, ""},
    {"a clock", clock_message, 2, ""},
    {"a position override", position_override, 2, ""},
    an_operation,
    {"a snapshot removing a ridden cart", ridden_cart_removal, 1, ""},
    {"a snapshot without the inviter", [] { return snapshot({}); }, 2, ""},
    {"pet data that changes the pet", [] { return pet_data(); }, 1, ""},
    {"the same level", [] { return level(home_level); }, 2, ""},
    {"another level", [] { return level(other_level); }, 2, ""},
    {"the room sent again", room_level, 1, ""},
    {"a second log-in confirmation", [] { return acceptance(); }, 1, ""},
    {"a match start", match_start, 2, ""},
    {"a challenge match start", [] { return match_start_with(1); }, 1, ""},
    {"the next match's start", next_match_start, 1, ""},
    {"a match's exit", [] { return match_exit() + level(home_level); }, 2, ""},
    // Orders with a match start behind them in the same packet (a snapshot would end it): a level, the
    // room, a run of them, and a run across packets whose last holds the start.
    {"a level and his entity, then a match start", [] { return level_and_entity(other_level) + match_start(); }, 1, ""},
    {"the room, then a match start", [] { return room_level() + match_start(); }, 1, ""},
    {"a level, the room, a level and his entity, then a match start",
     [] { return map_change(other_level) + room_level() + level_and_entity(home_level) + match_start(); }, 1, ""},
    {"a level, the room, then a level and his entity with a match start, one a packet",
     [] {
       deliver(level(other_level));
       deliver(room_level());
       return level_and_entity(home_level) + match_start();
     },
     1, ""},
    {"an authorization error", [] { return auth_error(103); }, 1, ""},
};
// The row of a message's keyword, or null.
const receive_row* row_of_message(const std::string& bytes) {
  if (bytes.size() < 3 || bytes[0] < 2) return nullptr;
  for (const receive_row& row : receive_rows())
    if (row.keyword.group == bytes[1] && row.keyword.number == bytes[2]) return &row;
  return nullptr;
}

// Where a message may be cut before a field the next message's keyword could fill, with another
// message behind it: the byte offset of each byte, text or "any" field its row's shape places (as far
// as its fields stand in a fixed order), and of its first list's one-byte count, found from the
// receive table.
struct keyword_cut {
  size_t at;
  bool count;  // before a list's count
};
std::vector<keyword_cut> keyword_cuts(const std::string& bytes) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < bytes.size(); at += 1 + static_cast<unsigned char>(bytes[at])) starts.push_back(at);
  const receive_row* row = row_of_message(bytes);
  if (!row) return {};
  std::span<const field_spec> shape = row->shape;
  for (const field_spec& s : shape)
    if (s.kind == field_kind::BY_SUB) {
      shape = s.each;
      for (const sub_shape& x : s.subs)
        if (bytes[0] > 2 && x.code == bytes[3]) shape = x.fields;
    }
  std::vector<keyword_cut> cuts;
  for (size_t k = 0; k < shape.size() && k + 1 < starts.size(); ++k) {
    const field_kind kind = shape[k].kind;
    const bool count = kind == field_kind::LIST || kind == field_kind::LIST_U8 || kind == field_kind::RECORDS;
    if (kind == field_kind::BYTE || kind == field_kind::TEXT || kind == field_kind::ANY || count)
      cuts.push_back({starts[k + 1], count});
    if (count || (kind != field_kind::BYTE && kind != field_kind::TEXT && kind != field_kind::ANY &&
                  kind != field_kind::I32 && kind != field_kind::I64 && kind != field_kind::RUN))
      break;
  }
  return cuts;
}

// What a packet left, to compare a cut packet with what it may leave: what the server's messages
// change, as the shapes sweep compares it, and what is open; then, after the next frame, its picture.
std::string left_by_packet() {
  return received_state::of() + "\nscreen " + std::to_string(_gui_::screen::_id) + " dialogue " +
         std::to_string(_gui_::game_dialog::_id);
}
std::string picture_line() { return "\npicture " + std::to_string(std::hash<std::string>{}(picture::now().bytes)); }
// The first line where what a packet left differs from what it was allowed to leave, or "".
std::string first_line_apart(const std::string& allowed, const std::string& left) {
  std::istringstream a(allowed), b(left);
  for (std::string p, q;;) {
    const bool more_allowed = static_cast<bool>(std::getline(a, p)), more_left = static_cast<bool>(std::getline(b, q));
    if (!more_allowed && !more_left) return "";
    if (!more_allowed) p.clear();
    if (!more_left) q.clear();
    if (p != q) return "\"" + q + "\" where only \"" + p + "\" was allowed";
  }
}

const SDL_Scancode flood_keys[] = {SDL_SCANCODE_X,     SDL_SCANCODE_X,    SDL_SCANCODE_X,     SDL_SCANCODE_Z,
                                   SDL_SCANCODE_Z,     SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,
                                   SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE,
                                   SDL_SCANCODE_RETURN};
constexpr int key_count = sizeof flood_keys / sizeof flood_keys[0];

// The way home's keys in turn, as the fuzz target presses them: X answers, turns pages and skips, Z
// closes one thing; the last turn is the learn-move menu's own way out.
constexpr char way_home_keys[] = "XXZZXXZZZZZZXXXXZX";
constexpr int way_home_turn = sizeof way_home_keys - 1;

// One seed's play: the program as the player and the server model drive it, with what the checks
// found and the last steps taken, which a failure prints.
struct flood {
  std::mt19937 rng;
  driver d;
  picture before_key;
  std::vector<std::string> failures, steps;
  std::string sent;  // every byte the client queued
  // The server's model: frames the player has stood on the log-in screen, whether he stood on the
  // door at the last frame, his choices in the running match.
  int on_login_for = 0, choices = 0;
  // Frames of his turn so far in which nothing waited for his key; -1 when it is not his turn.
  int turn_for = -1;
  bool on_door = false;
  // The player has keyed the log-in screen he stands on: the server logs him in only then.
  bool login_keyed = false;

  int start;  // the frame the seed starts on, the standing program's last

  flood(unsigned seed, int first_frame) : rng(seed), start(first_frame) { d.frame_no = first_frame; }

  int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  void step(const std::string& what) {
    steps.push_back("frame " + std::to_string(d.frame_no - start) + ": " + what);
    if (steps.size() > 40) steps.erase(steps.begin());
  }
  void fail(const std::string& what) {
    if (failures.empty()) failures.push_back(what + " (at frame " + std::to_string(d.frame_no - start) + ")");
  }

  void frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    if (key != SDL_SCANCODE_UNKNOWN) before_key = picture::now();
    d.frame(key);
    sent += d.last_sent;
    check_answers();
    if (const std::string broken = rule_broken(); !broken.empty()) fail(broken);
    if (const std::string shown = held.check(key != SDL_SCANCODE_UNKNOWN, d.frame_no); !shown.empty()) fail(shown);
    check_turn();
    serve();
  }
  void frames(int n) {
    for (int i = 0; i < n && failures.empty(); ++i) frame();
  }

  void check_answers() {
    for (const std::string& k : keywords_of(d.last_sent))
      for (const question_answer& a : question_answers)
        if (a.keyword == k)
          if (const std::string unseen = answered_unseen(k, a.question, before_key); !unseen.empty()) fail(unseen);
  }
  // His menu comes back on his turn: counted over the frames where nothing waits for his key, so a
  // text he has not read yet does not count against the match.
  void check_turn() {
    if (!in_match() || match->_ended || match_choice()) {
      turn_for = -1;
      return;
    }
    const bool his_key_owed = !key_rule::waits_now().empty() || match->_reward_menu;
    if (turn_for < 0 || his_key_owed || ++turn_for <= turn_bound) return;
    fail("on his turn in a match his menu did not come back within " + std::to_string(turn_bound) +
         " frames in which nothing waited for his key");
  }
  // What the server opened while he was not free, until what held him then lets him go.
  held_back held;
  // The server's answers the client is owed, each once: the log-in, the world after the title's
  // CONTINUE or a door, and in a match the round after his first choice and the end after his second.
  void serve() {
    on_login_for = on_login() ? on_login_for + 1 : 0;
    if (!on_login()) login_keyed = false;
    if (on_login_for >= 30 && login_keyed) send("the log-in", greeting() + acceptance());
    if (d.last_sent.find(kw(1, 5)) != std::string::npos) send("the world after CONTINUE", level(home_level));
    const entity* door = get_entity(door_id);
    const entity* own = own_entity();
    const bool now_on_door = door && own && std::abs(own->get_rect()._x - door->get_rect()._x) < 16 &&
                             std::abs(own->get_rect()._y - door->get_rect()._y) < 16;
    if (now_on_door && !on_door) send("the level behind the door", level(home_level));
    on_door = now_on_door;
    if (in_match() && !match->_ended && chose()) {
      if (++choices < choices_per_match) {
        send("the round after his choice", match_round());
        turn_for = 0;
      } else {
        send("the match's end after his choices", match_exit() + level(home_level));
      }
    }
  }
  // He sent his choice this frame: an option, a move or an item.
  bool chose() const {
    for (const std::string& k : keywords_of(d.last_sent))
      if (k == kw(10, 3) || k == kw(10, 4) || k == kw(10, 5)) return true;
    return false;
  }
  void send(const std::string& what, const std::string& bytes) {
    step("the server sends " + what);
    // A match's start is his turn, its options with it.
    if (bytes.find(keyword(10, 1)) != std::string::npos) {
      choices = 0;
      turn_for = 0;
    }
    deliver(bytes);
  }

  // On the log-in screen a session's end left him on, the screen takes his keys and nothing else
  // does; the server logs him in only then.
  void key_login_screen() {
    step("keys X, two arrows and Z on the log-in screen");
    if (const std::string refused = login_screen_keyed(*this); !refused.empty()) fail(refused);
    login_keyed = true;
  }
  const message& pick_message() {
    int total = 0;
    for (const message& m : messages) total += m.weight;
    int pick = below(total);
    for (const message& each : messages)
      if ((pick -= each.weight) < 0) return each;
    return messages.front();
  }
  // A packet of one to three of the server's own messages. One packet in five has one of them cut
  // before a byte, text or "any" field or a count, with another message behind it (behind a count,
  // one time in two, the message whose bytes would make that count's entries whole): the cut message
  // applies no more than its row allows a cut (nothing, or its whole entries), nothing behind it
  // applies, and none of them shows. What it may leave is what the packet's whole messages before the
  // cut (and the cut one's whole entries) leave when the packet ends there, found in a copy of the
  // program as it stands.
  void packet() {
    std::string bytes, names, allowed_bytes;
    const int count = 1 + below(3);
    const int cut_at = below(5) == 0 ? below(count) : -1;
    bool cut = false, count_cut = false;
    for (int i = 0; i < count || (cut_at >= 0 && i <= cut_at + 1); ++i) {
      const message& m = count_cut && i == cut_at + 1 && below(2) == 0 ? an_operation : pick_message();
      std::string its = m.bytes();
      names += std::string(i ? ", " : "") + m.name;
      if (i == cut_at) {
        if (const std::vector<keyword_cut> cuts = keyword_cuts(its); !cuts.empty()) {
          const keyword_cut at = cuts[static_cast<size_t>(below(static_cast<int>(cuts.size())))];
          its.resize(at.at);
          count_cut = at.count;
          names += " cut before a byte, text or count";
          cut = true;
          allowed_bytes = bytes + (row_of_message(its)->cut == on_cut::WHOLE_ENTRIES ? its : "");
        }
      }
      bytes += its;
      if (!cut) held.sent(m.shows);
    }
    std::string allowed;
    if (cut) allowed = bytes_of_copy([&] {
      receive(allowed_bytes);
      const std::string left = left_by_packet();
      d.frame();
      return left + picture_line();
    });
    send(names, bytes);
    const std::string left = cut ? left_by_packet() : "";
    before_key = picture::now();
    frame();
    if (!cut) return;
    if (const std::string apart = first_line_apart(allowed, left + picture_line()); !apart.empty())
      fail("a cut message, or one behind it in its packet, applied: " + apart);
  }
  // At most flood_frames frames of packets, keys and pauses.
  void play() {
    const int end = d.frame_no + flood_frames;
    while (d.frame_no < end && failures.empty()) {
      if (on_login() && !login_keyed) key_login_screen();
      const int what = below(10);
      if (what < 2) {
        packet();
      } else if (what < 8) {
        const SDL_Scancode key = flood_keys[below(key_count)];
        step(std::string("key ") + SDL_GetScancodeName(key));
        frame(key);
      } else {
        frames(below(90));
      }
      frames(below(10));
    }
  }

  // Where he is at home at the end: in the world where an arrow moves him, or at the match's choice.
  static bool at_home() { return free_in_world() || match_choice(); }
  // The way home's keys, each once the picture has stood still and followed by the frames a text
  // stands still before it types (key_answer_frames), until he is at home: on the title's
  // menu, up to CONTINUE and X; whether he is. The text types at the fastest speed again, as the
  // program started: the flood's keys may have slowed it in the options screen, where a letter comes
  // only every eighth frame, so the picture stands still between letters, each key there types one
  // letter and falls out of step, and a long text outlasts the bound (a player would hold X).
  bool way_home() {
    set_text_speed(2);
    const int until_frame = d.frame_no + way_home_frames;
    for (int presses = 0; d.frame_no < until_frame && !at_home() && failures.empty(); ++presses) {
      until_still([this] { frame(); }, 90);
      if (at_home()) break;
      if (on_login()) {  // the server logs him in once he has keyed the screen
        if (!login_keyed) key_login_screen();
        continue;
      }
      SDL_Scancode key = way_home_keys[presses % way_home_turn] == 'X' ? SDL_SCANCODE_X : SDL_SCANCODE_Z;
      if (_gui_::screen::_id == chat_screen::id) key = SDL_SCANCODE_ESCAPE;
      if (title_menu_open()) key = title_screen::_matrix_dialog->get_cursor_pos() == 0 ? SDL_SCANCODE_X : SDL_SCANCODE_UP;
      frame(key);
      for (int f = 0; f < key_answer_frames && !at_home() && failures.empty(); ++f) frame();
    }
    return at_home();
  }

  // The seed's play and way home; what broke, with the steps before it.
  std::vector<std::string> run() {
    play();
    if (failures.empty() && !way_home())
      fail("3. he is never stuck: after the way home no arrow moves him, held by " + what_holds_him() +
           " (screen " + std::to_string(_gui_::screen::_id) + ", game dialogue " +
           std::to_string(_gui_::game_dialog::_id) + ")");
    else if (const std::string unheld = his_entity_unheld(); failures.empty() && !unheld.empty())
      fail("3. he is never stuck: " + unheld);
    if (!failures.empty())
      for (const std::string& s : steps) failures.push_back("    " + s);
    return failures;
  }
};

// The seeds an entry runs: its own, or the range GLIMMERKIN_FLOOD_SEEDS names (FIRST-LAST).
std::vector<unsigned> seeds_of(int entry) {
  std::vector<unsigned> seeds;
  if (const char* range = std::getenv("GLIMMERKIN_FLOOD_SEEDS")) {
    unsigned first = 0, last = 0;
    if (std::sscanf(range, "%u-%u", &first, &last) == 2)
      for (unsigned s = first; s <= last && s >= first; ++s) seeds.push_back(s);
    return seeds;
  }
  for (int i = 0; i < seeds_per_entry; ++i) seeds.push_back(static_cast<unsigned>(entry * seeds_per_entry + i));
  return seeds;
}

// The program standing free in the world, entered once for the test program: logged in by the
// server's model and CONTINUE on the title.
// Its frames so far: each seed's frames count on from them, as the clock does.
int standing_frames = 0;
bool standing_in_world() {
  static const bool ok = [] {
    if (!program_started()) return false;
    flood entry(0, 0);
    const bool in = entry.way_home() && free_in_world();
    standing_frames = entry.d.frame_no;
    return in;
  }();
  return ok;
}

// What a seed found, from a copy of the program standing in the world.
std::vector<std::string> seed_failures(unsigned seed) {
  return in_copy([seed] { return flood(seed, standing_frames).run(); });
}

class MeetingsFlood : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ASSERT_TRUE(standing_in_world()) << "the program did not stand free in the world"; }
};

TEST_P(MeetingsFlood, Seeds) {
  const std::vector<unsigned> seeds = seeds_of(GetParam());
  ASSERT_FALSE(seeds.empty()) << "GLIMMERKIN_FLOOD_SEEDS names no seeds (FIRST-LAST)";
  int failed = 0;
  for (unsigned seed : seeds) {
    const std::vector<std::string> found = seed_failures(seed);
    if (found.empty()) continue;
    ++failed;
    std::string text;
    for (const std::string& f : found) text += "\n  " + f;
    ADD_FAILURE() << "seed " << seed << " (replay: GLIMMERKIN_FLOOD_SEEDS=" << seed << "-" << seed << "):" << text;
  }
  std::printf("[ flood ] %zu seeds, %d failed\n", seeds.size(), failed);
}

INSTANTIATE_TEST_SUITE_P(Floods, MeetingsFlood, ::testing::Range(0, flood_entries));

// A seed played twice, each time in a copy of its own, sends the same bytes, ends on the same
// picture after as many frames, and finds the same.
TEST(MeetingsFloodReplay, ASeedPlaysTheSameTwice) {
  ASSERT_TRUE(standing_in_world()) << "the program did not stand free in the world";
  const auto played = [] {
    return in_copy([] {
      flood f(7, standing_frames);
      std::vector<std::string> found = f.run();
      found.push_back(std::to_string(f.d.frame_no) + " frames, sent " + std::to_string(std::hash<std::string>{}(f.sent)) +
                      ", picture " + std::to_string(std::hash<std::string>{}(picture::now().bytes)));
      return found;
    });
  };
  const std::vector<std::string> first = played();
  EXPECT_EQ(first, played());
}

}  // namespace GLIMMERKIN_TEST_FILE
