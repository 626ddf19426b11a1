// Every question the program asks, answered NO and left with Z, from the world or the screen as
// the game shows it: the real objects one cell right of the player, the title screen's longer menu,
// the stories played through to their questions, the real event player and hub,
// keys through the input layer, one frame each or held as the player holds them, the world stepped
// as the frame loop steps it.
// Afterwards the world, the player's data, what is open and the bytes sent are what the question's
// NO leaves, written here for each, and nothing of YES has happened. The table walks the program's
// list of questions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_static.h"
#include "game/entities/entity_trap.h"
#include "game/world/phaser.h"
#include "game/world/story_table.h"
#include "game/world/world_tokens.h"
#include "gui/components/screen_fader.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/player_free.h"
#include "gui/questions.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/new_character_screen.h"
#include "gui/screens/note_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/title_screen.h"
#include "norvane/hd_timer.h"
#include "sequences/story_sequences.h"
#include "sequences/zav_lab.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/gui/menus/move_bytes.h"
#include "tests/gui/menus/shop_bytes.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/screens/keyboard_typing.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using key_frames = std::vector<std::vector<SDL_Scancode>>;

constexpr int faced_usci = 600;
constexpr int track_point = 11;        // a map point element, which a cart reads as its track
constexpr unsigned char talks = 0x04;  // mask byte 0: the player acts on it with X

void end_story();

class Questions : public toolkit::menu_scene {
 public:
  std::shared_ptr<entity> object;
  int ticks = 0;

  void SetUp() override {
    menu_scene::SetUp();
    hd_timer::_pulsed_ms = 0;
  }
  void TearDown() override {
    object.reset();
    note_screen::_ost = on_screen_keyboard();
    note_screen::close_cfm();
    item_screen::close_cfm_dialog();
    item_screen::close_menu_dialog();
    contact_screen::close_screen();
    cache._data._contacts.clear();
    recycle_screen::delete_cfm_menu();
    name_screen::close_cfm();
    name_screen::_on_screen_keyboard.reset();
    new_character_screen::close_cfm();
    title_screen::exit_screen();
    end_story();
    menu_scene::TearDown();
  }

  // A frame as the loop runs it: the frame timer's pulses, the keys held through the frame, the
  // fade, the event player and the hub, then the world with the player's walk and the objects' own steps.
  void live_frame(const std::vector<SDL_Scancode>& held = {}) {
    tick();
    hd_timer::_ms = ++ticks;
    hd_timer().update_syncronizer(0);
    for (SDL_Scancode k : held) press(k);
    ::input();
    update_loading_screen_or_fader(1);
    core->update(1);
    gui->update(1);
    world->update(world->_map.get(), &world->_entities, 1);
    for (SDL_Scancode k : held) release(k);
    fill_picture({0, 0, 0});
    draw();
  }
  void live_frames(int n) {
    for (int i = 0; i < n; ++i) live_frame();
  }
  // Keys pressed together and held down, frame after frame, until what they wait for has come or
  // the frames have run out; then let go.
  void hold(const std::vector<SDL_Scancode>& keys, int frames, const std::function<bool()>& until) {
    for (SDL_Scancode k : keys) press(k);
    for (int i = 0; i < frames && !until(); ++i) live_frame();
    for (SDL_Scancode k : keys) release(k);
  }
  // An object of the product one cell right of the player, who faces it. Its product's record
  // may leave it mute; the server marks it as one to act on, as its snapshot's mask can.
  std::shared_ptr<entity> place(int prod, const char* name = "fixture") {
    object = world->add_entity(faced_usci, prod, name, 48, 32);
    object->_mask[0] |= talks;
    return object;
  }
  // X on the faced object, then frames until its question has typed and its answers show.
  void ask_faced() {
    live_frame({SDL_SCANCODE_X});
    settle();
    live_frame();
    outgoing_packet().clear();
  }
  entity_trap& trap() { return *std::static_pointer_cast<entity_trap>(object); }
  entity_static& tree() { return *std::static_pointer_cast<entity_static>(object); }

  // Nothing of the question is left open.
  void expect_closed_and_free() {
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(gui->running());
    EXPECT_FALSE(gui->_speech_dialog.running());
    EXPECT_TRUE(events.empty());
  }
};

// A question's case: how the world shows it, the keys of its NO, and what NO leaves.
struct question_case {
  question asked;
  std::function<void(Questions&)> ask;
  key_frames no;             // the keys that answer NO; Z is tried on its own as well
  std::string sent;    // the bytes NO sends
  std::function<void(Questions&)> left;  // the world and the player's data NO leaves
  // Z backs out of the question as NO does; the event player's box keeps its question on Z.
  bool z_backs_out = true;
  // What stays open after NO, where something does; otherwise nothing, and the player is free.
  std::function<void(Questions&)> open = nullptr;
  // The bytes Z sends, where they are not NO's.
  std::optional<std::string> z_sent = std::nullopt;
  // What stays open after Z, where it is not what NO leaves open.
  std::function<void(Questions&)> z_open = nullptr;
};

const key_frames list_no = {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}};

// The trap menu's objects: NO leaves the object as it stood, whole where it was, and the player
// on foot.
void trap_still_stands(Questions& t, int prod) {
  entity_trap& e = t.trap();
  EXPECT_EQ(e._prod, prod);
  EXPECT_NE(e._mask[0], 0) << "the player still acts on it";
  EXPECT_NE(e._crop_rect._w, 0) << "its picture still shows";
  EXPECT_TRUE(e._effects0.empty());
  EXPECT_TRUE(e._effects1.empty()) << "no pieces fly";
  EXPECT_EQ(e._target_rect._x, 48);
  EXPECT_EQ(e._target_rect._y, 32);
  EXPECT_EQ(t.own->get_master(), nullptr);
  EXPECT_NE(t.own->_opr, entity::OPR_CART_SEAT);
}

// Nothing of YES: no screen waits to open behind a fade, the player stays on his feet where he
// is, and no passage to another place has begun.
void nothing_opens(Questions& t) {
  EXPECT_EQ(_gui_::pending_screen, nullptr);
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_NE(t.own->_opr, entity::OPR_ASLEEP);
  EXPECT_EQ(t.own->_bed_sheet, nullptr);
  EXPECT_EQ(phaser._map, nullptr);
}

// The other player who invites, beside the player, and his invitation through the receive table:
// (14,2) with sub-code 10 for a trade, 14 for a spar, and his id as text.
constexpr int inviter_usci = 55;
void invited(Questions& t, int sub) {
  t.object = world->add_entity(inviter_usci, 190, "BERTHOLD1", 48, 32);
  Questions::receive(keyword(14, 2, sub) + text(std::to_string(inviter_usci)));
  // The frame loop offers what waits once the player is free.
  for (int i = 0; i < 600 && (!t.core->_cfm_dialog || gui->_speech_dialog.printing()); ++i) {
    open_waiting_question();
    t.live_frame();
  }
  ASSERT_NE(t.core->_cfm_dialog, nullptr);
  outgoing_packet().clear();
}

// A talk with the shopkeeper faced, opened with X, and the server's answer to it.
constexpr int keeper_id = 222;
void talk(Questions& t, const std::string& answer) {
  t.place(keeper_id, "keeper");
  t.ask_faced();
  ASSERT_EQ(_gui_::game_dialog::_id, 16);
  Questions::receive(answer);
  t.settle();
}
cpu_entity_menu& talk_menu() { return *_gui_::d.as<cpu_entity_menu>(); }
// The keys that reach a list's entry, which asks its question.
void choose(Questions& t, const key_frames& keys) {
  for (const auto& k : keys) t.live_frame(k);
  t.settle();
}
// After NO the talk goes on, the list where the question was asked open in the box of the given
// id with its entries; the talk has not ended as YES on a pet ends it.
std::function<void(Questions&)> talk_goes_on(int id, int entries) {
  return [=](Questions& t) {
    t.live_frames(10);
    EXPECT_EQ(_gui_::game_dialog::_id, id);
    EXPECT_FALSE(talk_menu()._cfm);
    EXPECT_TRUE(talk_menu()._matrix.running());
    EXPECT_EQ(talk_menu()._matrix.item_count(), entries);
    EXPECT_EQ(_gui_::screen::_id, 0);
  };
}

// A move offered when the player knows six: the offer's pages typed and turned with X, then the
// keys that reach the question.
menu_reward* offer_menu() { return _gui_::d.as<menu_reward>(); }
void move_offered(Questions& t, const key_frames& to_question) {
  using namespace move_bytes;
  Questions::receive(moves({"tackle", "growl", "ember", "spark", "slam", "bite"}) + offer("kick"));
  open_waiting_question();
  ASSERT_NE(offer_menu(), nullptr);
  const auto type = [&t] {
    for (int i = 0; i < 2000 && offer_menu()->_speech->printing(); ++i) t.live_frame();
  };
  for (int page = 0; page < 8 && offer_menu()->_speech->busy(); ++page) {
    t.live_frame();
    type();
    if (offer_menu()->_speech->busy()) t.live_frame({SDL_SCANCODE_X});
  }
  for (const auto& k : to_question) {
    t.live_frame(k);
    type();
  }
  ASSERT_TRUE(offer_menu()->_cfm_box);
  outgoing_packet().clear();
}
// The offer still runs, no answer sent, asking the given words with a box or showing the list.
std::function<void(Questions&)> offer_asks(const char* words, bool box) {
  return [=](Questions& t) {
    for (int i = 0; i < 2000 && offer_menu()->_speech->printing(); ++i) t.live_frame();
    EXPECT_EQ(_gui_::game_dialog::_id, 71);
    EXPECT_TRUE(offer_menu()->_running);
    EXPECT_STREQ(offer_menu()->_speech->_str, words);
    EXPECT_EQ(static_cast<bool>(offer_menu()->_cfm_box), box);
    EXPECT_EQ(offer_menu()->_matrix.running(), !box);
  };
}

// The board's note: LEAVE MESSAGE on the board faced opens the note screen over a fade, the note is
// typed on its keyboard and END asks to sign it.
void note_written(Questions& t) {
  toolkit::write_keyboard_images();
  t.place(29, "board");
  t.ask_faced();
  t.live_frame({SDL_SCANCODE_X});
  for (int i = 0; i < 120 && (_gui_::screen::_id != note_screen::id || screen_fader->_running); ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, note_screen::id);
  const auto key = [&t](SDL_Scancode k) { t.live_frame({k}); };
  keyboard_typing::type(note_screen::_ost, "HI", key);
  keyboard_typing::end(note_screen::_ost, key);
  ASSERT_NE(note_screen::_cfm, nullptr);
  outgoing_packet().clear();
}

// The item screen on the player's one item of the type, its menu opened with X and the action
// under the given keys chosen.
void item_chosen(Questions& t, char type, const key_frames& to_action) {
  Questions::receive(shop_bytes::item_list(3, 11, {10}, type, 2));
  _gui_::start_item_screen(false, cache._scratch_pad);
  t.live_frames(item_screen::opening_updates + 1);
  ASSERT_EQ(_gui_::screen::_id, item_screen::id);
  t.live_frame({SDL_SCANCODE_X});
  for (const auto& k : to_action) t.live_frame(k);
  ASSERT_TRUE(item_screen::_cfm_dialog);
  outgoing_packet().clear();
}
// NO leaves the item's menu open over the screen, the item in the pocket as it was.
void item_kept(Questions&) {
  EXPECT_FALSE(item_screen::_cfm_dialog);
  EXPECT_TRUE(item_screen::menu_open());
  ASSERT_EQ(cache._data._client_items.size(), 1u);
  EXPECT_EQ(cache._data._client_items[0]._stack, 2) << "nothing used";
}

// The contacts screen on one named contact, its menu opened with X and ERASE chosen.
void erase_chosen(Questions& t) {
  Questions::receive(keyword(4, 10) + byte(1) + i32(12) + i64(7) +
                     text("bob") + byte(0));
  _gui_::start_contact_screen(false, screen_hub::slot_table);
  // It takes keys once its opening has played.
  for (int i = 0; i < 600 && (screen_fader->_running || contact_screen::_timer != 0); ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, contact_screen::id);
  ASSERT_EQ(cache._data._contacts.size(), 1u);
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(contact_screen::_menu_dialog);
  for (int i = 0; i < 8 && contact_screen::_menu_dialog->get_item_id() != contact_screen::ERASE; ++i)
    t.live_frame({SDL_SCANCODE_DOWN});
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(contact_screen::_cfm_dialog);
  outgoing_packet().clear();
}

// The recycling screen on the player's one wearable, the box opened on it with X.
void recycle_chosen(Questions& t) {
  _gui_::start_recycle_screen(false, nullptr);
  Questions::receive(shop_bytes::item_list(4, 2, {10}, 6, 1) + shop_bytes::item_list(3, 11, {10}, 6, 1));
  for (int i = 0; i < 600 && (screen_fader->_running || i < 20); ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, recycle_screen::id);
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(recycle_screen::_cfm_box);
  outgoing_packet().clear();
}

// The naming screen of a new character, the name typed on its keyboard and END asking.
void name_entered(Questions& t) {
  toolkit::write_keyboard_images();
  screen_hub::slots[0][0] = 5;
  screen_hub::slots[0][1] = 2;
  _gui_::start_name_screen(false, screen_hub::slot_table);
  for (int i = 0; i < 120 && screen_fader->_running; ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, name_screen::id);
  const auto key = [&t](SDL_Scancode k) { t.live_frame({k}); };
  keyboard_typing::type(*name_screen::_on_screen_keyboard, "ANNA", key);
  keyboard_typing::end(*name_screen::_on_screen_keyboard, key);
  ASSERT_TRUE(name_screen::_cfm_dialog);
  outgoing_packet().clear();
}

// The new character's screen past its reveal, X asking whether the figure is the player.
void character_chosen(Questions& t) {
  _gui_::start_new_player_screen(false, nullptr);
  t.live_frames(new_character_screen::reveal_frames);
  for (int i = 0; i < 120 && screen_fader->_running; ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, new_character_screen::id);
  cache._data._client_prof._prod = 0;
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(new_character_screen::_cfm_dialog);
  outgoing_packet().clear();
}

// The title screen's longer menu: X opens the short one, ESC and BACKSPACE held past the frames it
// waits for add starting over and logging out, and the keys reach the entry that asks.
void title_entry_chosen(Questions& t, int entry) {
  cache._logged_in = true;
  player->_mask |= title_screen::character_bit;
  _gui_::start_title_screen_menu(false, screen_hub::slot_table);
  for (int i = 0; i < 120 && screen_fader->_running; ++i) t.live_frame();
  ASSERT_EQ(_gui_::screen::_id, title_screen::id);
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(title_screen::_matrix_dialog);
  t.hold({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, 4 * title_screen::extended_menu_frames,
         [] { return title_screen::_matrix_dialog->item_count() == 4; });
  t.live_frame();
  ASSERT_EQ(title_screen::_matrix_dialog->item_count(), 4);
  for (int i = 0; i < 4 && title_screen::_matrix_dialog->get_cursor_pos() != entry; ++i)
    t.live_frame({SDL_SCANCODE_DOWN});
  t.live_frame({SDL_SCANCODE_X});
  ASSERT_TRUE(title_screen::_cfm_dialog);
  outgoing_packet().clear();
}
// NO and Z return to the longer menu on the entry that asked: the character kept, still logged
// in, no screen to follow.
std::function<void(Questions&)> title_menu_back(int entry) {
  return [entry](Questions& t) {
    t.live_frames(10);
    EXPECT_EQ(_gui_::screen::_id, title_screen::id);
    EXPECT_FALSE(title_screen::_cfm_dialog || title_screen::_qck_dialog);
    ASSERT_TRUE(title_screen::_matrix_dialog);
    EXPECT_EQ(title_screen::_matrix_dialog->item_count(), 4);
    EXPECT_EQ(title_screen::_matrix_dialog->get_cursor_pos(), entry);
    EXPECT_EQ(_gui_::pending_screen, nullptr);
  };
}
void character_kept(Questions&) {
  EXPECT_TRUE(player->_mask & title_screen::character_bit);
  EXPECT_TRUE(cache._logged_in);
}

// The stories: the speeches the event player opens are written down on their way to the box.
std::vector<std::string> said;
void (*box_speech)(const char*, nvn_dir, char) = nullptr;
void write_down(const char* text, nvn_dir dir, char bitmask) {
  said.emplace_back(text);
  box_speech(text, dir, bitmask);
}
// A story with its tokens at their start, the speeches written down from here on.
void story_begins(std::initializer_list<int> tokens) {
  register_stories();
  world_tokens_content::init_tokens();
  for (int id : tokens) add_world_token_for_testing(id);
  said.clear();
  if (!box_speech) box_speech = std::exchange(gui_hooks.speech_open, write_down);
}
void end_story() {
  if (box_speech) gui_hooks.speech_open = std::exchange(box_speech, nullptr);
  for (const auto& token : world_tokens_content::_tokens) token->_status = 0;
  story_sequences = story_table();
  radio_guy_first = false;
  _do_once = 0;
}
// Frames until the story's question is asked and typed, every speech before it read with X.
void story_asks(Questions& t) {
  for (int i = 0; i < 20000 && (!t.core->_cfm_dialog || gui->_speech_dialog.printing()); ++i)
    t.live_frame(gui->_speech_dialog.running() && !gui->_speech_dialog.printing() && !t.core->_cfm_dialog
                     ? std::vector<SDL_Scancode>{SDL_SCANCODE_X}
                     : std::vector<SDL_Scancode>{});
  ASSERT_NE(t.core->_cfm_dialog, nullptr);
  said.clear();
  outgoing_packet().clear();
}
// Frames until the story has played out, each speech read with X.
void story_ends(Questions& t) {
  for (int i = 0; i < 20000 && (!events.empty() || gui->_speech_dialog.running() || t.core->_cfm_dialog); ++i)
    t.live_frame(gui->_speech_dialog.running() && !gui->_speech_dialog.printing()
                     ? std::vector<SDL_Scancode>{SDL_SCANCODE_X}
                     : std::vector<SDL_Scancode>{});
  t.live_frames(10);
}
unsigned short own_colour = 0;
// After NO the story says these speeches, sends these bytes, and ends.
std::function<void(Questions&)> story_says(std::vector<std::string> speeches, std::string bytes,
                                           std::function<void(Questions&)> kept = [](Questions&) {}) {
  return [=](Questions& t) {
    story_ends(t);
    EXPECT_EQ(said, speeches);
    EXPECT_EQ(Questions::sent(), bytes);
    kept(t);
  };
}

std::vector<question_case> cases() {
  using shop_bytes::money;
  // A screen's question: NO and Z send nothing and leave the screen open, as kept says.
  const auto screen_case = [](question q, std::function<void(Questions&)> ask, int screen,
                              std::function<void(Questions&)> kept) {
    return question_case{.asked = q,
                         .ask = std::move(ask),
                         .no = list_no,
                         .sent = "",
                         .left = [](Questions&) {},
                         .open = [screen, kept](Questions& t) {
                           t.live_frames(20);
                           EXPECT_EQ(_gui_::screen::_id, screen);
                           kept(t);
                         }};
  };
  // The item's type gives its menu one action, which X chooses.
  const auto item_case = [screen_case](question q, char type) {
    return screen_case(q, [type](Questions& t) { item_chosen(t, type, {{SDL_SCANCODE_X}}); }, item_screen::id,
                       item_kept);
  };
  const auto shop_case = [](question q, key_frames to_list, std::string list, int id) {
    return question_case{.asked = q,
                         .ask = [=](Questions& t) {
                           talk(t, keyword(8, 3));
                           choose(t, to_list);
                           Questions::receive(money(1000) + list);
                           t.settle();
                           choose(t, {{SDL_SCANCODE_X}});
                           ASSERT_TRUE(talk_menu()._cfm);
                           outgoing_packet().clear();
                         },
                         .no = list_no,
                         .sent = "",
                         .left = [](Questions&) { EXPECT_EQ(cache._data._money, 1000); },
                         .open = talk_goes_on(id, 4)};
  };
  // The pet keepers' lists: NO hands no pet over, and the pet stays where it was.
  const std::string breeder = keyword(8, 4) + field(std::string(8, '\0'));
  const std::string caretaker = keyword(8, 5) + field(std::string(8, '\0'));
  const auto pet_case = [](question q, int status, std::string list, key_frames to_entry, int entries) {
    return question_case{.asked = q,
                         .ask = [=](Questions& t) {
                           cache._data._pet_status = status;
                           talk(t, list);
                           choose(t, to_entry);
                           ASSERT_TRUE(talk_menu()._cfm);
                           outgoing_packet().clear();
                         },
                         .no = list_no,
                         .sent = "",
                         .left = [status](Questions&) { EXPECT_EQ(cache._data._pet_status, status); },
                         .open = talk_goes_on(16, entries)};
  };
  const auto trap_case = [](question q, int prod) {
    return question_case{q, [prod](Questions& t) {
                           t.place(prod);
                           t.ask_faced();
                           ASSERT_EQ(_gui_::game_dialog::_id, prod == 64 || prod == 65 ? 45 : 44);
                         },
                         list_no, "",
                         [prod](Questions& t) {
                           t.live_frames(120);
                           trap_still_stands(t, prod);
                         }};
  };
  const auto title_case = [](question q, int entry) {
    return question_case{.asked = q,
                         .ask = [entry](Questions& t) { title_entry_chosen(t, entry); },
                         .no = {{SDL_SCANCODE_X}},
                         .sent = "",
                         .left = character_kept,
                         .open = title_menu_back(entry)};
  };
  const auto tree_case = [](question q, int state) {
    return question_case{q, [state](Questions& t) {
                           t.place(40, "tree");
                           t.tree().set_opr(static_cast<char>(state));
                           t.live_frame();  // the world shows the state before X
                           t.ask_faced();
                           ASSERT_EQ(_gui_::game_dialog::_id, 45);
                         },
                         list_no, "",
                         [state](Questions& t) {
                           t.live_frames(10);
                           EXPECT_EQ(t.tree().fruit_spawn._state, state);
                         }};
  };
  const auto object_case = [](question q, int prod, key_frames no) {
    return question_case{q, [prod](Questions& t) {
                           t.place(prod);
                           t.ask_faced();
                           ASSERT_NE(_gui_::game_dialog::_id, 0);
                         },
                         no, "", nothing_opens};
  };
  return {
      // The server's question answers NO with its id; Z closes the box unanswered, as the talk's
      // action boxes close. The talk goes on with an empty page, no list.
      question_case{.asked = question::talk_question,
                    .ask =
                        [](Questions& t) {
                          talk(t, keyword(8, 1) + byte(2) + i32(77) + text("Ready?"));
                          ASSERT_TRUE(talk_menu()._cfm);
                          outgoing_packet().clear();
                        },
                    .no = list_no,
                    .sent = hex("03 08 0A 00 04 4D 00 00 00 01 00"),
                    .left = [](Questions&) {},
                    .open =
                        [](Questions& t) {
                          t.live_frames(10);
                          EXPECT_EQ(_gui_::game_dialog::_id, 16);
                          EXPECT_FALSE(talk_menu()._cfm);
                        },
                    .z_sent = ""},
      // The move offered: NO asks whether to stop learning, and Z on any of its boxes returns to
      // the list of known moves; NO on the two others returns to the list. No answer is sent.
      question_case{.asked = question::learn_move,
                    .ask = [](Questions& t) { move_offered(t, {}); },
                    .no = list_no,
                    .sent = "",
                    .left = [](Questions&) {},
                    .open = offer_asks("Stop learning\nKICK?", true),
                    .z_open = offer_asks("Choose move.", false)},
      question_case{.asked = question::stop_learning,
                    .ask = [](Questions& t) { move_offered(t, list_no); },
                    .no = list_no,
                    .sent = "",
                    .left = [](Questions&) {},
                    .open = offer_asks("Choose move.", false)},
      question_case{.asked = question::delete_move,
                    .ask = [](Questions& t) { move_offered(t, {{SDL_SCANCODE_X}, {SDL_SCANCODE_X}}); },
                    .no = list_no,
                    .sent = "",
                    .left = [](Questions&) {},
                    .open = offer_asks("Choose move.", false)},
      // BACK on the note, and Z, return to its keyboard with the note kept; nothing is sent.
      screen_case(question::sign_note, note_written, note_screen::id,
                  [](Questions&) {
                    EXPECT_STREQ(input_str, "HI");
                    EXPECT_EQ(note_screen::_cfm, nullptr);
                    EXPECT_FALSE(note_screen::_completed);
                    EXPECT_EQ(_gui_::game_dialog::_id, 15) << "the board's menu stays under the note";
                  }),
      // The item screen's USE, SPORT and TOSS: NO and Z return to the item's menu, nothing sent.
      item_case(question::use_item, 2),
      item_case(question::sport_item, 6),
      item_case(question::toss_item, 1),
      // NO and Z on removing a contact return to its menu, the contact kept and nothing sent.
      screen_case(question::remove_contact, erase_chosen, contact_screen::id,
                  [](Questions&) {
                    EXPECT_EQ(cache._data._contacts.size(), 1u);
                    EXPECT_FALSE(contact_screen::_cfm_dialog);
                    EXPECT_TRUE(contact_screen::_menu_dialog);
                  }),
      // NO on recycling leaves the whole screen for the world, Z only closes the box; the
      // wearable is kept and nothing is sent.
      question_case{.asked = question::recycle_item,
                    .ask = recycle_chosen,
                    .no = list_no,
                    .sent = "",
                    .left = [](Questions&) { EXPECT_EQ(cache._data._client_items.size(), 1u); },
                    .open =
                        [](Questions& t) {
                          EXPECT_EQ(_gui_::screen::_id, 0);
                          EXPECT_TRUE(screen_fader->_running) << "the world fades in";
                          EXPECT_FALSE(recycle_screen::_cfm_box);
                          t.live_frames(120);
                          EXPECT_EQ(_gui_::pending_screen, nullptr);
                        },
                    .z_open =
                        [](Questions& t) {
                          t.live_frames(10);
                          EXPECT_EQ(_gui_::screen::_id, recycle_screen::id);
                          EXPECT_FALSE(recycle_screen::_cfm_box);
                        }},
      // NO and Z on the name return to the keyboard with the name kept: nothing stored or sent.
      screen_case(question::confirm_name, name_entered, name_screen::id,
                  [](Questions&) {
                    EXPECT_STREQ(input_str, "ANNA");
                    EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog);
                    EXPECT_TRUE(events.empty()) << "no character is sent";
                  }),
      // NO and Z on the new character return to its choices: nothing recorded, no fade begun.
      screen_case(question::confirm_character, character_chosen, new_character_screen::id,
                  [](Questions&) {
                    EXPECT_EQ(cache._data._client_prof._prod, 0);
                    EXPECT_FALSE(new_character_screen::_cfm_dialog || new_character_screen::_qck_dialog);
                    EXPECT_EQ(cache._color_swap, 0);
                    EXPECT_TRUE(events.empty()) << "no introduction starts";
                  }),
      // Starting over and logging out: NO and Z send nothing, the character is kept and the player
      // stays logged in, back in the longer menu. Their box opens on NO, which X answers.
      title_case(question::start_over, 2),
      title_case(question::logout, 3),
      // The grandmother's question: NO explains stamina before her last words; both answers
      // complete her token, and only NO says the pages.
      question_case{question::familiar_with_stamina,
                    [](Questions& t) {
                      story_begins({3});
                      position(t.own->_usci, 32, 128);
                      ASSERT_EQ(activate_map_world_token(3), 1);
                      story_asks(t);
                    },
                    list_no, "",
                    story_says({"SP stand for\nstamina points.\x03If your stamina\npoints hits zero,\x03you'll tumble."
                                "\x03" "After a tumble,\x03you will wake up\nat the nearest\nREST HOME.\x03Just a "
                                "heads-up,\x03you'll lose some\nof your funds.\n",
                                "Rest upstairs\nwhenever you like.\x03PROF.VARNI waits\nacross the street.\x03"},
                               keyword(3, 9) + i32(3)),
                    false},
      // The professor's chip: NO asks to think it over; no chip is taken, the player keeps his
      // colours and the lab's tokens stay open.
      question_case{question::take_zav_chip,
                    [](Questions& t) {
                      story_begins({6, 7});
                      world->add_entity(40, 208, "prof", 96, 96);
                      for (int i = 0; i < 3; ++i) world->add_entity(50 + i, 53, "chip", 32 + 16 * i, 64);
                      own_colour = t.own->_sprite._root_colors[1];
                      tutorial_zav_lab_pt2(2);
                      story_asks(t);
                    },
                    list_no, "",
                    story_says({"Consider it\nthoroughly.\x02Your ZAV CHIP is\nimportant.\x02"}, "",
                               [](Questions& t) {
                                 for (int i = 0; i < 3; ++i) EXPECT_NE(get_entity(50 + i), nullptr) << "chip " << i;
                                 EXPECT_NE(get_player_world_token(6), nullptr);
                                 EXPECT_NE(get_player_world_token(7), nullptr);
                                 EXPECT_EQ(t.own->_sprite._root_colors[1], own_colour) << "no new colour";
                               }),
                    false},
      // The scientist's fruit: NO is met with regret, and nothing is sent.
      question_case{question::have_fruit,
                    [](Questions& t) {
                      story_begins({});
                      _do_once = 2;
                      check_entity_triggers(world->add_entity(42, 209, "scientist", 48, 32).get());
                      story_asks(t);
                    },
                    list_no, "", story_says({"Too bad!"}, ""), false},
      // The radio man: NO is told how the radios work, and nothing is sent.
      question_case{question::heard_of_radios,
                    [](Questions& t) {
                      story_begins({});
                      check_entity_triggers(world->add_entity(40, 312312, "radio", 48, 32).get());
                      story_asks(t);
                    },
                    list_no, "",
                    story_says({"The frequency you\ntune decides\x03who you meet.\x03" "Every guest room\nhas such a radio."},
                               ""),
                    false},
      shop_case(question::buy_item, {{SDL_SCANCODE_X}}, shop_bytes::goods({50, 120, 500}), 61),
      shop_case(question::sell_item, {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}},
                shop_bytes::item_list(3, 11, {10, 20, 30}), 62),
      pet_case(question::adopt_pet, 0, breeder, {{SDL_SCANCODE_X}}, 2),
      pet_case(question::leave_pet, 1, caretaker, {{SDL_SCANCODE_X}}, 3),
      pet_case(question::get_pet, 2, caretaker, {{SDL_SCANCODE_X}}, 3),
      pet_case(question::release_pet, 2, caretaker, {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}, 3),
      object_case(question::rest_in_bed, 15, list_no),
      object_case(question::use_radio, 19, {{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}),
      object_case(question::use_elevator, 28, list_no),
      object_case(question::leave_message, 29, list_no),
      question_case{question::trade_invitation, [](Questions& t) { invited(t, 10); }, list_no, "", nothing_opens,
                    false},
      question_case{question::spar_invitation, [](Questions& t) { invited(t, 14); }, list_no, "", nothing_opens,
                    false},
      trap_case(question::break_rock, 60),
      trap_case(question::use_slide, 63),
      trap_case(question::use_force, 64),
      trap_case(question::use_key, 65),
      // The cart stands on a track that YES would drive it along.
      question_case{question::use_cart,
                    [](Questions& t) {
                      t.fixture->layout.rect(track_point, 0, "a000", 48, 32, 1, 1);
                      t.fixture->layout.rect(track_point, 0, "a1", 48, 96, 1, 1);
                      t.place(69);
                      t.ask_faced();
                      ASSERT_EQ(_gui_::game_dialog::_id, 44);
                    },
                    list_no, "",
                    [](Questions& t) {
                      t.live_frames(120);
                      trap_still_stands(t, 69);
                      EXPECT_TRUE(t.trap()._points.empty()) << "the cart has read no track";
                      EXPECT_EQ(t.trap()._dir, nvn_dir::DOWN) << "the cart has not turned for a rider";
                    }},
      tree_case(question::plant_seed, 55),
      tree_case(question::pluck_fruit, 58),
      question_case{question::pick_up_item,
                    [](Questions& t) {
                      t.place(51, "bag");
                      t.ask_faced();
                      ASSERT_EQ(_gui_::game_dialog::_id, trap_entity_menu::item_box_id);
                    },
                    list_no, "",
                    [](Questions& t) {
                      t.live_frames(10);
                      EXPECT_EQ(world->_entities.size(), 2u) << "the bag still lies there";
                    }},
  };
}

// One case answered by the keys: what is open, the bytes sent and what the world keeps. Where Z
// keeps the question, it is still asked after Z, with nothing sent, and NO then answers it.
void answer(Questions& t, const question_case& c, bool z) {
  const key_frames pressed = z ? key_frames{{SDL_SCANCODE_Z}} : c.no;
  c.ask(t);
  if (testing::Test::HasFatalFailure()) return;
  for (const auto& k : pressed) t.live_frame(k);
  if (z && !c.z_backs_out) {
    t.live_frames(10);
    EXPECT_NE(t.core->_cfm_dialog, nullptr) << "Z keeps the question";
    EXPECT_EQ(Questions::sent(), "");
    nothing_opens(t);
    for (const auto& k : c.no) t.live_frame(k);
  }
  t.live_frame();
  EXPECT_EQ(Questions::sent(), z && c.z_sent ? *c.z_sent : c.sent);
  c.left(t);
  if (z && c.z_open) return c.z_open(t);
  if (c.open) return c.open(t);
  t.expect_closed_and_free();
  // The keys are the player's again: he turns.
  t.live_frame({SDL_SCANCODE_UP});
  EXPECT_EQ(t.own->_dir, nvn_dir::UP);
}

TEST_F(Questions, EachAnsweredNoOrLeftWithZLeavesWhatItsNoLeaves) {
  for (const question_case& c : cases()) {
    for (const bool z : {false, true}) {
      SCOPED_TRACE(testing::Message() << "question " << static_cast<int>(c.asked) << ", "
                                      << (z ? "Z" : "NO"));
      TearDown();
      SetUp();
      answer(*this, c, z);
    }
  }
}

// Every question of the program's list has one case in the table.
TEST(QuestionsTable, EveryQuestionHasACase) {
  std::set<question> cased;
  for (const question_case& c : cases())
    EXPECT_TRUE(cased.insert(c.asked).second) << "two cases for question " << static_cast<int>(c.asked);
  for (int q = 0; q < static_cast<int>(question::count); ++q)
    EXPECT_TRUE(cased.count(static_cast<question>(q))) << "question " << q << " has no case in the table";
}

// The checks above can see YES: on the rock it crumbles, on the cart the player rides away along
// the track.
TEST_F(Questions, YesOnTheRockAndTheCartDoesWhatTheirNoMustNot) {
  place(60);
  ask_faced();
  live_frame({SDL_SCANCODE_X});
  live_frames(120);
  EXPECT_EQ(trap()._mask[0], 0);
  EXPECT_EQ(trap()._crop_rect._w, 0);

  TearDown();
  SetUp();
  fixture->layout.rect(track_point, 0, "a000", 48, 32, 1, 1);
  fixture->layout.rect(track_point, 0, "a1", 48, 96, 1, 1);
  place(69);
  ask_faced();
  live_frame({SDL_SCANCODE_X});
  EXPECT_EQ(own->get_master(), object.get());
  live_frames(120);
  EXPECT_NE(trap()._target_rect._y, 32);
}

}  // namespace GLIMMERKIN_TEST_FILE
