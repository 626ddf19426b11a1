// Random sequences of the messages the server sends on its own and of the player's keys, through the
// whole program as the meetings table drives it (tests/kit/meetings_kit.h): the server's bytes
// through the receive table, keys through the frame loop's polling, input, update and drawing. The
// program carries on from input to input, as a session does, and an input is a short play of a few
// frames in it. At every frame:
//   the rule: nothing waits for a key that no one can press (tests/kit/key_rule.h);
//   1. nothing is chosen for him: an answer to an invitation or a move offer goes out only when its
//      question's text was on the picture before the key that sent it;
// after each message, 2. what he had open stays his: a screen open before a message that neither
// ends the session nor changes the level or starts a match is still open after it;
// and every way_home_every inputs, or sooner once way_home_after frames have passed since the last,
// 3. he is never stuck: pressing X and Z in the turns of way_home_keys (Escape on the chat's
// keyboard), each pressed once the picture has stood still, as a player waits for a text to be
// typed, and followed by the frames a text stands still before it types (the server logging him in
// on the log-in screen and ending a match whose round waits on it), brings him within the table's
// bound to where an arrow moves him.
// The way home costs a hundred frames and more, ten inputs' worth, so it does not follow each input:
// a wait for a key that no key reaches breaks the rule the frame it begins, a way home now and then
// finds what holds him for good, since that still holds him then, and what lets go before it comes
// is left to the meetings flood (tests/program), whose every seed ends with a way home.
// The server orders each level the client is owed once, as the test server does: after the title's
// CONTINUE, a step onto the door and a match's exit. It never orders one again because a loading
// screen holds, which would hide a lost order.
// A broken check aborts with what it saw. The content comes from the content builder of this build.
// What an input does depends on every input before it, so a broken check also prints them all, one
// "meetings: input N: HEX" line each, in order. libFuzzer runs the files named on its command line in
// order in one process, so they replay it:
//   grep '^meetings: input ' LOG | while read -r _ _ n hex; do echo "$hex" | xxd -r -p > r/$(printf %06d ${n%:}); done
//   fuzz_meetings r/*
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/entities/entity_lookup.h"
#include "gui/gui.h"
#include "gui/screens/chat_screen.h"
#include "os/program_path.h"
#include "tests/kit/key_rule.h"
#include "tests/kit/meetings_kit.h"

namespace {

using namespace meetings_kit;

struct message {
  std::string (*bytes)();
  bool may_close;  // ends the session, changes the level (the room is one) or starts a match
};
const message messages[] = {
    {trade_invitation, false},
    {spar_invitation, false},
    {move_offer, false},
    {[] { return own_items(true); }, false},
    {clock_message, false},
    {position_override, false},
    {banner, false},
    {reward_prompt, false},
    {[] { return snapshot({}); }, false},
    {[] { return level(home_level); }, true},
    {[] { return level(other_level); }, true},
    {[] { return acceptance(); }, false},
    {match_start, true},
    // The server follows a match's exit with the level the player returns to, as the table's column does.
    {[] { return match_exit() + level(home_level); }, true},
    {[] { return auth_error(103); }, true},
    {[] { return own_operation(); }, false},
    {ridden_cart_removal, false},
    {shop_list, false},
    {room_level, true},
    {[] { return pet_data(); }, false},
    {[] { return match_start_with(1); }, true},
    {next_match_start, true},
    {received_item, false},
    {level_up, false},
    {contact_list, false},
    {[] { return own_items(true, 4, 2); }, false},
};
constexpr int message_count = sizeof messages / sizeof messages[0];
const SDL_Scancode keys[] = {SDL_SCANCODE_X,      SDL_SCANCODE_Z,     SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,
                             SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE,
                             SDL_SCANCODE_RETURN};
constexpr int key_count = sizeof keys / sizeof keys[0];

driver d;
picture before_key;
// The server's side of the level orders the client asks for: the title's CONTINUE and a step onto
// the door each earn one, sent once as the test server sends it, never again to rescue a lost one.
bool on_door = false;
// Every input since start-up, as hex; kept for the whole run (a few megabytes in an hour).
std::vector<std::string> inputs;

void remember(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) hex += {digits[data[i] >> 4], digits[data[i] & 15]};
  inputs.push_back(hex);
}

void print_inputs() {
  std::fprintf(stderr, "meetings: the %zu inputs since start-up, in order:\n", inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) std::fprintf(stderr, "meetings: input %zu: %s\n", i + 1, inputs[i].c_str());
}

void broken(const std::string& check, const std::string& what) {
  std::fprintf(stderr, "meetings: %s: %s (screen %d, game dialogue %d)\n", check.c_str(), what.c_str(),
               _gui_::screen::_id, _gui_::game_dialog::_id);
  print_inputs();
  std::abort();
}

// The level a request earned, answered at once.
void answer_level_requests() {
  const entity *own = own_entity(), *door = get_entity(door_id);
  const bool now_on_door = own && door && std::abs(own->get_rect()._x - door->get_rect()._x) < 16 &&
                           std::abs(own->get_rect()._y - door->get_rect()._y) < 16;
  bool owed = now_on_door && !on_door;
  on_door = now_on_door;
  for (const std::string& k : keywords_of(d.last_sent)) owed = owed || k == kw(1, 5);
  if (owed) deliver(level(home_level));
}

// The picture before a key, copied over the last one's bytes: under the sanitizers a fresh copy of
// the picture, a key at a time, cost a mapping and its page faults each.
void take_before_key() {
  const SDL_Surface* s = video::_color_surface;
  before_key.bytes.assign(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
  before_key.format = s->format;
  before_key.pitch = s->pitch;
}

void frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
  if (key != SDL_SCANCODE_UNKNOWN) take_before_key();
  d.frame(key);
  answer_level_requests();
  if (const std::string unreachable = key_rule::unreachable(); !unreachable.empty())
    broken("the rule", "nothing waits for a key that no one can press: " + unreachable);
  for (const std::string& k : keywords_of(d.last_sent))
    for (const question_answer& a : question_answers)
      if (a.keyword == k && !shows_one_of(before_key.text(), a.question))
        broken("1", name_of(k) + " answered \"" + a.question + "\", not on the picture before the key (it showed \"" +
                      before_key.text().substr(0, 160) + "\")");
}

// The way home's keys in turn: X answers, turns pages and skips, Z closes one thing. The third turn
// is Z alone, for a menu whose X opens a screen and a box on it that two Z close again (the game
// menu's contacts); the last is the learn-move menu's own way out (three pages and YES to forgetting
// a move, Z for whether to stop, YES), which no turn of two X reaches.
constexpr char way_home_keys[] = "XXZZXXZZZZZZXXXXZX";
constexpr int way_home_turn = sizeof way_home_keys - 1;

// The way home's keys, each once the picture stood still (at most a second and a half: a banner
// blinking over the chat's keyboard keeps it moving), until he is free; false when he is not within
// the table's bound. Its frames stop the moment he is home.
bool way_home() {
  int presses = 0;
  const int start = d.frame_no;
  int round_since = start;  // since when the server has had his choice, or the last match ended
  for (; d.frame_no < start + way_home_frames && !home(); ++presses) {
    // The log-in screen's cursor and the chat's keyboard blink, so the picture never stands still
    // there, and neither way out waits for it to.
    if (!on_login() && _gui_::screen::_id != chat_screen::id) until_still([] { if (!home()) frame(); }, 90);
    if (home()) break;
    if (on_login()) {
      deliver(greeting() + acceptance());
      until_still([] { frame(); }, 90);
    } else if (d.frame_no - round_since > 300 && in_match() && !match->_ended) {
      // His choice has gone to the server, which plays the round: here it ends the match (and a
      // next one kept behind it), and the world comes back.
      deliver(match_exit() + level(home_level));
      round_since = d.frame_no;
    } else if (_gui_::screen::_id == chat_screen::id) {
      // The chat's keyboard: X types a letter and Z erases one, so no turn of them empties a text
      // of a few letters; Escape is its own way out.
      frame(SDL_SCANCODE_ESCAPE);
    } else {
      frame(way_home_keys[presses % way_home_turn] == 'X' ? SDL_SCANCODE_X : SDL_SCANCODE_Z);
      for (int f = 0; f < key_answer_frames && !home(); ++f) frame();
    }
  }
  return home();
}

// The way home every so many inputs, and once so many frames have passed since the last: two or
// three of its frames an input.
constexpr int way_home_every = 128;
constexpr int way_home_after = 1280;
int inputs_since_way_home = 0;
int last_way_home_frame = 0;

// From home he plays on in the world, as the table's rows do: the title's CONTINUE takes him there.
void into_world() {
  if (title_menu_open()) {
    frame(SDL_SCANCODE_X);
    for (int f = 0; f < 600 && !free_in_world(); ++f) frame();
  }
  inputs_since_way_home = 0;
  last_way_home_frame = d.frame_no;
}

void check_never_stuck() {
  if (!way_home())
    broken("3", "stuck: no arrow moves him after " + std::to_string(way_home_frames) + " frames of " + way_home_keys +
                    " in turn, held by " + what_holds_him());
  into_world();
}

std::string content_builder() {
  char self[4096];
  if (os::program_path(self, sizeof self) == 0) return {};
  return (std::filesystem::path(self).parent_path() / "tools" / "content_builder" / "content_builder").string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Short messages are reported on standard output; a run of millions would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A folder of this process's own: the program writes its settings there and reads its content as it
  // goes, so workers running side by side must not rebuild each other's files under them.
  static const std::filesystem::path own =
      std::filesystem::temp_directory_path() / ("glimmerkin_fuzz_meetings_" + std::to_string(std::random_device{}()));
  std::atexit([] { std::filesystem::remove_all(own); });
  const std::string folder = own.string() + "/";
  const std::string builder = content_builder();
  if (builder.empty() || !std::filesystem::exists(builder) || !build_content(builder, folder)) {
    std::fprintf(stderr, "fuzz_meetings: no content builder beside the target (%s)\n", builder.c_str());
    std::exit(1);  // libFuzzer ignores this function's result: a target that cannot start must not run on
  }
  if (!start_program(folder, "") || !way_home()) {
    std::fprintf(stderr, "fuzz_meetings: the first log-in did not reach the title's menu\n");
    std::exit(1);
  }
  into_world();
  return 0;
}

// Each two bytes of an input are a step: the first a message (below the messages' count times four),
// a pause (from pause_step up) or a key, the second the frames waited after it, up to 3, or up to 15
// after a pause; an input plays at most input_frames frames, the steps past them unplayed. Inputs
// stay short, so the fuzzer tries many: what takes longer (a text typing out, a fade, a walk) plays
// on over the inputs after it, as the program carries on. The flags let an input grow to its longest
// at once: grown step by step it stayed at two steps, the fuzzer's length control waiting for more
// runs than a short campaign makes.
constexpr int pause_step = 240;
constexpr int input_frames = 15;
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  remember(data, size);
  const int end = d.frame_no + input_frames;
  for (size_t i = 0; i + 1 < size && d.frame_no < end; i += 2) {
    const int what = data[i], wait = data[i + 1] % (what >= pause_step ? 16 : 4);
    if (what < message_count * 4) {
      const message& m = messages[what % message_count];
      const int open_screen = _gui_::screen::_id;
      // A screen his key asked for opens once the fade before it ends, whatever comes meanwhile.
      const bool screen_asked_for = _gui_::pending_screen != nullptr;
      deliver(m.bytes());
      take_before_key();
      frame();
      // The log-in's confirmation is the log-in screen's own exit.
      if (!m.may_close && !screen_asked_for && open_screen != 0 && open_screen != keycode_screen::id &&
          _gui_::screen::_id != open_screen)
        broken("2", "screen " + std::to_string(open_screen) + " closed under a message that ends nothing");
    } else if (what < pause_step) {
      frame(keys[what % key_count]);
    }
    for (int f = 0; f < wait && d.frame_no < end; ++f) frame();
  }
  if (++inputs_since_way_home >= way_home_every || d.frame_no - last_way_home_frame >= way_home_after)
    check_never_stuck();
  return 0;
}
