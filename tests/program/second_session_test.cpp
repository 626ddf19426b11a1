// A second session starts as a first, through the whole program as start-up makes it. A copy of the
// program plays a second session straight after start-up; another plays a rich first session (items,
// moves, money, a pet, story tokens, contacts, a room, a match, a rest in bed, a story with its shakes, music, and
// each kind of the waiting place's waiting under its question) and, at each of several moments, a copy of it ends
// that session by one road and plays the same second session, for an account with nothing, with the
// same server bytes and keys. From the second session's first key, frame by frame, the server
// receives the same bytes and the same music is asked for; from the log-in's acceptance the picture
// is the same too (before it, all but the log-in screen's box, which tells how the last session
// ended), and so are the lists a message keeps whole entries of (the channels, the world's entities).
// Between the sessions the server sends a whole message of every kind that belongs to a session and
// each list cut after its first entry: none of it is kept for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/draw/screen_shaker.h"
#include "game/house/housing_data.h"
#include "game/messages/account_messages.h"
#include "gui/player_free.h"
#include "tests/kit/meetings_kit.h"
#include "tests/kit/meetings_program.h"
#include "tests/kit/session_kinds.h"
#include "tests/kit/shaped_messages.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace meetings_kit;

// The first picture row of the log-in screen's box, whose lines tell how the last session ended.
constexpr int login_box_row = 112;
// The frame the second session starts on in every copy: the frame counter and the pulse flags are the
// program's clock, which runs on between sessions, so the copies are put on one clock.
constexpr int second_session_frame = 100000;

// A frame of the second session: the server's bytes received before it, the key pressed in it, and
// how much of what it shows is compared.
enum class compared { not_yet, all_but_the_login_box, all };
struct step {
  std::string server;
  SDL_Scancode key = NO_KEY;
  compared what = compared::not_yet;
};

// What a frame gives the server and the player.
struct seen {
  std::string sent;   // the queued bytes and what the answer adds to them in the log-in state
  std::string music;  // the piece asked for, its mask, the volume the mixer gets and its target
  std::vector<std::uint64_t> rows;  // each picture row's hash
  std::string kept;   // the lists a message keeps whole entries of: the channels and the world's entities
  std::string text;   // the picture's text, kept where it changed (the first session never played)
};

// Eight bytes a step: a look hashes the whole picture, and byte by byte that took a sixth of the test.
std::uint64_t hash_of(const char* bytes, size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (std::uint64_t word; i + sizeof word <= n; i += sizeof word) {
    std::memcpy(&word, bytes + i, sizeof word);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return h;
}

seen look(const std::string& queued) {
  seen s;
  nvn_packet tail;
  write_packets(tail);
  s.sent = queued + std::string(tail._str, tail._len);
  s.music = std::to_string(audio::_music_id) + "/" + std::to_string(audio::_music_mask) + "/" +
            std::to_string(audio::_volume) + "/" + std::to_string(audio::_target_volume);
  s.kept = "channels";
  for (const channel& c : cache._data._channels) s.kept += ' ' + std::to_string(c._id);
  s.kept += " entities";
  if (world)
    for (const auto& e : world->_entities) s.kept += ' ' + std::to_string(e->_usci);
  const SDL_Surface* p = video::_color_surface;
  for (int y = 0; y < p->h; ++y)
    s.rows.push_back(hash_of(static_cast<const char*>(p->pixels) + static_cast<size_t>(y) * p->pitch,
                             static_cast<size_t>(p->pitch)));
  return s;
}

// The copies hand their findings through a pipe: strings, each behind its length.
void put(std::string& out, const std::string& s) {
  const std::uint32_t n = static_cast<std::uint32_t>(s.size());
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  out += s;
}
std::string take(const std::string& in, size_t& at) {
  std::uint32_t n = 0;
  if (at + sizeof n > in.size()) return {};
  std::memcpy(&n, in.data() + at, sizeof n);
  at += sizeof n;
  const std::string s = in.substr(at, n);
  at += n;
  return s;
}

std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes.substr(0, 48)) (out += digits[c >> 4]) += digits[c & 15];
  return (out.empty() ? "nothing" : out) + (bytes.size() > 48 ? "..." : "");
}

// The program as the player and the server drive it.
struct play {
  driver d;

  void frame(SDL_Scancode key = NO_KEY) { d.frame(key); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(SDL_Scancode key, int after = 20) {
    frame(key);
    frames(after);
  }
  bool until(bool (*done)(), int limit, SDL_Scancode key = NO_KEY, int every = 6) {
    for (int f = 0; f < limit && !done(); ++f) frame(key != NO_KEY && f % every == 0 ? key : NO_KEY);
    return done();
  }
};

// The rich account's data sets, as the server sends them after the first level: items with the
// trivia album, moves, money, gold and blue coins, the pet (the other player's entity), story tokens
// (the truck ride and the grandmother open, two trivia cards collected) and contacts.
constexpr int truck_token = 1, truck_level = 5;
std::string album_items() {
  return keyword(3, 11) + byte(2) + item_record(100, "POTION", 2, 0) + i32(110) + i32(album_id) +
         text("TRIVIA") + text("") + i32(0) + i32(0) + field({static_cast<char>(album_type), 1, 1, 0, 0});
}
std::string rich_account() {
  return album_items() + own_moves() + keyword(3, 10) + i32(1000) + i32(30) + i32(40) + pet_data(other_id) +
         keyword(4, 8) + i32(4) + i32(truck_token) + byte(0) + i32(rest_home_token) + byte(0) + i32(4) + byte(1) +
         i32(9) + byte(1) + contact_list();
}
// The room's furniture list alone, as the room sends it behind its floor.
std::string furniture_list() { return room().substr(room_level().size()); }

// The moments the first session is ended at, in the order its road reaches them.
struct moment {
  const char* name;
  void (*reach)(play&);  // from the last moment, or from the world's first frames
  bool (*there)();
};
bool on_a_screen() { return _gui_::screen::_id != 0 && !fader_running(); }
bool volume_away_from_rest() { return audio::_volume != cache._volume || audio::_target_volume != cache._volume; }
bool shaken() { return screen_offset[2]._x != 0 || screen_offset[2]._y != 0; }
void back_home(play& p) {
  deliver(level(home_level));
  p.until(free_in_world, 1200, X, 30);
}
const moment moments[] = {
    // The trivia album: TRIVIA, the game menu's first entry while he holds the album, far into the
    // open world, whose view trails him inside its zones.
    {"on a screen",
     [](play& p) {
       deliver(open_world_at(140, 105, 4, 141, 105));
       p.until(free_in_world, 600);
       p.press(ESC);
       p.press(X, 40);
     },
     on_a_screen},
    {"in a match",
     [](play& p) {
       p.press(Z);
       p.press(Z);
       p.until(free_in_world, 300);
       deliver(match_start());
       p.until(match_choice, 900, X, 30);
     },
     match_choice},
    // His room, up the elevator above him, its furniture placed.
    {"in the world, in his room",
     [](play& p) {
       deliver(match_ending());
       p.until([] { return in_match() && match->_ended; }, 600);
       back_home(p);
       up_the_elevator_into_the_room(p);
     },
     [] { return free_in_world() && !housing_items.empty(); }},
    // REST in the bed beside him at home: the rest's glide takes the volume towards 0.
    {"asleep, the volume gliding to 0",
     [](play& p) {
       back_home(p);
       deliver(with_neighbour(bed_id, bed_product, left_col, spawn_row, "BED"));
       p.frames(2);
       p.press(LEFT);
       p.press(X);
       until_still([&] { p.frame(); }, 90);
       p.frame(X);
       p.until(volume_away_from_rest, 60);
     },
     volume_away_from_rest},
    // Onto the door below him: the loading screen holds for the level the server orders.
    {"during a loading hold",
     [](play& p) {
       back_home(p);
       driver::hold(DOWN);
       p.until(loading_screen_running, 240);
     },
     loading_screen_running},
    // The truck ride, its bumps under way.
    {"in a story, the truck shaking",
     [](play& p) {
       driver::let_go(DOWN);
       back_home(p);
       deliver(level(truck_level));
       p.until(shaken, 900);
     },
     shaken},
    // The rest home's story, its music playing: the grandmother asks "Are you familiar with SP?".
    {"in a story, its question open",
     [](play& p) {
       p.until(free_in_world, 1500, X, 10);
       deliver(level(other_level));
       p.until(story_question, 1500, X, 10);
     },
     story_question},
    // Under her question, each kind the waiting place keeps waits for him to be free.
    {"in a story, every waiting kind waiting",
     [](play& p) {
       deliver(every_waiting_message());
       p.frames(10);
     },
     [] {
       return story_question() && std::all_of(std::begin(waiting_kinds), std::end(waiting_kinds), [](waiting_kind k) {
                return k == waiting_kind::invitation || question_waiting(k);
              });
     }},
};

// The roads out of a session.
struct ending {
  const char* name;
  void (*end)(play&);
};
const ending endings[] = {
    // The server's packet also carries what it sent before and after the end: a furniture list and a
    // trade invitation before, an inventory with the album and the contacts after.
    {"an authorization error",
     [](play&) {
       deliver(furniture_list() + trade_invitation() + auth_error(103) + album_items() + contact_list());
     }},
    // The title menu's LOG OUT answer, taken where the session stands.
    {"the log-out", [](play&) { logout(); }},
};
void PrintTo(const ending& e, std::ostream* out) { *out << e.name; }

// The cell he stands on.
int own_col() { return own_entity() ? own_entity()->get_rect()._x / 16 : spawn_col; }
int own_row() { return own_entity() ? own_entity()->get_rect()._y / 16 : spawn_row; }
constexpr int caretaker_id = 460, caretaker_product = shop_product;

// The second session: an account with no items, no pet and no tokens logs in by its serial number
// and access code, continues into the open world and then the rest home, steps, talks to the caretaker, opens the game menu,
// the contacts and the item screen, sees the other player moved and removed, goes up to his room
// (empty), and is offered a move. It is played once where no session was
// before, each frame's server bytes and key kept, and the same frames are played again after a
// first session has ended.
struct second_session {
  explicit second_session(play& driven) : p(driven) {}
  play& p;
  std::vector<step> script;
  std::vector<seen> frames;
  compared what = compared::not_yet;
  bool keep_text = false;

  void go(SDL_Scancode key = NO_KEY, const std::string& server = {}) {
    script.push_back({server, key, what});
    if (!server.empty()) deliver(server);
    p.frame(key);
    p.d.answer_due.clear();  // the new account's server answers only as the script says
    frames.push_back(look(p.d.last_sent));
    if (keep_text && (frames.size() == 1 || frames.back().rows != frames[frames.size() - 2].rows))
      frames.back().text = picture_text();
  }
  void press(SDL_Scancode key, int after = 20) {
    go(key);
    for (int i = 0; i < after; ++i) go();
  }
  void keys(std::initializer_list<SDL_Scancode> each) {
    for (SDL_Scancode k : each) press(k);
  }
  bool until(bool (*done)(), int limit, SDL_Scancode key = NO_KEY, int every = 6) {
    for (int f = 0; f < limit && !done(); ++f) go(key != NO_KEY && f % every == 0 ? key : NO_KEY);
    return done();
  }
  void wait_typed() {
    until_still([this] { go(); }, 90);
  }

  void write_script() {
    go(NO_KEY, greeting());
    go();
    what = compared::all_but_the_login_box;
    for (int i = 0; i < keycode_screen::serial_len + 8 + 1; ++i) press(X, 3);  // serial, code, OK
    what = compared::all;
    go(NO_KEY, acceptance());
    until(title_menu_open, 3000, X);
    press(NO_KEY);
    go(X);
    // The open world first, near its corner: its view trails him inside its zones from wherever the
    // view stood, which start-up put at (0, 0).
    go(NO_KEY, level(open_world));
    until(free_in_world, 600);
    press(NO_KEY);
    go(NO_KEY, level(other_level));
    until(free_in_world, 600);
    press(LEFT);
    // The caretaker above him, whose list offers nothing to one who has no pet: the Xs on it do nothing.
    go(NO_KEY, with_neighbour(caretaker_id, caretaker_product, own_col(), own_row() - 1, "CARETAKER"));
    keys({UP, X});
    go(NO_KEY, keyword(8, 5) + i32(0));
    wait_typed();
    keys({X, X, X});
    until(free_in_world, 120, Z);
    keys({ESC, Z});  // the game menu
    press(ESC);      // the contacts
    press(X, 40);
    keys({Z, Z});
    keys({ESC, DOWN});  // the item screen
    press(X, 40);
    keys({Z, Z});
    until(free_in_world, 120);
    // The other player walks off as the server moves him, and leaves as it removes him.
    go(NO_KEY, snapshot({entity_record(other_id, other_product, own_col() + 1, own_row() + 2, "BERT"),
                         kept_record(door_id)}));
    press(NO_KEY, 40);
    go(NO_KEY, snapshot({keyword(2, 2) + i32(other_id) + keyword(2, 13), kept_record(door_id)}));
    press(NO_KEY);
    go(NO_KEY, snapshot({kept_record(door_id),
                         entity_record(elevator_id, elevator_product, own_col(), own_row() - 1, "ELEVATOR")}));
    keys({UP, X});
    wait_typed();
    press(X);
    go(NO_KEY, room_level());
    until(free_in_world, 240);
    press(NO_KEY);
    go(NO_KEY, quick(18, text("GROWL")));
    press(NO_KEY, 60);
  }
};

// The program stood still on the log-in screen, on the second session's clock.
void ready_for_the_second_session(play& p) {
  for (SDL_Scancode k : {UP, DOWN, LEFT, SDL_SCANCODE_RIGHT, X, Z, ESC}) driver::let_go(k);
  for (int f = 0; f < 300 && !(on_login() && !loading_screen_running() && !fader_running()); ++f) p.frame();
  p.frames(30);
  // The log-in screen's blinking letter counts from the screen's opening, which each copy reached at
  // a frame of its own.
  keycode_screen::_timer = 0;
  p.d.frame_no = second_session_frame;
  syncronizer::_frames = second_session_frame;
  p.d.answer_due.clear();
}

std::string serialized(const second_session& s) {
  std::string out;
  put(out, std::to_string(s.script.size()));
  for (size_t i = 0; i < s.script.size(); ++i) {
    const step& st = s.script[i];
    const seen& f = s.frames[i];
    put(out, st.server);
    put(out, std::to_string(st.key) + " " + std::to_string(static_cast<int>(st.what)));
    put(out, f.sent);
    put(out, f.music);
    put(out, std::string(reinterpret_cast<const char*>(f.rows.data()), f.rows.size() * sizeof(std::uint64_t)));
    put(out, f.kept);
    put(out, f.text);
  }
  return out;
}
bool read_back(const std::string& in, second_session& s) {
  size_t at = 0;
  const std::string count = take(in, at);
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return false;
  for (size_t i = 0, n = std::stoul(count); i < n; ++i) {
    step st;
    seen f;
    st.server = take(in, at);
    int key = 0, what = 0;
    if (std::sscanf(take(in, at).c_str(), "%d %d", &key, &what) != 2) return false;
    st.key = static_cast<SDL_Scancode>(key);
    st.what = static_cast<compared>(what);
    f.sent = take(in, at);
    f.music = take(in, at);
    const std::string rows = take(in, at);
    f.rows.resize(rows.size() / sizeof(std::uint64_t));
    std::memcpy(f.rows.data(), rows.data(), f.rows.size() * sizeof(std::uint64_t));
    f.kept = take(in, at);
    f.text = take(in, at);
    s.script.push_back(st);
    s.frames.push_back(f);
  }
  return at == in.size();
}

// The second session played again from its script; each way it parts from the first one's frames,
// at the first frame it does.
std::string compare_with(const second_session& first, play& p) {
  second_session again{p};
  std::string found, first_text;
  bool bytes_differ = false, music_differs = false, picture_differs = false, kept_differs = false;
  int compared_from = -1;
  for (size_t i = 0; i < first.script.size() && !(bytes_differ && music_differs && picture_differs); ++i) {
    const step& st = first.script[i];
    again.what = st.what;
    again.go(st.key, st.server);
    const seen& want = first.frames[i];
    const seen& got = again.frames.back();
    if (!want.text.empty()) first_text = want.text;
    if (st.what == compared::not_yet) continue;
    if (compared_from < 0) compared_from = static_cast<int>(i);
    const std::string at = "frame " + std::to_string(static_cast<int>(i) - compared_from) + " from the first key";
    if (!bytes_differ && got.sent != want.sent) {
      bytes_differ = true;
      found += at + ": the server receives " + hex_of(got.sent) + " where a first session sends " +
               hex_of(want.sent) + "\n";
    }
    if (!kept_differs && got.kept != want.kept) {
      kept_differs = true;
      found += at + ": the program holds " + got.kept + " where a first session holds " + want.kept + "\n";
    }
    if (!music_differs && got.music != want.music) {
      music_differs = true;
      found += at + ": the music asked for is " + got.music + " where a first session asks for " + want.music + "\n";
    }
    const size_t rows = st.what == compared::all ? want.rows.size() : login_box_row;
    int first_row = -1, last_row = -1;
    for (size_t y = 0; y < rows && y < got.rows.size(); ++y) {
      if (got.rows[y] == want.rows[y]) continue;
      if (first_row < 0) first_row = static_cast<int>(y);
      last_row = static_cast<int>(y);
    }
    if (!picture_differs && first_row >= 0) {
      picture_differs = true;
      found += at + ": the picture differs in rows " + std::to_string(first_row) + " to " + std::to_string(last_row) +
               "; it shows \"" + picture_text().substr(0, 120) + "\" where a first session shows \"" +
               first_text.substr(0, 120) + "\"\n";
    }
  }
  return found;
}

// What a server may send between two sessions: a notice and a level-up, a whole message of every
// kind that belongs to a session, and each list cut after its first whole entry, each in a packet of
// its own (a cut ends the walk of its packet).
void send_between_sessions() {
  using namespace shaped_messages;
  deliver(received_item() + level_up());
  for (const receive_row& row : receive_rows()) {
    const int group = row.keyword.group, number = row.keyword.number;
    for (const int code : codes_of(row)) {
      if (!session_kinds::belongs(group, number, code)) continue;
      const std::string head = keyword_field(row, code);
      deliver(head + packet_of(make_message(row, code, false, 1)));
      const std::vector<made_field> two = make_message(row, code, false, 2);
      for (size_t at = 0; at < two.size(); ++at)
        if (two[at].entry == 1) {
          deliver(head + packet_of({two.begin(), two.begin() + static_cast<long>(at)}));
          break;
        }
    }
  }
}

class SecondSession : public ::testing::TestWithParam<ending> {};

TEST_P(SecondSession, StartsAsAFirstAfterEachMomentTheFirstEndedAt) {
  const ending& e = GetParam();
  // The program, started once for the test program; each ending plays in copies of it.
  static const bool started = [] {
    const std::string folder = built_content::program_folder();
    return !folder.empty() && start_program(folder, GLIMMERKIN_SOURCE_DIR "/config/");
  }();
  ASSERT_TRUE(started) << "the program did not start over the built content";
  play p;

  // The second session where none was before it, with its picture's text wherever that changed.
  second_session first{p};
  const std::string played = bytes_of_copy([&] {
    ready_for_the_second_session(p);
    second_session s{p};
    s.keep_text = true;
    s.write_script();
    return serialized(s);
  });
  ASSERT_TRUE(read_back(played, first)) << played.substr(0, 200);
  ASSERT_TRUE(first.frames.size() > 200) << "the second session was not played";

  // The first session, in a copy of its own: log-in, the world, the rich account's data; at each
  // moment on its road a copy of it ends the session, takes a notice and a level-up on the log-in
  // screen, and plays the second.
  const std::string found = bytes_of_copy([&] {
    std::string out;
    deliver(greeting() + acceptance());
    p.until(title_menu_open, 3000, X);
    p.frames(20);
    p.frame(X);
    deliver(rich_account() + level(home_level));
    if (!p.until(free_in_world, 600)) return std::string("the first session did not reach the world\n");
    for (const moment& m : moments) {
      m.reach(p);
      if (!m.there()) return out + "the first session did not reach the moment " + m.name + "\n";
      const std::string after = bytes_of_copy([&] {
        e.end(p);
        ready_for_the_second_session(p);
        // What the server sends on the log-in screen, before the next acceptance, belongs to no
        // session: the next one starts as the first all the same.
        send_between_sessions();
        ready_for_the_second_session(p);
        return compare_with(first, p);
      });
      for (size_t at = 0, end; (end = after.find('\n', at)) != std::string::npos; at = end + 1)
        out += std::string(e.name) + " " + m.name + ", " + after.substr(at, end + 1 - at);
    }
    return out;
  });
  EXPECT_TRUE(found.empty()) << "\n" << found;
}

INSTANTIATE_TEST_SUITE_P(Endings, SecondSession, ::testing::ValuesIn(endings),
                         [](const ::testing::TestParamInfo<ending>& info) {
                           return std::string(info.index == 0 ? "AnAuthorizationError" : "TheLogOut");
                         });

}  // namespace GLIMMERKIN_TEST_FILE
