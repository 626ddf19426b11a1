// The computer-entity menu in the hub's slot: the talk's start with a shopkeeper one cell right of
// the player, the server's answers as bytes through the real dispatcher, keys one frame each, the
// event player stepping the queue, and the bytes the menu appends to the outgoing packet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/fallback_dialog_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/messages/message_openers.h"
#include "game/events/core_controller.h"
#include "game/messages/receive_table.h"
#include "gui/components/speech_dialog.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/player_free.h"
#include "game/world/world.h"
#include "norvane/core/packet.h"
#include "platform/audio.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/gui/menus/shop_bytes.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/queue_record.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int shopkeeper = 222;
constexpr int usci = 1001;

using namespace shop_bytes;

class CpuEntityMenu : public toolkit::menu_scene {
 public:
  std::shared_ptr<entity> keeper;

  void SetUp() override {
    menu_scene::SetUp();
    keeper = fixture->place(usci, shopkeeper, 48, 32);
    keeper->update_dir(nvn_dir::DOWN);
  }
  void TearDown() override {
    keeper.reset();
    menu_scene::TearDown();
  }

  static cpu_entity_menu* menu() { return _gui_::d.as<cpu_entity_menu>(); }
  // The talk sets no layer of its own: the menu is drawn alone.
  void draw() override { _gui_::game_dialog::draw(); }
  // Starts the talk and lets its opening play out, the packet emptied.
  void talk() {
    gui->start_cpu_entity_dialog(keeper.get());
    settle();
    outgoing_packet().clear();
  }
  void open_shop() {
    talk();
    receive(keyword(8, 3));
    settle();
  }
  // The amount the box shows in row i (0 the lower, 1 the upper).
  static std::string shown(int i) {
    const text_graphic& n = menu()->_curreny_dialog->_number[i];
    return std::string(n._symbols, n._len);
  }
  static std::vector<int> entries() {
    std::vector<int> ids;
    for (int i = 0; i < menu()->_matrix.item_count(); ++i) ids.push_back(menu()->_matrix._items[i]._id);
    return ids;
  }
  // The titles as the rows show them.
  static std::vector<std::string> shown_rows() {
    std::vector<std::string> out;
    for (int i = 0; i < menu()->_matrix._rows_size; ++i) {
      const text_graphic& t = menu()->_matrix._rows[i]._title;
      out.emplace_back(t._symbols, static_cast<size_t>(t._len));
    }
    return out;
  }
  static std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (int i = 0; i < menu()->_matrix.item_count(); ++i) {
      char t[dialog_matrix_item::title_capacity + 1];
      menu()->_matrix._items[i].shown_title(t, sizeof t);
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(CpuEntityMenu, TalkTurnsTheCharacterAndRaisesItsMaskForTwentyFrames) {
  const int before = keeper->_mask[2];
  EXPECT_EQ(before, 0x02);  // the shopkeeper's catalogue byte
  gui->start_cpu_entity_dialog(keeper.get());
  ASSERT_TRUE(menu());
  EXPECT_EQ(_gui_::game_dialog::_id, 16);
  EXPECT_EQ(sent(), hex("03 02 0E 00 04 E9 03 00 00"));
  EXPECT_EQ(keeper->_dir, nvn_dir::LEFT);
  EXPECT_EQ(own->_dir, nvn_dir::RIGHT);
  for (int i = 0; i < 19; ++i) {
    frame();
    ASSERT_EQ(keeper->_mask[2], before | 0x08) << "frame " << i;
  }
  frames(2);
  EXPECT_EQ(keeper->_mask[2], before) << "the byte the talk took, given back as it was";
}

// Of the figures a snapshot leaves out, only the player's own entity, and a figure a story made and
// holds while the story runs, stay; only the player's own entity bumps into a wall. A talk, or a
// story that held a character and let him go, leaves the character as the server's.
TEST_F(CpuEntityMenu, OnlyThePlayersOwnEntityBumpsAndOutlivesASnapshotBesideAStorysHeldFigure) {
  write_file(audio_file_paths[35], wav_file(20));
  fixture->rect(entity_kit::collision, {0, 16, 160, 16});
  constexpr int story_figure = 1002;  // made by the story: the server knows no such id
  struct row {
    const char* name;
    std::function<int()> meet;  // returns the figure's id
    bool outlives, bumps;
  };
  const row rows[] = {
      {"never touched", [] { return usci; }, false, false},
      {"talked to",
       [this] {
         open_shop();
         frame({SDL_SCANCODE_UP});
         frame({SDL_SCANCODE_X});  // BACK ends the talk
         settle();
         return usci;
       },
       false, false},
      {"after a story",
       [this] {
         epq::set_entity_local_override_on(usci);
         epq::sleep(5);
         epq::set_entity_local_override_off(usci);
         settle();
         return usci;
       },
       false, false},
      {"a story's own figure while the story runs",
       [this] {
         epq::erase_entity(usci);
         epq::add_computer_entity(story_figure, shopkeeper, 48, 32);
         epq::set_entity_local_override_on(story_figure);
         epq::sleep(600);
         frames(2);
         return story_figure;
       },
       true, false},
      {"the player's own entity", [] { return 1; }, true, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    events.clear();
    world->_entities.erase(world->_entities.begin() + 1, world->_entities.end());
    keeper = fixture->place(usci, shopkeeper, 48, 32);
    const int id = r.meet();
    ASSERT_FALSE(gui->running());
    ASSERT_TRUE(get_entity(id));
    const std::shared_ptr<entity> figure = get_entity(id)->shared_from_this();
    receive(keyword(2, 1) + byte(0));  // a snapshot of nobody
    EXPECT_EQ(get_entity(id) != nullptr, r.outlives) << "mask[2] " << int(figure->_mask[2]);
    EXPECT_TRUE(get_entity(1)) << "the player's own entity";

    // A step up, into the wall above the row.
    audio::clear_sound();
    record_sounds();
    sounds.clear();
    figure->_locomotion.clear();
    figure->_locomotion.emplace_back(nvn_dir::UP, locomotion::movement());
    figure->update_locomotion(fixture->m(), 1);
    record_sounds();
    const std::vector<toolkit::sound> bump = {{1, 35, 0}};
    EXPECT_EQ(sounds, r.bumps ? bump : std::vector<toolkit::sound>{}) << "mask[2] " << int(figure->_mask[2]);
  }
  events.clear();
}

// What holds a figure, seen from outside: its master, its marks and where it stands.
struct cpu_menu_figure_marks {
  int master;
  unsigned char mask1, mask2;
  int opr;
  bool operator==(const cpu_menu_figure_marks&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const cpu_menu_figure_marks& m) {
    return out << "master " << m.master << ", mask1 0x" << std::hex << int(m.mask1) << ", mask2 0x" << int(m.mask2)
               << std::dec << ", operation " << m.opr;
  }
};

// The talk's hold is one of a figure's holders, and its end gives back its own mark alone. A story's
// hold or lead sent during the talk plays after the talk has let go, and takes the figure with its
// own marks; a snapshot's record (an operation) finds it held and leaves it, and reaches it once the
// talk has let go. A talk is the one newcomer that gives way: a figure a story holds or leads stays with the
// story through the talk, which takes nothing and so ends nothing. Ending the story's hold would
// hand a figure the story made to the next snapshot, which would remove it, and a led figure would
// stop following for good. The story's end then leaves the figure as it started.
TEST_F(CpuEntityMenu, TheTalksHoldIsOneOfTheFiguresHoldersAndGivesWayToAStorys) {
  enum road { talk_to, story_hold, story_lead, snapshot };
  const char* const names[] = {"the talk", "a story's hold", "a story's lead", "a snapshot placing it"};
  constexpr int leader_id = 8;
  const auto marks_so = [this] {
    const entity* m = keeper->get_master();
    return cpu_menu_figure_marks{m ? m->_usci : 0, keeper->_mask[1], keeper->_mask[2], int(keeper->_opr)};
  };
  const auto take = [this](road r) {
    switch (r) {
      case talk_to: frame({SDL_SCANCODE_X}); break;
      case story_hold: epq::set_entity_local_override_on(usci); break;
      case story_lead: epq::entity_set_master(usci, leader_id); break;
      case snapshot:
        receive(keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + i32(usci) + keyword(2, 11) +
                byte(entity::OPR_BIKE));
        break;
    }
  };
  const std::pair<road, road> pairs[] = {{talk_to, story_hold}, {talk_to, story_lead}, {talk_to, snapshot},
                                         {story_hold, talk_to}, {story_lead, talk_to}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(names[first]) + ", then " + names[second]);
    TearDown();
    SetUp();
    fixture->place(leader_id, shopkeeper, 96, 96);
    const cpu_menu_figure_marks start = marks_so();
    const auto story = [&](road r) {
      cpu_menu_figure_marks m = start;
      if (r == story_lead) m.master = leader_id;
      if (r == story_hold) m.mask2 |= entity::M2_HELD | entity::M2_STAND_IN;
      return m;
    };
    cpu_menu_figure_marks talking = start;
    talking.mask2 |= cpu_entity_menu::talk_mask_bit;
    take(first);
    if (first == talk_to) {
      frames(3);
      ASSERT_EQ(marks_so(), talking);
      take(second);
      frames(3);
      if (second == snapshot) {
        EXPECT_EQ(marks_so(), talking) << "a held figure takes no record";
      }
      settle();
      if (second == snapshot) {
        EXPECT_EQ(marks_so(), start) << "the talk's end gives back its mark alone";
        take(snapshot);
        EXPECT_EQ(keeper->_opr, entity::OPR_BIKE) << "free again, it takes the server's records";
      } else {
        EXPECT_EQ(marks_so(), story(second)) << "the story takes it once the talk has let go";
      }
    } else {
      settle();
      ASSERT_EQ(marks_so(), story(first));
      take(second);
      ASSERT_TRUE(menu());
      for (int i = 0; i < 25; ++i) {
        frame();
        ASSERT_EQ(marks_so(), story(first)) << "frame " << i << " of the talk";
      }
    }
    // The story's end.
    if (first == story_hold || second == story_hold) epq::set_entity_local_override_off(usci);
    if (first == story_lead || second == story_lead) epq::entity_release_slave(usci);
    settle();
    if (second != snapshot) {
      EXPECT_EQ(marks_so(), start) << "the story's end leaves it as it started";
    }
    events.clear();
  }
}

TEST_F(CpuEntityMenu, ShopListOffersBuySellBackAndBackEndsTheTalk) {
  open_shop();
  EXPECT_STREQ(gui->_speech_dialog._str, "How can I help\nyou?");
  EXPECT_EQ(entries(), (std::vector<int>{61, 62, 113}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"BUY", "SELL", "BACK"}));
  EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{104, 56, 56, 40}));
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_EQ(keeper->_dir, nvn_dir::DOWN);
  EXPECT_FALSE(gui->running());
  EXPECT_EQ(sent(), "");
}

// The talk is the game dialogue from its start: Z ends one the server has not answered.
TEST_F(CpuEntityMenu, ZEndsATalkTheServerHasNotAnswered) {
  gui->start_cpu_entity_dialog(keeper.get());
  EXPECT_EQ(_gui_::game_dialog::_id, 16);
  frames(30);
  ASSERT_TRUE(menu());
  EXPECT_FALSE(menu()->_matrix.running()) << "no answer came";
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_EQ(keeper->_dir, nvn_dir::DOWN);
  EXPECT_FALSE(gui->running());
}

TEST_F(CpuEntityMenu, BuyListHoldsNineteenGoodsAndBackAndReturnsToBuy) {
  struct list_case {
    int goods;
    size_t entries;
  };
  for (const list_case c : {list_case{0, 1}, list_case{3, 4}, list_case{25, 20}}) {
    TearDown();
    SetUp();
    open_shop();
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex("03 09 0F 00 03 04 0B 00 04 E9 03 00 00"));
    EXPECT_EQ(_gui_::game_dialog::_id, 61);
    EXPECT_EQ(entries(), std::vector<int>{113});
    settle();
    receive(goods(std::vector<int>(c.goods, 50)));
    settle();
    ASSERT_EQ(entries().size(), c.entries) << c.goods << " goods";
    EXPECT_EQ(entries().back(), 113);
    if (c.goods) {
      EXPECT_EQ(titles()[c.entries - 2], "ITEM" + std::to_string(c.entries - 2));
    }
    EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{64, 0, 96, 96}));
    frame({SDL_SCANCODE_Z});
    settle();
    EXPECT_EQ(_gui_::game_dialog::_id, 16);
    EXPECT_EQ(entries(), (std::vector<int>{61, 62, 113}));
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 0);
    EXPECT_FALSE(menu()->_curreny_dialog);
  }
}

TEST_F(CpuEntityMenu, AmountsShowTheHighlightedPriceAndTheBank) {
  open_shop();
  frame({SDL_SCANCODE_X});
  settle();
  receive(money(120) + goods({50, 120, 500}));
  settle();
  struct amounts_case {
    std::vector<SDL_Scancode> keys;
    std::string cost, bank;
  };
  for (const amounts_case& c : {amounts_case{{}, "$50", "$120"}, amounts_case{{SDL_SCANCODE_DOWN}, "$120", "$120"},
                                amounts_case{{SDL_SCANCODE_DOWN}, "$500", "$120"}}) {
    frame(c.keys);
    frame();
    EXPECT_EQ(line_at(16, 0), "COST");
    EXPECT_EQ(line_at(16, 16), "BANK");
    // The test font has no dollar glyph: the digits follow its empty cell at x = 8.
    EXPECT_EQ(shown(0), c.bank);
    EXPECT_EQ(shown(1), c.cost);
    EXPECT_EQ(line_at(16, 8), c.cost.substr(1));
    EXPECT_EQ(line_at(16, 24), c.bank.substr(1));
  }
}

TEST_F(CpuEntityMenu, BuyingSendsTheEntryOnlyWhenTheBankCoversIt) {
  struct buy_case {
    int money;
    std::string sent;
  };
  for (const buy_case& c : {buy_case{120, hex("03 09 11 00 04 E9 03 00 00 01 01")}, buy_case{119, ""}}) {
    TearDown();
    SetUp();
    open_shop();
    frame({SDL_SCANCODE_X});
    settle();
    receive(money(c.money) + goods({50, 120, 500}));
    settle();
    outgoing_packet().clear();
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    ASSERT_TRUE(menu()->_cfm);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), c.sent) << "money " << c.money;
    EXPECT_FALSE(menu()->_cfm);
    if (c.sent.empty()) {
      frames(2);
      EXPECT_STREQ(gui->_speech_dialog._str, "Your bank won't\ncover this!");
      for (int i = 0; i < 600 && gui->_speech_dialog._state != speech_dialog::END_OF_TEXT; ++i) frame();
      frame({SDL_SCANCODE_X});
      settle();
      EXPECT_STREQ(gui->_speech_dialog._str, "Need help to buy?");
    }
    EXPECT_EQ(_gui_::game_dialog::_id, 61);
    EXPECT_EQ(entries(), (std::vector<int>{63, 63, 63, 113}));
  }
}

TEST_F(CpuEntityMenu, SellAndRecycleAskForTheInventoryAndSellTheChosenEntry) {
  for (const std::string& first : {keyword(8, 3), keyword(8, 6)}) {
    TearDown();
    SetUp();
    talk();
    receive(first);
    settle();
    if (first == keyword(8, 6))
      for (const char language : {0, 1}) {
        cache._language = language;
        receive(first);
        settle();
        EXPECT_EQ(shown_rows()[1], language ? "\xC5TERVINN" : "RECYCLE");  // every letter inside the box
      }
    cache._language = 0;
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex("03 09 0F 00 03 04 02 00"));
    EXPECT_EQ(_gui_::game_dialog::_id, 62);
    settle();
    receive(item_list(3, 11, {10, 20, 30}));
    settle();
    EXPECT_EQ(entries(), (std::vector<int>{64, 64, 64, 113}));
    frame();
    EXPECT_EQ(line_at(16, 0), "TAKE");
    EXPECT_EQ(line_at(16, 16), "BANK");
    EXPECT_EQ(line_at(16, 8), "");  // no amount under TAKE
    EXPECT_EQ(line_at(16, 24), "0");
    outgoing_packet().clear();
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex("03 09 12 00 04 E9 03 00 00 01 02"));
    EXPECT_EQ(_gui_::game_dialog::_id, 62);
  }
}

TEST_F(CpuEntityMenu, PetListsSendTheirChoiceAndEndTheTalk) {
  struct pet_case {
    std::string message;
    int pet_status;
    std::vector<std::string> titles;
    int downs;
    std::string sent;  // empty: the choice does nothing
  };
  const pet_case cases[] = {
      {keyword(8, 4) + field(std::string(8, '\0')), 0, {"ADOPT", "CANCEL"}, 0, hex("03 09 0A 00 04 E9 03 00 00")},
      {keyword(8, 5) + field(std::string(8, '\0')), 1, {"LEAVE", "RELEASE", "CANCEL"}, 0, hex("03 09 0B 00 04 E9 03 00 00")},
      {keyword(8, 5) + field(std::string(8, '\0')), 2, {"GET", "RELEASE", "CANCEL"}, 0, hex("03 09 0C 00 04 E9 03 00 00")},
      {keyword(8, 5) + field(std::string(8, '\0')), 2, {"GET", "RELEASE", "CANCEL"}, 1, hex("03 09 0D 00 04 E9 03 00 00")},
      {keyword(8, 5) + field(std::string(8, '\0')), 0, {"", "", ""}, 0, ""},
  };
  for (const pet_case& c : cases) {
    TearDown();
    SetUp();
    cache._data._pet_status = c.pet_status;
    talk();
    receive(c.message);
    settle();
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(shown_rows(), c.titles);  // every letter inside the box
    for (int i = 0; i < c.downs; ++i) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    if (c.sent.empty()) {
      EXPECT_FALSE(menu()->_cfm);
      EXPECT_EQ(_gui_::game_dialog::_id, 16);
      continue;
    }
    ASSERT_TRUE(menu()->_cfm);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_EQ(keeper->_dir, nvn_dir::DOWN);
    EXPECT_FALSE(menu()->_cfm);
  }
}

TEST_F(CpuEntityMenu, ServerQuestionIsAnsweredWithItsIdentifier) {
  struct answer_case {
    int downs;
    std::string sent;
  };
  for (const answer_case& c : {answer_case{0, hex("03 08 0A 00 04 4D 00 00 00 01 01")},
                               answer_case{1, hex("03 08 0A 00 04 4D 00 00 00 01 00")}}) {
    TearDown();
    SetUp();
    talk();
    receive(keyword(8, 1) + byte(2) + i32(77) + text("Ready?"));
    ASSERT_TRUE(menu()->_cfm);
    settle();
    for (int i = 0; i < c.downs; ++i) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), c.sent);
    EXPECT_FALSE(menu()->_cfm);
  }
}

using queue_record::alone;
using queue_record::recorded;

// A snapshot (2,1) that keeps the player's entity and removes the character.
std::string removal() {
  return keyword(2, 1) + byte(2) + keyword(2, 2) + i32(1) + keyword(2, 2) + i32(usci) + keyword(2, 13);
}

// Every message that reaches the menu, as a hostile server might send them at any time.
std::string every_menu_message() {
  return keyword(8, 1) + byte(0) + text("Hi\x07\x01POTION\x03there") + keyword(8, 1) + byte(2) + i32(9) +
         text("Sure?") + keyword(8, 2) + i32(0) + byte(0) + keyword(8, 3) + keyword(8, 4) + field(std::string(8, '\0')) +
         keyword(8, 5) + field(std::string(8, '\0')) + keyword(8, 6) + keyword(8, 8) + text("Fight!") + goods({1, 2}) +
         item_list(3, 11, {3});
}

struct other_menu {
  int unused = 0;
};

TEST_F(CpuEntityMenu, ServerTextIsOneSpeechOrSplitAroundTheReceivedItem) {
  talk();
  struct text_case {
    std::string text;
    std::vector<std::string> queued;
  };
  const text_case cases[] = {
      {"Hello there", alone([] { epq::dialog_speech("Hello there", 0x3A); })},
      {"A\x07\x01POTION\x03" "B", alone([] {
         epq::dialog_speech("A", 0x7A);
         epq::wait_for_speech_to_close();
         client_received_item_dialog(1, "POTION");
         // The notice's pages end on the event that tells the waiting place they were read: its first.
         const float first = 1;
         events.dialog(dialog_ev::notice_read, &first, 1);
         epq::wait_for_speech_to_close();
         epq::dialog_speech("B", 0x3A);
       })},
  };
  for (const text_case& c : cases) {
    drop_waiting_questions();  // the waiting place numbers the notices it knows from the first
    receive(keyword(8, 1) + byte(0) + text(c.text));
    EXPECT_EQ(recorded(), c.queued) << c.text;
    EXPECT_EQ(_gui_::game_dialog::_id, 16);
    events.clear();
  }
}

TEST_F(CpuEntityMenu, ServerTextWithABrokenPassageStaysBounded) {
  talk();
  for (const std::string& t : {std::string("A\x07"), "A\x07\x09" + std::string(40, 'N'), std::string("\x07\x01")}) {
    receive(keyword(8, 1) + byte(0) + text(t));
    const std::vector<std::string> q = recorded();
    ASSERT_EQ(q.size(), 7u) << t.size();  // the notice's pages end on the waiting place's event
    EXPECT_EQ(q[2].find(std::string(32, 'N')), std::string::npos);
    events.clear();
  }
  settle();
  EXPECT_EQ(_gui_::game_dialog::_id, 16);
}

TEST_F(CpuEntityMenu, ServerQuestionReplacesAnOpenActionBox) {
  open_shop();
  frame({SDL_SCANCODE_X});
  settle();
  receive(goods({10}));
  settle();
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(menu()->_cfm);
  EXPECT_EQ(menu()->_cfm->get_func(), 10);
  receive(keyword(8, 1) + byte(2) + i32(5) + text("Sure?"));
  ASSERT_TRUE(menu()->_cfm);
  EXPECT_EQ(menu()->_cfm->_func_1, 22);
  EXPECT_EQ(menu()->_cfm->_func_2, 23);
  // alone() empties the queue, so the record is taken first.
  const std::vector<std::string> queued = recorded();
  EXPECT_EQ(queued, alone([] { epq::dialog_speech("Sure?", 0x3E); }));
}

TEST_F(CpuEntityMenu, FallbackLineAndChallengeWaitForTheirLastLetter) {
  talk();
  struct line_case {
    std::string message;
    std::vector<std::string> queued;
  };
  const int tod = world->get_tod();
  const line_case cases[] = {
      {keyword(8, 2) + i32(0) + byte(1), alone([&] {
         epq::dialog_speech(fallback_dialog_content::get_dialog(shopkeeper, 1, tod), 0x3A);
         epq::wait_for_final_speech_letter();
       })},
      {keyword(8, 2) + i32(-1) + byte(200), alone([&] {
         epq::dialog_speech(fallback_dialog_content::get_dialog(-1, 0, tod), 0x3A);
         epq::wait_for_final_speech_letter();
       })},
      {keyword(8, 8) + text("Fight!"), alone([] {
         epq::dialog_speech("Fight!");
         epq::wait_for_final_speech_letter();
       })},
  };
  for (const line_case& c : cases) {
    receive(c.message);
    EXPECT_EQ(recorded(), c.queued);
    EXPECT_EQ(keeper->_dir, nvn_dir::LEFT);
    events.clear();
  }
}

TEST_F(CpuEntityMenu, MessagesOutsideATalkApplyNothing) {
  struct outside_case {
    const char* name;
    void (*arrange)(CpuEntityMenu& t);
  };
  const outside_case cases[] = {
      {"nothing in the slot", [](CpuEntityMenu&) {}},
      {"another menu in the slot",
       [](CpuEntityMenu&) {
         _gui_::d.store(other_menu());
         _gui_::game_dialog::_id = 16;
       }},
      {"after the talk ended",
       [](CpuEntityMenu& t) {
         t.open_shop();
         t.frame({SDL_SCANCODE_Z});
       }},
  };
  for (const outside_case& c : cases) {
    TearDown();
    SetUp();
    c.arrange(*this);
    const int id = _gui_::game_dialog::_id;
    events.clear();
    outgoing_packet().clear();
    receive(every_menu_message());
    EXPECT_EQ(recorded(), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(sent(), "") << c.name;
    EXPECT_EQ(_gui_::game_dialog::_id, id) << c.name;
    if (menu()) {
      EXPECT_FALSE(menu()->_matrix.running()) << c.name;
      EXPECT_FALSE(menu()->_cfm) << c.name;
      EXPECT_FALSE(menu()->_curreny_dialog) << c.name;
    }
  }
}

TEST_F(CpuEntityMenu, CharacterRemovedMidTalkIsLeftAloneAndItsIdStillSent) {
  open_shop();
  frame({SDL_SCANCODE_X});
  settle();
  const std::weak_ptr<entity> gone = keeper;
  keeper.reset();
  receive(removal());
  ASSERT_TRUE(gone.expired());
  receive(money(100) + goods({10, 20}));
  settle();
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 09 11 00 04 E9 03 00 00 01 00"));
  frame({SDL_SCANCODE_Z});
  settle();
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(CpuEntityMenu, NegativePricesAndMoneyHideTheirAmountsAndCompareSigned) {
  open_shop();
  frame({SDL_SCANCODE_X});
  settle();
  receive(money(-5) + goods(std::vector<int>(127, -10)));
  settle();
  EXPECT_EQ(entries().size(), 20u);
  frame();
  EXPECT_EQ(line_at(16, 0), "COST");
  EXPECT_EQ(line_at(16, 8), "");
  EXPECT_EQ(line_at(16, 24), "");
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 09 11 00 04 E9 03 00 00 01 00"));
}

// A list of the items ITEMk (id 500 + k, price 10) for the given k, in that order; all named `name`
// where one is given.
std::string listing(int group, int number, const std::vector<int>& ks, const std::string& name = "") {
  std::string bytes = keyword(group, number) + byte(static_cast<int>(ks.size()));
  for (int k : ks)
    bytes += i32(500 + k) + i32(7) + text(name.empty() ? "ITEM" + std::to_string(k) : name) + text("") + i32(10) + i32(0) +
             field(std::string(5, '\0'));
  return bytes;
}

// The server may send the buy or sell list again between the box's opening and its answer: the
// request names the entry the box was opened on where it now stands, or nothing once it has gone,
// and the box closes with it; the same where every item reads alike.
TEST_F(CpuEntityMenu, TheBoxActsOnTheEntryItWasOpenedOnWhateverListComesMeanwhile) {
  const struct change {
    const char* name;
    bool arrives;
    std::vector<int> list;
    int place;  // ITEM2's place in the list the answer meets; -1: nothing is sent
  } changes[] = {
      {"no answer yet", false, {}, 2},
      {"same list", true, {0, 1, 2, 3}, 2},
      {"reordered", true, {3, 2, 1, 0}, 1},
      {"shorter", true, {1, 2}, 1},
      {"the chosen entry gone", true, {0, 1, 3}, -1},
  };
  const struct shop_list {
    const char* name;
    int group, number;  // the list's message
    int downs;          // to BUY or SELL on the first list
    std::string request;
    const char* all_named = "";  // every item's name, where they read alike
  } lists[] = {
      {"buying", 4, 2, 0, hex("03 09 11 00 04 E9 03 00 00 01")},
      {"selling", 3, 11, 1, hex("03 09 12 00 04 E9 03 00 00 01")},
      {"buying goods of one name", 4, 2, 0, hex("03 09 11 00 04 E9 03 00 00 01"), "POTION"},
      {"selling items of one name", 3, 11, 1, hex("03 09 12 00 04 E9 03 00 00 01"), "POTION"},
  };
  for (const shop_list& l : lists) {
    const std::string name = l.all_named;
    for (const change& c : changes) {
      SCOPED_TRACE(std::string(l.name) + ", " + c.name);
      TearDown();
      SetUp();
      receive(money(1000) + listing(3, 11, {0, 1, 2, 3}, name));  // the cached inventory SELL shows at once
      open_shop();
      for (int i = 0; i < l.downs; ++i) frame({SDL_SCANCODE_DOWN});
      frame({SDL_SCANCODE_X});
      settle();
      if (l.group == 4) receive(listing(4, 2, {0, 1, 2, 3}, name));
      settle();
      frames(2);
      frame({SDL_SCANCODE_DOWN});
      frame({SDL_SCANCODE_DOWN});
      frame({SDL_SCANCODE_X});  // the box on ITEM2
      ASSERT_TRUE(menu()->_cfm);
      if (c.arrives) receive(listing(l.group, l.number, c.list, name));
      EXPECT_EQ(bool(menu()->_cfm), c.place >= 0);
      if (c.place >= 0) {
        EXPECT_EQ(menu()->_matrix.get_cursor_pos(), c.place) << "the box stays on its entry";
      }
      outgoing_packet().clear();
      frame({SDL_SCANCODE_X});
      EXPECT_EQ(sent(), c.place < 0 ? "" : l.request + std::string(1, static_cast<char>(c.place)));
      // With its box closed, the X is a new choice on the list.
      EXPECT_EQ(bool(menu()->_cfm), c.place < 0);
    }
  }
}

// The X that closes a server's text is the box's alone: it chooses nothing on the list under it.
TEST_F(CpuEntityMenu, TheXThatClosesATextSendsNothingAndOpensNothing) {
  const struct open_list {
    const char* name;
    int downs;    // on the shop's first list
    bool choose;  // open BUY or SELL
  } lists[] = {
      {"the shop's first list", 0, false},
      {"the buy list", 0, true},
      {"the sell list", 1, true},
  };
  const struct text_case {
    const char* text;
    int pages;
  } texts[] = {{"THANKS!", 1}, {"ONE\x03TWO", 2}, {"ONE\nTWO\nTHREE", 1}, {"A\x03" "B\x03" "C", 3}};
  for (const open_list& l : lists) {
    for (const text_case& t : texts) {
      SCOPED_TRACE(std::string(l.name) + ", " + std::to_string(t.pages) + " page(s)");
      TearDown();
      SetUp();
      receive(money(1000) + listing(3, 11, {0, 1, 2}));
      open_shop();
      for (int i = 0; i < l.downs; ++i) frame({SDL_SCANCODE_DOWN});
      if (l.choose) {
        frame({SDL_SCANCODE_X});
        settle();
        receive(listing(4, 2, {0, 1, 2}));
        settle();
      }
      const std::vector<int> before = entries();
      const int cursor = menu()->_matrix.get_cursor_pos();
      outgoing_packet().clear();
      receive(keyword(8, 1) + byte(0) + text(t.text));
      settle();
      int presses = 0;
      for (int i = 0; i < 2000 && gui->_speech_dialog.busy(); ++i) {
        const bool waits = gui->_speech_dialog._state >= speech_dialog::PAGE_WAIT;
        frame(waits ? std::vector<SDL_Scancode>{SDL_SCANCODE_X} : std::vector<SDL_Scancode>{});
        presses += waits;
      }
      ASSERT_FALSE(gui->_speech_dialog.busy());
      EXPECT_GE(presses, t.pages);
      frames(2);
      EXPECT_EQ(sent(), "");
      EXPECT_EQ(_gui_::game_dialog::_id, cpu_entity_menu::talk_id) << "as the server's text left it";
      EXPECT_FALSE(menu()->_cfm);
      EXPECT_EQ(entries(), before);
      EXPECT_EQ(menu()->_matrix.get_cursor_pos(), cursor);
    }
  }
}

// The received-item line's bell locks the keys for 60 frames from the bell, under the menu as in
// the world: the first X the page takes comes as many frames after the bell in both.
TEST_F(CpuEntityMenu, TheBellsKeyLockCountsFromTheBellAsInTheWorld) {
  // Frames from the bell to the first X the received-item page takes, X pressed on every frame
  // from the bell on (and on the end of any text before it).
  auto frames_to_first_turn = [this] {
    const speech_dialog& s = gui->_speech_dialog;
    int since_bell = -1;
    for (int f = 0; f < 1200; ++f) {
      const bool item_page = s._str[0] == speech_dialog::bell;
      const bool press = since_bell >= 0 || (!item_page && s._state == speech_dialog::END_OF_TEXT);
      const bool waited = item_page && s._state == speech_dialog::PAGE_WAIT;
      frame(press ? std::vector<SDL_Scancode>{SDL_SCANCODE_X} : std::vector<SDL_Scancode>{});
      if (since_bell >= 0) ++since_bell;
      if (waited && s._state != speech_dialog::PAGE_WAIT) return since_bell;
      if (since_bell < 0 && item_page && s._disable_input == speech_dialog::bell_lock) since_bell = 0;
    }
    return -1;
  };
  // Typed quickly, the page is done well within the lock, so the lock alone decides the first turn.
  cache._text_speed = 2;
  client_received_item_dialog(1, "POTION");
  const int world = frames_to_first_turn();
  ASSERT_GT(world, 0);
  TearDown();
  SetUp();
  cache._text_speed = 2;
  open_shop();
  receive(keyword(8, 1) + byte(0) + text("A\x07\x01POTION\x03" "B"));
  EXPECT_EQ(frames_to_first_turn(), world);
  EXPECT_EQ(world, speech_dialog::bell_lock + 1) << "the lock alone held the page";
}

// Whatever list the server sends under an open box, the first list, a pet list, goods or the player's
// items, replaces the list the box stood on: the box stays only on an entry the new list still holds,
// with the cursor moved onto it, and its X acts on that entry; otherwise the box closes and the X is
// a choice on the new list. A list that does not reach the open list leaves box and cursor alone.
TEST_F(CpuEntityMenu, EveryListSentUnderAnOpenBoxKeepsTheBoxOnItsEntryOrClosesIt) {
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN;
  const std::string breeder = keyword(8, 4) + field(std::string(8, '\0'));
  const std::string caretaker = keyword(8, 5) + field(std::string(8, '\0'));
  const struct arrival {
    const char* name;
    std::string bytes;
  } arrivals[] = {
      {"shop list", keyword(8, 3)},   {"recycler list", keyword(8, 6)},  {"breeder list", breeder},
      {"caretaker list", caretaker},  {"goods", listing(4, 2, {3, 2, 1, 0})},
      {"items", listing(3, 11, {3, 2, 1, 0})},
  };
  constexpr int closes = -1, no_list = -2;
  const struct box {
    const char* name;
    std::string first;              // the server's answer to the talk
    std::vector<SDL_Scancode> to;   // keys to the entry and its box; goods come after the first X
    std::string action;             // what the box's X sends on its entry (the place follows for goods)
    bool place_sent;
    int place[6];                   // the box's entry in the list after each arrival
  } boxes[] = {
      {"BUY on ITEM2", keyword(8, 3), {X, D, D, X}, hex("03 09 11 00 04 E9 03 00 00 01"), true,
       {closes, closes, closes, closes, 1, 2}},
      {"SELL on ITEM2", keyword(8, 3), {D, X, D, D, X}, hex("03 09 12 00 04 E9 03 00 00 01"), true,
       {closes, closes, closes, closes, 2, 1}},
      {"OK on ADOPT", breeder, {X}, hex("03 09 0A 00 04 E9 03 00 00"), false, {closes, closes, 0, closes, 0, 0}},
      {"OK on RELEASE", caretaker, {D, X}, hex("03 09 0D 00 04 E9 03 00 00"), false,
       {closes, closes, closes, 1, 1, 1}},
      {"the server's question", keyword(8, 1) + byte(2) + i32(77) + text("Ready?"), {},
       hex("03 08 0A 00 04 4D 00 00 00 01 01"), false, {closes, closes, closes, closes, no_list, no_list}},
  };
  for (const box& b : boxes) {
    for (size_t a = 0; a < std::size(arrivals); ++a) {
      SCOPED_TRACE(std::string(b.name) + ", " + arrivals[a].name);
      TearDown();
      SetUp();
      cache._data._pet_status = 1;
      receive(money(1000) + listing(3, 11, {0, 1, 2, 3}));
      talk();
      receive(b.first);
      settle();
      for (SDL_Scancode k : b.to) {
        frame({k});
        if (k == X && _gui_::game_dialog::_id == cpu_entity_menu::buy_id && entries().size() == 1) {
          settle();
          receive(listing(4, 2, {0, 1, 2, 3}));
        }
        settle();
        frames(2);
      }
      ASSERT_TRUE(menu()->_cfm);
      const std::string chosen = b.place[4] == no_list ? "" : titles()[menu()->_matrix.get_cursor_pos()];
      outgoing_packet().clear();
      receive(arrivals[a].bytes);
      const int place = b.place[a];
      EXPECT_EQ(bool(menu()->_cfm), place != closes);
      if (place >= 0) {
        EXPECT_EQ(menu()->_matrix.get_cursor_pos(), place) << "the cursor on the box's entry";
        EXPECT_EQ(titles()[static_cast<size_t>(place)], chosen);
      }
      settle();
      frames(2);
      if (place == closes) {
        // The list the X acts on is the one shown (a row shows what of its title the box's width holds).
        const std::vector<std::string> rows = menu_scene::shown_rows(menu()->_matrix), all = titles();
        ASSERT_EQ(rows.size(), all.size());
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(all[i].substr(0, rows[i].size()), rows[i]) << i;
      }
      frame({X});
      if (place != closes) {
        EXPECT_EQ(sent(), b.action + (b.place_sent ? std::string(1, static_cast<char>(place)) : ""));
      } else {
        EXPECT_EQ(sent().find(b.action.substr(0, 4)), std::string::npos) << "the box's action on another entry";
      }
    }
  }
}

// BACK from the goods leaves the first list's cursor on BUY, where the player left it, even after a
// purchase the bank refused put the goods on screen again.
TEST_F(CpuEntityMenu, BackAfterARefusedPurchaseReturnsTheCursorToBuy) {
  for (int downs : {0, 1, 2}) {
    SCOPED_TRACE(downs);
    TearDown();
    SetUp();
    receive(money(5));
    open_shop();
    frame({SDL_SCANCODE_X});
    settle();
    receive(listing(4, 2, {0, 1, 2}));
    settle();
    frames(2);
    outgoing_packet().clear();
    for (int i = 0; i < downs; ++i) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_X});  // BUY: refused
    EXPECT_EQ(sent(), "");
    frames(2);
    for (int i = 0; i < 600 && gui->_speech_dialog._state != speech_dialog::END_OF_TEXT; ++i) frame();
    frame({SDL_SCANCODE_X});
    settle();
    ASSERT_STREQ(gui->_speech_dialog._str, "Need help to buy?");
    frames(2);
    frame({SDL_SCANCODE_Z});  // BACK
    settle();
    ASSERT_EQ(_gui_::game_dialog::_id, cpu_entity_menu::talk_id);
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 0);
    frames(2);
    outgoing_packet().clear();
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex("03 09 0F 00 03 04 0B 00 04 E9 03 00 00")) << "X asks for the goods again";
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
