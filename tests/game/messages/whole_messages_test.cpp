// A received message is read whole or not at all: messages short of a field, or with a number field
// of another length, through the receive table.
#include <gtest/gtest.h>

#include <functional>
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

namespace {

using namespace server_bytes;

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

// One generated field of a message: its bytes, the length its shape checks (0: none), the entry of
// the message's top list it belongs to (-1: outside the list), and whether the message is whole
// without it and what follows (a snapshot record's tagged values).
struct made_field {
  std::string payload;
  int checked = 0;
  int entry = -1;
  bool optional = false;
};

// A message made from its row's shape: every list of one entry, a top list that keeps part of two
// (or of `entries`), the byte before a conditional field choosing it or not (`with_conditional`).
struct message_maker {
  unsigned char sub;
  bool with_conditional;
  int entries;
  std::vector<made_field> out;
  int entry = -1;
  int depth = 0;

  void add(const std::string& payload, int checked, bool optional = false) {
    out.push_back({payload, checked, entry, optional});
  }
  void fields(std::span<const field_spec> shape) {
    for (size_t k = 0; k < shape.size(); ++k) {
      const bool decides = k + 1 < shape.size() &&
                           (shape[k + 1].kind == field_kind::WHEN || shape[k + 1].kind == field_kind::UNLESS);
      if (decides) {
        const int value = shape[k + 1].size;
        const bool when = shape[k + 1].kind == field_kind::WHEN;
        add(std::string(1, static_cast<char>(when == with_conditional ? value : value + 1)), 0);
        continue;
      }
      one(shape[k]);
    }
  }
  void list(const field_spec& s, const std::function<void()>& entry_fields) {
    const int n = depth == 0 ? entries : 1;
    if (s.kind == field_kind::LIST_I32)
      add(std::string{static_cast<char>(n), 0, 0, 0}, 4);
    else
      add(std::string(1, static_cast<char>(n)), 0);
    ++depth;
    for (int k = 0; k < n; ++k) {
      if (depth == 1) entry = k;
      entry_fields();
    }
    if (depth == 1) entry = -1;
    --depth;
  }
  void one(const field_spec& s) {
    switch (s.kind) {
      case field_kind::BYTE: case field_kind::ANY: add("\x01", 0); break;
      case field_kind::TEXT: add(std::string("AB\0", 3), 0); break;
      case field_kind::I32: add(std::string("\x05\0\0\0", 4), 4); break;
      case field_kind::I64: add(std::string("\x05\0\0\0\0\0\0\0", 8), 8); break;
      case field_kind::RUN: add(std::string(s.size, '\x01'), s.size); break;
      case field_kind::LIST: case field_kind::LIST_U8: case field_kind::LIST_I32:
        list(s, [&] { fields(s.each); });
        break;
      case field_kind::WHEN: case field_kind::UNLESS:  // the byte before chose them
        if (with_conditional) fields(s.each);
        break;
      case field_kind::BY_SUB: {
        const sub_shape* found = nullptr;
        for (const sub_shape& x : s.subs)
          if (x.code == sub) found = &x;
        fields(found ? found->fields : s.each);
        break;
      }
      case field_kind::RECORDS:
        // Each record: its tag and id, then the one tag of this message (sub) with its values; the
        // values are optional only in the last record.
        list(s, [&] {
          add(std::string("\x02\x02\0", 3), 0);
          add(std::string{static_cast<char>(20 + entry), 0, 0, 0}, 4);
          const bool last = entry == entries - 1;
          for (const sub_shape& tag : s.subs)
            if (tag.code == sub) {
              add(std::string{2, static_cast<char>(tag.code), 0}, 0, last);
              fields(tag.fields);
            }
        });
        break;
    }
  }
};

std::string packet_of(const std::vector<made_field>& fields) {
  std::string bytes;
  for (const made_field& f : fields) bytes += field(f.payload);
  return bytes;
}

bool belongs_to_session(const receive_row& row, int sub) {
  if (row.outside == outside_session::DROPPED) return true;
  for (const field_spec& s : row.shape)
    for (const sub_shape& x : s.subs)
      if (x.code == sub) return x.session_only;
  return false;
}

bool has_kind(std::span<const field_spec> shape, field_kind kind) {
  for (const field_spec& s : shape)
    if (s.kind == kind || has_kind(s.each, kind)) return true;
  return false;
}

// Everything a message may change: the player's data sets, the world's entities and the player's
// position, the event player's queue, what the interface was asked to open, and the bytes sent.
std::string state() {
  std::ostringstream o;
  const auto& d = cache._data;
  o << d._money << ' ' << d._gold << ' ' << d._blue << ' ' << d._pet_type << ' ' << d._pet_status << ' '
    << d._pet_temp_id << " prof " << d._client_prof._name << ' ' << d._client_prof._level << ' '
    << d._client_prof._prod << ' ' << d._client_prof._usci << '\n';
  for (const auto* list : {&d._client_items, &d._buffer_items}) {
    o << "items";
    for (const item& it : *list) o << ' ' << it._id << ':' << it._name << ':' << int{it._type};
    o << '\n';
  }
  o << "moves";
  for (const move& m : d._client_moves) o << ' ' << int{m._id} << ':' << m._name;
  o << "\ntokens";
  for (const world_token& t : d._tokens) o << ' ' << t._id << ':' << int{t._status};
  o << ' ' << d._token_triggers.size() << "\noptions";
  for (const dialog_item& x : d._option) o << ' ' << int{x._id} << ':' << x._name;
  for (const auto* list : {&d._contacts, &d._party}) {
    o << "\ncontacts";
    for (const contact& c : *list) o << ' ' << c._usci << ':' << c._name;
  }
  o << "\nchannels";
  for (const channel& c : d._channels) o << ' ' << c._id << ':' << int{c._hz};
  o << "\nch " << int{cache._ch} << " cid " << cache._cid << " logged in " << cache._logged_in << "\nworld "
    << world->_remote_level << ' ' << world->_block_entryway << ' ' << world->_remote_x << ' ' << world->_remote_y;
  for (const auto& e : world->_entities)
    o << ' ' << e->_usci << ':' << e->_prod << '@' << e->_target_rect._x << ',' << e->_target_rect._y;
  o << "\nown " << (player->_entity ? player->_entity->_usci : -1) << "\nevents";
  for (int i = 0; i < events.size(); ++i) o << ' ' << int{events.at(i)._group} << ':' << events.at(i)._id;
  o << "\nopened";
  for (const std::string& c : hook_calls::calls) o << " [" << c << ']';
  const nvn_packet& sent = outgoing_packet();
  o << "\nsent " << std::string(sent._str, sent._str + sent._len);
  return o.str();
}

// Every message of the receive table, and every quick message and snapshot tag by their sub-tables,
// made from its shape: (a) whole, it is handled and the walk goes on; (b) cut after each of its
// fields, and (c) with each field whose length is checked one byte short or one byte long, nothing of
// it is applied (a row that keeps part applies exactly the entries that came whole), one ERROR line
// names it, and the message after it in the packet is not applied. A packet opens with (2,18),
// which reads nothing, so that a message cut to its keyword is still walked.
TEST_F(WholeMessages, EveryMessageOfTheReceiveTableIsReadWholeOrNotAtAll) {
  world_kit::lent_map lent(fixture.layout);
  const std::string opener = keyword(2, 18);
  int cases = 0;
  for (const receive_row& row : receive_rows()) {
    const int group = row.keyword.group, number = row.keyword.number;
    std::vector<int> subs = {0};
    for (const field_spec& s : row.shape)
      if (s.kind == field_kind::BY_SUB || s.kind == field_kind::RECORDS) {
        subs.clear();
        for (const sub_shape& x : s.subs) subs.push_back(x.code);
        if (s.kind == field_kind::BY_SUB) subs.push_back(25);  // a code the sub-table leaves to the default
      }
    const bool conditional = has_kind(row.shape, field_kind::WHEN) || has_kind(row.shape, field_kind::UNLESS);
    const bool records = !row.shape.empty() && row.shape[0].kind == field_kind::RECORDS;
    for (const int sub : subs) {
      for (const bool with_conditional : conditional ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        const int entries = row.cut == on_cut::WHOLE_ENTRIES ? 2 : 1;
        auto make = [&](int n) {
          message_maker m{static_cast<unsigned char>(sub), with_conditional, n, {}};
          m.fields(row.shape);
          return m.out;
        };
        const std::vector<made_field> whole = make(entries);
        const std::string head = opener + keyword(group, number, sub);
        // Appended to a string, not a literal plus a temporary, which GCC 12 warns of falsely at -O3.
        std::string label = "(";
        label += std::to_string(group) + "," + std::to_string(number) + ") " + row.name + " sub " +
                 std::to_string(sub) + (with_conditional ? " with its conditional" : "");
        // What a cut whose first faulty field is `at` leaves: nothing, or the whole entries before it.
        auto expected = [&](int at) {
          fresh_world();
          if (row.cut == on_cut::WHOLE_ENTRIES && whole[at].entry >= 0) receive(head + packet_of(make(whole[at].entry)));
          return state();
        };
        auto check = [&](const std::string& name, const std::string& bytes, int at) {
          SCOPED_TRACE(label + ": " + name);
          ++cases;
          const std::string want = expected(at);
          fresh_world();
          const std::string out = event_kit::printed([&] { receive(bytes); });
          EXPECT_EQ(lines_starting(out, "ERROR\t"), 1) << out;
          EXPECT_EQ(out.find("ERROR\t(" + std::to_string(group) + "," + std::to_string(number) + ") " + row.name),
                    0u)
              << out;
          EXPECT_EQ(state(), want);
        };

        // (a) Whole, it is handled, and no line says it is not whole.
        {
          SCOPED_TRACE(label + ": whole");
          fresh_world();
          const std::string out = event_kit::printed([&] { receive(head + packet_of(whole) + marker(7)); });
          EXPECT_EQ(out.find("ERROR\t(" + std::to_string(group) + "," + std::to_string(number) + ")"),
                    std::string::npos)
              << out;
          if (!records) {
            EXPECT_EQ(marked(), 7) << "the walk goes on";
          }
        }
        // (d) Whole, while no session is open: what belongs to a session is dropped with one line, and
        // the connection id after it applies.
        if (belongs_to_session(row, sub)) {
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
          const std::vector<made_field> before(whole.begin(), whole.begin() + static_cast<long>(at));
          // (b) Cut before the field: the packet ends there, or the next message's bytes stand where a
          // field with a length is.
          if (!whole[at].optional) {
            check("cut before field " + std::to_string(at), head + packet_of(before), static_cast<int>(at));
            // A keyword is a field of three bytes: in the place of a three-byte run it is one.
            if (whole[at].checked > 0 && whole[at].checked != 3)
              check("cut before field " + std::to_string(at) + ", a message after it",
                    head + packet_of(before) + marker(7), static_cast<int>(at));
          }
          // (c) The field one byte short and one byte long.
          if (whole[at].checked > 0) {
            for (const int delta : {-1, 1}) {
              std::vector<made_field> changed = whole;
              changed[at].payload.resize(changed[at].payload.size() + delta, '\x01');
              check("field " + std::to_string(at) + (delta < 0 ? " one byte short" : " one byte long"),
                    head + packet_of(changed) + marker(7), static_cast<int>(at));
            }
          }
        }
      }
    }
  }
  EXPECT_GT(cases, 400);
}

}  // namespace
