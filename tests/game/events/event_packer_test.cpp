/*
 * Exercises the append methods of event_packer on the global queue events. A table lists append
 * forms with their accepted ids, and one loop puts 256 ids through each: an accepted id must
 * append one event with the form's group and payload, another must append nothing and print the
 * form's refusal line. Null payloads, attached objects, over-long input and the two queue bounds
 * have tests of their own. Attached objects are followed by counting calls of their release
 * function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "game/world/camera.h"
#include "game/entities/entity.h"
#include "game/events/entity_sequence.h"
#include "game/events/event_packer.h"
#include "game/draw/video_effect.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/event_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::printed;

// Both ends belong to the set: range(66, 74) holds nine ids. A from above to gives an empty set.
std::set<int> range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}
std::set<int> plus(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A whole number, a negative fraction and 2^24, each exact as a float, so the checks can compare
// for equality.
const float values[3] = {7, -2.5f, 16777216.0f};

// Matches text as part of a description and searches the whole app_errors array, so the record's
// position does not matter.
bool fault_recorded(const std::string& text) {
  for (int i = 0; i < error_size; ++i)
    if (std::string(app_errors[i].description).find(text) != std::string::npos) return true;
  return false;
}

// One append form: what it accepts, how it is called, what it stores and the line it prints.
struct form {
  const char* name;
  signed char group;
  std::set<int> accepted;
  std::function<void(char)> append;
  std::string refusal;  // the whole line printed for an id outside the set
  int len;              // values stored
  const char* text;
  unsigned char bitmask;
};

// The accepted sets differ between forms of one group: dialog 3 is accepted without values and
// refused with them, dialog 66 the other way round. A form that gains or loses an id needs its row
// changed too, since the test also checks the ids outside the set.
const std::vector<form>& forms() {
  static const std::vector<form> table = {
      {"general()", 1, plus({2, 3, 4, 11, 17, 18, 28, 29, 30, 31, 32, 50, 62, 63, 76, 98, 99, 100, 102, 103, 117, 126}, range(66, 74)),
       [](char id) { events.general(id); }, "ERROR\tevent_packer::general(char func): func mismatch.\n", 0, "", 0},
      {"general(values)", 1, {2, 3, 4, 9, 12, 14, 18, 21, 22, 33, 41, 69, 74, 92, 93, 101, 102, 103, 105, 113, 118, 126},
       [](char id) { events.general(id, values, 3); },
       "ERROR\tevent_packer::general(char func, const float *f, int size): func mismatch.\n", 3, "", 0},
      {"general(text)", 1, {1, 15, 21, 111}, [](char id) { events.general(id, "text"); },
       "ERROR\tevent_packer::general(char func, const char *str): func mismatch.\n", 0, "text", 0},
      {"dialog()", 2, {3, 10, 17, 18, 19, 50, 51, 52, 53, 54, 55, 59, 71, 77}, [](char id) { events.dialog(id); },
       "ERROR\tevent_packer::dialog(char func): not found.\n", 0, "", 0},
      {"dialog(values)", 2, {6, 7, 10, 11, 66, 74, 80}, [](char id) { events.dialog(id, values, 3); },
       "ERROR\tevent_packer::dialog(char func, const float *data, int size): not found.\n", 3, "", 0},
      {"dialog(text)", 2, {1, 2, 15}, [](char id) { events.dialog(id, "speech"); },
       "ERROR\tevent_packer::dialog(char func, const char *str): not found.\n", 0, "speech", 0},
      {"dialog(text, mask)", 2, {1, 2, 127}, [](char id) { events.dialog(id, "speech", char(0x7A)); },
       "ERROR\tevent_packer::dialog(char func, const char *str, char bitmask): not found.\n", 0, "speech", 0x7A},
      {"match()", 3, {2, 4, 7, 16, 27}, [](char id) { events.match(id); },
       "ERROR\tevent_packer::match(char func): func mismatch.\n", 0, "", 0},
      {"match(values)", 3, {1, 3, 4, 5, 6, 9, 32, 33}, [](char id) { events.match(id, values, 3); },
       "ERROR\tevent_packer::match(char func, const float *f, int size): func mismatch.\n", 3, "", 0},
      {"picture(values)", 4, plus({2, 4, 7, 18, 19, 20}, range(10, 16)), [](char id) { events.picture(id, values, 3); },
       "ERROR\tevent_packer::picture(char func, const float *f, int size): not found.\n", 3, "", 0},
      {"picture(values, text)", 4, {17}, [](char id) { events.picture(id, values, 3, "path.bmp"); },
       "ERROR\tevent_packer::picture(char func, const float *f, int size, const char *str): not found.\n", 3,
       "path.bmp", 0},
      {"vfx()", 5, {4, 58}, [](char id) { events.vfx(id); }, "ERROR\tevent_packer::vfx(unsigned char): not found.\n", 0,
       "", 0},
      {"vfx(values)", 5, {5}, [](char id) { events.vfx(id, values, 3); },
       "ERROR\tevent_packer::vfx(char func, const float *data, int size): func mismatch.\n", 3, "", 0},
      {"level(values)", 6, {1, 2, 6, 32, 44, 102, 103}, [](char id) { events.level(id, values, 3); },
       "ERROR\tevent_packer::level(char func, const float *data, int size): not found.\n", 3, "", 0},
      {"world()", 6, {4, 5, 10, 102, 103}, [](char id) { events.world(id); },
       "ERROR\tevent_packer::world(char func): not found.\n", 0, "", 0},
      {"camera()", 7, {1, 2, 4, 56}, [](char id) { events.camera(id); },
       "ERROR\tevent_packer::camera(char func): not found.\n", 0, "", 0},
      {"camera(values)", 7, {7}, [](char id) { events.camera(id, values, 3); },
       "ERROR\tevent_packer::camera(char func, const float *f, int size): not found.\n", 3, "", 0},
      {"fentity()", 8, {2, 3, 4, 57}, [](char id) { events.fentity(id); },
       "ERROR\tevent_packer::fentity(char func): func mismatch.\n", 0, "", 0},
      {"fentity(values)", 8, plus({3, 91}, range(7, 26)), [](char id) { events.fentity(id, values, 3); },
       "ERROR\tevent_packer::fentity(char func, const float *f, int size): func mismatch.\n", 3, "", 0},
  };
  return table;
}

class EventPacker : public ::testing::Test {
 protected:
  event_kit::event_session session;
};

TEST_F(EventPacker, EveryFormAppendsExactlyItsAcceptedIdsAndPrintsItsLineForEveryOther) {
  for (const form& f : forms()) {
    SCOPED_TRACE(f.name);
    // The counter is an int because a signed char cannot pass 127, so the loop condition would
    // stay true.
    for (int id = -128; id <= 127; ++id) {
      // Without this, front() would stay the first accepted event instead of the one for the
      // current id.
      events.clear();
      const std::string out = printed([&] { f.append(static_cast<char>(id)); });
      // Both effects of a refusal are checked, the untouched queue and the exact line. The asserts
      // end the test at the first wrong id, so one fault does not print hundreds of failures.
      if (!f.accepted.count(id)) {
        ASSERT_TRUE(events.empty()) << id;
        ASSERT_EQ(out, f.refusal) << id;
        continue;
      }
      ASSERT_EQ(out, "") << id;
      ASSERT_EQ(events.size(), 1) << id;
      const __event& e = events.front();
      EXPECT_EQ(e._group, f.group);
      EXPECT_EQ(e._id, id);
      EXPECT_EQ(e._bitmask, f.bitmask);
      EXPECT_STREQ(e._str, f.text);
      EXPECT_EQ(e._void, nullptr);
      // Dialog 10 without values carries the single value 48.
      const bool answer48 = f.group == 2 && id == 10 && f.len == 0;
      EXPECT_EQ(e._len, answer48 ? 1 : f.len) << id;
      for (int i = 0; i < __event::value_count; ++i) {
        // Dialog 10 without values expects 48 and then zeros; a form with len 3 expects 7, -2.5,
        // 16777216 and zeros from slot 3 on; the other forms with len 0 expect zeros throughout.
        const float expected = answer48 ? (i == 0 ? 48.0f : 0.0f) : i < f.len ? values[i] : 0.0f;
        ASSERT_EQ(e._value[i], expected) << id << " value " << i;
      }
    }
  }
}

// A null payload has its own line, which names the id, unlike the not-found and mismatch lines.
// General 9 and 1, vfx 5 and dialog 2 are ids their forms accept, so there the null alone causes
// the refusal.
TEST_F(EventPacker, ANullPayloadIsRefusedWithTheWrongEventFuncLine) {
  struct row {
    std::function<void()> append;
    std::string line;
  };
  // The casts on nullptr select the overload, as a bare nullptr carries no pointer type to choose
  // by.
  const row rows[] = {
      {[] { events.general(9, nullptr, 3); },
       "ERROR\tevent_packer::general(char func, const float *f, int size): wrong event func (9)\n"},
      {[] { events.general(1, static_cast<const char*>(nullptr)); },
       "ERROR\tevent_packer::general(char func, const char *str): wrong event func (1)\n"},
      {[] { events.vfx(5, nullptr, 1); },
       "ERROR\tevent_packer::vfx(char func, const float *data, int size): wrong event func (5)\n"},
      {[] { events.dialog(2, static_cast<const char*>(nullptr), char(4)); },
       "ERROR\tevent_packer::dialog(char func, const char *str, char bitmask): wrong event func (2)\n"},
      {[] { events.camera(6, attachment(static_cast<camera_controller*>(nullptr))); },
       "ERROR\tevent_packer::camera(char func, camera_controller *ce): wrong event func (6)\n"},
      {[] { events.fentity(1, attachment(static_cast<entity_sequence*>(nullptr))); },
       "ERROR\tevent_packer::fentity(char func, entity_sequence *p): wrong event func (1)\n"},
      {[] { events.fentity(6, values, 1, attachment(static_cast<entity*>(nullptr))); },
       "ERROR\tevent_packer::fentity(char func, const float *data, int size, entity *p): wrong event func (6)\n"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(printed(r.append), r.line);
    EXPECT_TRUE(events.empty()) << r.line;
  }
}

TEST_F(EventPacker, TheEdgeCasesOfTheAppendTable) {
  // Dialog without values refuses 4; with values it refuses the ids some match animations ask for.
  EXPECT_EQ(printed([] { events.dialog(4); }), "ERROR\tevent_packer::dialog(char func): not found.\n");
  for (char id : {9, 105})
    EXPECT_EQ(printed([&] { events.dialog(id, values, 1); }),
              "ERROR\tevent_packer::dialog(char func, const float *data, int size): not found.\n");
  EXPECT_TRUE(events.empty());
  // The world group: 44 with values and 10 without, not 6 without values, nor 13 (not built) either way.
  events.level(44, values, 1);
  events.world(10);
  EXPECT_EQ(printed([] { events.world(6); }), "ERROR\tevent_packer::world(char func): not found.\n");
  EXPECT_EQ(printed([] { events.world(13); }), "ERROR\tevent_packer::world(char func): not found.\n");
  EXPECT_EQ(printed([] { events.level(13, values, 1); }),
            "ERROR\tevent_packer::level(char func, const float *data, int size): not found.\n");
  ASSERT_EQ(events.size(), 2);
  // A temporary id past a float's exact integers arrives rounded.
  events.clear();
  // 2^24 + 1 lies halfway between two floats and rounds to the even one, 16777216, so the loss
  // happens in this conversion, before the append.
  const float id = static_cast<float>(16777217);
  events.fentity(7, &id, 1);
  EXPECT_EQ(event_int(events.front()._value[0]), 16777216);
}

TEST_F(EventPacker, TheChatLineAndVoidFormsAcceptOnlyTheirIds) {
  const float colour[] = {9, 1};
  events.dialog(47, "NAME", "hello there", colour);
  ASSERT_EQ(events.size(), 1);
  EXPECT_STREQ(events.front()._str, "NAME:hello there");
  EXPECT_EQ(events.front()._len, 1);
  EXPECT_EQ(events.front()._value[0], 9);
  // Name, colon and text come to 1 + 1 + 300 = 302 characters, of which 199 are kept.
  const std::string long_text(300, 'a');
  events.dialog(47, "N", long_text.c_str(), colour);
  EXPECT_EQ(std::strlen(events.at(1)._str), 199u);
  EXPECT_EQ(printed([&] { events.dialog(48, "N", "x", colour); }),
            "ERROR\tevent_packer::dialog(char func, const char *str1, const char *str2, const float *color): not found.\n");

  events.clear();
  int released = 0;
  // The attached pointer is the counter's own address, and the release function adds one through
  // it. Nothing is allocated, so the number shows how often a release ran.
  auto counted = [&released] {
    return attachment(&released, [](void* p) { ++*static_cast<int*>(p); });
  };
  for (auto [group, id] : {std::pair{1, 119}, {1, 120}, {4, 21}, {5, 14}}) events.void1(char(group), char(id), counted());
  ASSERT_EQ(events.size(), 4);
  EXPECT_EQ(events.front()._void, &released);
  EXPECT_EQ(events.front()._len, 0);
  // Group and id are judged as a pair: 21, 14 and 119 were accepted above in groups 4, 5 and 1,
  // yet are refused here in groups 1, 4 and 9.
  for (auto ids : {std::pair{1, 21}, {4, 14}, {3, 8}, {9, 119}})
    EXPECT_EQ(printed([&] { events.void1(char(ids.first), char(ids.second), counted()); }),
              "ERROR\tevent_packer::void1(char group, char func, void *v): func mismatch.\n");
  EXPECT_EQ(released, 4) << "a refused object is released at once";
  // This form stores the value, 7 in slot 0, but leaves _len at 0, so _len does not tell a reader
  // that a value came along.
  events.void1(4, 21, values, 1, counted());
  EXPECT_EQ(events.at(4)._len, 0);
  EXPECT_EQ(events.at(4)._value[0], 7);
  // Five events hold an object by now, four from the loop and the one with values; with the four
  // refused earlier the count reaches 9. A lower number would mean a leak, a higher one a double
  // release.
  events.clear();
  EXPECT_EQ(released, 9) << "emptying the queue releases what its events hold";
}

TEST_F(EventPacker, LimitsCutValuesAndTextsWithALine) {
  float many[25];
  // Slot i holds i + 1, so 20 in slot 19 shows that the first 20 values were kept, in order.
  for (int i = 0; i < 25; ++i) many[i] = float(i + 1);
  EXPECT_EQ(printed([&] { events.general(9, many, 25); }), "ERROR\tevent: 25 values given, the first 20 are kept\n");
  EXPECT_EQ(events.front()._len, 20);
  EXPECT_EQ(events.front()._value[19], 20);
  // A general text is cut at 999 characters, where the chat line stops at 199.
  const std::string long_text(1500, 'b');
  events.general(1, long_text.c_str());
  EXPECT_EQ(std::strlen(events.at(1)._str), 999u);
}

TEST_F(EventPacker, AppendsGoToTheBackWithRisingSerials) {
  events.general(2);
  events.dialog(3);
  events.fentity(57);
  ASSERT_EQ(events.size(), 3);
  EXPECT_EQ(events.at(0)._group, 1);
  EXPECT_EQ(events.at(2)._group, 8);
  // Serials are compared with one another, so the test does not depend on where the count starts.
  EXPECT_LT(events.at(0)._serial, events.at(1)._serial);
  EXPECT_LT(events.at(1)._serial, events.at(2)._serial);
}

// Past its bound the queue refuses the newest appends of every form, releasing what they attach;
// one line and one fault-log record then report the lot, and a played event makes room again.
TEST_F(EventPacker, AFullQueueRefusesTheNewestAndReportsThemTogether) {
  fault_log_capture capture;
  int released = 0;
  auto counted = [&released] {
    return attachment(&released, [](void* p) { ++*static_cast<int*>(p); });
  };
  const std::string appending = printed([&] {
    // Fills the queue exactly to its bound. The four appends after it are the refused ones, two of
    // them with an object attached.
    for (int i = 0; i < event_packer::max_events; ++i) events.general(2);
    events.general(9, values, 3);
    events.dialog(2, "speech", char(58));
    events.void1(event_packer::VFX, 14, counted());
    events.void1(event_packer::PICTURE, 21, values, 1, counted());
  });
  EXPECT_EQ(appending, "") << "refusals are reported together";
  ASSERT_EQ(events.size(), event_packer::max_events);
  EXPECT_EQ(events.at(event_packer::max_events - 1)._group, event_packer::GENERAL);
  // The id matters here because the refused general 9 has the same group; a 2 shows that the
  // newcomer was dropped and not written over the last event.
  EXPECT_EQ(events.at(event_packer::max_events - 1)._id, 2);
  EXPECT_EQ(released, 2) << "a refused object is released at once";
  EXPECT_EQ(printed([] { events.report_refused(); }), "ERROR\tevent_packer: queue full; events refused: 4.\n");
  EXPECT_TRUE(fault_recorded("Event queue full (4 refused)"));
  EXPECT_EQ(printed([] { events.report_refused(); }), "") << "each refusal is reported once";

  // Frees one slot, which the next append takes, so the one after that is refused. The report then
  // says 1 and not 5, because the earlier report started the count afresh.
  events.pop_front();
  events.dialog(3);
  ASSERT_EQ(events.size(), event_packer::max_events);
  EXPECT_EQ(events.at(event_packer::max_events - 1)._group, event_packer::DIALOG);
  events.dialog(3);
  EXPECT_EQ(printed([] { events.report_refused(); }), "ERROR\tevent_packer: queue full; events refused: 1.\n");
}

// While a packet is walked the server's appends stop at max_server_events queued; the room above it
// stays the stories'.
TEST_F(EventPacker, TheServersAppendsLeaveTheRestOfTheQueueToTheStories) {
  events._from_server = true;
  for (int i = 0; i < event_packer::max_server_events + 10; ++i) events.dialog(15, "notice");
  // Must be reset before the second loop, or its appends would be held to the server's lower bound
  // and the queue would never fill.
  events._from_server = false;
  EXPECT_EQ(events.size(), event_packer::max_server_events);
  // Starts from the number already queued, so it fills the queue exactly and adds no refusal; the
  // 10 reported below come from the server's loop.
  for (int i = event_packer::max_server_events; i < event_packer::max_events; ++i) events.general(2);
  EXPECT_EQ(events.size(), event_packer::max_events);
  EXPECT_EQ(printed([] { events.report_refused(); }), "ERROR\tevent_packer: queue full; events refused: 10.\n");
}

}  // namespace GLIMMERKIN_TEST_FILE
