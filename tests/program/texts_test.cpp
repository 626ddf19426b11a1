// No text the server sends holds the player. Every text field of every row of the receive table, found
// from the rows' shapes (an "any" field too: a level-up's or a reward's value is shown as it came),
// carries each control byte the speech box reads, and a byte it does not, at the start, in the middle,
// at the end, doubled and as the whole text, and all of them one after another; each message is sent,
// through the whole program, where it opens what it opens: a talk's words in answer to the player's
// talk, a match's events and lists in a match, everything else in the world; a snapshot's name also
// followed by the trade and the spar invitation, which ask in that name. Within a bounded number
// of X and Z presses (each once the picture has stood still) he is back where he was, every box
// closed, and at every frame nothing waits for a key that no one can press (tests/kit/key_rule.h).
// Each text field is one test; each text runs in a forked copy of the program standing where its
// message is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "tests/kit/meetings_checks.h"
#include "tests/kit/meetings_program.h"

namespace {

using namespace meetings_kit;

// Where a message is sent: the rows a talk the player opened answers, the rows a match plays; every
// other row in the world.
enum class place { world, talk, match };
struct placed_row {
  netmsg_keyword keyword;
  place where;
};
constexpr placed_row placed_rows[] = {
    {NETMSG_O_SPECIAL_DIALOG, place::talk}, {NETMSG_O_CHALLENGE_MATCH_DIALOG, place::talk},
    {NETMSG_O_MATCH_UPDATE, place::match},  {NETMSG_O_SIDES_UPDATE, place::match},
    {NETMSG_O_MOPTS, place::match},
};
place place_of(const receive_row& row) {
  for (const placed_row& p : placed_rows)
    if (p.keyword.group == row.keyword.group && p.keyword.number == row.keyword.number) return p.where;
  return place::world;
}

// The match events whose speech carries the event's text: a match speech is swept under each.
constexpr int text_event_kinds[] = {1, 2, 3, 5, 10, 12, 14, 17, 23};
constexpr const char* event_kind_field = "event type";

// One text of one message: its row, the sub-code or snapshot tag it stands under (-1: none), the
// branches of its conditional fields taken (one bit each, in order), the match event's kind where
// the row has one, and the field (every entry of a list carries the text). A name the player reads
// in a question is sent where it opens it: the snapshot's name of the other player beside him, then
// his invitation (the quick message's sub-code, -1: none), which asks in his name.
struct text_case {
  const receive_row* row;
  int sub = -1;
  unsigned branches = 0;
  int event_kind = -1;
  const field_spec* field = nullptr;
  int invitation = -1;
};

// The invitations that ask in the inviter's name: trade and spar.
constexpr int invitation_subs[] = {10, 14};

// A message written from its shape: the swept text in the chosen field, plain values elsewhere
// (numbers 1, lists of two entries, a conditional field's byte set to take or pass it).
struct writer {
  const text_case& c;
  const std::string& swept;
  std::vector<std::string> fields;
  int branch = 0;

  std::string text_of(const field_spec& f) const { return &f == c.field ? swept : std::string("TEXT"); }
  void write(std::span<const field_spec> shape) {
    for (const field_spec& f : shape) write(f);
  }
  void entries(std::span<const field_spec> each) {
    for (int i = 0; i < 2; ++i) write(each);
  }
  void write(const field_spec& f) {
    using k = field_kind;
    switch (f.kind) {
      case k::BYTE:
        fields.push_back(byte(std::string(f.name) == event_kind_field && c.event_kind >= 0 ? c.event_kind : 1));
        return;
      case k::I32: fields.push_back(i32(1)); return;
      case k::I64: fields.push_back(i64(1)); return;
      case k::TEXT:
      case k::ANY: fields.push_back(text(text_of(f))); return;
      case k::RUN: fields.push_back(field(std::string(static_cast<size_t>(f.size), '\x01'))); return;
      case k::LIST:
      case k::LIST_U8: fields.push_back(byte(2)); return entries(f.each);
      case k::LIST_I32: fields.push_back(i32(2)); return entries(f.each);
      case k::WHEN:
      case k::UNLESS: return conditional(f);
      case k::BY_SUB:
        for (const sub_shape& s : f.subs)
          if (s.code == c.sub) return write(s.fields);
        return write(f.each);
      case k::RECORDS:
        fields.push_back(byte(1));
        fields.push_back(keyword(2, 2) + i32(c.invitation >= 0 ? other_id : 77));
        for (const sub_shape& s : f.subs)
          if (s.code == c.sub) {
            fields.push_back(keyword(2, s.code));
            write(s.fields);
          }
        return;
    }
  }
  // The byte before a conditional field decides it: taken, its fields follow (an UNLESS's byte then
  // counts the text after it); passed, none do.
  void conditional(const field_spec& f) {
    const bool taken = (c.branches >> branch++) & 1;
    const size_t decider = fields.size() - 1;
    const size_t first = fields.size();
    if (taken) write(f.each);
    int value = f.size == 0 ? 1 : 0;
    if (f.kind == field_kind::WHEN && taken) value = f.size;
    if (f.kind == field_kind::UNLESS && taken) {
      // The text's length, as the server writes it: the bytes of the field after it but its zero.
      value = first < fields.size() ? static_cast<unsigned char>(fields[first][0]) - 1 : 1;
      if (value == f.size) value = f.size + 1;
    }
    if (f.kind == field_kind::UNLESS && !taken) value = f.size;
    fields[decider] = byte(value);
  }
};

// A quick message's sub-code rides in its keyword's third byte; a snapshot's tags in its records.
bool sub_in_keyword(const receive_row& row) {
  for (const field_spec& f : row.shape)
    if (f.kind == field_kind::BY_SUB) return true;
  return false;
}

std::string message(const text_case& c, const std::string& swept) {
  writer w{c, swept, {}};
  w.fields.push_back(keyword(c.row->keyword.group, c.row->keyword.number, sub_in_keyword(*c.row) ? c.sub : 0));
  w.write(c.row->shape);
  std::string bytes;
  for (const std::string& f : w.fields) bytes += f;
  return bytes;
}

// The packets the case sends: its message, and the invitation in the next packet (a snapshot is read
// to its packet's end).
std::vector<std::string> packets(const text_case& c, const std::string& swept) {
  std::vector<std::string> sent = {message(c, swept)};
  if (c.invitation >= 0) sent.push_back(quick(c.invitation, text(std::to_string(other_id))));
  return sent;
}

// Whether the case's message carries its text: a field under a conditional it passes does not.
bool carries_text(const text_case& c) {
  const std::string marker = "\x01MARK\x01";
  return message(c, marker).find(marker) != std::string::npos;
}

// The text fields of a shape, and its conditional fields, as the writer meets them.
void texts_of(std::span<const field_spec> shape, int sub, std::vector<const field_spec*>& texts, int& conditionals) {
  for (const field_spec& f : shape) {
    switch (f.kind) {
      case field_kind::TEXT:
      case field_kind::ANY: texts.push_back(&f); break;
      case field_kind::WHEN:
      case field_kind::UNLESS: ++conditionals; [[fallthrough]];
      case field_kind::LIST:
      case field_kind::LIST_U8:
      case field_kind::LIST_I32: texts_of(f.each, sub, texts, conditionals); break;
      case field_kind::BY_SUB:
      case field_kind::RECORDS: {
        bool known = false;
        for (const sub_shape& s : f.subs)
          if (s.code == sub) {
            known = true;
            texts_of(s.fields, sub, texts, conditionals);
          }
        if (!known && f.kind == field_kind::BY_SUB) texts_of(f.each, sub, texts, conditionals);
        break;
      }
      default: break;
    }
  }
}

// The codes a row's messages come under: its sub-codes and a code it does not list, or its snapshot
// tags; -1 alone for a row without.
std::vector<int> codes_and_unlisted(const receive_row& row) {
  for (const field_spec& f : row.shape)
    if (f.kind == field_kind::BY_SUB || f.kind == field_kind::RECORDS) {
      std::vector<int> codes;
      int unlisted = 0;
      for (const sub_shape& s : f.subs) {
        codes.push_back(s.code);
        unlisted = std::max(unlisted, s.code + 1);
      }
      if (f.kind == field_kind::BY_SUB) codes.push_back(unlisted);
      return codes;
    }
  return {-1};
}

bool has_field(const receive_row& row, const char* name) {
  for (const field_spec& f : row.shape)
    if (std::string(f.name) == name) return true;
  return false;
}

// The snapshot's name: the one text a record gives an entity, which his invitations ask in.
bool names_an_entity(const text_case& c) {
  return c.row->keyword.group == NETMSG_O_ENTITY_PACKET.group && c.row->keyword.number == NETMSG_O_ENTITY_PACKET.number &&
         std::string(c.field->name) == "name";
}

// Every text of every row, under each code, each branch of its conditional fields and, for a match
// event, each kind whose speech carries the text; a snapshot's name also before each invitation.
std::vector<text_case> all_text_cases() {
  std::vector<text_case> cases;
  for (const receive_row& row : receive_rows())
    for (int code : codes_and_unlisted(row)) {
      std::vector<const field_spec*> texts;
      int conditionals = 0;
      texts_of(row.shape, code, texts, conditionals);
      std::vector<int> kinds = {-1};
      if (has_field(row, event_kind_field)) kinds.assign(std::begin(text_event_kinds), std::end(text_event_kinds));
      for (unsigned branches = 0; branches < (1u << conditionals); ++branches)
        for (const field_spec* f : texts)
          for (int kind : kinds)
            if (const text_case c{&row, code, branches, kind, f}; carries_text(c)) {
              cases.push_back(c);
              if (names_an_entity(c))
                for (int sub : invitation_subs) cases.push_back({&row, code, branches, kind, f, sub});
            }
    }
  return cases;
}

std::string case_name(const text_case& c);
void PrintTo(const text_case& c, std::ostream* out) { *out << case_name(c); }

std::string case_name(const text_case& c) {
  std::string name = c.row->name;
  if (c.sub >= 0) name += " " + std::to_string(c.sub);
  name += std::string(" ") + c.field->name;
  if (c.branches) name += " branches " + std::to_string(c.branches);
  if (c.event_kind >= 0) name += " kind " + std::to_string(c.event_kind);
  if (c.invitation >= 0) name += " then invitation " + std::to_string(c.invitation);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The bytes the speech box gives a meaning (the two page breaks, the name, the bell, the line
// break, the trivia count, the two persona words, the long pause, the comma's pause), and one it
// does not.
const char control_bytes[] = {speech_dialog::page_break_alt, speech_dialog::page_break,
                              speech_dialog::name_mark,      speech_dialog::bell,
                              speech_dialog::line_break,     speech_dialog::trivia_mark,
                              speech_dialog::persona_mark,   speech_dialog::persona_mark_alt,
                              static_cast<char>(speech_dialog::long_pause_mark), ',', '\x01'};

// Each byte at the start, in the middle, at the end, doubled and alone; then all of them in a row.
std::vector<std::string> swept_texts() {
  std::vector<std::string> texts;
  for (char b : control_bytes) {
    const std::string one(1, b);
    for (const std::string& t : {one + "HELLO", "HEL" + one + "LO", "HELLO" + one, "HEL" + one + one + "LO", one})
      texts.push_back(t);
  }
  texts.push_back(std::string(std::begin(control_bytes), std::end(control_bytes)));
  return texts;
}

std::string shown(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", ch);
    out += ch >= 32 && ch < 127 && ch != '\\' ? std::string(1, static_cast<char>(ch)) : std::string(hex);
  }
  return "\"" + out + "\"";
}

// The player back where the message found him, every box closed: free in the world (a talk ends with
// its words), or at his choice in a match.
bool at_rest(place where) {
  const bool closed = gui && !gui->_speech_dialog.busy() && !prompt_dialog._running && key_rule::waits_now().empty();
  if (where == place::match) return closed && match_choice() && !match->_reward_menu;
  return closed && free_in_world();
}

// The program logged in and standing where the message goes: free in the world, in a talk with the
// shopkeeper beside him waiting for the server's words, or at his choice in a match.
bool enter(driver& d, place where) {
  const auto until = [&d](bool (*done)(), int limit, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    for (int f = 0; f < limit && !done(); ++f) d.frame(f % 30 == 0 ? key : SDL_SCANCODE_UNKNOWN);
    return done();
  };
  deliver(greeting() + acceptance());
  if (!until(title_menu_open, 3000, X)) return false;
  d.frame(X);
  deliver(level(home_level));
  if (!until(free_in_world, 600)) return false;
  if (where == place::talk) {
    deliver(with_neighbour(shop_id, shop_product, left_col, spawn_row, "SHOP"));
    d.frame();
    d.frame(LEFT);
    for (int f = 0; f < 20; ++f) d.frame();
    d.frame(X);
    for (int f = 0; f < 20; ++f) d.frame();
    return _gui_::game_dialog::_id != 0;
  }
  if (where == place::match) {
    deliver(match_start());
    return until(match_choice, 900, X);
  }
  return true;
}

// The keys pressed in turn, each once the picture has stood still, as the flood's way home presses
// them: X turns pages and answers, Z closes one thing; the last turn is the learn-move menu's way out.
// Within two turns every box a text opened has closed.
constexpr char press_turn[] = "XXZZXXZZZZZZXXXXZX";
constexpr int press_limit = 2 * (sizeof press_turn - 1);
constexpr int still_limit = 60, settle_frames = 20;

// One text in a copy of the program standing where its message goes: what broke, or nothing.
std::vector<std::string> played_in(driver& d, place where, const std::vector<std::string>& sent) {
  std::vector<std::string> broken;
  const auto frame = [&](SDL_Scancode key) {
    d.frame(key);
    if (const std::string b = rule_broken(); !b.empty() && broken.empty())
      broken.push_back(b + " (at frame " + std::to_string(d.frame_no) + ")");
  };
  for (const std::string& packet : sent) deliver(packet);
  for (int presses = 0;; ++presses) {
    until_still([&] { frame(SDL_SCANCODE_UNKNOWN); }, still_limit);
    if (at_rest(where) || !broken.empty()) break;
    if (presses == press_limit) {
      broken.push_back("after " + std::to_string(press_limit) + " presses of X and Z something still stands (" +
                       what_holds_him() + ")");
      break;
    }
    frame(press_turn[presses % (sizeof press_turn - 1)] == 'X' ? X : Z);
    for (int f = 0; f < settle_frames; ++f) frame(SDL_SCANCODE_UNKNOWN);
  }
  return broken;
}

class TextSweep : public ::testing::TestWithParam<text_case> {};

TEST_P(TextSweep, EveryBoxItOpensCloses) {
  ASSERT_TRUE(program_started()) << "the program did not start";
  const text_case& c = GetParam();
  const place where = place_of(*c.row);
  const std::vector<std::string> found = in_copy([&] {
    driver d;
    std::vector<std::string> lines;
    if (!enter(d, where)) return std::vector<std::string>{"the place was not reached: " + what_holds_him()};
    for (const std::string& t : swept_texts()) {
      // In a match the message comes twice in its packet: the second waits behind the first's speech.
      std::vector<std::string> sent = packets(c, t);
      if (where == place::match) sent.front() += sent.front();
      for (const std::string& b : in_copy([&] {
             return played_in(d, where, sent);
           }))
        lines.push_back(shown(t) + ": " + b);
    }
    return lines;
  });
  for (const std::string& f : found) ADD_FAILURE() << case_name(c) << ", text " << f;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextSweep, ::testing::ValuesIn(all_text_cases()),
                         [](const ::testing::TestParamInfo<text_case>& info) { return case_name(info.param); });

}  // namespace
