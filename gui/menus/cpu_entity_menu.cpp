/*
 * Runs a talk with a computer-controlled entity: its speech, the lists it offers and the box that
 * confirms a choice. The constructor turns the two to each other and tells the server, whose
 * answers arrive through the table filled in register_cpu_entity_menu() and open a list, a
 * question or a text. Each frame, input() serves the speech first, then the box, then the list,
 * and a confirmed choice becomes a packet. The id in _gui_::game_dialog says which stage the talk
 * is in, and exit() sets it to 0, after which late answers are ignored.
 */
#include "gui/menus/cpu_entity_menu.h"

#include <cstdio>
#include <cstring>

#include "content/fallback_dialog_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/loaded_world.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/messages/interface_messages.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/components/number_text.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "gui/questions.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "norvane/core/nvl_coord.h"

namespace {

constexpr int amount_letters = 6;  // from x 8 to the box's frame

// The cursor of the shop's first list, remembered as BUY or SELL leaves it and restored by BACK.
int pppp = 0;

constexpr char keep_balloon = speech_dialog::flag_keep_balloon;
constexpr char server_text = 0x3A;
constexpr char question_text = 0x3E;
constexpr char passage_text = 0x7A;
constexpr char first_list_flags = dialog_matrix::flag_wrap | dialog_matrix::flag_narrow;
constexpr char item_list_flags = dialog_matrix::flag_reset | dialog_matrix::flag_wrap | dialog_matrix::flag_back;
const __nvn_rect<int> first_list_rect = {104, 56, 56, 40};
// Wide enough for every letter of their longest entries: ÅTERVINN, CANCEL and RELEASE.
const __nvn_rect<int> recycle_list_rect = {72, 56, 88, 40};
const __nvn_rect<int> item_list_rect = {64, 0, 96, 96};
const __nvn_rect<int> action_rect = {104, 64, 56, 32};

constexpr char help_to_buy[] = "Need help to buy?";
constexpr char help_to_sell[] = "Need help to sell?";

// The keyword goes first and the entity's number after it; whatever a caller adds, such as a place
// in the list, follows both.
void send(const netmsg_keyword& keyword, int usci) {
  outgoing_packet() += keyword;
  outgoing_packet() += usci;
}

// A list holds at most 19 items and BACK.
int offered(const std::vector<item>& items) {
  // One place of the capacity is kept for BACK. What does not fit is cut from the end, so the
  // places of the items listed stay the same as in the vector.
  const size_t most = dialog_matrix::capacity - 1;
  return static_cast<int>(items.size() < most ? items.size() : most);
}

// The menu in the slot, while the slot holds it and a talk runs there: a late answer after the talk
// has ended opens nothing.
cpu_entity_menu* in_talk(void* menu) {
  // exit() clears the id but leaves the object in the slot, so the slot's kind alone would still
  // let a late answer in.
  const int id = _gui_::game_dialog::_id;
  const bool talking = id == cpu_entity_menu::talk_id || id == cpu_entity_menu::buy_id || id == cpu_entity_menu::sell_id;
  return talking ? static_cast<cpu_entity_menu*>(menu) : nullptr;
}

}  // namespace

// Index 1 is the upper pair and index 0 the lower: title1 stands at the top with its number below
// it, then title0 with its own. For a purchase that puts COST above BANK.
currency_box::currency_box(const char* title0, int value0, const char* title1, int value1)
    : _rect1({0, 0, 64, 40}) {
  static constexpr unsigned short blank[4] = {};
  static const __nvn_rect<int> fills[3] = {{16, 0, 32, 8}, {8, 8, 8, 8}, {8, 24, 8, 8}};
  for (int i = 0; i < 3; ++i) _white[i] = make_animatron("pixels.bmp", 0, blank, {0, 0, 1, 1}, fills[i]);
  _title[1] = text_graphic(1, 16, 0, 0, title1);
  _title[0] = text_graphic(1, 16, 16, 0, title0);
  _number[1] = text_graphic(1, offset, 8, 0, "");
  _number[0] = text_graphic(1, offset, 24, 0, "");
  for (text_graphic& n : _number) {
    n.set_color(static_cast<unsigned short>(63999));
    n.set_box(_rect1.inside());
  }
  set_value(0, value0);
  set_value(1, value1);
}

// The number is kept beside its text because draw() needs its sign: a negative value hides the
// digits while the title stays.
void currency_box::set_value(int i, int value) {
  _value[i] = value;
  char digits[16];
  number_text(digits, sizeof digits, "$", value, amount_letters);
  _number[i].set_str(digits);
}

// Writes the lower number, where refresh_amounts() puts the player's money; set_budre writes the
// upper one, the price of the entry under the cursor.
void currency_box::set_cost(int value) { set_value(0, value); }
void currency_box::set_budre(int value) { set_value(1, value); }

void currency_box::draw() {
  _rect1.draw(0, 0, cache._dialog_color);
  for (animatron& fill : _white) fill.draw(0, 0);
  for (int i = 0; i < 2; ++i) {
    _title[i].draw(0, 0, cache._dialog_color);
    if (_value[i] >= 0) _number[i].draw();
  }
}

// With a null entity only the speech box opens: nobody turns, nothing is sent and nothing is held.
cpu_entity_menu::cpu_entity_menu(speech_dialog* speech, entity* e) : _speech(speech) {
  pppp = 0;
  if (e) {
    // A weak reference, so the talk does not keep an entity alive that leaves the level. Whoever
    // uses it locks it first and does nothing if it is gone.
    _entity = e->weak_from_this();
    _usci = e->_usci;
    // Remembered before the two turn to each other, so the end of the talk turns it back.
    _previous_dir = e->_dir;
    if (entity* self = local_player_entity()) {
      self->interact(e);
      e->interact(self);
    }
    send(NETMSG_I_ENTITY_DO_INTERACTION, _usci);
  }
  open_speech(2, "", keep_balloon);
  update_dir();
  if (!e) return;
  // The talk's hold, through his holder, gives back only its own bit as it found it. A figure that
  // something else holds stands still already and stays with that holder.
  if (e->_hold._by == holder::none) {
    take_hold(*e, holder::talk);
    hold_mark(*e, 2, talk_mask_bit, true);
  }
  // The sleep is asked for before the release, so the entity is let go only after it. The release
  // names holder::talk, the same holder as the hold taken above.
  epq::sleep(talk_mask_frames);
  epq::let_go_entity(_usci, holder::talk);
}

// The direction runs from the entity to the player, so it is the entity that turns. Without either
// of them nothing changes.
void cpu_entity_menu::update_dir() {
  const std::shared_ptr<entity> e = _entity.lock();
  entity* self = local_player_entity();
  if (!e || !self) return;
  const __nvn_rect<int> from = e->get_rect(), to = self->get_rect();
  e->update_dir(nvl::coord::coordinates_to_dir({from._x, from._y}, {to._x, to._y}));
}

// NONE means there is no direction to return to. The remembered one is not cleared, so a second
// call sets the same direction again.
void cpu_entity_menu::restore_direction() {
  const std::shared_ptr<entity> e = _entity.lock();
  if (e && _previous_dir != nvn_dir::NONE) e->update_dir(_previous_dir);
}

// While events wait or the speech is at work, input() gives the list and the box no keys and
// draw() does not show them, so the player can't choose from something he doesn't see.
bool cpu_entity_menu::busy() const { return !events.empty() || _speech->busy(); }

// Compares with the entry under the cursor, which is the one the box asks about. A price equal to
// the money passes: 50 in the bank buys an item for 50.
bool cpu_entity_menu::can_afford() const { return cache._data._money >= _matrix.get_item()._item._price; }

// Reads three entries, so the array behind items must have as many; load_adopt(), which has two,
// builds its list itself. The caller sets the cursor and looks after an open box afterwards.
void cpu_entity_menu::first_list(const char* speech, const dialog_matrix_item* items, __nvn_rect<int> rect) {
  epq::dialog_speech(speech, keep_balloon);
  _matrix.reset();
  _matrix.start_matrix(items, 3, first_list_flags);
  _matrix.build_dialog(rect);
}

void cpu_entity_menu::open_butik_dialog() {
  _gui_::game_dialog::_id = talk_id;
  const dialog_matrix_item items[3] = {{BUY, label(buy_label)}, {SELL, label(sell_label)}, {BACK, label(back_label)}};
  first_list("How can I help\nyou?", items, first_list_rect);
  // Comes after the list is built, since the position belongs to the new list. A player who went
  // into SELL and came back finds the cursor on SELL again.
  _matrix.set_cursor_pos(pppp);
  keep_box_on_entry();
}

void cpu_entity_menu::load_recycle() {
  _gui_::game_dialog::_id = talk_id;
  // The middle entry keeps the code SELL under another label, so choose() treats recycling as
  // selling.
  const dialog_matrix_item items[3] = {{BUY, label(buy_label)}, {SELL, label(recycle_label)}, {BACK, label(back_label)}};
  first_list("Buy or sell, just ask!", items, recycle_list_rect);
  _matrix.set_cursor_pos(0);
  keep_box_on_entry();
}

void cpu_entity_menu::load_adopt() {
  open_currency_window("", 0, "", 0);
  epq::dialog_speech("Woof woof!", keep_balloon);
  _matrix.reset();
  const dialog_matrix_item items[2] = {{ADOPT, "ADOPT"}, {BACK, "CANCEL"}};
  _matrix.start_matrix(items, 2, first_list_flags);
  _matrix.build_dialog({88, 64, 72, 32});
  keep_box_on_entry();
}

void cpu_entity_menu::load_caretaker() {
  const int status = cache._data._pet_status;
  const dialog_matrix_item with_player[3] = {{LEAVE, "LEAVE"}, {RELEASE, "RELEASE"}, {BACK, "CANCEL"}};
  const dialog_matrix_item in_care[3] = {{GET, "GET"}, {RELEASE, "RELEASE"}, {BACK, "CANCEL"}};
  const dialog_matrix_item blank[3] = {{1, ""}, {1, ""}, {1, ""}};
  // A status of 1 offers to leave the pet and 2 to fetch it; with any other value the list has
  // three entries without words.
  first_list("WOF WOF!", status == 1 ? with_player : status == 2 ? in_care : blank, {80, 56, 80, 40});
  keep_box_on_entry();
}

// Takes one of three shapes: type 2 is a question with a YES/NO box, a dialogue without a passage
// is a single text, and one with a passage is a text, an item and a closing text.
void cpu_entity_menu::load_remote_dialog(const special_dialog& d) {
  _gui_::game_dialog::_id = talk_id;
  if (d.type == 2) {
    // Kept because answer_question() has to send it back with the answer.
    _wt_cfm_id = d.question_id;
    // The question belongs to no list entry, so the one remembered from an earlier box is dropped.
    _box_entry = kept_entry();
    // The box is made before its text is spoken, but draw() and input() pass it over while busy(),
    // so it shows and takes keys only when the text is done.
    _cfm.reset(make_question_box(question::talk_question, YES_ANSWER, NO_ANSWER, action_rect));
    epq::dialog_speech(d.text, question_text);
    return;
  }
  if (!d.has_passage) {
    epq::dialog_speech(d.text, server_text);
    return;
  }
  epq::dialog_speech(d.text, passage_text);
  // Each wait holds back the next part until the speech before it has closed, so the three parts
  // come one after the other.
  epq::wait_for_speech_to_close();
  queue_item_passage(static_cast<signed char>(d.pocket), d.item_name);
  epq::wait_for_speech_to_close();
  epq::dialog_speech(d.rest, server_text);
}

void cpu_entity_menu::load_default_interaction(int prod, int mood) {
  // Turned back first, so that the same character talked to again keeps its own way to return to.
  restore_direction();
  entity* self = local_player_entity();
  const std::shared_ptr<entity> other = self ? self->_other.lock() : nullptr;
  // The talk moves to whomever the player now faces, which need not be the entity it began with;
  // the direction to return to is taken from that one.
  _entity = other;
  _previous_dir = other ? other->_dir : nvn_dir();
  // A prod of 0 is replaced by the entity's own number, if there is an entity.
  if (prod == 0 && other) prod = other->_prod;
  update_dir();
  epq::dialog_speech(fallback_dialog_content::get_dialog(prod, mood, world ? world->get_tod() : 0), server_text);
  epq::wait_for_final_speech_letter();
}

void cpu_entity_menu::open_challenge_match_dialog(const char* words) {
  epq::dialog_speech(words);
  epq::wait_for_final_speech_letter();
}

// Runs at least twice for one visit: choose() opens it with no goods as soon as BUY is pressed,
// and the server's answer fills it.
void cpu_entity_menu::open_buy_dialog(const std::vector<item>& items) {
  _gui_::game_dialog::_id = buy_id;
  // The text in the speech box tells whether this is the first opening. If it is already the
  // greeting, the words are not spoken again and the amounts stay; refuse_purchase() empties the
  // text on purpose to get both anew.
  if (std::strcmp(_speech->_str, help_to_buy) != 0) {
    epq::dialog_speech(help_to_buy, keep_balloon);
    open_currency_window("BANK", 0, "COST", items.empty() ? 0 : items.front()._coin_type);
  }
  dialog_matrix_item entries[dialog_matrix::capacity];
  const int n = offered(items);
  for (int i = 0; i < n; ++i) entries[i] = dialog_matrix_item(GOOD, items[i]);
  _matrix.start_matrix(entries, n, item_list_flags);
  _matrix.build_dialog(item_list_rect);
  keep_box_on_entry();
}

void cpu_entity_menu::open_sell_dialog(const std::vector<item>& items) {
  _gui_::game_dialog::_id = sell_id;
  if (std::strcmp(_speech->_str, help_to_sell) != 0) {
    epq::dialog_speech(help_to_sell, keep_balloon);
    open_currency_window("BANK", 0, "TAKE", 0);
  }
  dialog_matrix_item entries[dialog_matrix::capacity];
  const int n = offered(items);
  for (int i = 0; i < n; ++i) {
    // Only the number and the name are copied. The other fields keep the defaults of a new item,
    // so the list shows nothing else of what the player owns.
    item named;
    named._usci = items[i]._usci;
    std::memcpy(named._name, items[i]._name, sizeof named._name);
    entries[i] = dialog_matrix_item(OWN_ITEM, named);
  }
  _matrix.start_matrix(entries, n, item_list_flags);
  _matrix.build_dialog(item_list_rect);
  keep_box_on_entry();
}

// Whatever list has just replaced the one under the box: the first list, a pet list, goods or the
// player's items.
void cpu_entity_menu::keep_box_on_entry() {
  // A list may be replaced while the box still asks about an entry of the old one. The purchase
  // and the sale send the cursor's place, so the cursor must follow the entry: if the item asked
  // about stood at 2 and now stands at 0, the cursor goes to 0. If it is gone, the box closes, so
  // that X can't act on another item.
  if (!_cfm) return;
  const int at = _matrix.find(_box_entry);
  if (at < 0) return _cfm.reset();
  _matrix.set_cursor_pos(at);
}

void cpu_entity_menu::open_currency_window(const char* title0, int value0, const char* title1, int value1) {
  _curreny_dialog = std::make_unique<currency_box>(title0, value0, title1, value1);
}

// Only the buying and selling lists are kept up to date, from the entry under the cursor and the
// player's present money. A price of 0, as for an entry without one, becomes -1, which hides the
// number.
void cpu_entity_menu::refresh_amounts() {
  const int id = _gui_::game_dialog::_id;
  if ((id != buy_id && id != sell_id) || !_curreny_dialog) return;
  const int price = _matrix.get_item()._item._price;
  _curreny_dialog->set_budre(price != 0 ? price : -1);
  _curreny_dialog->set_cost(cache._data._money);
}

// Remembers the entry under the cursor for keep_box_on_entry(). The box gets two codes, the action
// for one answer and CLOSE_ACTION for the other, and act() takes whichever is chosen.
void cpu_entity_menu::button_down_item_list(question asked, int code) {
  _box_entry = _matrix.kept_at(_matrix.get_cursor_pos());
  _cfm.reset(make_question_box(asked, code, CLOSE_ACTION, action_rect));
}

// The box takes the frame while it types, holds a bell's lock or turns or closes a page with X, as
// in the world: its lock counts from the first frame, and the X that closes a text chooses nothing.
void cpu_entity_menu::input() {
  if (_speech->running() && _speech->input()) {
    // The last text has closed and no list stands under it, so nothing is left to choose and the
    // talk ends.
    if (!_speech->running() && !_matrix.running()) exit();
    return;
  }
  refresh_amounts();
  if (busy()) return;
  // An open box takes the keys from the list, so the cursor can't leave the entry being asked
  // about.
  if (_cfm) return action_input();
  list_input();
}

void cpu_entity_menu::list_input() {
  // The list may close itself on BACK, and then choose() is passed by and the talk ends here.
  // While it runs, every frame's code goes to choose(), which ignores those it doesn't know.
  const int code = _matrix.input();
  if (_matrix.running())
    choose(code);
  else if (code == BACK)
    exit();
}

void cpu_entity_menu::choose(int code) {
  switch (code) {
    case BUY:
      pppp = _matrix.get_cursor_pos();
      outgoing_packet() += NETMSG_I_GET_CURRENCY;
      send(NETMSG_I_GET_NPC_ITEMS, _usci);
      // Opened empty, without waiting for the answer, so the player sees at once that his choice
      // was taken.
      return open_buy_dialog({});
    case SELL:
      pppp = _matrix.get_cursor_pos();
      outgoing_packet() += NETMSG_I_GET_CURRENCY;
      outgoing_packet() += NETMSG_I_GET_INVENTORY;
      // Shows the items known now, while the request just sent brings the present ones;
      // open_sell_list then replaces the list.
      return open_sell_dialog(cache._data._client_items);
    case GOOD: return button_down_item_list(question::buy_item, BUY_ACTION);
    case OWN_ITEM: return button_down_item_list(question::sell_item, SELL_ACTION);
    case ADOPT: return button_down_item_list(question::adopt_pet, ADOPT_ACTION);
    case LEAVE: return button_down_item_list(question::leave_pet, LEAVE_ACTION);
    case GET: return button_down_item_list(question::get_pet, GET_ACTION);
    case RELEASE: return button_down_item_list(question::release_pet, RELEASE_ACTION);
    // In the first list BACK ends the talk; from goods or items it goes up one step.
    case BACK: return _gui_::game_dialog::_id == talk_id ? exit() : return_to_base_dialog();
    default: return;
  }
}

// X first, then Z, then the two directions: only the first pressed acts.
void cpu_entity_menu::action_input() {
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return act(_cfm->get_func());
  // Closes the box without going through act(), so nothing is sent and the list below has the keys
  // again.
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return _cfm.reset();
  if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) return _cfm->nav(nvn_dir::UP);
  if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) _cfm->nav(nvn_dir::DOWN);
}

void cpu_entity_menu::act(int code) {
  switch (code) {
    case BUY_ACTION:
      if (can_afford()) {
        send(NETMSG_I_BUY_ITEM, _usci);
        // The item is named by its place in the list, not by its number. Entry i is made from
        // items[i], so the list must not be sorted or filtered on its way to the screen. The box
        // closes but the list stays open for another purchase.
        outgoing_packet() += static_cast<char>(_matrix.get_cursor_pos());
      } else {
        refuse_purchase();
      }
      return _cfm.reset();
    case SELL_ACTION:
      send(NETMSG_I_SELL_ITEM, _usci);
      outgoing_packet() += static_cast<char>(_matrix.get_cursor_pos());
      return _cfm.reset();
    case CLOSE_ACTION: return _cfm.reset();
    case ADOPT_ACTION: return send_pet(NETMSG_I_BUY_PET);
    case GET_ACTION: return send_pet(NETMSG_I_RETRIEVE_PET);
    case LEAVE_ACTION: return send_pet(NETMSG_I_TURN_IN_PET);
    case RELEASE_ACTION: return send_pet(NETMSG_I_RELEASE_PET);
    case YES_ANSWER: return answer_question(1);
    case NO_ANSWER: return answer_question(0);
    default: return;
  }
}

// Nothing is sent: the player hears why, and the goods last received are listed again.
void cpu_entity_menu::refuse_purchase() {
  epq::dialog_speech("Your bank won't\ncover this!", 0);
  // Emptying the text makes the comparison in open_buy_dialog() fail, so the greeting is spoken
  // and the amounts are opened again after the refusal.
  _speech->set_string("");
  epq::wait_for_speech_to_close();
  open_buy_dialog(cache._data._buffer_items);
}

// The keyword, the question's number and the answer go out in this order, with 1 for YES and 0 for
// NO.
void cpu_entity_menu::answer_question(char yes) {
  outgoing_packet() += NETMSG_O_SPECIAL_DIALOG_CFM_RESPONSE;
  outgoing_packet() += _wt_cfm_id;
  outgoing_packet() += yes;
  epq::dialog_speech("", question_text);
  _cfm.reset();
}

// Unlike a purchase or a sale, a pet's choice ends the talk as soon as it is sent.
void cpu_entity_menu::send_pet(const netmsg_keyword& keyword) {
  _cfm.reset();
  send(keyword, _usci);
  exit();
}

// The amounts are destroyed here. The first list's words then replace the greeting in the speech
// box, so the next BUY or SELL opens them again.
void cpu_entity_menu::return_to_base_dialog() {
  _matrix.exit();
  _curreny_dialog.reset();
  _cfm.reset();
  const int id = _gui_::game_dialog::_id;
  if (id == buy_id || id == sell_id) open_butik_dialog();
}

// The object is left in the slot: this runs inside it, and emptying the slot here would destroy it
// under its own feet. With the id at 0 it counts as closed, and the next menu stored takes its
// place.
void cpu_entity_menu::exit() {
  _speech->clear();
  _matrix.exit();
  _gui_::screen::_id = 0;
  _gui_::game_dialog::_id = 0;
  restore_direction();
  _curreny_dialog.reset();
  _cfm.reset();
}

void cpu_entity_menu::draw() {
  if (!busy()) {
    if (_curreny_dialog) _curreny_dialog->draw();
    if (_matrix.running()) _matrix.draw(0, 0);
    if (_cfm) _cfm->draw();
  }
  // Drawn last, over the list and the box, and also while busy() hides those.
  if (_speech->running()) _speech->draw(0, 0);
}

void cpu_entity_menu::update(int frames) {
  _speech->update(frames);
  if (_matrix.running()) _matrix.update(frames);
}

namespace {

cpu_entity_menu& menu_at(void* menu) { return *static_cast<cpu_entity_menu*>(menu); }

// The menu is constructed first and then moved into the slot, so its constructor must not give its
// own address to anything that outlives it. The speech box belongs to the hub, so that pointer
// stays good after the move.
void build(entity* e) {
  _gui_::d.store(cpu_entity_menu(&gui->_speech_dialog, e));
  // A talk is dispatched from its start: Z ends one the server never answers.
  _gui_::game_dialog::_id = cpu_entity_menu::talk_id;
}

// Puts the in_talk() test before an operation without arguments; those with arguments repeat it in
// their own lambdas below.
template <void (cpu_entity_menu::*op)()>
void during_talk(void* menu) {
  if (cpu_entity_menu* m = in_talk(menu)) (m->*op)();
}

}  // namespace

void register_cpu_entity_menu() {
  _gui_::builders.cpu_entity = build;
  const dialog_route full = {&typeid(cpu_entity_menu), [](void* m, _player_*) { menu_at(m).input(); },
                             [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                             [](void* m) { menu_at(m).draw(); }};
  for (int id : {16, 60, 61, 62, 65}) _gui_::routes[id] = full;
  // Under this id the menu still takes input but is neither updated nor drawn.
  _gui_::routes[116] = {full.kind, full.input, nullptr, nullptr};

  entity_menu_entry& ops = _gui_::entity_menu_ops;
  // The kind the slot must hold for this table's operations, which cast the pointer without
  // checking it.
  ops.kind = &typeid(cpu_entity_menu);
  ops.load_remote_dialog = [](void* menu, const special_dialog& d) {
    if (cpu_entity_menu* m = in_talk(menu)) m->load_remote_dialog(d);
  };
  ops.load_default_interaction = [](void* menu, int prod, int mood) {
    if (cpu_entity_menu* m = in_talk(menu)) m->load_default_interaction(prod, mood);
  };
  ops.open_butik_dialog = during_talk<&cpu_entity_menu::open_butik_dialog>;
  ops.load_adopt = [](void* menu, long long) { during_talk<&cpu_entity_menu::load_adopt>(menu); };
  ops.load_caretaker = [](void* menu, int) { during_talk<&cpu_entity_menu::load_caretaker>(menu); };
  ops.load_recycle = during_talk<&cpu_entity_menu::load_recycle>;
  ops.open_challenge_match_dialog = [](void* menu, const char* text) {
    if (cpu_entity_menu* m = in_talk(menu)) m->open_challenge_match_dialog(text);
  };
  ops.open_buy_list = [](void* menu, const std::vector<item>& items) {
    if (cpu_entity_menu* m = in_talk(menu)) m->open_buy_dialog(items);
  };
  ops.open_sell_list = [](void* menu, const std::vector<item>& items) {
    if (cpu_entity_menu* m = in_talk(menu)) m->open_sell_dialog(items);
  };
}
