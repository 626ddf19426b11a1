// A received message is read whole or not at all: messages short of a field, or with a number field
// of another length, through the receive table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/match/match_controller.h"
#include "game/messages/receive_table.h"
#include "game/net/exchange.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/received_state.h"
#include "tests/kit/shaped_messages.h"
#include "tests/kit/session_kinds.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using namespace shaped_messages;

int lines_starting(const std::string& out, const std::string& head) {
  int n = 0;
  for (size_t at = 0; at < out.size();) {
    if (out.compare(at, head.size(), head) == 0) ++n;
    const size_t end = out.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

class WholeMessages : public MessageTest {
 protected:
  entity_kit::entity_world fixture;
  std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();
  std::shared_ptr<entity> own;

  void SetUp() override {
    MessageTest::SetUp();
    core_controller = core.get();
    fresh_world();
  }
  // The player's own entity at (112, 112) and entity 5 beside him, both kept by snapshots that do not
  // name them, so that a snapshot's whole records apply alike whether or not it is cut after them;
  // fresh data sets, nothing queued, marked or sent.
  void fresh_world() {
    cache = _cache_();
    cache._logged_in = true;
    hook_calls::install();
    events.clear();
    outgoing_packet().clear();
    cache._data._pet_type = 0;
    battle_controller = match_controller();  // no match on, so that a match start applies
    world->_entities.clear();
    own = fixture.place(1, 203, 112, 112);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture.own._entity = own;
    fixture.place(5, 203, 16, 16)->_mask[2] |= entity::M2_LOCAL;
  }
  void TearDown() override {
    fixture.own._entity.reset();
    events.clear();
    // A match start's transition snapshot, whose end was still queued, and the match it began.
    clear_phaser();
    battle_controller = match_controller();
    outgoing_packet().clear();
    core_controller = nullptr;
    MessageTest::TearDown();
  }
};

// The map change short of its map field, the type-2 question, the fallback dialogue and the chat
// message without their four-byte field: the next message's bytes fill none of them, nothing of
// either is applied, and one line names the message and its field. Before, the next message's
// keyword was read as the number: a map id 2312 or a level 3, a snapshot's tag as the player's own
// position, a fallback line of product 2312, a chat line in colour 18763.
TEST_F(WholeMessages, AFourByteFieldMissingAppliesNothingAndNamesTheField) {
  world_kit::lent_map lent(fixture.layout);
  const std::string snapshot_moving_him =
      keyword(2, 1) + byte(1) + keyword(2, 2) + i32(5) + keyword(2, 20) + i32(300) + i32(300);
  const struct {
    const char* name;
    std::string bytes;
    std::string message, field;
  } rows[] = {
      {"map change, a message where the map is", keyword(11, 1) + byte(0) + marker(7), "(11,1)", "\"map id\""},
      {"map change, a snapshot where the map is", keyword(11, 1) + byte(0) + snapshot_moving_him, "(11,1)", "\"map id\""},
      {"map change, a one-byte map", keyword(11, 1) + byte(0) + byte(3) + marker(7), "(11,1)", "\"map id\""},
      {"question without its id", keyword(8, 1) + byte(2) + text("SURE?") + marker(7), "(8,1)", "\"question id\""},
      {"fallback without its product", keyword(8, 2) + byte(3) + marker(7), "(8,2)", "\"product\""},
      {"fallback, a message where the product is", keyword(8, 2) + marker(7), "(8,2)", "\"product\""},
      {"chat without its colour", keyword(14, 5) + text("HI") + text("hello") + marker(7), "(14,5)", "\"colour\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fresh_world();
    const std::string out = event_kit::printed([&] { receive(r.bytes); });
    EXPECT_EQ(lines_starting(out, "ERROR\t"), 1) << out;
    EXPECT_NE(out.find(r.message), std::string::npos) << out;
    EXPECT_NE(out.find(r.field), std::string::npos) << out;
    EXPECT_TRUE(hook_calls::calls.empty()) << hook_calls::calls.front();
    EXPECT_EQ(marked(), 0) << "the message after it is not applied";
    EXPECT_TRUE(events._q.empty());
    EXPECT_EQ(world->_entities.size(), 2u);
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{112, 112, 16, 16}));
    hook_calls::calls.clear();
  }
  fresh_world();
  // The controls: whole, each applies and the walk goes on.
  receive(keyword(11, 1) + byte(4) + i32(5) + marker(1));
  EXPECT_EQ(world->_remote_level, 5);
  EXPECT_EQ(marked(), 1);
  receive(keyword(8, 2) + i32(12) + byte(3) + keyword(14, 5) + i32(62400) + text("HI") + text("hello") +
          keyword(8, 1) + byte(2) + i32(77) + text("SURE?") + marker(2));
  EXPECT_EQ(hook_calls::calls, (std::vector<std::string>{"load_default_interaction 12 3",
                                                         "chat_add_message HI hello 62400",
                                                         "load_remote_dialog 2 77 [SURE?]"}));
  EXPECT_EQ(marked(), 2);
}

// The walk takes for a message exactly what a message's shape refuses as a value. Behind the cut weed
// (2,18), which reads nothing, each row's group and number as a field of two bytes, and as the first
// two of a four-byte number (the level 259 is 03 01 00 00), are values: the walk skips them and the
// marker behind them applies. As its keyword (the quick message with code 2) the row's message is
// taken there: one without fields is handled and the walk goes on; any other is cut by the marker's
// keyword, with its one line, and the walk ends.
TEST_F(WholeMessages, TheWalkTakesForAMessageOnlyWhatTheShapesRefuseAsAValue) {
  for (const receive_row& row : receive_rows()) {
    const char g = static_cast<char>(row.keyword.group), n = static_cast<char>(row.keyword.number);
    std::string label = "(";
    label += std::to_string(g) + "," + std::to_string(n) + ") " + row.name;
    for (const std::string& value : {std::string{g, n}, std::string{g, n, 0, 0}}) {
      SCOPED_TRACE(label + ", a value of " + std::to_string(value.size()) + " bytes");
      fresh_world();
      EXPECT_EQ(event_kit::printed([&] { receive(keyword(2, 18) + field(value) + marker(7)); }), "");
      EXPECT_EQ(marked(), 7);
    }
    SCOPED_TRACE(label + ", its keyword");
    fresh_world();
    const std::string out = event_kit::printed([&] { receive(keyword(2, 18) + keyword_field(row, 2) + marker(7)); });
    if (row.shape.empty()) {
      EXPECT_EQ(out, "");
      EXPECT_EQ(marked(), 7);
    } else {
      EXPECT_EQ(out.find("ERROR\t(" + std::to_string(g) + "," + std::to_string(n) + ") "), 0u) << out;
      EXPECT_EQ(lines_starting(out, "ERROR\t"), 1) << out;
      EXPECT_EQ(marked(), 0);
    }
  }
}

// The two-byte texts the keyword test refuses, as the row of docs/behaviours.md lists them: "2 then
// 1, 15 to 18 or 20; 3 then 1, ..." (the first bytes before "then", the second bytes after it, a
// quoted text in brackets left out), each pair as the text's two bytes.
std::vector<std::string> refused_texts_of_the_page() {
  std::ifstream page(GLIMMERKIN_SOURCE_DIR "/docs/behaviours.md");
  const std::string head = "in a text, a text of exactly two bytes that name a row, all of them control bytes: ";
  std::string row;
  for (std::string line; std::getline(page, line);)
    if (line.find(head) != std::string::npos) row = line.substr(line.find(head) + head.size());
  row = row.substr(0, row.find(". "));
  std::string plain;  // without the quoted texts in brackets
  for (size_t at = 0; at < row.size(); ++at) {
    if (row[at] == '(') at = row.find(')', at);
    else plain += row[at];
    if (at == std::string::npos) break;
  }
  // "A to B", "A" and lists of them joined by ", " and " or ".
  auto numbers = [](const std::string& list) {
    std::vector<int> out;
    std::istringstream words(list);
    int last = -1;
    for (std::string w; words >> w;) {
      if (w == "or" || w == "to") {
        if (w == "to" && words >> w) {
          for (int k = last + 1; k <= std::stoi(w); ++k) out.push_back(k);
        }
        continue;
      }
      last = std::stoi(w);
      out.push_back(last);
    }
    return out;
  };
  std::vector<std::string> texts;
  std::istringstream parts(plain);
  for (std::string part; std::getline(parts, part, ';');) {
    const size_t then = part.find(" then ");
    if (then == std::string::npos) continue;
    std::string firsts = part.substr(0, then), seconds = part.substr(then + 6);
    std::replace(firsts.begin(), firsts.end(), ',', ' ');
    std::replace(seconds.begin(), seconds.end(), ',', ' ');
    for (const int a : numbers(firsts))
      for (const int b : numbers(seconds)) texts.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A value of three bytes where the next message's keyword may stand: in a text (the chat's message),
// an "any" field (the recycle reward's blue coins) and a quick message's value (the connection id),
// each with a marker message behind. Two bytes that name no row and a zero are a value; a row's bytes
// and a zero are the next message's keyword; the bit and quick messages (14,1) and (14,2) are their
// keyword with any code; a row's bytes with a non-zero third byte are a value. A value is applied and
// the walk goes on to the marker; a keyword cuts the message before it: one line saying that the
// field holds a message keyword, nothing applied, and the marker dropped with the rest of the packet.
// Then the texts of two bytes in the chat's message: those refused are the ones the page lists.
TEST_F(WholeMessages, AThreeByteValueIsTheNextKeywordOnlyWhereTheTableHasOne) {
  const struct {
    const char* name;
    std::string (*message)(const std::string& value);
    const char* line;  // what the ERROR line says of a keyword there
  } places[] = {
      {"a text", [](const std::string& v) { return keyword(14, 5) + i32(62400) + text("HI") + field(v); },
       "(14,5) chat message: its field \"message\""},
      {"an \"any\" field", [](const std::string& v) { return keyword(8, 7) + byte(1) + field(v); },
       "(8,7) recycle reward: its field \"blue\""},
      {"a quick message's value", [](const std::string& v) { return keyword(14, 2, 2) + field(v); },
       "(14,2) quick message: its field \"value\""},
  };
  const struct {
    const char* name;
    bool keyword;
    std::vector<std::string> fields;
  } kinds[] = {
      {"two bytes that name no row, in a group with rows, and a zero", false, {{2, 0, 0}, {14, 3, 0}, {11, 2, 0}}},
      {"two bytes that name no row and a zero", false, {{17, 31, 0}}},
      {"a row's bytes and a zero", true, {{11, 1, 0}, {3, 1, 0}, {2, 20, 0}, {4, 16, 0}, {14, 5, 0}}},
      {"the bit message and a zero", true, {{14, 1, 0}}},
      {"the quick message and a zero", true, {{14, 2, 0}}},
      {"the bit message with a code", true, {{14, 1, 1}, {14, 1, '\xC8'}}},
      {"the quick message with a code", true, {{14, 2, 10}, {14, 2, '\xFF'}}},
      {"a row's bytes and a non-zero third byte", false, {{11, 1, 5}, {3, 1, 'A'}, {2, 2, 1}, {14, 5, '\x80'}}},
  };
  for (const auto& p : places)
    for (const auto& k : kinds)
      for (const std::string& field : k.fields) {
        SCOPED_TRACE(std::string(p.name) + ", " + k.name + ": " + testing::PrintToString(field));
        fresh_world();
        const std::string out = event_kit::printed([&] { receive(p.message(field) + marker(7)); });
        if (k.keyword) {
          EXPECT_EQ(out, "ERROR\t" + std::string(p.line) +
                             " holds a message keyword; the rest of the packet is dropped.\n");
          EXPECT_TRUE(hook_calls::calls.empty()) << hook_calls::calls.front();
          EXPECT_EQ(cache._cid, 0u);
          EXPECT_EQ(marked(), 0);
        } else {
          EXPECT_EQ(out, "");
          EXPECT_EQ(hook_calls::calls.size() + (cache._cid != 0), 1u) << "the value is applied";
          EXPECT_EQ(marked(), 7);
        }
        hook_calls::calls.clear();
        cache._cid = 0;
      }

  // Every text of two bytes (and its zero) in the chat's message whose first byte is a control byte
  // (a keyword's group is below 18): refused exactly where the page says.
  std::vector<std::string> refused;
  fresh_world();
  event_kit::printed([&] {
    for (int a = 1; a < 32; ++a)
      for (int b = 1; b < 256; ++b) {
        const std::string two{static_cast<char>(a), static_cast<char>(b)};
        cache._data._pet_type = 0;
        receive(places[0].message(two + '\0') + marker(7));
        if (marked() != 7) refused.push_back(two);
        hook_calls::calls.clear();
      }
  });
  EXPECT_FALSE(refused_texts_of_the_page().empty()) << "the page's row is not found";
  EXPECT_EQ(refused, refused_texts_of_the_page());
}

bool has_kind(std::span<const field_spec> shape, field_kind kind) {
  for (const field_spec& s : shape)
    if (s.kind == kind || has_kind(s.each, kind)) return true;
  return false;
}

// A whole message that may stand behind a cut: every row of the table, a quick message by each of its
// codes but 0 (the code a cut quick message would be mistaken for least), and a snapshot of one
// record by each tag.
struct next_message {
  std::string label;
  std::string bytes;
};

std::vector<next_message> next_messages() {
  std::vector<next_message> out;
  for (const receive_row& row : receive_rows())
    for (const int code : codes_of(row)) {
      if (code == 0 && row.keyword.group == 14 && row.keyword.number == 2) continue;
      // Appended, not a literal plus a temporary: g++ 12 reports a false overlap in that inlined copy.
      std::string label = "(";
      label.append(std::to_string(row.keyword.group)).append(",").append(std::to_string(row.keyword.number));
      label.append(",").append(std::to_string(code)).append(") ").append(row.name);
      out.push_back({label, keyword_field(row, code) + packet_of(make_message(row, code, false, 1))});
    }
  return out;
}

// Everything a message may change, and what the interface was asked to open. The lists a cut message
// keeps whole entries of (the channels and the entities) are left out when `with_kept_lists` is
// false: kept_ids() gives their ids.
std::string state(bool with_kept_lists = true) {
  std::string o = received_state::of(with_kept_lists) + "\nopened";
  for (const std::string& c : hook_calls::calls) o += " [" + c + ']';
  return o;
}

std::string kept_ids() {
  std::string o = "channels";
  for (const channel& c : cache._data._channels) o += ' ' + std::to_string(c._id);
  o += " entities";
  for (const auto& e : world->_entities) o += ' ' + std::to_string(e->_usci);
  return o;
}

// What a cut list keeps: the entries before the cut one. The maker numbers a top list's entries: a
// channel's id is 1 and up, a snapshot record's id 20 and up, and each record names its product, which
// makes an entity of a new id, before its own tag (a removal removes the entity again). The world holds
// entities 1 and 5 and no channel. A record cut before its own tag is whole: its entity is made.
std::string kept_entries(const receive_row& row, int code, const made_field& cut) {
  std::string channels = "channels", entities = " entities 1 5";
  const int whole_entries = std::max(cut.entry, 0);
  for (int k = 0; k < whole_entries; ++k) {
    if (row.keyword.group == 4 && row.keyword.number == 16) channels += ' ' + std::to_string(1 + k);
    if (row.keyword.group == 2 && row.keyword.number == 1 && code != 13) entities += ' ' + std::to_string(20 + k);
  }
  if (cut.tag && cut.payload[1] != 5) entities += ' ' + std::to_string(20 + whole_entries);
  return channels + entities;
}

// What a whole message applies nothing to in this world: the heartbeat, the hash (written to the
// credentials file once the walk is over), the quick codes without effect (the number, the slot
// machine, 9, 13, 15 and the codes past the table), a match's event while no match is on, the wallet
// card while no wallet screen is open, the room's list while no room is, and a snapshot's removal of
// the entities its records made.
bool applies_nothing_here(int group, int number, int code) {
  if (group == 2 && number == 1) return code == 13;
  const int quick_nothing[] = {3, 7, 9, 13, 15, 16, 25};
  if (group == 14 && number == 2) return std::find(std::begin(quick_nothing), std::end(quick_nothing), code) != std::end(quick_nothing);
  const std::pair<int, int> rows[] = {{2, 15}, {2, 16}, {2, 17}, {2, 18}, {4, 12}, {10, 3}, {4, 15}, {13, 2}, {14, 1}};
  return std::find(std::begin(rows), std::end(rows), std::pair<int, int>{group, number}) != std::end(rows);
}

// Every message of the receive table, and every quick message and snapshot tag by their sub-tables,
// made from its shape: (a) whole, it is handled, the walk goes on, and it applies something unless its
// row says it does nothing; (b) cut before each of its fields, the packet ending there or every whole
// message of the table standing behind it, and (c) with each field whose length is checked one byte
// short or one byte long, nothing of it is applied (a row that keeps part applies exactly the entries
// that came whole), one ERROR line names it, and the message after it is not applied; outside a
// session, a cut message that belongs to one keeps nothing. A packet opens
// with (2,18), which reads nothing, so that a message cut to its keyword is still walked.
TEST_F(WholeMessages, EveryMessageOfTheReceiveTableIsReadWholeOrNotAtAll) {
  world_kit::lent_map lent(fixture.layout);
  const std::string opener = keyword(2, 18);
  const std::vector<next_message> nexts = next_messages();
  int cases = 0;
  for (const receive_row& row : receive_rows()) {
    const int group = row.keyword.group, number = row.keyword.number;
    const bool conditional = has_kind(row.shape, field_kind::WHEN) || has_kind(row.shape, field_kind::UNLESS);
    const bool records = !row.shape.empty() && row.shape[0].kind == field_kind::RECORDS;
    const std::string named = "ERROR\t(" + std::to_string(group) + "," + std::to_string(number) + ") " + row.name;
    for (const int sub : codes_of(row)) {
      for (const bool with_conditional : conditional ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        const int entries = row.cut == on_cut::WHOLE_ENTRIES ? 2 : 1;
        const std::vector<made_field> whole = make_message(row, sub, with_conditional, entries);
        const std::string head = opener + keyword_field(row, sub);
        // Appended to a string, not a literal plus a temporary, which GCC 12 warns of falsely at -O3.
        std::string label = "(";
        label += std::to_string(group) + "," + std::to_string(number) + ") " + row.name + " sub " +
                 std::to_string(sub) + (with_conditional ? " with its conditional" : "");
        // Nothing applied: the state before it, but for the entries a cut list keeps, written above.
        auto check = [&](const std::string& name, const std::string& bytes, int at) {
          SCOPED_TRACE(label + ": " + name);
          ++cases;
          fresh_world();
          const bool keeps = row.cut == on_cut::WHOLE_ENTRIES;
          const std::string before = state(!keeps);
          const std::string out = event_kit::printed([&] { receive(bytes); });
          EXPECT_EQ(lines_starting(out, "ERROR\t"), 1) << out;
          EXPECT_EQ(out.find(named), 0u) << out;
          EXPECT_EQ(state(!keeps), before);
          if (keeps) {
            EXPECT_EQ(kept_ids(), kept_entries(row, sub, whole[at]));
          }
        };

        // (a) Whole, it is handled, no line says it is not whole, the walk goes on, and it applies
        // something (a list that keeps whole entries, all of them), unless it does nothing here.
        {
          SCOPED_TRACE(label + ": whole");
          fresh_world();
          const std::string before = state();
          const std::string out = event_kit::printed([&] { receive(head + packet_of(whole)); });
          EXPECT_EQ(out.find("ERROR\t(" + std::to_string(group) + "," + std::to_string(number) + ")"),
                    std::string::npos)
              << out;
          if (!applies_nothing_here(group, number, sub)) {
            EXPECT_NE(state(), before) << "applies nothing";
          }
          if (row.cut == on_cut::WHOLE_ENTRIES) {
            EXPECT_EQ(kept_ids(), kept_entries(row, sub, made_field{"", 0, entries}));
          }
          if (!records) {
            fresh_world();
            receive(head + packet_of(whole) + marker(7));
            EXPECT_EQ(marked(), 7) << "the walk goes on";
          }
        }
        // (d) Whole, while no session is open: what belongs to a session is dropped with one line, and
        // the connection id after it applies.
        if (session_kinds::belongs(group, number, sub)) {
          SCOPED_TRACE(label + ": outside a session");
          fresh_world();
          cache._logged_in = false;
          const std::string before = state();
          const std::string out =
              event_kit::printed([&] { receive(head + packet_of(whole) + keyword(14, 2, 2) + byte(9)); });
          EXPECT_EQ(out, "ERROR\t(" + std::string(row.name) + ") no session is open; the message is dropped.\n");
          EXPECT_EQ(cache._cid, 9u);
          cache._cid = 0;
          EXPECT_EQ(state(), before);
        }
        for (size_t at = 0; at < whole.size(); ++at) {
          const int cut = static_cast<int>(at);
          const std::string prefix = head + packet_of({whole.begin(), whole.begin() + cut});
          // (b) Cut before the field: the packet ends there, or a whole message of any kind follows. A
          // keyword is a field of three bytes: where the field is a three-byte run (a channel), it is
          // one, and the wire cannot tell a station from a message there.
          if (!whole[at].optional) {
            check("cut before field " + std::to_string(at), prefix, cut);
            // Outside a session, what belongs to one keeps nothing of a cut list either.
            if (session_kinds::belongs(group, number, sub)) {
              SCOPED_TRACE(label + ": cut before field " + std::to_string(at) + " outside a session");
              fresh_world();
              cache._logged_in = false;
              const std::string unchanged = state();
              const std::string out = event_kit::printed([&] { receive(prefix); });
              EXPECT_EQ(out.find(named), 0u) << out;
              EXPECT_EQ(state(), unchanged);
            }
            if (whole[at].checked != 3)
              for (const next_message& next : nexts)
                check("cut before field " + std::to_string(at) + ", then " + next.label, prefix + next.bytes, cut);
          }
          // (c) The field one byte short and one byte long.
          if (whole[at].checked > 0) {
            for (const int delta : {-1, 1}) {
              std::vector<made_field> changed = whole;
              changed[at].payload.resize(changed[at].payload.size() + delta, '\x01');
              check("field " + std::to_string(at) + (delta < 0 ? " one byte short" : " one byte long"),
                    head + packet_of(changed) + marker(7), cut);
            }
          }
        }
      }
    }
  }
  EXPECT_GT(cases, 20000) << "every cut with every whole message behind it";
}

}  // namespace GLIMMERKIN_TEST_FILE
