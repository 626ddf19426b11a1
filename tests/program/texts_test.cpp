// No text the server sends holds the player. Every text field of every row of the receive table, found
// from the rows' shapes (an "any" field too: a level-up's or a reward's value is shown as it came),
// carries each control byte the speech box reads, and a byte it does not, at the start, in the middle,
// at the end, doubled and as the whole text, and all of them one after another; each message is sent,
// through the whole program, where it opens what it opens: a talk's words in answer to the player's
// talk, a match's events and lists in a match, a screen's row with its screen open (the screen then
// shows the text), everything else in the world; a snapshot's name also followed by what shows it in a
// question or a box: the other player's trade and spar invitations, the player's X on him (his menu
// lists him) and on a bag (its question names it). Within a bounded number of X and Z presses (each
// once the program waits for him, the first as soon as a text types) he is back where he was, every
// box closed, and at every frame nothing waits for a key that no one can press
// (tests/kit/key_rule.h), and no question is answered from a page of its text he has not read.
// Each text field is one test (in a match, one for each part of the texts); each text runs in a
// forked copy of the program standing where its message is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/menus/meta_menu.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/player_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/wallet_screen.h"
#include "tests/kit/meetings_checks.h"
#include "tests/kit/meetings_program.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace meetings_kit;

// Where a message is sent: the rows a talk the player opened answers, the rows a match plays, the
// rows a screen or a menu shows, each with it open (the item screen, the player sheet, the wallet
// card, the contacts, the trade screen, the learn-move menu's list of his moves, the room's
// furniture list); every other row in the world.
enum class place { world, talk, match, item_screen, player_sheet, wallet_card, contacts, trade, learn_move, room_list };
struct placed_row {
  netmsg_keyword keyword;
  int sub;  // the quick message's sub-code; -1: any
  place where;
};
constexpr placed_row placed_rows[] = {
    {NETMSG_O_SPECIAL_DIALOG, -1, place::talk},      {NETMSG_O_CHALLENGE_MATCH_DIALOG, -1, place::talk},
    {NETMSG_O_MATCH_UPDATE, -1, place::match},       {NETMSG_O_SIDES_UPDATE, -1, place::match},
    {NETMSG_O_MOPTS, -1, place::match},              {NETMSG_O_CLIENT_INVENTORY, -1, place::item_screen},
    {NETMSG_O_BOXER, -1, place::player_sheet},       {NETMSG_O_WALLET, -1, place::wallet_card},
    {NETMSG_O_CONTACTS, -1, place::contacts},        {NETMSG_O_INVENTORY, -1, place::trade},
    {NETMSG_O_QUICK_MSG, 12, place::trade},          {NETMSG_O_MOVES, -1, place::learn_move},
    {NETMSG_I_GET_HOUSING_ITEMS, -1, place::room_list},
};
bool is(const receive_row& row, const netmsg_keyword& k) {
  return row.keyword.group == k.group && row.keyword.number == k.number;
}
place place_of(const receive_row& row, int sub) {
  for (const placed_row& p : placed_rows)
    if (is(row, p.keyword) && (p.sub < 0 || p.sub == sub)) return p.where;
  return place::world;
}

// The match events whose speech carries the event's text: a match speech is swept under each.
constexpr int text_event_kinds[] = {1, 2, 3, 5, 10, 12, 14, 17, 23};
constexpr const char* event_kind_field = "event type";

// One text of one message: its row, the sub-code or snapshot tag it stands under (-1: none), the
// branches of its conditional fields taken (one bit each, in order), the match event's kind where
// the row has one, and the field (every entry of a list carries the text). A name the player reads
// in a question or a box is sent where it opens it: the snapshot's name of the other player beside
// him, then his invitation (the quick message's sub-code, -1: none), which asks in his name, or the
// player's X on him, whose menu lists the name; the name of a bag he faces, then his X on it, which
// asks whether to pick it up.
enum class faced { nobody, other_player, bag };
struct text_case {
  const receive_row* row;
  int sub = -1;
  unsigned branches = 0;
  int event_kind = -1;
  const field_spec* field = nullptr;
  int invitation = -1;
  faced x_on = faced::nobody;
  int part = 0;  // which part of the swept texts, where the case's place runs them in parts
};

// The invitations that ask in the inviter's name: trade and spar.
constexpr int invitation_subs[] = {10, 14};
// The entity the case's snapshot record names: the other player beside him, the bag he faces, or one
// the world does not hold.
int named_id(const text_case& c) {
  if (c.x_on == faced::bag) return bag_id;
  return c.invitation >= 0 || c.x_on == faced::other_player ? other_id : 77;
}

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
        fields.push_back(keyword(2, 2) + i32(named_id(c)));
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
  return is(*c.row, NETMSG_O_ENTITY_PACKET) && std::string(c.field->name) == "name";
}

// A case in a match plays the most frames (its event opens a long road: the learn-move menu's
// questions, twice), so it runs its texts in parts, each a test of its own, as the meetings table
// runs its columns.
constexpr int match_text_parts = 2;
int parts_of(place where) { return where == place::match ? match_text_parts : 1; }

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
              for (int part = 0; part < parts_of(place_of(row, code)); ++part) {
                cases.push_back(c);
                cases.back().part = part;
              }
              if (!names_an_entity(c)) continue;
              for (int sub : invitation_subs) cases.push_back({&row, code, branches, kind, f, sub});
              for (faced x_on : {faced::other_player, faced::bag}) cases.push_back({&row, code, branches, kind, f, -1, x_on});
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
  if (c.x_on == faced::other_player) name += " then his menu";
  if (c.x_on == faced::bag) name += " then the bag's question";
  if (parts_of(place_of(*c.row, c.sub)) > 1) name += " part " + std::to_string(c.part + 1);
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
// The case's part of them, the parts as even as they come.
std::vector<std::string> swept_texts(const text_case& c) {
  const std::vector<std::string> all = swept_texts();
  const size_t parts = static_cast<size_t>(parts_of(place_of(*c.row, c.sub))), n = static_cast<size_t>(c.part);
  return {all.begin() + static_cast<std::ptrdiff_t>(all.size() * n / parts),
          all.begin() + static_cast<std::ptrdiff_t>(all.size() * (n + 1) / parts)};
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

// Frames a key waits at most for the program to wait for it; frames a key is given to be taken before
// that wait (a menu whose page just turned may drop a key pressed sooner).
constexpr int ready_limit = 60, text_settle_frames = 20;

// A key, then the frames the picture takes to answer it.
void press(driver& d, SDL_Scancode key) {
  d.frame(key);
  d.frames(text_settle_frames);
}
// The game menu's entry, downs below its first.
void from_game_menu(driver& d, int downs) {
  press(d, ESC);
  for (int i = 0; i < downs; ++i) press(d, DOWN);
  press(d, X);
  d.frames(40);
}

std::string line_of(const text_graphic& t) { return std::string(t._symbols, static_cast<size_t>(std::max<int>(t._len, 0))); }
template <size_t N>
void add_lines(std::vector<std::string>& lines, const text_graphic (&each)[N]) {
  for (const text_graphic& t : each) lines.push_back(line_of(t));
}
// The lines of a screen's two sets of texts.
template <auto& first, auto& second>
std::vector<std::string> lines_of() {
  std::vector<std::string> lines;
  add_lines(lines, first);
  add_lines(lines, second);
  return lines;
}
template <int id>
bool screen_open() {
  return _gui_::screen::_id == id;
}
std::vector<std::string> list_lines(const dialog_matrix& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list._rows_size; ++i) lines.push_back(line_of(list._rows[i]._title));
  return lines;
}
const trade_screen* open_trade() { return _gui_::screen::_id == trade_screen::id ? _gui_::s.as<trade_screen>() : nullptr; }
const menu_reward* open_offer() {
  return _gui_::game_dialog::_id == menu_reward::id ? _gui_::d.as<menu_reward>() : nullptr;
}
const meta_menu* open_housing_menu() {
  return _gui_::game_dialog::_id == meta_menu::id ? _gui_::d.as<meta_menu>() : nullptr;
}

// A screen or menu that shows a row: how the player opens it from the world (as the meetings' rows
// do), whether it is open, and the lines it shows.
struct shown_in {
  place where;
  void (*open)(driver&);
  bool (*is_open)();
  std::vector<std::string> (*lines)();
};
const shown_in screens[] = {
    {place::item_screen, [](driver& d) { from_game_menu(d, 1); }, screen_open<item_screen::id>,
     lines_of<item_screen::_item_name, item_screen::_dialog_text>},
    {place::player_sheet, [](driver& d) { from_game_menu(d, 2); }, screen_open<player_screen::id>,
     lines_of<player_screen::_base_content_chrsq, player_screen::_page_content_chrsq>},
    // NAME on the menu of the other player, whom he faces.
    {place::wallet_card,
     [](driver& d) {
       for (SDL_Scancode k : {X, DOWN, DOWN, X}) press(d, k);
       d.frames(40);
     },
     screen_open<wallet_screen::id>, lines_of<wallet_screen::_upper_box_text, wallet_screen::_item_page_text>},
    {place::contacts, [](driver& d) { from_game_menu(d, 0); }, screen_open<contact_screen::id>,
     lines_of<contact_screen::_contact_row, contact_screen::_dialog_text>},
    // YES to the other player's trade invitation.
    {place::trade,
     [](driver& d) {
       deliver(trade_invitation());
       d.frames(90);
       press(d, X);
       d.frames(40);
     },
     [] { return open_trade() != nullptr; },
     [] {
       std::vector<std::string> lines;
       const trade_screen* t = open_trade();
       if (!t) return lines;
       add_lines(lines, t->_other_item_chrsq);
       add_lines(lines, t->_my_item_chrsq);
       for (const text_graphic* g : {&t->_player_accepted_str_1, &t->_player_accepted_str_2, &t->_player_accepted_str_3,
                                     &t->_player_accepted_str_4, &t->_feedback_strings})
         lines.push_back(line_of(*g));
       return lines;
     }},
    // The move offered, its three pages, and YES to forgetting a move: the list of his moves.
    {place::learn_move,
     [](driver& d) {
       deliver(quick(18, text("GROWL")));
       for (int i = 0; i < 8 && !(open_offer() && open_offer()->_matrix.running()); ++i) {
         until_ready([&] { d.frame(); }, ready_limit);
         press(d, X);
       }
       until_ready([&] { d.frame(); }, ready_limit);
     },
     [] { return open_offer() && open_offer()->_matrix.running(); },
     [] { return open_offer() ? list_lines(open_offer()->_matrix) : std::vector<std::string>{}; }},
    // Up to the elevator, GO UP into the room; Down to the computer, X, and ITEM on its menu.
    {place::room_list,
     [](driver& d) {
       deliver(with_neighbour(elevator_id, elevator_product, spawn_col, above_row, "ELEVATOR"));
       d.frames(2);
       press(d, UP);
       press(d, X);
       until_ready([&] { d.frame(); }, ready_limit);
       press(d, X);
       deliver(room());
       for (int f = 0; f < 240 && !free_in_world(); ++f) d.frame();
       for (SDL_Scancode k : {DOWN, X, X}) press(d, k);
     },
     [] { return open_housing_menu() && open_housing_menu()->_matrix.running(); },
     [] { return open_housing_menu() ? list_lines(open_housing_menu()->_matrix) : std::vector<std::string>{}; }},
};
// The menu on the other player, which the player opens with X, facing him.
const interaction_menu* his_menu() {
  return _gui_::game_dialog::_id == interaction_menu::menu_id ? _gui_::d.as<interaction_menu>() : nullptr;
}
const shown_in his_menu_list = {place::world, nullptr, [] { return his_menu() != nullptr; },
                                [] { return his_menu() ? list_lines(his_menu()->_matrix) : std::vector<std::string>{}; }};

const shown_in* screen_of(place where) {
  for (const shown_in& s : screens)
    if (s.where == where) return &s;
  return nullptr;
}

// The texts of a screen's row that its screen shows no letters of: each case checks instead that the
// row's message reached the screen, by the plain text its other field carries ("TEXT"), where it has
// one; otherwise that the screen stays open with nothing waiting over it.
struct unshown_text {
  netmsg_keyword keyword;
  int sub;
  const char* field;
  bool other_text_shown;
};
constexpr unshown_text unshown_texts[] = {
    {NETMSG_O_INVENTORY, -1, "summary", true},  // the trade screen lists the goods' names
    {NETMSG_O_MOVES, -1, "move summary", true},  // the learn-move list names the moves
    {NETMSG_O_MOVES, -1, "move type", true},
    {NETMSG_O_BOXER, -1, "chip name", true},  // the sheet's first page shows his name, not his items
    {NETMSG_O_BOXER, -1, "bow name", true},
    {NETMSG_O_QUICK_MSG, 12, "value", false},  // two status bytes, shown as the traders' states
    {NETMSG_I_GET_HOUSING_ITEMS, -1, "room", false},  // the furniture's records, listed by their pieces
};
const unshown_text* unshown(const text_case& c) {
  for (const unshown_text& u : unshown_texts)
    if (is(*c.row, u.keyword) && (u.sub < 0 || u.sub == c.sub) && std::string(u.field) == c.field->name) return &u;
  return nullptr;
}

// The quick messages that open nothing and show their value nowhere (the clock, the hash, a number,
// the slot machine's digits, the sub-codes without a meaning and one the table does not list): their
// cases check instead that nothing opens, the player free in the world before any key. The party,
// which no screen lists by name, checks the same, and that the stored party holds the text.
constexpr int quick_opening_nothing[] = {1, 3, 7, 9, 13, 15, 16, 20};
bool opens_nothing(const text_case& c) {
  if (is(*c.row, NETMSG_O_PARTY)) return true;
  return is(*c.row, NETMSG_O_QUICK_MSG) &&
         std::find(std::begin(quick_opening_nothing), std::end(quick_opening_nothing), c.sub) !=
             std::end(quick_opening_nothing);
}

// Whether the first member of the stored party is named by the text, as far as his name's field holds it.
bool party_holds(const std::string& swept) {
  if (cache._data._party.empty()) return false;
  const auto& name = cache._data._party[0]._name;
  return std::string(name, strnlen(name, sizeof name)) == swept.substr(0, sizeof name - 1);
}

// Whether the screen shows the text: a line of it holds the text's first letters, up to its first
// line break (a screen's row ends there), in any case. A text whose first byte breaks the line shows
// nothing to look for.
bool shows(const shown_in& screen, const std::string& swept) {
  std::string start = swept.substr(0, std::min(swept.find('\n'), size_t{3}));
  if (start.empty()) return true;
  const auto upper = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return t;
  };
  start = upper(start);
  for (const std::string& line : screen.lines())
    if (upper(line).find(start) != std::string::npos) return true;
  return false;
}

// The player back where the message found him, every box closed: free in the world (a talk ends with
// its words), at his choice in a match, or with the screen open that shows the message. The learn-move
// menu's list asks whether to forget the move a row names, which X answers: he is back in the world.
bool at_rest(place where) {
  const bool closed = gui && !gui->_speech_dialog.busy() && !prompt_dialog._running;
  const shown_in* screen = screen_of(where);
  if (screen && where != place::learn_move) {
    // The screen, and the menu it was opened from, wait for their keys; nothing else may.
    for (const key_rule::wait& w : key_rule::waits_now())
      if (w.what.rfind("screen ", 0) != 0 && w.what.rfind("game dialogue ", 0) != 0) return false;
    return closed && screen->is_open();
  }
  if (!key_rule::waits_now().empty()) return false;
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
  if (const shown_in* screen = screen_of(where)) {
    screen->open(d);
    return screen->is_open();
  }
  return true;
}

// The keys pressed in turn, each once the program waits for him (a match's background never stands
// still, so a wait for a still picture ran to its limit there): X turns pages and answers, Z closes
// one thing; the last turn is the learn-move menu's way out. Within two turns every box a text opened
// has closed.
constexpr char press_turn[] = "XXZZXXZZZZZZXXXXZX";
constexpr int press_limit = 2 * (sizeof press_turn - 1);

// What the case's text reached, checked once its message has been read and the program waits for him
// or types it:
// the open screen shows it; or, where nothing opens, nothing did.
std::string not_reached(const text_case& c, place where, const std::string& swept) {
  if (c.x_on == faced::other_player) return shows(his_menu_list, swept) ? "" : "his menu does not list his name";
  if (c.x_on == faced::bag)
    return _gui_::game_dialog::_id == trap_entity_menu::item_box_id ? "" : "the bag's question did not open";
  if (opens_nothing(c)) {
    if (!at_rest(where)) return "it opened something (" + what_holds_him() + ")";
    if (is(*c.row, NETMSG_O_PARTY) && !party_holds(swept)) return "the stored party does not hold it";
    return "";
  }
  const shown_in* screen = screen_of(where);
  if (!screen) return "";
  const unshown_text* u = unshown(c);
  if (!u) return shows(*screen, swept) ? "" : "the open screen does not show it";
  if (u->other_text_shown && !shows(*screen, "TEXT")) return "the open screen does not show its message";
  return screen->is_open() ? "" : "the screen closed";
}

// The answers a question's box sends for the player. Each goes out only once the question's text has
// been read to its end: never from a page or a line of it still typing or waiting for X, which a
// name's control bytes may break it into (nothing is sent that he has not seen).
constexpr netmsg_keyword answers[] = {NETMSG_I_TRADE_INVITATION, NETMSG_I_SPAR_INVITATION,
                                      NETMSG_I_ENTITY_DO_PICK_UP_ITEM, NETMSG_O_SPECIAL_DIALOG_CFM_RESPONSE};
bool sends_an_answer(const std::string& bytes) {
  return std::any_of(std::begin(answers), std::end(answers),
                     [&](const netmsg_keyword& k) { return bytes.find(kw(k.group, k.number)) != std::string::npos; });
}
bool text_unread() {
  const int state = gui ? gui->_speech_dialog._state : speech_dialog::IDLE;
  return state == speech_dialog::PRINTING || state == speech_dialog::PAGE_WAIT || state == speech_dialog::LINE_WAIT;
}

// One text in a copy of the program standing where its message goes: what broke, or nothing.
std::vector<std::string> played_in(driver& d, const text_case& c, place where, const std::string& swept,
                                   const std::vector<std::string>& sent) {
  std::vector<std::string> broken;
  const auto frame = [&](SDL_Scancode key) {
    const bool unread = text_unread();
    d.frame(key);
    if (const std::string b = rule_broken(); !b.empty() && broken.empty())
      broken.push_back(b + " (at frame " + std::to_string(d.frame_no) + ")");
    if (unread && sends_an_answer(d.last_sent) && broken.empty())
      broken.push_back("a question was answered from its text still unread (at frame " + std::to_string(d.frame_no) +
                       ")");
  };
  if (c.x_on == faced::bag) {
    deliver(with_neighbour(bag_id, bag_product, left_col, spawn_row, "BAG"));
    frame(SDL_SCANCODE_UNKNOWN);
    frame(LEFT);
    until_ready([&] { frame(SDL_SCANCODE_UNKNOWN); }, ready_limit);
  }
  for (const std::string& packet : sent) deliver(packet);
  if (c.x_on != faced::nobody) {
    until_ready([&] { frame(SDL_SCANCODE_UNKNOWN); }, ready_limit);
    frame(X);
  }
  for (int presses = 0;; ++presses) {
    // The first key comes as soon as a text types, hurrying it as a player does (no question may be
    // answered on it), or once the program waits for him; each next key once it waits for him.
    frames_until([&] { frame(SDL_SCANCODE_UNKNOWN); },
                 [&] { return waits_for_the_player() || (presses == 0 && text_types()); }, ready_limit);
    if (const std::string n = presses == 0 ? not_reached(c, where, swept) : ""; !n.empty()) broken.push_back(n);
    if (at_rest(where) || !broken.empty()) break;
    if (presses == press_limit) {
      broken.push_back("after " + std::to_string(press_limit) + " presses of X and Z something still stands (" +
                       what_holds_him() + ")");
      break;
    }
    // The learn-move menu's question on a move reads its name's pages with X and is answered with X,
    // where Z backs out to the list: X alone is its way out, in a match too.
    const bool x_turn = where == place::learn_move || learn_move_menu() ||
                        press_turn[presses % (sizeof press_turn - 1)] == 'X';
    frame(x_turn ? X : Z);
    for (int f = 0; f < text_settle_frames; ++f) frame(SDL_SCANCODE_UNKNOWN);
  }
  return broken;
}

class TextSweep : public ::testing::TestWithParam<text_case> {};

TEST_P(TextSweep, EveryBoxItOpensCloses) {
  ASSERT_TRUE(program_started()) << "the program did not start";
  const text_case& c = GetParam();
  const place where = place_of(*c.row, c.sub);
  const std::vector<std::string> found = in_copy([&] {
    driver d;
    std::vector<std::string> lines;
    if (!enter(d, where)) return std::vector<std::string>{"the place was not reached: " + what_holds_him()};
    for (const std::string& t : swept_texts(c)) {
      // In a match the message comes twice in its packet: the second waits behind the first's speech.
      std::vector<std::string> sent = packets(c, t);
      if (where == place::match) sent.front() += sent.front();
      for (const std::string& b : in_copy([&] {
             return played_in(d, c, where, t, sent);
           }))
        lines.push_back(shown(t) + ": " + b);
    }
    return lines;
  });
  for (const std::string& f : found) ADD_FAILURE() << case_name(c) << ", text " << f;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextSweep, ::testing::ValuesIn(all_text_cases()),
                         [](const ::testing::TestParamInfo<text_case>& info) { return case_name(info.param); });

}  // namespace GLIMMERKIN_TEST_FILE
