#include "gui/menus/trap_entity_menu.h"

#include <cctype>
#include <cstdio>

#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "gui/toolkit.h"
#include "platform/input.h"

namespace {

constexpr char question_text = 0x3E;
constexpr char plain_text = 0x3A;
constexpr char answer_list_flags = dialog_matrix::flag_reset | dialog_matrix::flag_wrap | dialog_matrix::flag_narrow;
const __nvn_rect<int> answer_rect = {112, 64, 48, 32};

// Tree states the questions and answers read from the tree's operation.
constexpr int tree_bare = 55, tree_seed = 56, tree_grown = 57, tree_fruit = 58;
constexpr char plant = 32, pick = 33;
constexpr int cart = 69;

bool is_bush(int prod) { return prod == 40 || prod == 41; }

// Bare soil takes a seed and a tree with fruit gives one; any other state is left alone.
void answer_tree(entity& tree) {
  if (tree._opr == tree_bare)
    tree.special(plant);
  else if (tree._opr == tree_fruit)
    tree.special(pick);
}

char dir_code(const entity& e) { return static_cast<char>(e._dir); }

void send_pick_up(int usci) {
  outgoing_packet() += NETMSG_I_ENTITY_DO_PICK_UP_ITEM;
  outgoing_packet() += usci;
}

}  // namespace

trap_entity_menu::trap_entity_menu(speech_dialog* speech, entity* e) : _pspeech(speech) {
  if (!e) return;
  _entity = e->weak_from_this();
  _usci = e->_usci;
  // A queued id keeps the layer it finds: the menu's list is drawn on the first.
  _gui_::game_dialog::_z = 0;
  ask(*e);
}

void trap_entity_menu::ask(const entity& e) {
  switch (e._prod) {
    case 40: case 41: return fruit_spawn_setup(e);
    case 51: case 59: return item_setup(e);
    case 60: return queue_question(question::break_rock, "Break rock?", obstruction_id);
    case 61:
      _gui_::game_dialog::start_gui(item_box_id, 0);
      open_speech(2, "Path obstructed by\nweed.", plain_text);
      _close_after_speech = true;
      return;
    case 63: return queue_question(question::use_slide, "Use SLIDE?", obstruction_id);
    case 64: return queue_question(question::use_force, "Use FORCE?", fruitspawn_id);
    case 65: return queue_question(question::use_key, "Use KEY?", fruitspawn_id);
    case cart: return queue_question(question::use_cart, "Use CART?", obstruction_id);
    default: return;
  }
}

// The question, a wait for its last letter, then the game dialogue event with the answer's id.
void trap_entity_menu::queue_question(question asked, const char* text, int id) {
  _question = asked;
  epq::dialog_speech(text);
  epq::wait_for_final_speech_letter();
  const float value = static_cast<float>(id);
  events.dialog(dialog_ev::game_dialog, &value, 1);
}

void trap_entity_menu::fruit_spawn_setup(const entity& tree) {
  switch (tree._opr) {
    case tree_bare: return queue_question(question::plant_seed, "Plant seed?", fruitspawn_id);
    case tree_seed: case tree_grown: return epq::dialog_speech("Seed?");
    case tree_fruit: return queue_question(question::pluck_fruit, "Pluck fruit?", fruitspawn_id);
    default: return;
  }
}

void trap_entity_menu::item_setup(const entity& item) {
  char words[40] = "Pick up\n";
  int n = 8;
  for (int i = 0; i < entity::name_size && item._name[i]; ++i)
    words[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(item._name[i])));
  std::snprintf(words + n, sizeof words - n, "?");
  _gui_::game_dialog::start_gui(item_box_id, 0);
  _cfm_box.reset(make_question_box(question::pick_up_item, ITEM_YES, ITEM_NO, answer_rect));
  open_speech(2, words, question_text);
}

// The item's question is typing or waits at a page or line: it has not been read to its end.
bool trap_entity_menu::question_typing() const { return _pspeech->busy() && !_pspeech->final_letter(); }

void trap_entity_menu::open_answer_list() {
  start_question_list(_question, _matrix, YES, NO, answer_list_flags, answer_rect);
}

int trap_entity_menu::list_answer() {
  // An id handed over without its list (a stray dialogue event 10) ends the menu.
  if (!_matrix.running()) {
    exit();
    return 0;
  }
  const int code = _matrix.input();
  if (code == YES) return YES;
  if (code == NO || code == dialog_matrix::answer_back) return NO;
  return 0;
}

bool trap_entity_menu::yes_taken(entity* player, entity* other) {
  const int answer = list_answer();
  if (!answer) return false;
  exit();
  if (!player || !other) return false;
  if (answer != YES) other->special(entity::SPECIAL_DECLINED);
  return answer == YES;
}

void trap_entity_menu::input_obstruction(entity* player, entity* other) {
  if (!yes_taken(player, other)) return;
  if (other->_prod == cart) {
    other->update_dir(nvn_dir::LEFT);
    if (take_master(*player, *other)) player->_opr = entity::OPR_CART_SEAT;
  }
  if (is_bush(other->_prod))
    answer_tree(*other);
  else
    other->special(dir_code(*player));
}

void trap_entity_menu::input_fruitspawn(entity* player, entity* other) {
  if (!yes_taken(player, other)) return;
  if (other->_prod == cart) take_master(*player, *other);
  if (is_bush(other->_prod))
    answer_tree(*other);
  else
    other->special(dir_code(*other));
}

void trap_entity_menu::input_item(entity* other) {
  const int answer = list_answer();
  if (!answer) return;
  exit();
  if (answer != YES || !other) return;
  send_pick_up(other->_usci);
  epq::dialog_speech("", 0);
}

// The box answers only once the question has been typed out and the box shows, so an X that hurries
// the text picks nothing up. Until then the keys are the text's: an item's name may break its page or
// line (or ring its bell), and X turns that page. Without a box the menu ends with its line.
void trap_entity_menu::input() {
  if (_cfm_box) {
    if (question_typing()) {
      _pspeech->input();
      return;
    }
    if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return box_answer(_cfm_box->get_func());
    if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return exit();
    if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) return _cfm_box->nav(nvn_dir::UP);
    if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) _cfm_box->nav(nvn_dir::DOWN);
    return;
  }
  if (_pspeech->running()) _pspeech->input();
  if (!_pspeech->running()) exit();
}

void trap_entity_menu::box_answer(int code) {
  if (code == ITEM_YES) pick_up_item();
  if (code == ITEM_YES || code == ITEM_NO) exit();
}

// The item still in the world is asked for; one taken away meanwhile is not.
void trap_entity_menu::pick_up_item() {
  if (const std::shared_ptr<entity> e = _entity.lock()) send_pick_up(e->_usci);
}

void trap_entity_menu::exit() {
  _pspeech->clear();
  _matrix.exit();
  _cfm_box.reset();
  _close_after_speech = false;
  _gui_::game_dialog::close_gui();
}

// The answer list exists only once its question has been typed; the item box shows once its
// question has.
void trap_entity_menu::draw() {
  if (_pspeech->running()) _pspeech->draw(0, 0);
  if (_matrix.running()) _matrix.draw(0, 0);
  if (_cfm_box && !question_typing()) _cfm_box->draw();
}

// The box is stepped here as well as by the hub, as every entity menu steps it: its lines type at
// the menus' speed.
void trap_entity_menu::update(int frames) {
  _pspeech->update(frames);
  if (_matrix.running()) _matrix.update(frames);
}

namespace {

trap_entity_menu& menu_at(void* menu) { return *static_cast<trap_entity_menu*>(menu); }

void build(entity* e) { _gui_::d.store(trap_entity_menu(&gui->_speech_dialog, e)); }

// The answers act on the player's entity and the entity it faces.
entity* own_entity(_player_* p) { return p ? p->_entity.get() : nullptr; }
entity* faced(_player_* p) { return own_entity(p) ? own_entity(p)->get_other() : nullptr; }

}  // namespace

void register_trap_entity_menu() {
  _gui_::builders.flexible_entity = build;
  const std::type_info* kind = &typeid(trap_entity_menu);
  auto update = [](void* m, int elapsed) { menu_at(m).update(elapsed); };
  auto draw = [](void* m) { menu_at(m).draw(); };
  auto show_list = [](void* m, int) { menu_at(m).open_answer_list(); };
  _gui_::routes[trap_entity_menu::obstruction_id] = {
      kind, [](void* m, _player_* p) { menu_at(m).input_obstruction(own_entity(p), faced(p)); }, update, draw,
      show_list};
  _gui_::routes[trap_entity_menu::fruitspawn_id] = {
      kind, [](void* m, _player_* p) { menu_at(m).input_fruitspawn(own_entity(p), faced(p)); }, update, draw,
      show_list};
  _gui_::routes[trap_entity_menu::item_list_id] = {
      kind, [](void* m, _player_* p) { menu_at(m).input_item(faced(p)); }, update, draw};
  _gui_::routes[trap_entity_menu::item_box_id] = {kind, [](void* m, _player_*) { menu_at(m).input(); }, update,
                                                  draw};
}
