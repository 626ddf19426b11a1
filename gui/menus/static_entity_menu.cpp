/*
 * Picks by the object's product number between plain speech and a question whose answer is handled
 * here. The constructor does the opening, and the route registered at the end then drives input,
 * update and draw. A question is answered through the list for a bed or radio, and through the
 * two-choice box for an elevator or message board; the keys and the drawing of both wait until the
 * speech box has stopped printing. An answer ends the menu, or opens another screen and leaves the
 * menu as it is.
 */
#include "gui/menus/static_entity_menu.h"

#include <cstdio>
#include <cstring>

#include "game/entities/loaded_world.h"
#include "platform/audio.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "platform/input.h"

namespace {

// The bed or radio whose menu opened last: REST puts the player into this bed.
std::weak_ptr<entity> static_entity_pointer;

constexpr char question_text = 0x3E;
constexpr char plain_text = 0x3A;
constexpr char list_flags = dialog_matrix::flag_wrap | dialog_matrix::flag_narrow | dialog_matrix::flag_back;
constexpr char any_sound = 8;
constexpr int open_sound = 20, radio_sound = 26;

// Replaces a written escape at src with its byte; the letters it took, 0 when there is none.
int escape_at(const char* src, int left, char* byte) {
  // The count of letters left is tested first, so a backslash that ends the text is no escape and
  // is copied as it stands.
  if (left >= 2 && src[0] == '\\' && src[1] == 'n') {
    *byte = '\n';
    return 2;
  }
  if (left >= 4 && std::strncmp(src, "\\003", 4) == 0) {
    *byte = '\003';
    return 4;
  }
  return 0;
}

}  // namespace

void get_exam_str(int id, char (&out)[512]) {
  const map* m = world ? world->_map.get() : nullptr;
  const element* found = nullptr;
  // The first element with the id wins, and the index stays below both the map's own count and the
  // array's limit.
  for (int i = 0; m && !found && i < m->_entity_size && i < map_max_entities; ++i)
    if (m->_entities[i] && m->_entities[i]->_id == id) found = m->_entities[i];
  if (!found || !found->_str) {
    std::snprintf(out, sizeof out, "null");
    return;
  }
  // At most 511 bytes are read and an escape only shortens the text, so the closing zero always
  // fits.
  const int n = static_cast<int>(strnlen(found->_str, sizeof out - 1));
  int o = 0;
  for (int i = 0; i < n;) {
    char byte = 0;
    const int taken = escape_at(found->_str + i, n - i, &byte);
    // The seven written letters Hi\nyou come out as six bytes: at index 2 the escape takes two
    // letters and gives one, and the index goes on to 4.
    out[o++] = taken ? byte : found->_str[i];
    i += taken ? taken : 1;
  }
  out[o] = '\0';
}

static_entity_menu::static_entity_menu(speech_dialog* speech, entity* e) : _speech(speech) {
  if (!e) return;
  _entity = e->weak_from_this();
  open(e);
}

void static_entity_menu::open(entity* e) {
  // Products 16 and 22 open the same list as 19 and 25 and differ only in the sound; a product not
  // named here opens nothing.
  switch (e->_prod) {
    case 15:
      audio::play_sound(0, open_sound, any_sound);
      return start_bed(e);
    case 16: case 22:
      audio::play_sound(0, open_sound, any_sound);
      return start_radio_dialog(e);
    case 19: case 25:
      audio::play_sound(0, radio_sound, any_sound);
      return start_radio_dialog(e);
    case 20: return open_examine(*e);
    case 23: return open_trashcan();
    case 26: return start_clock();
    case 28: return start_elevator_dialog();
    case 29: return start_leave_a_message();
    default: return;
  }
}

void static_entity_menu::start_list(question asked, const char* words, int first_code, int second_code,
                                    __nvn_rect<int> rect) {
  // Only the kinds that wait for an answer claim the hub's dialogue under this menu's id; examine,
  // trash can and clock speak without it.
  _gui_::game_dialog::start_gui(menu_id, 0);
  open_speech(2, words, question_text);
  start_question_list(asked, _matrix, first_code, second_code, list_flags, rect);
}

void static_entity_menu::start_bed(entity* bed) {
  static_entity_pointer = bed->weak_from_this();
  start_list(question::rest_in_bed, "A cozy bed.", REST, BACK, {96, 64, 64, 32});
}

void static_entity_menu::start_radio_dialog(entity* radio) {
  static_entity_pointer = radio->weak_from_this();
  start_list(question::use_radio, "A high tech radio.", RADIO, MAIL, {96, 56, 64, 40});
}

void static_entity_menu::open_examine(const entity& object) {
  char words[512];
  get_exam_str(object._static_id, words);
  epq::dialog_speech(words, plain_text);
}

// Byte 27 is the persona word the dialogue box writes in.
void static_entity_menu::open_trashcan() { epq::dialog_speech("check_empty.\033"); }

void static_entity_menu::start_clock() {
  const ymdhm clock = world ? world->_clock : ymdhm();
  char words[64];
  // The numbers are not padded: five past two in the afternoon reads "14 hr, 5 min."
  std::snprintf(words, sizeof words, "The time is\n%d hr, %d min.", clock.get_hour(), clock.get_minute());
  open_speech(2, words, plain_text);
}

void static_entity_menu::button_down_item_list(question asked, int code, __nvn_rect<int> rect) {
  // The menu takes ownership of the new box and frees any earlier one; CLOSE is the second answer
  // whatever the question.
  _cfm_box.reset(make_question_box(asked, code, CLOSE, rect));
}

void static_entity_menu::start_elevator_dialog() {
  _gui_::game_dialog::start_gui(menu_id, 0);
  button_down_item_list(question::use_elevator, GO_UP, {96, 64, 64, 32});
  open_speech(2, "Use elevator?", question_text);
}

void static_entity_menu::start_leave_a_message() {
  _gui_::game_dialog::start_gui(menu_id, 0);
  button_down_item_list(question::leave_message, LEAVE_MESSAGE, {112, 64, 48, 32});
  open_speech(2, "Leave a message?", question_text);
}

// The question stays shown under its list or box until the menu ends, so the keys go to them alone
// once it has been typed.
void static_entity_menu::input() {
  if (_speech->printing()) return;
  if (_cfm_box) return box_input();
  if (_matrix.running()) list_input();
}

// X first, then Z, then the two directions: only the first pressed acts.
void static_entity_menu::box_input() {
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return box_answer(_cfm_box->get_func());
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return exit();
  if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) return _cfm_box->nav(nvn_dir::UP);
  if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) _cfm_box->nav(nvn_dir::DOWN);
}

void static_entity_menu::box_answer(int code) {
  switch (code) {
    case CLOSE: return exit();
    case GO_UP:
      // Both requests are added to the outgoing packet before the menu closes.
      start_entryway_transition(0, 0);
      outgoing_packet() += NETMSG_I_GET_HOUSING_LEVEL;
      outgoing_packet() += NETMSG_I_GET_HOUSING_ITEMS;
      return exit();
    case LEAVE_MESSAGE:
      // The menu and its box stay under the note screen.
      set_fade_out(0);
      audio::play_sound(0, open_sound, 0);
      return _gui_::start_note_screen(true, nullptr);
    default: return;
  }
}

void static_entity_menu::list_input() {
  // Z is looked for before the list reads its keys, so a press of Z together with a choice closes
  // the menu and gives no answer.
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return exit();
  list_answer(_matrix.input());
}

void static_entity_menu::list_answer(int code) {
  switch (code) {
    // RADIO and MAIL do not call exit, so the list is still running when their screens have been
    // started.
    case RADIO:
      audio::play_sound(0, radio_sound, any_sound);
      _gui_::start_radio_screen(true, nullptr);
      set_fade_out(0);
      outgoing_packet() += NETMSG_I_GET_CHANNELS;
      return;
    case MAIL:
      audio::play_sound(0, radio_sound, any_sound);
      return _gui_::start_mail_screen(true, nullptr);
    case REST: {
      // The lock keeps the bed alive through start_sleep. With the bed gone or no local player
      // nobody lies down, but the menu still closes.
      const std::shared_ptr<entity> bed = static_entity_pointer.lock();
      entity* self = local_player_entity();
      if (bed && self) self->start_sleep(bed.get());
      return exit();
    }
    case BACK: return exit();
    default: return;
  }
}

void static_entity_menu::exit() {
  _speech->clear();
  _matrix.exit();
  _cfm_box.reset();
  // The menu's own parts are put away first and the hub is told last. Every path that calls exit
  // returns without touching a member again; keep it so, because the menu lives in the hub's slot.
  _gui_::game_dialog::close_gui();
}

// The question types alone; its list or box shows once it has been typed.
void static_entity_menu::draw() {
  if (_speech->running()) _speech->draw(0, 0);
  if (_speech->printing()) return;
  if (_matrix.running()) _matrix.draw(0, 0);
  if (_cfm_box) _cfm_box->draw();
}

void static_entity_menu::update(int frames) {
  if (_matrix.running()) _matrix.update(frames);
}

namespace {

// The cast holds only while the slot contains this type, which is why the route carries its
// typeid.
static_entity_menu& menu_at(void* menu) { return *static_cast<static_entity_menu*>(menu); }

// The constructor has run in full, sound and speech included, before store receives the menu. It
// is then moved, since its box cannot be copied, so the constructor must not hand out the menu's
// own address.
void build(entity* e) { _gui_::d.store(static_entity_menu(&gui->_speech_dialog, e)); }

}  // namespace

void register_static_entity_menu() {
  _gui_::builders.static_entity = build;
  _gui_::routes[static_entity_menu::menu_id] = {&typeid(static_entity_menu),
                                                [](void* m, _player_*) { menu_at(m).input(); },
                                                [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                                                [](void* m) { menu_at(m).draw(); }};
}
