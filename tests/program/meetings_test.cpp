// Every meeting of what the player can be in (a row) with what the server sends on its own (a
// column), through the whole program as start-up makes it: the server's bytes through the receive
// table, the player's keys through the frame loop's polling, input, update and drawing. In every
// cell, after the message, the row's own way out, then X, X, Z and Z in turn as a player presses them
// (each once the picture has stood still, the first at once, as one hurrying a text), must show:
//   1. nothing is chosen for him: no answer goes out, to the message's question or to the row's own,
//      whose question's text was not on the picture before the key that sent it, and none twice;
//   2. what he had open stays his: still open after the message, or ended by its own exit with its
//      cancel sent; what belongs to the level he stood in (an object's question) closes, unanswered,
//      once another level or the room has replaced that level, and is never answered from there;
//   3. he is never stuck: within a bounded number of presses he is where an arrow moves him (the
//      title's menu before the world, his entity in it, the match's choice in a match), and in a match
//      that another level or the room was ordered during, free there once the server ends the match;
//   4. what the message opened shows, or types in the speech box, only once what held him when it came
//      has let him go;
// at every frame, nothing waits for a key that no one can press (tests/kit/key_rule.h); after a
// session's end, the log-in screen takes his first keys, and nothing else does, before the server
// logs him in; and, in the world, a question the message opened reaches him whole once he is free.
// A column may add a rule of its own for every frame after it, and a row what a match's start sent
// back to wait, which opens again, whole, once the match has ended.
// The checks the flood shares are in tests/kit/meetings_checks.h.
// A row is one test for each part of the columns, run in a program of its own: twice, an
// authorization error between the two runs, the messages paired with an order in the first run only
// (the longest rows' runs are two tests, which run side by side). The row is entered once, in a forked copy of the program, and each cell runs in a forked
// copy of that copy standing in the row, so one cell's fault does not spill into the next.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/events/event_packer.h"
#include "game/entities/entity_lookup.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/game_menu.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/menus/meta_menu.h"
#include "gui/menus/static_entity_menu.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/menus/zav_chip_menu.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/mail_screen.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/new_character_screen.h"
#include "gui/screens/note_screen.h"
#include "gui/screens/map_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/screens/player_screen.h"
#include "gui/screens/radio_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/trivia_screen.h"
#include "gui/screens/wallet_screen.h"
#include "norvane/core/palette.h"
#include "tests/kit/meetings_checks.h"
#include "tests/kit/meetings_program.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace meetings_kit;

// Frames a key is given before the next: a box types, a fade runs.
constexpr int settle_frames = 20;
// Frames a player waits at most for the picture to stand still before his next key: a second and a
// half where the row's own way out answers its texts one by one; half a second on his way home, where
// X, X, Z and Z hurry or answer whatever shows.
constexpr int typed_frames = 90, hurry_frames = 30;

// An answer only a question may send, and the text that question shows on the picture.
struct answer {
  std::string keyword;
  std::string question;  // its parts, any one of them, between '|'; empty: never to be sent
};

// What the server sends on its own. What the player has open may end under it when it ends what is
// open (its cancel then sent) or the session (whose end drops everything, with nobody left to tell).
enum class ends { nothing, what_is_open, the_session };
struct column {
  std::string name;
  std::function<std::string()> bytes;
  std::vector<answer> answers;
  ends what = ends::nothing;
  // The first page its question opens on, where that page is no answer's (the learn-move menu's), or
  // the text of a notice, which sends no answer: shown free in the world, or before a key, it has
  // reached him. Check 1 still reads the answers' own.
  std::string opens{};
  // What it opens is still to be asked once he is free after his way home: false where a message
  // after it in its packet dropped it.
  bool asked_after = true;
  // A message followed in its packet by an order: met in the first run only, since the second run
  // shows the session after an authorization error, which the single messages already meet.
  bool paired = false;
  // What must hold at every frame of the cell after the message (given what the frame sent), and
  // once the cell is over: what broke, or "".
  std::string (*every_frame)(const std::string& sent) = nullptr;
  std::string (*at_end)() = nullptr;
};

struct driven;

// The column orders another level, alone or behind the message its packet starts with.
bool orders_another_level(const column& c);
// The column replaces the level he stands in with another: another level, or the room.
bool replaces_the_level(const column& c);

// What the player is in: how he gets there from where the row starts (the log-in screen before the
// world, free in the world), whether it is still open, the cancel its end sends, its own way out.
struct row {
  const char* name;
  bool before_world;
  void (*enter)(driven&);
  bool (*open)();
  std::string cancel;  // the keyword its end sends, empty when it has none
  std::vector<SDL_Scancode> way_out;
  std::string (*server)() = nullptr;  // what the server sends to end it (a level order), after the message
  SDL_Scancode held = SDL_SCANCODE_UNKNOWN;  // the key held down through it, let go first
  std::string own_answer{};  // the answer its own question sends, once, beside the message's
  bool (*kept)() = nullptr;  // what the row changed is kept, checked once the cell is over
  // A long road every cell shares, taken once a run by the program the cells are copied from,
  // after where the row starts and before enter.
  void (*road)(driven&) = nullptr;
  // How it stands where check 2 finds it no longer open, where more than open or closed counts.
  std::string (*shows)() = nullptr;
  // What its own question shows (any one part, between '|'), on the picture before own_answer's key.
  std::string own_question{};
  // What the row's screen changed and gives back on every road out, checked once the cell is over:
  // empty where given back.
  std::string (*given_back)() = nullptr;
  // It belongs to the level he stands in (an object's question): what replaces that level closes it
  // unanswered, and its own answer never goes out from the level or room that replaced it.
  bool of_the_level = false;
  // What the server answers its own answer with, once that has gone out.
  std::string (*own_reply)() = nullptr;
  // The text of the first page of what the row has open, which a match's start sends back to wait:
  // once the match has ended and he is free it opens again there, whole, and its way out answers it.
  std::string reopens_after_match{};
};
void PrintTo(const row& r, std::ostream* out) { *out << r.name; }

// Where a run of orders of what replaces the level may end.
enum class order_target { home, other, room };
// The cell's watch of the changes after its run (each cell runs in a copy of its own), and what the
// row's server may order after it: a level (its server, or the world before the world), or anything
// its own answer asks for.
struct run_watch {
  order_target last = order_target::home;
  bool row_orders_home = false, row_replies = false;
  bool armed = false;
  // The level last seen, not kept alive by the watch: gone, it has been replaced.
  std::weak_ptr<map> level_seen;
  bool had_level = false;
  int level_id = -1;
  bool room_seen = false;
  int changes = 0, reports = 0;
} watch;

// The program driven as the player and the server drive it, with the checks' records.
struct driven {
  driver d;
  std::vector<std::string> failures;
  picture before_key;  // the picture on the frame before the last key
  const column* current = nullptr;
  std::string sent_since_message;
  int answers_sent = 0;
  bool answered = false;  // an answer to the message's question went out
  bool shown = false;     // the text it opens on stood on the picture before a key
  answer own_answer;  // the row's own answer, until it has gone out
  std::string (*own_reply)() = nullptr;  // the server's answer to it, until it has gone out
  // The level (or room) he stood in as the message came, where the row belongs to it.
  const map* level_at_message = nullptr;
  bool room_at_message = false, of_the_level = false;
  bool replaced_before_key = false;  // the level was replaced before the last frame's key
  held_back held;  // what the message opened while he was not free
  // The checks of every frame report their first break only.
  bool rule_reported = false, held_reported = false, column_reported = false;
  // The first page of what a match's start sent back to wait, while it is watched for on the way
  // home, and whether it showed.
  std::string reopens;
  bool reopened = false;
  // The log-in screen he stands on has taken his keys: the server logs him in only then. The
  // program's first, which waits for the server, needs none.
  bool login_keyed = true;

  void fail(const std::string& what) { failures.push_back(what); }
  void fail_unless_empty(const std::string& what) {
    if (!what.empty()) fail(what);
  }
  void fail_once(bool& reported, const std::string& what) {
    if (what.empty() || reported) return;
    reported = true;
    fail(what + " (at frame " + std::to_string(d.frame_no) + ")");
  }

  void frame(SDL_Scancode key = NO_KEY) {
    // A log-in screen a session's end left takes the check's keys before any other.
    if (key != NO_KEY) key_login_screen();
    const bool opens = current && !current->opens.empty();
    const bool question = (current && !current->answers.empty()) || opens || !own_answer.keyword.empty();
    if (key != NO_KEY && question) {
      before_key = picture::now();
      shown = shown || (opens && before_key.text().find(current->opens) != std::string::npos);
    }
    replaced_before_key = of_the_level && level_replaced();
    d.frame(key);
    watch_sent();
    fail_once(rule_reported, rule_broken());
    fail_once(held_reported, held.check(key != NO_KEY, d.frame_no));
    if (current && current->every_frame) fail_once(column_reported, current->every_frame(d.last_sent));
    if (!on_login()) login_keyed = false;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A key, then the frames the picture takes to answer it.
  void press(SDL_Scancode key) {
    frame(key);
    frames(settle_frames);
  }
  void wait_typed(int limit = typed_frames) {
    until_still([this] { frame(); }, limit);
  }
  // Check 1 reads every frame's bytes.
  void watch_sent() {
    sent_since_message += d.last_sent;
    // The row's own question is answered first, once: its keyword, with the fields after it where the
    // row names them (a story's token names its choice by the first).
    const std::string own_key = own_answer.keyword.substr(0, 3);
    const bool own_sent = !own_key.empty() && d.last_sent.find(own_answer.keyword) != std::string::npos;
    bool own_seen = false;
    for (const std::string& k : keywords_of(d.last_sent)) {
      if (own_sent && !own_seen && k == own_key) {
        fail_unless_empty(answered_unseen(k, own_answer.question, before_key));
        own_seen = true;
        continue;
      }
      if (!current) continue;
      for (const answer& a : current->answers) {
        if (a.keyword != k) continue;
        const std::string unseen = a.question.empty() ? std::string() : answered_unseen(k, a.question, before_key);
        if (a.question.empty())
          fail("1. nothing is chosen for him: " + name_of(k) + " answered a question the server replaced");
        else if (!unseen.empty())
          fail(unseen);
        else if (++answers_sent > 1)
          fail("1. nothing is chosen for him: " + name_of(k) + " answered a question already answered");
        answered = true;
      }
    }
    if (own_sent) {
      if (replaced_before_key)
        fail("1. nothing is chosen for him: " + name_of(own_key) + " answered a question of the level the message replaced");
      own_answer = {};
      if (own_reply) deliver(std::exchange(own_reply, nullptr)());
    }
  }
  // Another level or the room stands where he stood as the message came.
  bool level_replaced() const {
    return (world ? world->_map.get() : nullptr) != level_at_message || meta._set != room_at_message;
  }

  // Frames, with key every `every` frames, until done; whether it came.
  bool until(bool (*done)(), int limit, SDL_Scancode key = NO_KEY, int every = 6) {
    for (int f = 0; f < limit && !done(); ++f) frame(key != NO_KEY && f % every == 0 ? key : NO_KEY);
    return done();
  }
  // The roads between the places the rows start from, as the player and the server take them.
  void to_login() {
    if (!on_login()) deliver(auth_error(103));
    frames(2);
    key_login_screen();
  }
  // After a session's end the log-in screen takes his keys, and nothing else does, before the
  // server logs him in.
  void key_login_screen() {
    if (!on_login() || std::exchange(login_keyed, true)) return;
    fail_unless_empty(login_screen_keyed(*this));
  }
  bool log_in_to_title() {
    if (on_login()) {
      key_login_screen();
      deliver(greeting() + acceptance());
    }
    return until(title_menu_open, 3000, X);
  }
  bool continue_into_world() {
    if (!title_menu_open()) return false;
    frame(X);
    deliver(level(home_level));
    return until(free_in_world, 600);
  }
  bool to_base(const row& r) {
    if (r.before_world) {
      to_login();
      return on_login();
    }
    if (free_in_world()) return true;
    to_login();
    return log_in_to_title() && continue_into_world();
  }

  // A key, then frames until done() holds, at most the frames the picture takes to answer a key;
  // whether it held.
  template <class Done>
  bool press_until(SDL_Scancode key, Done done) {
    frame(key);
    for (int f = 0; f < settle_frames && !done(); ++f) frame();
    return done();
  }
  // Whether an arrow moves him where he is.
  bool arrow_moves() {
    if (title_menu_open()) {
      const int before = title_screen::_matrix_dialog->get_cursor_pos();
      const bool moved =
          press_until(DOWN, [&] { return title_menu_open() && title_screen::_matrix_dialog->get_cursor_pos() != before; });
      press_until(UP, [&] { return !title_menu_open() || title_screen::_matrix_dialog->get_cursor_pos() == before; });
      return moved;
    }
    if (match_choice()) {
      // The list on top takes the arrows: his items or moves over the options.
      const auto top = [] {
        const match_menu& menu = gui->_battle_dialog;
        return menu._items_dialog ? menu._items_dialog.get()
               : menu._moves_dialog ? menu._moves_dialog.get()
                                    : menu._options_dialog.get();
      };
      const dialog_matrix* list = top();
      const int before = list->get_cursor_pos();
      return press_until(DOWN, [&] { return match_choice() && top() == list && list->get_cursor_pos() != before; });
    }
    if (!free_in_world()) return false;
    const __nvn_rect<int> at = own_entity()->get_rect();
    const nvn_dir facing = own_entity()->_dir;
    const auto moved = [&] {
      const entity* e = own_entity();
      return e && (e->get_rect()._x != at._x || e->get_rect()._y != at._y || !(e->_dir == facing));
    };
    for (SDL_Scancode k : {LEFT, DOWN}) {
      if (press_until(k, [&] { return !own_entity() || moved(); }) && own_entity()) return true;
      if (!own_entity()) return false;
    }
    return false;
  }

  // One cell, from inside the row (entered from where it starts).
  void cell(const row& r, const column& c) {
    if (!r.open()) return fail("the row did not open (screen " + std::to_string(_gui_::screen::_id) + ")");
    sent_since_message.clear();
    rule_reported = held_reported = column_reported = false;
    own_answer = {r.own_answer, r.own_question};
    own_reply = r.own_reply;
    of_the_level = r.of_the_level;
    level_at_message = world ? world->_map.get() : nullptr;
    room_at_message = meta._set;
    current = &c;
    watch.row_orders_home = r.server != nullptr || r.before_world;
    watch.row_replies = r.own_reply != nullptr;
    // The session's end it brings leaves a log-in screen his keys must reach, where he stands on one.
    if (c.what == ends::the_session) login_keyed = false;
    deliver(c.bytes());
    held_back_what_opens(c);
    before_key = picture::now();
    frame();
    const bool cancelled = r.cancel.empty() || sent_since_message.find(r.cancel) != std::string::npos;
    if (!r.open() && !(c.what == ends::the_session || (c.what == ends::what_is_open && cancelled)))
      fail("2. what he had open stays his: " + (r.shows ? r.shows() : "it closed under the message") +
           (r.cancel.empty() ? std::string() : " and its cancel " + name_of(r.cancel) + " was not sent"));
    // A match start ends what has an exit of its own by that exit: kept open, it would stand under the
    // match with the other side waiting on it.
    if (!cancelled && c.bytes().find(keyword(10, 1)) != std::string::npos)
      fail("2. what he had open stays his: a match started and its own exit " + name_of(r.cancel) + " was not sent");
    if (r.of_the_level && r.open() && level_replaced())
      fail("2. what he had open stays his, with its level: it stayed open over the level or room that replaced its own");
    if (r.held != NO_KEY) driver::let_go(r.held);
    if (r.server) deliver(r.server());
    way_out(r);
    const int presses = presses_home();
    if (!never_stuck(presses)) return;
    // A level or the room ordered during a match is the client's to keep until the match has ended:
    // the server ends it with its exit alone, the order already sent, and he is free where it ordered.
    if (match_choice() && replaces_the_level(c) && !free_once_the_server_ends_the_match(match_exit())) return;
    if (!r.reopens_after_match.empty() && match_choice() && c.bytes().find(keyword(10, 1)) != std::string::npos)
      return reopened_after_the_match(r);
    // Free in the world, the question the message opened on its own is asked now, whole: he answers
    // it, and is free again.
    // A level order drops a waiting invitation: the row's own way out may be one, or the room its own
    // answer asks for, which drops an invitation too. What opens on a text of its own (a notice, a move
    // offer) outlives it and must reach him there too.
    if (r.before_world || (c.answers.empty() && c.opens.empty()) || !c.asked_after ||
        ((r.server || r.own_reply) && c.opens.empty()))
      return;
    // In a match it waits until the match has ended and he is free: the server ends the match and
    // orders the world again, which drops an invitation (it belongs to its level) but not what opens
    // on a text of its own.
    if (match_choice()) {
      if (c.opens.empty() || !free_once_the_server_ends_the_match(match_exit() + level(home_level))) return;
    }
    frames(settle_frames);
    wait_typed();
    const std::string asked = picture_text();
    bool seen = !c.opens.empty() && asked.find(c.opens) != std::string::npos;
    for (const answer& a : c.answers) seen = seen || (!a.question.empty() && shows_one_of(asked, a.question));
    if (!seen && !answered && !shown) return fail("the question never reached him once he was free");
    if (seen) press(X);
    const int more = presses_home();
    never_stuck(more);
  }
  // The row's own way out: the first key as the message shows (a player hurrying a text along), each
  // next one once the shared box has typed its text.
  void way_out(const row& r) {
    bool first = true;
    for (SDL_Scancode k : r.way_out)
      if (!home()) {
        if (!first) wait_typed();
        first = false;
        press(k);
      }
    if (first && !home()) press(X);
  }
  // What the match's start sent back to wait: the server ends the match and orders the world again,
  // and once he is free it opens on its first page, on his way home or after it, and is answered.
  void reopened_after_the_match(const row& r) {
    reopens = r.reopens_after_match;
    reopened = false;
    if (!free_once_the_server_ends_the_match(match_exit() + level(home_level))) return;
    frames(settle_frames);
    wait_typed();
    if (!reopened && picture_text().find(reopens) != std::string::npos) {
      reopened = true;
      way_out(r);
      const int more = presses_home();
      never_stuck(more);
    }
    reopens.clear();
    if (!reopened)
      return fail("what the match's start sent back to wait did not open again, whole, once he was free: \"" +
                  r.reopens_after_match + "\" never showed (the picture shows \"" + picture_text().substr(0, 160) +
                  "\")");
    if (!own_answer.keyword.empty())
      fail("what opened again after the match was never answered: " + name_of(own_answer.keyword) + " did not go out");
  }
  // The server ends the match with these bytes: he is free in the world after it, or stuck.
  bool free_once_the_server_ends_the_match(const std::string& bytes) {
    deliver(bytes);
    until([] { return !match_choice(); }, settle_frames);
    const int after = presses_home();
    if (free_in_world()) return never_stuck(after);
    stuck(after);
    return false;
  }
  // X, X, Z and Z in turn (the server logging him in on the log-in screen) until he is free, each key
  // once the picture has stood still or half a second has passed; how many.
  int presses_home() {
    int presses = 0;
    for (const int until_frame = d.frame_no + way_home_frames; d.frame_no < until_frame && !home(); ++presses) {
      if (on_login()) {
        key_login_screen();
        deliver(greeting() + acceptance());
        frames(settle_frames);
      } else {
        wait_typed(hurry_frames);
        if (!reopens.empty() && !reopened) reopened = picture_text().find(reopens) != std::string::npos;
        if (home()) break;  // free while the picture stood still: no key he would not press
        press(presses % 4 < 2 ? X : Z);  // X twice, as a question and its box ask, then Z twice
      }
    }
    return presses;
  }
  // The question the message opens waits while he is not free: its first page, or its answers'
  // questions.
  void held_back_what_opens(const column& c) {
    if (!c.opens.empty()) return held.sent(c.opens);
    for (const answer& a : c.answers)
      for (size_t at = 0, end; at < a.question.size(); at = end + 1) {
        end = std::min(a.question.find('|', at), a.question.size());
        held.sent(a.question.substr(at, end - at));
      }
  }
  // Check 3 after the presses home: where an arrow moves him, and free in the world, in its list.
  bool never_stuck(int presses) {
    if (!home() || !arrow_moves()) {
      stuck(presses);
      return false;
    }
    if (const std::string unheld = his_entity_unheld(); !unheld.empty()) {
      fail("3. he is never stuck: " + unheld);
      return false;
    }
    return true;
  }
  void stuck(int presses) {
    fail("3. he is never stuck: after the way out and " + std::to_string(presses) +
         " presses no arrow moves him (screen " + std::to_string(_gui_::screen::_id) + ", game dialogue " +
         std::to_string(_gui_::game_dialog::_id) + ", loading screen " + std::to_string(loading_screen_running()) +
         ", picture \"" + picture_text().substr(0, 160) + "\")");
  }
};

// Runs body in a forked copy of the program; what it found, or how the copy ended.
std::vector<std::string> in_copy_of(driven& parent, const std::function<void(driven&)>& body) {
  return meetings_kit::in_copy([&] {
    parent.failures.clear();  // the copy reports only what it found itself
    body(parent);
    return parent.failures;
  });
}

const answer trade_yes{kw(7, 1), "to trade!"}, spar_yes{kw(7, 5), "to spar!"},
    offer_answer{kw(3, 4), "Stop learning|Delete "};

// What ends what is open, or the session, when it follows another message in its packet.
const column another_level{"another level", [] { return level(other_level); }, {}, ends::what_is_open},
    a_match_start{"a match start", match_start, {}, ends::what_is_open},
    an_authorization_error{"an authorization error", [] { return auth_error(103); }, {}, ends::the_session};

const column the_room{"the room sent again", room_level, {}, ends::what_is_open};

// A run of orders of what replaces the level: the column's name begins with it.
constexpr std::string_view run_of_orders = "a run of orders";
bool replaces_the_level(const column& c) {
  return orders_another_level(c) || c.name == the_room.name || c.name.starts_with(run_of_orders);
}

bool orders_another_level(const column& c) {
  const std::string& order = another_level.name;
  return c.name.size() >= order.size() && c.name.compare(c.name.size() - order.size(), order.size(), order) == 0;
}

// What asks, tells or lists: each also meets a row followed, in the same packet, by each of those.
const std::vector<column> questions_notices_lists = {
    {"a trade invitation", trade_invitation, {trade_yes}},
    {"a spar invitation", spar_invitation, {spar_yes}},
    // Only the last of two waits, and it is asked once.
    {"a trade then a spar invitation", [] { return trade_invitation() + spar_invitation(); },
     {{kw(7, 1), ""}, spar_yes}},
    {"a move offer", move_offer, {offer_answer}, ends::nothing, "You are trying to"},
    // The notices and prompts send no answer: each has reached him once its text has shown.
    {"a received-item notice", received_item, {}, ends::nothing, "GIFT BOX"},
    {"a level-up", level_up, {}, ends::nothing, "LEVEL 7."},
    {"a reward prompt", reward_prompt, {}, ends::nothing, "ATK+ 2"},
    {"a banner", banner, {}, ends::nothing, "SERVER NEWS"},
    {"an inventory", [] { return own_items(true); }, {}},
    {"a goods list", [] { return own_items(true, 4, 2); }, {}},
    {"a contact list", contact_list, {}},
    // The lists of the player's turn sent again, their entries in reverse; the moves with another
    // SCRATCH beside his, in either order.
    {"a moves list", [] { return own_moves(true); }, {}},
    {"a moves list with another SCRATCH after his", [] { return moves_with_another_scratch(false); }, {}},
    {"a moves list with another SCRATCH before his", [] { return moves_with_another_scratch(true); }, {}},
    {"an options list", [] { return match_options(true); }, {}},
    // The lists sent again without the entry a row's cursor or box stands on.
    {"an inventory without the potion and the cap", [] { return scarf_alone(); }, {}},
    {"a goods list without the potion and the cap", [] { return scarf_alone(4, 2); }, {}},
    {"a contact list without BOB", contacts_without_bob, {}},
    {"a moves list without SCRATCH", moves_without_scratch, {}},
    {"an options list without PASS", options_without_pass, {}},
};

// The first message followed in its packet by the second, which ends what is open or the session:
// what the pair ends is the second's. What the first opens waits through a match, to be asked once
// the match has ended and he is free; and through a level order, to be asked whole in the new level,
// where it opens on a text of its own: a move offer names his own moves, a notice his own item, but
// an invitation belongs to its level, which the order replaces. A session's end drops it all, so
// nothing may answer it after.
column followed_by(const column& first, const column& then) {
  column pair{first.name + " then " + then.name, [=] { return first.bytes() + then.bytes(); }, first.answers,
              then.what, first.opens};
  pair.asked_after = then.what != ends::the_session && !first.opens.empty();
  pair.paired = true;
  if (then.what == ends::the_session)
    for (answer& a : pair.answers) a.question.clear();
  return pair;
}

// Another entity of each held one's product (a pet, the player asleep or fading through a secret
// door), brought by a snapshot that keeps everyone: the held bit keeps its own entity, and only a
// story's stand-in takes the others of its product out.
struct held_other {
  int id, product;
  long long held_id;
  std::weak_ptr<map> level;
};
std::vector<held_other> held_others;
bool is_held(const entity* e) { return e && (e->_mask[2] & entity::M2_HELD); }
bool is_stand_in(const entity* e) { return e && (e->_mask[2] & entity::M2_STAND_IN) && e != own_entity(); }
std::string others_of_held_products() {
  held_others.clear();
  if (!world || !world->_map) return "";
  const auto stood_in = [](int product) {
    return std::any_of(world->_entities.begin(), world->_entities.end(),
                       [&](const auto& e) { return is_stand_in(e.get()) && e->_prod == product; });
  };
  std::vector<std::string> records;
  for (const std::shared_ptr<entity>& e : world->_entities) {
    records.push_back(kept_record(static_cast<int>(e->_usci)));
    if (!is_held(e.get()) || is_stand_in(e.get()) || stood_in(e->_prod)) continue;
    const held_other other{470 + static_cast<int>(held_others.size()), e->_prod, e->_usci, world->_map};
    held_others.push_back(other);
  }
  if (held_others.empty()) return "";
  for (const held_other& o : held_others)
    records.push_back(entity_record(o.id, o.product, spawn_col + 3, spawn_row + 2, "OTHER"));
  return snapshot(records);
}
// While the held one stays held on the level they were brought to, the others stay in the world,
// not hidden.
std::string others_of_held_products_drawn(const std::string&) {
  for (const held_other& o : held_others) {
    const entity* held = get_entity(o.held_id);
    if (!world || !world->_map || world->_map != o.level.lock() || !is_held(held)) continue;
    const entity* e = get_entity(o.id);
    if (!e || (e->_mask[1] & entity::M1_HIDDEN))
      return "another entity of product " + std::to_string(o.product) + " is " + (e ? "hidden" : "gone") +
             " while entity " + std::to_string(o.held_id) + " of that product is held";
  }
  return "";
}

// An invitation and a notice in one packet open one at a time: the notice's text neither types in
// the speech box nor shows while the invitation's question is open, and it has typed by the time he
// is free in the world.
const char* const notice_text = "GIFT BOX";
bool notice_typed = false;
std::string invitation_then_notice() {
  notice_typed = false;
  return trade_invitation() + received_item();
}
std::string one_at_a_time(const std::string&) {
  const bool typing = gui && gui->_speech_dialog.busy() && std::strstr(gui->_speech_dialog._str, notice_text);
  notice_typed = notice_typed || typing;
  if (!holds::invitation_asked()) return "";
  if (!typing && picture_text().find(notice_text) == std::string::npos) return "";
  return "one at a time: the notice \"" + std::string(notice_text) + "\" " + (typing ? "types" : "shows") +
         " while the invitation's question is open";
}
std::string notice_reached_him() {
  return !free_in_world() || notice_typed ? "" : "free in the world, the notice behind the invitation never opened";
}

// Runs of orders of what replaces the level, one packet or one a packet, alone or with a match start
// behind: of the changes made after the run, the first stands him where its last order named (or on
// the home level, which the row's server may order after it), and each reports its passage once;
// free there, he is drawn. A level's order whole (the map change, his entity and the snapshot), the
// map change with his entity, or the map change alone: a snapshot ends its packet, so in one packet
// only the last order brings one, and none where a match start follows in the same packet.
enum class order_form { change, with_entity, whole };
std::string order_of(order_target t, order_form form) {
  if (t == order_target::room) return room_level();
  const int id = t == order_target::home ? home_level : other_level;
  switch (form) {
    case order_form::change: return map_change(id);
    case order_form::with_entity: return level_and_entity(id);
    case order_form::whole: break;
  }
  return level(id);
}
// Where the match start behind a run comes: none, in a packet after the run's last, or in the last
// order's own packet.
enum class start_behind { none, next_packet, same_packet };
const char* target_name(order_target t) {
  return t == order_target::room ? "the room" : t == order_target::home ? "the home level" : "another level";
}
const std::string passage_report("\x03\x0e\x03\x00\x02\x02\x00", 7);
bool stands_on(order_target t) {
  if (t == order_target::room) return meta._set;
  return !meta._set && world && world->_map && world->_map->_id == (t == order_target::home ? home_level : other_level);
}
// The row's server orders the home level after the run, or its own answer asks for an order: a
// report superseded by that order goes unsent, and an order for the level already loaded reports
// again, so the reports are counted only where the run is the last order.
bool later_orders() { return watch.row_orders_home || watch.row_replies; }
void see_level(const std::shared_ptr<map>& level) {
  watch.level_seen = level;
  watch.had_level = level != nullptr;
  watch.level_id = level ? level->_id : -1;
}
std::string changes_follow_the_run(const std::string& sent) {
  const std::shared_ptr<map> now = world ? world->_map : nullptr;
  const std::shared_ptr<map> seen = watch.level_seen.lock();
  std::string broke;
  if (now != seen || (watch.had_level && !seen) || meta._set != watch.room_seen) {
    const int before = watch.level_id;
    see_level(now);
    watch.room_seen = meta._set;
    const int reports = std::exchange(watch.reports, 0);
    const bool later_order = watch.row_replies || (watch.row_orders_home && !meta._set);
    if (++watch.changes > 1 && reports != 1 && !later_orders())
      broke = "a change after the run reported its passage " + std::to_string(reports) + " times";
    else if (watch.changes == 1 && !stands_on(watch.last) && !later_order)
      broke = std::string("the first change after the run is not to its last order, ") + target_name(watch.last) +
              " (from map id " + std::to_string(before) + " to " + std::to_string(now ? now->_id : -1) +
              ", in the room " + std::to_string(meta._set) + ")";
  }
  // A change's report goes in the frame it is made, or after.
  for (size_t at = sent.find(passage_report); at != std::string::npos; at = sent.find(passage_report, at + 1))
    ++watch.reports;
  return broke;
}
// Free where the run ended, he is drawn: his entity is in the world's list, not hidden.
std::string his_figure_shown() {
  if (const std::string unheld = his_entity_unheld(); !unheld.empty()) return "where the run ended, " + unheld;
  if (!free_in_world() || !(own_entity()->_mask[1] & entity::M1_HIDDEN)) return "";
  return "free where the run ended, he is not drawn: his entity is hidden";
}
std::string last_change_reported_once() {
  if (const std::string figure = his_figure_shown(); !figure.empty()) return figure;
  if (watch.changes == 0 || watch.reports == 1 || later_orders()) return "";
  return "the last change after the run reported its passage " + std::to_string(watch.reports) + " times";
}
column run_column(const std::vector<order_target>& run, bool one_packet, start_behind start) {
  std::string name(run_of_orders);
  for (size_t i = 0; i < run.size(); ++i) name += std::string(i ? ", " : " (") + target_name(run[i]);
  name += one_packet ? ") in one packet" : ") one a packet";
  if (start == start_behind::next_packet) name += ", then a match start";
  if (start == start_behind::same_packet) name += ", a match start in its last packet";
  column c{name, [=] {
             // Asked again after the first frame, for whether it starts a match: the orders go once.
             if (std::exchange(watch.armed, true)) return start == start_behind::none ? std::string() : match_start();
             // Before the world, unless a loading screen holds for the first level, the room is refused.
             const bool room_refused = !(world && world->_map) && !loading_screen_running();
             std::vector<order_target> taken = run;
             if (room_refused) std::erase(taken, order_target::room);
             watch.last = taken.empty() ? order_target::home : taken.back();
             see_level(world ? world->_map : nullptr);
             watch.room_seen = meta._set;
             std::string bytes;
             for (size_t i = 0; i < run.size(); ++i) {
               if (!one_packet && !bytes.empty()) deliver(std::exchange(bytes, std::string()));
               const bool last = i + 1 == run.size();
               const order_form form = last && start == start_behind::same_packet ? order_form::with_entity
                                       : last || !one_packet                      ? order_form::whole
                                                                                  : order_form::change;
               bytes += order_of(run[i], form);
             }
             if (start == start_behind::none) return bytes;
             if (start == start_behind::same_packet) return bytes + match_start();
             // A snapshot ends its packet: the match start comes in the next.
             deliver(bytes);
             return match_start();
           },
           {}, ends::what_is_open};
  c.every_frame = changes_follow_the_run;
  c.at_end = last_change_reported_once;
  c.paired = true;
  return c;
}

std::vector<column> all_columns() {
  std::vector<column> all = questions_notices_lists;
  const std::vector<column> others = {
      {"a clock", clock_message, {}},
      {"a position override", position_override, {}},
      {"a snapshot without the inviter", [] { return snapshot({}); }, {}},
      {"the same level", [] { return level(home_level); }, {}, ends::what_is_open},
      another_level,
      {"a second log-in confirmation", [] { return acceptance(); }, {}},
      a_match_start,
      an_authorization_error,
      // Both end a cart ride: the seat goes with the cart or the operation.
      {"an operation", [] { return own_operation(); }, {}, ends::what_is_open},
      {"a snapshot removing a ridden cart", ridden_cart_removal, {}, ends::what_is_open},
      {"a shop's first list", shop_list, {}},
      the_room,
      {"pet data that changes the pet", [] { return pet_data(); }, {}},
      // The start's other roads: the challenge's opening, and the next match, kept behind an ended one
      // (played at once where none has ended).
      {"a challenge match start", [] { return match_start_with(1); }, {}, ends::what_is_open},
      {"the next match's start", next_match_start, {}, ends::what_is_open},
      // The server's exit, with the level order it sends after one; where a match's exit already
      // plays, the exit sent again: a match ends once.
      {"a match's exit", [] { return match_exit() + level(home_level); }, {}, ends::what_is_open},
      // Another player of his own look invites him: a story's stand-in hides others of its look,
      // the player himself none.
      {"a trade invitation from another player of his look", twin_trade_invitation, {trade_yes}},
      // The character he talks to walks on, one cell further from him, as its datagram says.
      {"a position datagram for the one he talks to",
       [] {
         deliver_datagram(position_record(shop_id, nvn_dir::LEFT, (left_col - 1) * 16, spawn_row * 16));
         return std::string();
       },
       {}},
  };
  all.insert(all.end(), others.begin(), others.end());
  column held_ones_product{"another entity of each held one's product", others_of_held_products, {}};
  held_ones_product.every_frame = others_of_held_products_drawn;
  all.push_back(held_ones_product);
  column invitation_and_notice{"a trade invitation then a received-item notice", invitation_then_notice, {trade_yes}};
  invitation_and_notice.every_frame = one_at_a_time;
  invitation_and_notice.at_end = notice_reached_him;
  all.push_back(invitation_and_notice);
  for (const column& first : questions_notices_lists)
    for (const column* then : {&another_level, &a_match_start, &an_authorization_error})
      all.push_back(followed_by(first, *then));
  using enum order_target;
  for (const start_behind start : {start_behind::none, start_behind::next_packet})
    for (const bool one_packet : {true, false})
      for (const std::vector<order_target>& run : {std::vector{other, room, home}, std::vector{room, other}, std::vector{other, room}})
        all.push_back(run_column(run, one_packet, start));
  // The match start in the last order's packet, behind the map change and his entity: a level, the
  // room, and a run of them in one packet or across packets.
  for (const std::vector<order_target>& run : {std::vector{other}, std::vector{room}, std::vector{other, room, home}})
    all.push_back(run_column(run, true, start_behind::same_packet));
  all.push_back(run_column({other, room, home}, false, start_behind::same_packet));
  return all;
}
const std::vector<column> columns = all_columns();

void keys(driven& p, std::initializer_list<SDL_Scancode> each) {
  for (SDL_Scancode k : each) p.press(k);
}

// rows: what the player opens by facing someone or something beside him.
// The entity brought beside him, turned to with the arrow (the cell is taken: he only turns), and X.
void face(driven& p, int id, int product, int col, int row, const char* name, SDL_Scancode turn) {
  deliver(with_neighbour(id, product, col, row, name));
  p.frames(2);
  keys(p, {turn, X});
}
void face_board(driven& p) { face(p, board_id, board_product, spawn_col, above_row, "BOARD", UP); }
// The object brought above him faced, its question typed out, and YES to it: the screen it opens.
void yes_above(driven& p, int id, int product, const char* name) {
  face(p, id, product, spawn_col, above_row, name, UP);
  p.wait_typed();
  keys(p, {X});
  p.frames(40);
}
void face_shop(driven& p) { face(p, shop_id, shop_product, left_col, spawn_row, "SHOP", LEFT); }
cpu_entity_menu* talk() { return _gui_::d.as<cpu_entity_menu>(); }
bool talk_open(int id) { return _gui_::game_dialog::_id == id && talk(); }
// The talk's list takes keys once its words are typed and nothing queued plays.
bool list_takes_keys() { return talk() && talk()->_matrix.running() && !gui->_speech_dialog.busy() && events.empty(); }
// The shop's first list, as the server answers the talk.
void open_shop(driven& p) {
  face_shop(p);
  deliver(shop_list());
  p.until(list_takes_keys, 120);
}
// The good the cursor showed when X opened the BUY box on it.
kept_entry boxed_good;
// The BUY box stands on the good it was opened on: goods sent again move the cursor with that good,
// so the picture and YES name the same one; goods without it close the box. A first list sent again
// takes the goods list's place, and the box, whose good it no longer lists, closes: the talk goes on
// at its first list.
bool buy_box_on_its_good() {
  if (talk_open(cpu_entity_menu::talk_id)) return true;
  if (!talk_open(cpu_entity_menu::buy_id)) return false;
  const dialog_matrix& goods = talk()->_matrix;
  if (!talk()->_cfm) return goods.find(boxed_good) < 0;
  return goods.kept_at(goods.get_cursor_pos()) == boxed_good;
}
std::string buy_box_stands() {
  if (!talk_open(cpu_entity_menu::buy_id)) return "it closed under the message";
  const dialog_matrix& goods = talk()->_matrix;
  const std::string cursor = goods.kept_at(goods.get_cursor_pos())._name;
  return talk()->_cfm ? "the BUY box opened on \"" + std::string(boxed_good._name) +
                            "\" stands with the cursor on \"" + cursor + "\""
                      : "the BUY box closed while its good \"" + std::string(boxed_good._name) + "\" is still listed";
}

// rows (screens2): the recycle screen, as the player opens it by facing a recycling machine.
constexpr int recycler_id = 454, recycler_product = 30;
bool recycle_screen_open() { return _gui_::screen::_id == recycle_screen::id; }
// The screen lists the wearables the server answered with, its fade over: X on the first opens the box.
bool recycle_list_takes_keys() {
  return recycle_screen_open() && recycle_screen::_items.size() > 1 && !fader_running() && events.empty();
}
// The box stays open on the wearable the cursor shows: a list sent again under it moves the cursor
// with it, so YES never gives up another; a list without that wearable closes the box.
bool recycle_box_open() {
  if (!recycle_screen_open()) return false;
  if (!recycle_screen::_cfm_box) return recycle_screen::get_absolute_item_position() < 0;
  return kept_item(recycle_screen::get_item()) == recycle_screen::_chosen;
}
// X on the machine beside him, the list as the server answers the screen, X on its first wearable.
void open_recycle_box(driven& p) {
  face(p, recycler_id, recycler_product, left_col, spawn_row, "RECYCLER", LEFT);
  p.until(recycle_list_takes_keys, 240);
  keys(p, {X});
}

// rows: the room. Up to the elevator's GO UP, the room as the server answers, and the other player
// visiting it, so that his invitations have their inviter.
void into_room(driven& p) {
  face(p, elevator_id, elevator_product, spawn_col, above_row, "ELEVATOR", UP);
  p.wait_typed();
  keys(p, {X});
  deliver(room());
  p.until(free_in_world, 240);
  deliver(snapshot({entity_record(other_id, other_product, 2, 2, "BERT")}));
}
// The computer's menu lists the room's pieces, the cursor on one of them: a room sent again keeps it
// on its piece, or closes the menu once that piece has gone.
bool furniture_listed() {
  const meta_menu* menu = _gui_::game_dialog::_id == meta_menu::id ? _gui_::d.as<meta_menu>() : nullptr;
  return menu && menu->_matrix.running() && menu->_matrix.get_item_id() == meta_menu::furniture_entry;
}

// Another player's invitation shows its text and YES/NO in his menu.
bool invitation_asked() {
  const interaction_menu* menu = _gui_::game_dialog::_id != 0 ? _gui_::d.as<interaction_menu>() : nullptr;
  return menu && menu->_invitation != interaction_menu::invitation::none && story_question();
}

// The moving rows' own helpers.
bool held_after_match() { return !in_match() && loading_screen_running(); }
// The level ordered still to load, or loaded: nothing the message did dropped it.
bool level_ordered() {
  return own_entity() && world && world->_map && (core_controller_running() || world->_map->_id == other_level);
}
// On the ground within a step of where the position override puts him: it ends a jump, a slide or
// a flight, by design, and the key still held may walk him on.
bool placed_by_server() {
  const entity* e = own_entity();
  return e && !in_the_air() && std::abs(e->get_rect()._x - (spawn_col * 16 + 32)) < 16 &&
         std::abs(e->get_rect()._y - spawn_row * 16) < 16;
}
// The server removed the cart he rode: he is up from the seat, by design.
bool cart_removed() {
  return own_entity() && !get_entity(cart_id) && own_entity()->_opr != entity::OPR_CART_SEAT;
}
// Onto the open world as the server orders it, free there.
void to_open_world(driven& p, const std::string& order) {
  deliver(order);
  p.until(free_in_world, 600);
}
constexpr int changed_border = 1;  // from the first colour, one to the right
std::string settings_file() { return built_content::program_folder() + "config/config.ini"; }
// The changed border stays applied, and is in the settings file or still due to be written there.
bool changed_border_kept() {
  std::FILE* f = std::fopen(settings_file().c_str(), "rb");
  std::string text;
  if (f) {
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  const bool written = text.find("border_color \"" + std::to_string(changed_border) + "\"") != std::string::npos;
  return cache._border_color == changed_border && (written || options_screen::_unwritten);
}

// rows: the new character's road, for a player the server logs in without one: NEW PLAYER on the
// title menu opens the new character screen; its YES plays the professor's introduction up to the
// name keyboard.
bool new_character_open() { return _gui_::screen::_id == new_character_screen::id; }
// The screen takes keys once its reveal and the fade before it are over.
bool new_character_takes_keys() {
  return new_character_open() && new_character_screen::_loading_timer == 0 && !fader_running();
}
bool name_keyboard_open() { return _gui_::screen::_id == name_screen::id; }
// The title's road to it silences the music; the loading screen before it gives the volume back
// to the setting as it lets go.
void to_new_character(driven& p) {
  deliver(greeting() + acceptance(0));
  p.until(title_menu_open, 3000, X);
  p.frames(settle_frames);
  keys(p, {X});
  p.until(new_character_takes_keys, 120);
  if (!p.until([] { return !loading_screen_running(); }, 200)) return p.fail("the loading screen never let go");
  if (audio::_volume != cache._volume || audio::_target_volume != cache._volume)
    p.fail("the volume after the loading screen let go is " + std::to_string(audio::_volume) + " towards " +
           std::to_string(audio::_target_volume) + ", not the setting's " + std::to_string(cache._volume));
}

// The name keyboard's way out: X, X type a name (or close a box over the keyboard first),
// Backspace takes the selector to END, X, X end the name and say YES; X through the farewell.
std::vector<SDL_Scancode> name_way_out() {
  std::vector<SDL_Scancode> keys = {X, X, BACKSPACE, X, X};
  keys.insert(keys.end(), 14, X);
  return keys;
}
// YES on the new character screen, X through the introduction's words (32 of them, and one more
// for a key a box over them takes), then the name keyboard's way out.
std::vector<SDL_Scancode> new_character_way_out() {
  std::vector<SDL_Scancode> keys(2 + 33, X);
  const std::vector<SDL_Scancode> named = name_way_out();
  keys.insert(keys.end(), named.begin(), named.end());
  return keys;
}

// rows: the wallet card, the mail screen, the trivia album, the chip menu and its question.
// NAME on the player menu: the other player's card, the menu kept under it, and the card (4,15) as
// the server answers the client's (4,8): friend code, nickname, mask, money, product, chip and skin
// colours, worn item, chip item, eight tickets.
void open_wallet_card(driven& p) {
  keys(p, {X, DOWN, DOWN, X});
  deliver(keyword(4, 15) + i64(123456789012) + text("BERT") + byte(0) + i32(5) + i32(other_product) + i32(9) + i32(2) +
          i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0));
  p.frames(40);
}
// The trivia album (type 5, id 76) among his items and two collected tokens, as the server keeps
// them; TRIVIA, the game menu's first entry once he holds it.
void open_trivia_album(driven& p) {
  deliver(keyword(3, 11) + byte(1) + i32(110) + i32(album_id) + text("TRIVIA") + text("") + i32(0) + i32(0) +
          field({static_cast<char>(album_type), 1, 1, 0, 0}) + keyword(4, 8) + i32(2) + i32(4) + byte(1) + i32(9) +
          byte(1));
  p.frames(2);
  keys(p, {ESC, X});
  p.frames(40);
}
// A chip lying above him, as on the lab's table; with the lab's chip token still open (7, status 0)
// its flash asks whether he takes it, and the professor (left of him, out of his way) gives it.
void face_chip(driven& p) { face(p, lab_chip_id, lab_chip_product, spawn_col, above_row, "ZAV CHIP", UP); }
void chip_question(driven& p) {
  deliver(open_token(lab_chip_token) +
          snapshot({kept_record(other_id), kept_record(door_id),
                    entity_record(lab_chip_id, lab_chip_product, spawn_col, above_row, "ZAV CHIP"),
                    entity_record(lab_professor_id, lab_professor_product, left_col - 1, above_row, "VARNI")}));
  p.frames(2);
  keys(p, {UP, X});
  p.until(story_question, 600, X, 20);
}
bool chip_menu_open() { return _gui_::game_dialog::_id == zav_chip_menu::id; }

// rows: the match's lists on the player's turn, each with its cursor on an entry. The list the
// server sends again keeps the cursor on that entry, so the picture and X name the same one, or the
// list closes back to the options once the entry has gone.
// A name as the server sent it, read no further than its field.
template <size_t N>
std::string sent_name(const char (&name)[N]) {
  return std::string(name, strnlen(name, N));
}
// A list of the match menu's, the server's newest list it shows (count entries, name_at naming
// each) and the entry its row's cursor stands on.
struct match_list {
  std::unique_ptr<dialog_matrix> match_menu::*list;
  int (*count)();
  std::string (*name_at)(int);
  const char* entry;
  const dialog_matrix* open() const { return (gui->_battle_dialog.*list).get(); }
};
const match_list item_list{&match_menu::_items_dialog,
                           [] { return static_cast<int>(cache._data._buffer_items.size()); },
                           [](int i) { return sent_name(cache._data._buffer_items[static_cast<size_t>(i)]._name); },
                           "POTION"};
const match_list move_list{&match_menu::_moves_dialog, [] { return client_move_count; },
                           [](int i) { return sent_name(cache._data._client_moves[i]._name); }, "SCRATCH"};
const match_list option_list{&match_menu::_options_dialog,
                             [] { return static_cast<int>(cache._data._option.size()); },
                             [](int i) { return sent_name(cache._data._option[static_cast<size_t>(i)]._name); },
                             "PASS"};
// The list open with its cursor on its entry, in the rows it shows and in the server's newest list
// alike; or, its entry gone, closed back to the options, or (the options themselves) opened again
// by the match on an entry the rows and the server's list name alike.
bool on_its_entry(const match_list& l) {
  if (!in_match()) return false;
  bool listed = false;
  for (int i = 0; i < l.count(); ++i) listed = listed || l.name_at(i) == l.entry;
  const dialog_matrix* list = l.open();
  if (!list) return !listed && match_choice();
  const int at = list->get_cursor_pos();
  return at < l.count() && l.name_at(at) == list->kept_at(at)._name && (!listed || l.name_at(at) == l.entry);
}
// Where its cursor stands, on the picture and in the server's list.
std::string cursor_entry(const match_list& l) {
  const dialog_matrix* list = in_match() ? l.open() : nullptr;
  if (!list) return "it closed under the message";
  const int at = list->get_cursor_pos();
  return "the cursor stands on \"" + std::string(list->kept_at(at)._name) + "\" at place " + std::to_string(at) +
         ", which X sends as the server's \"" + (at < l.count() ? l.name_at(at) : std::string()) + "\"";
}
// The learn-move list up, no box over it, its cursor on SCRATCH (his first move, id 1) known by its
// id, as the server's newest list holds it; or, SCRATCH gone from that list, up again from the top.
bool on_scratch_in_the_learn_list() {
  const menu_reward* menu = _gui_::game_dialog::_id == menu_reward::id ? _gui_::d.as<menu_reward>() : nullptr;
  if (!menu || !menu->_matrix.running() || menu->_cfm_box) return false;
  const move* moves = cache._data._client_moves;
  if (std::none_of(moves, moves + client_move_count, [](const move& m) { return m._id == 1; })) return true;
  return menu->_matrix.kept_at(menu->_matrix.get_cursor_pos())._id == 1;
}
std::string learn_list_cursor() {
  const menu_reward* menu = _gui_::game_dialog::_id == menu_reward::id ? _gui_::d.as<menu_reward>() : nullptr;
  if (!menu || !menu->_matrix.running()) return "it closed under the message";
  const int at = menu->_matrix.get_cursor_pos();
  const kept_entry under = menu->_matrix.kept_at(at);
  return "the cursor stands on \"" + std::string(under._name) + "\" of id " + std::to_string(under._id) + " at place " +
         std::to_string(at) + ", not on SCRATCH of id 1";
}
// A match started, up to the player's turn: the options list, its cursor on the first entry.
void to_choice(driven& p) {
  deliver(match_start());
  p.until(match_choice, 900, X, 30);
}
// The same, with his goods and moves as the server sent them.
void to_turn(driven& p) {
  deliver(own_items(false, 4, 2) + own_moves());
  to_choice(p);
}

// rows: the player's own states, the story's, the match's and the room's.
// The grandmother's story on the rest home's load, played until it stands where the row does.
void to_rest_home_story(driven& p, bool (*there)()) {
  deliver(open_token(rest_home_token) + level(other_level));
  p.until(there, 1500);
}
// She walks him to the stairs, he her follower, the level's fade over.
bool walked_by_story() {
  return core_controller_running() && riding() && !fader_running() && !loading_screen_running();
}
// Along the corridor to the stairs, the last of her walk: each cell plays the rest of it.
bool walked_along_the_corridor() { return walked_by_story() && own_entity()->get_rect()._x >= 64; }
// Her words about the stairs typing or waiting for a key in the speech box: not yet her question.
// The received-item notice's first page, which names what he received, typing or standing in the
// speech box.
bool notice_page_up() {
  return gui && gui->_speech_dialog.busy() && std::strstr(gui->_speech_dialog._str, " received\n");
}

bool story_speech() {
  return core_controller_running() && gui->_speech_dialog.busy() && !story_question() &&
         std::string(gui->_speech_dialog._str).find("stairs") != std::string::npos;
}
// A match started, its opening still playing: no list of his yet.
bool match_opening() { return !battle_controller.empty() && !(match && match->_running); }
// The player has chosen: the round the server answered with plays until his next turn.
bool round_plays() { return in_match() && !match->_ended && !match->players_turn(); }
bool in_room() { return meta._set; }
// The world map rewrites chart 1's first entries while it is open. In the room, whose colours leave
// them, entry 0 is the chart's darkest, which a fade darkens the others towards and never changes: once
// the map has closed, by any road, it is again the one the map found.
pixel_kit::rgb room_darkest;
pixel_kit::rgb chart_one_darkest() {
  const nvn_color c = palettes[1].get_color(0);
  return {c.r(), c.g(), c.b()};
}
void open_map_in_room(driven& p) {
  into_room(p);
  room_darkest = chart_one_darkest();
  face(p, map_id, map_product, 1, 0, "3", SDL_SCANCODE_RIGHT);
  p.wait_typed();
  keys(p, {X});
  p.frames(40);
}
std::string map_colours_given_back() {
  if (_gui_::screen::_id == map_screen::id || !in_room()) return "";
  const pixel_kit::rgb now = chart_one_darkest();
  if (now == room_darkest) return "";
  return "the world map's colours stayed after it closed: chart 1's entry 0 is " + ::testing::PrintToString(now) +
         ", the room's " + ::testing::PrintToString(room_darkest);
}
static_entity_menu* object_menu() {
  return _gui_::game_dialog::_id == static_entity_menu::menu_id ? _gui_::d.as<static_entity_menu>() : nullptr;
}
bool elevator_question() {
  const static_entity_menu* menu = object_menu();
  return menu && menu->_cfm_box && std::string(menu->_speech->_str).find("elevator") != std::string::npos;
}
void face_elevator(driven& p) {
  face(p, elevator_id, elevator_product, spawn_col, above_row, "ELEVATOR", UP);
  p.wait_typed();
}
bool asleep() { return own_entity() && own_entity()->_bed_sheet; }
// What a story puts on him and on the music (the rest's sleep, a walk's hold, a stand-in, a quieter
// music) comes off by whichever road it ends, a match start among them: once the cell is over he is
// awake, bears no hold or stand-in mark, and the music's volume target is the setting.
std::string story_given_back() {
  const entity* own = own_entity();
  if (!own) return "";
  std::string faults;
  if (asleep()) faults += "he is still asleep; ";
  if (own->_mask[2] & (entity::M2_HELD | entity::M2_STAND_IN))
    faults += "a mark of the story stayed on him: mask[2] " + std::to_string(own->_mask[2]) + "; ";
  if (audio::_target_volume != cache._volume)
    faults += "the music's volume target is " + std::to_string(audio::_target_volume) + ", the setting " +
              std::to_string(cache._volume);
  return faults;
}
// A pet walks after him: the dog the server named, or another it names.
bool pet_follows() {
  const std::shared_ptr<entity> pet = world ? world->_pet.lock() : nullptr;
  return pet && pet->get_master() == own_entity();
}
// The housing menu's furniture list, one entry for each piece the room now has (none: BACK alone).
bool furniture_list_follows_room() {
  const meta_menu* menu = _gui_::game_dialog::_id == meta_menu::id ? _gui_::d.as<meta_menu>() : nullptr;
  if (!menu || !menu->_matrix.running() || !menu->_listing_furniture) return false;
  int pieces = 0;
  for (int i = 0; i < menu->_matrix._size; ++i) pieces += menu->_matrix._items[i]._id == meta_menu::furniture_entry;
  return pieces == static_cast<int>(meta._items.size());
}
// The program the item screen's row runs in, whose cell records what went out since the message.
const driven* item_row = nullptr;
// His pockets on the item screen hold none of the shop's goods; where his way out used the potion, it
// shows one less than the three he had.
constexpr int potion_usci = 100, potion_id = 4, potions = 3, first_good_usci = 500;
bool pockets_his_own() {
  const std::vector<item>& shown = item_screen::all_items;
  const std::vector<item>& his = cache._data._client_items;
  if (std::any_of(shown.begin(), shown.end(), [](const item& it) { return it._usci >= first_good_usci; })) return false;
  if (!item_row || item_row->sent_since_message.find(kw(12, 2)) == std::string::npos) return true;
  const auto real_potion = [](const item& it) { return it._usci == potion_usci && it._id == potion_id; };
  const auto potion = std::find_if(shown.begin(), shown.end(), real_potion);
  // An inventory of the server's without it took its place: the use was of what the cursor showed then.
  if (potion == shown.end()) return std::none_of(his.begin(), his.end(), real_potion);
  return potion->_stack == potions - 1;
}

// What the waiting place keeps, opened by its own message and shown with its first page up, a
// blinking prompt's blink over (it takes no key until then).
template <size_t kind>
bool waiting_page_up() {
  return !prompt_dialog._blink && picture_text().find(waiting_messages[kind].first_page) != std::string::npos;
}
template <size_t kind>
void to_waiting_page(driven& p) {
  deliver(waiting_messages[kind].bytes());
  p.until(waiting_page_up<kind>, 480);
}
template <size_t kind>
row showing(std::vector<SDL_Scancode> way_out, std::string own_answer = "", std::string own_question = "") {
  static const std::string name = std::string("a notice with its pages up: ") + waiting_messages[kind].name;
  row r{name.c_str(), false, to_waiting_page<kind>, waiting_page_up<kind>, "", std::move(way_out)};
  r.own_answer = std::move(own_answer);
  r.own_question = std::move(own_question);
  r.reopens_after_match = waiting_messages[kind].first_page;
  return r;
}
static_assert(std::size(waiting_messages) == 5, "each message the waiting place keeps has its row");
// The shopkeeper's text with an item passage (8,1) as he talks: his words, then the notice's first
// page in their place.
void talk_with_an_item_passage(driven& p) {
  face_shop(p);
  deliver(keyword(8, 1) + byte(0) + text("Here!\x07\x01GIFT BOX\x03" "Enjoy!"));
  p.until(notice_page_up, 240, X, 30);
}

const std::vector<row> rows = {
    // The log-in's confirmation is the log-in screen's own exit: the start-up show follows it.
    {"the log-in screen", true, [](driven&) {}, [] { return on_login() || core_controller_running(); }, "", {}},
    {"the start-up show", true,
     [](driven& p) {
       deliver(greeting() + acceptance());
       p.frames(30);
     },
     [] { return core_controller_running() && !title_scene() && !title_menu_open(); }, "", {X}},
    {"the title scene", true,
     [](driven& p) {
       deliver(greeting() + acceptance());
       p.until(title_scene, 3000, X);
       p.frames(settle_frames);
     },
     title_scene, "", {X}},
    {"the title menu", true,
     [](driven& p) {
       deliver(greeting() + acceptance());
       p.until(title_menu_open, 3000, X);
       p.frames(settle_frames);
     },
     title_menu_open, "", {}},
    // CONTINUE pressed: its loading screen holds for the first level, which the server orders after
    // the message. The room, a level or a run of both may come first.
    {"after CONTINUE, before any level", true,
     [](driven& p) {
       deliver(greeting() + acceptance());
       p.until(title_menu_open, 3000, X);
       p.frames(settle_frames);
       p.frame(X);
       p.frames(settle_frames);
     },
     [] { return loading_screen_running() && !(world && world->_map); }, "", {}, [] { return level(home_level); }},
    {"the world", false, [](driven&) {}, [] { return own_entity() != nullptr; }, "", {}},
    {"the game menu", false, [](driven& p) { keys(p, {ESC}); },
     [] { return _gui_::game_dialog::_id == game_menu::id; }, "", {Z}},
    {"the item screen", false,
     [](driven& p) {
       keys(p, {ESC, DOWN, X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == item_screen::id; }, "", {Z, Z}},
    {"the contacts", false,
     [](driven& p) {
       keys(p, {ESC, X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == contact_screen::id; }, "", {Z, Z}},
    {"the player sheet", false,
     [](driven& p) {
       keys(p, {ESC, DOWN, DOWN, X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == player_screen::id; }, "", {Z, Z}},
    {"the options screen", false,
     [](driven& p) {
       keys(p, {ESC, DOWN, DOWN, DOWN, X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == options_screen::id; }, "", {Z, Z}},
    // The menu on another player belongs to the level he stands on with him: what replaces the level
    // closes it.
    {"the player menu", false, [](driven& p) { keys(p, {X}); },
     [] { return _gui_::game_dialog::_id == interaction_menu::menu_id; }, "", {Z}, nullptr, NO_KEY, "", nullptr,
     nullptr, nullptr, "", nullptr, true},
    // Another player's trade invitation asked; DOWN and X answer NO, which sends nothing; YES would
    // send (7,1). It belongs to the level as his menu does, and closes with it unanswered.
    {"another player's invitation", false,
     [](driven& p) {
       deliver(trade_invitation());
       p.until(invitation_asked, 120);
       p.wait_typed();
     },
     invitation_asked, "", {DOWN, X}, nullptr, NO_KEY, kw(7, 1), nullptr, nullptr, nullptr, "to trade!", nullptr, true},
    // Its way out is Z twice on the empty text: to END, then END. A banner over it takes the first
    // Z; X on a letter types it, which a second Z only erases.
    {"the chat box", false,
     [](driven& p) {
       keys(p, {BACKSPACE});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == 6; }, "", {Z, Z}},
    {"the learn-move menu", false,
     [](driven& p) {
       deliver(quick(18, text("GROWL")));
       p.frames(60);
     },
     // Its three pages, YES to forgetting a move, then Z for the question whether to stop, and YES.
     [] { return _gui_::game_dialog::_id == menu_reward::id; }, "", {X, X, X, X, Z, X}, nullptr, NO_KEY, kw(3, 4),
     nullptr, nullptr, nullptr, offer_answer.question, nullptr, false, nullptr, "You are trying to"},
    // The learn-move list: its pages read, YES to forgetting a move, the cursor on SCRATCH. X asks
    // whether to delete it, and YES sends its place.
    {"the learn-move list", false,
     [](driven& p) {
       deliver(quick(18, text("GROWL")));
       p.frames(60);
       p.until(on_scratch_in_the_learn_list, 600, X, 20);
     },
     on_scratch_in_the_learn_list, "", {X, X}, nullptr, NO_KEY, kw(3, 4), nullptr, nullptr, learn_list_cursor,
     offer_answer.question},
    {"a trade", false,
     [](driven& p) {
       deliver(trade_invitation());
       p.frames(90);
       keys(p, {X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == trade_screen::id; }, kw(7, 3), {Z, Z}},
    // A step under way: the arrow held, the message before it ends.
    {"a step", false,
     [](driven& p) {
       driver::hold(LEFT);
       p.until([] { return own_entity() && !own_entity()->_locomotion.empty(); }, 120);
     },
     [] { return own_entity() && !own_entity()->_locomotion.empty(); }, "", {}, nullptr, LEFT},
    // Onto the door below: its fade, then its loading screen holding for the level the server orders.
    {"a door's loading screen", false,
     [](driven& p) {
       driver::hold(DOWN);
       p.until(loading_screen_running, 240);
       driver::let_go(DOWN);
       p.frames(settle_frames);
     },
     loading_screen_running, "", {}, [] { return level(home_level); }},
    {"the player's turn in a match", false, to_choice, match_choice, "", {}},
    // The match's lists: PASS opens the items, the cursor on POTION; FIGHT the moves, on SCRATCH;
    // Z closes either. The options list with its cursor moved onto PASS.
    {"the match's item list", false, [](driven& p) { keys(p, {DOWN, X}); }, [] { return on_its_entry(item_list); },
     "", {Z}, nullptr, NO_KEY, "", nullptr, to_turn, [] { return cursor_entry(item_list); }},
    {"the match's move list", false, [](driven& p) { keys(p, {X}); }, [] { return on_its_entry(move_list); }, "",
     {Z}, nullptr, NO_KEY, "", nullptr, to_turn, [] { return cursor_entry(move_list); }},
    {"the match's option list", false, [](driven& p) { keys(p, {DOWN}); },
     [] { return on_its_entry(option_list); }, "", {}, nullptr, NO_KEY, "", nullptr, to_turn,
     [] { return cursor_entry(option_list); }},
    // The board's YES/NO belongs to the level: what replaces the level closes it.
    {"an object's question", false, face_board,
     [] { return _gui_::game_dialog::_id == static_entity_menu::menu_id; }, "", {Z}, nullptr, NO_KEY, "", nullptr,
     nullptr, nullptr, "", nullptr, true},
    // YES to the board's question; Z leaves the empty note, then Z the question still under it.
    {"the note keyboard", false, [](driven& p) { yes_above(p, board_id, board_product, "BOARD"); },
     [] { return _gui_::screen::_id == note_screen::id; }, "", {Z, Z}},
    // YES to the radio's and the map's questions opens their screens; Z leaves each, then Z the question.
    {"the radio", false, [](driven& p) { yes_above(p, radio_id, radio_product, "RADIO"); },
     [] { return _gui_::screen::_id == radio_screen::id; }, "", {Z, Z}},
    {"the world map", false, [](driven& p) { yes_above(p, map_id, map_product, "3"); },
     [] { return _gui_::screen::_id == map_screen::id; }, "", {Z, Z}},
    // Z leaves the card, Z the player menu under it.
    {"the wallet card", false, open_wallet_card, [] { return _gui_::screen::_id == wallet_screen::id; }, "", {Z, Z}},
    // MAIL on the radio's list; Z leaves the mail, Z the list.
    {"the mail screen", false,
     [](driven& p) {
       face(p, radio_id, radio_product, spawn_col, above_row, "RADIO", UP);
       p.wait_typed();
       keys(p, {DOWN, X});
       p.frames(40);
     },
     [] { return _gui_::screen::_id == mail_screen::id; }, "", {Z, Z}},
    // Z leaves the album, Z the game menu.
    {"the trivia album", false, open_trivia_album, [] { return _gui_::screen::_id == trivia_screen::id; }, "",
     {Z, Z}},
    // The flash holds until a key; X darkens it out.
    {"the chip menu", false, face_chip, chip_menu_open, "", {X}},
    // X through the flash and the question's first page. Down and X answer NO, and the professor's
    // words follow; YES would send (14,3) with token 6, the red chip's choice (token 2 is the lab's
    // entry, sent as its story plays).
    {"the chip menu's question", false, chip_question, story_question, "", {DOWN, X}, nullptr, NO_KEY,
     keyword(14, 3) + i32(6),
     nullptr, nullptr, nullptr, "ZAV CHIP?", story_given_back},
    {"the item box", false,
     [](driven& p) { face(p, bag_id, bag_product, left_col, spawn_row, "BAG", LEFT); },
     [] { return _gui_::game_dialog::_id == trap_entity_menu::item_box_id; }, "", {Z}},
    // The recycle screen's YES/NO over its first wearable: Z closes the box, Z leaves the screen.
    {"the recycle screen's YES/NO", false, open_recycle_box, recycle_box_open, "", {Z, Z}},
    {"the pet's portrait", false,
     [](driven& p) { face(p, cat_id, cat_product, spawn_col, above_row, "CAT", UP); },
     [] { return gui && gui->_pet_dialog.get() != nullptr; }, "", {X}},
    // The character's own words, as the server answers the talk; X closes them and the talk.
    {"the talk", false,
     [](driven& p) {
       face_shop(p);
       deliver(character_words());
       p.frames(settle_frames);
     },
     [] { return talk_open(cpu_entity_menu::talk_id); }, "", {X}},
    {"the shop's first list", false, open_shop,
     [] { return talk_open(cpu_entity_menu::talk_id) && talk()->_matrix.running(); }, "", {Z}},
    // BUY, the goods as the server sends them, X on the first: the BUY box. Z closes the box, Z goes
    // back to the first list, Z ends the talk.
    {"the goods list with its BUY box", false,
     [](driven& p) {
       open_shop(p);
       keys(p, {X});
       deliver(money(1000) + own_items(false, 4, 2));
       p.until(list_takes_keys, 120);
       boxed_good = talk()->_matrix.kept_at(talk()->_matrix.get_cursor_pos());
       keys(p, {X});
     },
     buy_box_on_its_good, "", {Z, Z, Z}, nullptr, NO_KEY, "", nullptr, nullptr, buy_box_stands},
    // In the room, Down to the computer, X, and USE on its menu. Z stops the editor, Z closes the menu.
    {"the room editor", false,
     [](driven& p) {
       into_room(p);
       keys(p, {DOWN, X, DOWN, X});
     },
     room_editor_running, "", {Z, Z}},
    // In the room, Down to the computer, X, and ITEM on its menu: the furniture list, its cursor on the
    // first piece. Z closes the menu.
    {"the room's furniture list", false,
     [](driven& p) {
       into_room(p);
       keys(p, {DOWN, X, X});
     },
     furniture_listed, "", {Z}},
    {"the new character screen", true, [](driven&) {}, new_character_open, "", new_character_way_out(), nullptr,
     NO_KEY, "", nullptr, to_new_character},
    {"the name keyboard", true, [](driven&) {}, name_keyboard_open, "", name_way_out(), nullptr, NO_KEY, "", nullptr,
     [](driven& p) {
       to_new_character(p);
       keys(p, {X, X});
       p.until(name_keyboard_open, 3000, X, 4);
     }},
    // The rest home ordered with its token open: the grandmother walks the player to the stairs (X
    // closes her words) and asks "Are you familiar with SP?". X answers it; her story goes on.
    {"a story's question", false, [](driven&) {}, story_question, "", {X}, nullptr, NO_KEY, "", nullptr,
     [](driven& p) {
       deliver(open_token(rest_home_token) + level(other_level));
       p.until(story_question, 1500, X, 10);
     },
     nullptr, "", story_given_back},
    // moving rows
    // The match's end: its last speech said, the exit waiting for a key before the world is back,
    // which the server's level order brings once the match has ended. Another start comes once it has
    // ended, kept until it is cleared, and the kept match's exit alone, both before the level: the
    // kept match plays after the first, and the level with his entity after it.
    {"the match's ending", false,
     [](driven& p) {
       to_choice(p);
       deliver(match_ending());
       p.until(match_ended, 600);
       deliver(match_start());
       deliver(match_exit());
     },
     match_ended, "", {X}, [] { return level(home_level); }, NO_KEY, "", nullptr, nullptr, nullptr, "",
     his_entity_unheld},
    // Another level ordered, its load still queued for the next frame.
    {"a level load", false, [](driven&) { deliver(level(other_level)); }, level_ordered, "", {}},
    // Above the open world's ledge, the down arrow held until he is in the air.
    {"a ledge jump", false,
     [](driven& p) {
       to_open_world(p, open_world_at(140, 105, 2, 142, 104));
       driver::hold(DOWN);
       p.until(in_the_air, 120);
     },
     [] { return in_the_air() || placed_by_server(); }, "", {}, nullptr, DOWN},
    // Facing the trap yard's cart: X, the question typed, YES; the ride under way.
    {"a cart ride", false,
     [](driven& p) {
       to_open_world(p, open_world_at(161, 96, 4, 161, 95, {thing_record(cart_id, cart_product, 162, 96, "cart")}));
       p.press(X);
       p.wait_typed();
       p.until(riding, 120, X, 20);
     },
     [] { return riding() || cart_removed(); }, "", {}},
    // Below the repel trap the server placed, the up arrow held until he flies.
    {"a repel flight", false,
     [](driven& p) {
       to_open_world(p, open_world_at(150, 96, 1, 149, 96, {thing_record(repel_id, repel_product, 150, 95, "repel")}));
       driver::hold(UP);
       p.until([] { return in_machine(entity_machine::REPEL); }, 120);
     },
     [] { return in_machine(entity_machine::REPEL) || placed_by_server(); }, "", {}, nullptr, UP},
    // Beside the trap yard's ice, the right arrow held until he slides.
    {"a slide", false,
     [](driven& p) {
       to_open_world(p, open_world_at(162, 88, 4, 162, 87));
       driver::hold(SDL_SCANCODE_RIGHT);
       p.until([] { return in_machine(entity_machine::SLIDE); }, 120);
     },
     [] { return in_machine(entity_machine::SLIDE) || placed_by_server(); }, "", {}, nullptr, SDL_SCANCODE_RIGHT},
    // The border colour changed: applied at once, and written by the screen's exit or by the end
    // of the session, whatever ends the screen.
    {"the options screen with a changed setting", false,
     [](driven& p) {
       keys(p, {ESC, DOWN, DOWN, DOWN, X});
       p.frames(40);
       std::remove(settings_file().c_str());  // what this cell writes, alone
       keys(p, {UP, UP, SDL_SCANCODE_RIGHT});
     },
     [] { return _gui_::screen::_id == options_screen::id && cache._border_color == changed_border; }, "", {Z, Z},
     nullptr, NO_KEY, {}, changed_border_kept},
    // The grandmother walking him to the stairs, as her story plays on the rest home's load.
    {"a story's scripted walk", false, [](driven& p) { to_rest_home_story(p, walked_along_the_corridor); },
     walked_by_story, "", {}, nullptr, NO_KEY, "", nullptr, nullptr, nullptr, "", story_given_back},
    // Her words at the stairs, before her question; X closes them.
    {"a story's speech", false, [](driven& p) { to_rest_home_story(p, story_speech); }, story_speech, "", {X},
     nullptr, NO_KEY, "", nullptr, nullptr, nullptr, "", story_given_back},
    // What the waiting place keeps with its first page up, by each of its roads: a match's start
    // sends it back to wait, and once he is free it opens again from its first page and his way out
    // reads or answers it.
    showing<0>({X, X, X}, kw(3, 4), "Stop learning|Delete "),
    showing<1>({X, X}),
    showing<2>({X, X}),
    showing<3>({X}),
    showing<4>({X}),
    {"a notice with its pages up: a talk's item passage", false, talk_with_an_item_passage, notice_page_up, "",
     {X, X, X}, nullptr, NO_KEY, "", nullptr, nullptr, nullptr, "", nullptr, false, nullptr, "received"},
    // The start's fade and the intermission, before his first choice.
    {"the match's opening", false,
     [](driven& p) {
       deliver(match_start());
       p.until(match_opening, 60);
       p.frames(settle_frames);
     },
     match_opening, "", {}},
    // FIGHT, SCRATCH, the hedgehog: the choice sent, and the round the server answers with playing.
    {"the match's animation between turns", false,
     [](driven& p) {
       keys(p, {X, X, X});
       deliver(match_round());
       p.frames(settle_frames);
     },
     round_plays, "", {}, nullptr, NO_KEY, "", nullptr, to_turn},
    {"free in the room", false, into_room, in_room, "", {}},
    // In the room, the map beside him faced and YES to its question; Z leaves it, then Z the question.
    {"the world map in the room", false, open_map_in_room, [] { return _gui_::screen::_id == map_screen::id; },
     "", {Z, Z}, nullptr, NO_KEY, "", nullptr, nullptr, nullptr, "", map_colours_given_back},
    // Z answers the elevator's GO UP or BACK by closing it (a second Z for a first key a fade took).
    // The question belongs to the level: what replaces the level closes it.
    {"the elevator's question", false, face_elevator, elevator_question, "", {Z, Z}, nullptr, NO_KEY, "", nullptr,
     nullptr, nullptr, "", nullptr, true},
    // X on GO UP asks for the room, (13,1) and (13,2), which the server sends: never from the level
    // or room that replaced the elevator's, which closed the question.
    {"the elevator's GO UP", false, face_elevator, elevator_question, "", {X}, nullptr, NO_KEY, kw(13, 1), nullptr,
     nullptr, nullptr, "Use elevator?|GO UP", nullptr, true, room},
    // REST in the bed beside him: asleep, the rest's fade and loading screen under way.
    {"the player asleep", false,
     [](driven& p) {
       face(p, bed_id, bed_product, left_col, spawn_row, "BED", LEFT);
       p.wait_typed();
       keys(p, {X});
       p.until([] { return asleep() && core_controller_running(); }, 120);
     },
     asleep, "", {}, nullptr, NO_KEY, "", nullptr, nullptr, nullptr, "", story_given_back},
    // Onto the trap yard's secret door, the right arrow held until he fades; the server orders the
    // level it leads to.
    {"a secret door's fade", false,
     [](driven& p) {
       to_open_world(p, open_world_at(secret_door_col - 1, secret_door_row, 4, secret_door_col - 1, secret_door_row - 2,
                                      {thing_record(secret_door_id, secret_door_product, secret_door_col,
                                                    secret_door_row, "secret door")}));
       driver::hold(SDL_SCANCODE_RIGHT);
       p.until([] { return in_machine(entity_machine::SECRET_DOOR); }, 120);
     },
     [] { return in_machine(entity_machine::SECRET_DOOR) || placed_by_server(); }, "", {},
     [] { return level(other_level); }, SDL_SCANCODE_RIGHT},
    // The dog beside him named his pet: it follows him, and he is free.
    {"with his pet following", false,
     [](driven& p) {
       deliver(with_neighbour(dog_id, dog_product, left_col, spawn_row, "DOG"));
       deliver(pet_data(dog_id));
       p.frames(2);
     },
     pet_follows, "", {}},
    // The item screen open, his pockets as the server answers it (three potions), then a shop's goods
    // arriving under it. USE and YES on the potion, Z leaves the screen, Z the game menu (a third Z
    // for a first key a fade took).
    {"the item screen under a shop's goods", false,
     [](driven& p) {
       item_row = &p;
       keys(p, {ESC, DOWN, X});
       p.frames(40);
       deliver(pockets_with_potions());
       deliver(shop_goods());
       p.frames(2);
     },
     [] { return _gui_::screen::_id == item_screen::id; }, "", {X, X, X, Z, Z, Z}, nullptr, NO_KEY, "",
     pockets_his_own},
    // In the room, Down to the computer, X, ITEM: the furniture list, Up round to BACK; then the room
    // sent again with no pieces, BACK alone under the cursor, and the other player visiting it again.
    // Z closes the menu.
    {"the empty room's furniture list", false,
     [](driven& p) {
       into_room(p);
       keys(p, {DOWN, X, X, UP});
       deliver(empty_room());
       p.until([] { return meta._items.empty() && furniture_list_follows_room() && !fader_running(); }, 300);
       deliver(snapshot({entity_record(other_id, other_product, 2, 2, "BERT")}));
       p.frames(2);
     },
     furniture_list_follows_room, "", {Z}},
    // Past the match's ending: the loading screen holding, out of the match, for the level the
    // server orders after it.
    {"the loading screen after a match", false,
     [](driven& p) {
       deliver(match_ending());
       p.until(match_ended, 600);
       p.until(held_after_match, 600, X, 30);
     },
     held_after_match, "", {}, [] { return level(home_level); }, NO_KEY, "", nullptr, to_choice},
};

struct unreachable {
  const char* row;  // "*" for every row
  const char* column;
  const char* why;
};
const std::vector<unreachable> unreachable_cells = {
    {"*", "a lost connection",
     "a lost connection ends the program through the critical-error screen, whose own loop runs until the window "
     "closes: no test process lives on after it (the end-to-end tests walk it)"},
};

// The columns run in parts of at most columns_a_part, each part with the row's road a test of its
// own, so that a test stays a small share of its time limit however many columns come and the parts
// run side by side. Part n's columns are [first, last), the parts as even as they come.
constexpr size_t columns_a_part = 32;
size_t column_parts() { return (columns.size() + columns_a_part - 1) / columns_a_part; }
std::pair<size_t, size_t> columns_of(int part) {
  const size_t n = static_cast<size_t>(part);
  return {columns.size() * n / column_parts(), columns.size() * (n + 1) / column_parts()};
}

// A row with both its runs (run 0), or one run of a row whose cells take longest: their ways out walk
// the new character's introduction or the rest of the grandmother's story, and each run is a test of
// its own so the two run side by side.
// The second takes the first run's road without its cells, then the authorization error, and runs
// its cells after it. Each with one part of the columns.
const char* const split_rows[] = {"the new character screen", "the name keyboard", "a story's scripted walk",
                                  "a story's speech"};
std::vector<std::tuple<row, int, int>> entries() {
  std::vector<std::tuple<row, int, int>> all;
  for (const row& r : rows) {
    const auto named = [&](const char* name) { return r.name == std::string(name); };
    const bool split = std::any_of(std::begin(split_rows), std::end(split_rows), named);
    for (int run = split ? 1 : 0; run <= (split ? 2 : 0); ++run)
      for (int part = 0; part < static_cast<int>(column_parts()); ++part) all.emplace_back(r, run, part);
  }
  return all;
}

class Meetings : public ::testing::TestWithParam<std::tuple<row, int, int>> {
 protected:
  void SetUp() override { ASSERT_TRUE(program_started()) << "the program did not start over the built content"; }
};

// Every column met in the row: the row entered once, in a copy of the program, and each cell run in a
// copy of that copy, so the road into the row is taken once and every cell starts from the same
// place. What each cell found, by column; what the entered copy found itself (it ended on a signal)
// counts for every cell. Only the columns of the part.
bool met_in(const column& c, int run) { return run == 1 || !c.paired; }
std::vector<std::vector<std::string>> cells_of(driven& parent, const row& r, int part, int run) {
  const std::vector<column>& cs = columns;
  const std::pair<size_t, size_t> range = columns_of(part);
  const size_t first = range.first, last = range.second;
  const std::vector<std::string> lines = in_copy_of(parent, [&](driven& entered) {
    r.enter(entered);
    std::vector<std::string> by_column;
    for (size_t i = first; i < last; ++i) {
      if (!met_in(cs[i], run)) continue;
      for (const std::string& f : in_copy_of(entered, [&](driven& copy) {
             copy.cell(r, cs[i]);
             if (r.kept && !r.kept()) copy.fail("what the row changed was lost");
             if (r.given_back) copy.fail_unless_empty(r.given_back());
             if (cs[i].at_end) copy.fail_unless_empty(cs[i].at_end());
           }))
        by_column.push_back(std::to_string(i) + '\t' + f);
    }
    // What the entered copy found on its way in counts for every cell.
    entered.failures.insert(entered.failures.end(), by_column.begin(), by_column.end());
  });
  std::vector<std::vector<std::string>> found(cs.size());
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t');
    const bool numbered = tab != std::string::npos && tab > 0 &&
                          line.find_first_not_of("0123456789") == tab && std::stoul(line.substr(0, tab)) < cs.size();
    if (numbered)
      found[std::stoul(line.substr(0, tab))].push_back(line.substr(tab + 1));
    else
      for (std::vector<std::string>& f : found) f.push_back(line);
  }
  return found;
}

TEST_P(Meetings, EveryColumnTwiceWithAnAuthorizationErrorBetween) {
  const row& r = std::get<0>(GetParam());
  const int only_run = std::get<1>(GetParam());
  const int part = std::get<2>(GetParam());
  for (const unreachable& u : unreachable_cells)
    if (u.row == std::string("*") || r.name == std::string(u.row))
      std::printf("[ unreachable ] %s x %s: %s\n", r.name, u.column, u.why);
  driven p;
  // Every row meets the program after a session ended, whether it runs alone or after other rows:
  // a first session into the world, then the authorization error.
  static bool had_a_session = false;
  if (!had_a_session) {
    had_a_session = true;
    ASSERT_TRUE(p.to_base(rows[4])) << "the first session did not reach the world";
    deliver(auth_error(103));
    p.frames(2);
    // The session's end ran as in the program: the next session starts as the first, with no world.
    ASSERT_FALSE(world->_map) << "the authorization error left the first session's world loaded";
  }
  const auto [first, last] = columns_of(part);
  for (int run = 1; run <= (only_run == 1 ? 1 : 2); ++run) {
    ASSERT_TRUE(p.to_base(r)) << r.name << ": where the row starts was not reached (run " << run << ")";
    if (r.road) r.road(p);
    std::string on_the_way;
    for (const std::string& f : std::exchange(p.failures, {})) on_the_way += "\n    " + f;
    EXPECT_TRUE(on_the_way.empty()) << r.name << ": on the way to where the row starts (run " << run
                                    << "):" << on_the_way;
    const std::vector<std::vector<std::string>> found_in =
        only_run == 0 || run == only_run ? cells_of(p, r, part, run) : std::vector<std::vector<std::string>>(columns.size());
    for (size_t i = first; i < last; ++i) {
      const column& c = columns[i];
      if (!met_in(c, run)) continue;
      const std::vector<std::string>& found = found_in[i];
      const std::string where = std::string(r.name) + " x " + c.name + " (run " + std::to_string(run) + ")";
      std::string text;
      for (const std::string& f : found) text += "\n    " + f;
      EXPECT_TRUE(found.empty()) << where << ":" << text;
    }
    // The authorization error between the runs, through the receive table.
    deliver(auth_error(103));
    p.login_keyed = false;
    p.frames(2);
  }
}

std::string test_name(const ::testing::TestParamInfo<std::tuple<row, int, int>>& info) {
  std::string name;
  for (const char* c = std::get<0>(info.param).name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  if (std::get<1>(info.param) != 0) name += "_run_" + std::to_string(std::get<1>(info.param));
  return name + "_part_" + std::to_string(std::get<2>(info.param) + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, Meetings, ::testing::ValuesIn(entries()), test_name);

}  // namespace GLIMMERKIN_TEST_FILE
