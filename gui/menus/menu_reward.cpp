/*
 * Leads the player through learning a move when the move slots are full. start_learn_move() asks
 * whether to delete a move; YES leads to the moves list, NO to the question whether to stop.
 * Choosing a move asks again before it is deleted, and a refusal there or at the stop question
 * returns to the list. Only YES to deleting or to stopping sends an answer, after which exit()
 * clears _running and the route closes the dialogue. Keys go first to the speech, then to the
 * question box, then to the list.
 */
#include "gui/menus/menu_reward.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/draw/utf8_cut.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "platform/input.h"

namespace {

constexpr unsigned short speech_layer = 2;
constexpr int speech_pause = 20;
constexpr char offer_flags = speech_dialog::flag_indicator | speech_dialog::flag_keep_balloon;
constexpr char question_flags = speech_dialog::flag_keep_balloon;
constexpr char learned_flags = speech_dialog::flag_indicator;
constexpr char list_flags =
    dialog_matrix::flag_back | dialog_matrix::flag_bottom | dialog_matrix::flag_narrow | dialog_matrix::flag_wrap;
constexpr int letter = 8;
constexpr int picture_width = 160;
constexpr int list_bottom = 96;
constexpr int shortest_name = 6;
const __nvn_rect<int> box_rect = {112, 64, 48, 32};
const __nvn_rect<int> frame_rect = {0, 96, 160, 48};

// A move's name in capitals, cut whole-lettered to fit out (which holds at least one byte).
void upper_name(char* out, int size, const char* name) {
  // At most size - 1 bytes are looked at, which leaves room for the terminator. Only a to z are
  // changed, so the bytes of longer letters pass through as they are.
  const int n = utf8_cut(name, static_cast<int>(strnlen(name, static_cast<size_t>(size - 1))));
  for (int i = 0; i < n; ++i) out[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
  out[n] = 0;
}

// The player's i-th move's name, terminated whatever its field holds.
void move_name(int i, char (&out)[sizeof move::_name + 1]) {
  // The whole field is copied and the extra byte closes it. Taking the array by reference makes a
  // buffer of any other size fail to compile.
  std::memcpy(out, cache._data._client_moves[i]._name, sizeof move::_name);
  out[sizeof move::_name] = 0;
}

}  // namespace

menu_reward::menu_reward() : _dialog_box(frame_rect) {}

menu_reward::menu_reward(_player_* p) : menu_reward() {
  // Without a player there is no speech: say() does nothing, and input() and draw() go straight to
  // the box and the list.
  if (p) _speech = std::make_unique<speech_dialog>();
}

// Moving must work, as build() makes the menu as a local and moves it into the hub's storage.
menu_reward::menu_reward(menu_reward&&) noexcept = default;
menu_reward& menu_reward::operator=(menu_reward&&) noexcept = default;
menu_reward::~menu_reward() = default;

void menu_reward::say(const char* words, char flags) {
  if (!_speech) return;
  _speech->set_string(words);
  _speech->start(speech_layer, flags, 0, speech_pause);
}

void menu_reward::start_learn_move(const char* move) {
  // The moves are asked for right away, while the list is made only after the player's answer,
  // from what the record holds by then.
  outgoing_packet() += NETMSG_I_GET_MOVES;
  // Kept in the menu because the question whether to stop names the move again later. A null name
  // is treated as empty.
  upper_name(_reward_title, sizeof _reward_title, move ? move : "");
  char words[160];
  std::snprintf(words, sizeof words,
                "You are trying to\nlearn %s!\x02"
                "But you can only\nknow four moves!\x02"
                "Do you want to\ndelete a move?",
                _reward_title);
  say(words, offer_flags);
  // The box is made at once, but draw() hides it while the speech is typing, and the speech has
  // the first call on the keys.
  open_do_you_want_to_learn_move_cfmbox();
}

void menu_reward::open_choose_move() {
  say("Choose move.", question_flags);
  make_move_list();
}

void menu_reward::make_move_list() {
  dialog_matrix_item entries[listed_moves];
  int longest = shortest_name;
  for (int i = 0; i < listed_moves; ++i) {
    char name[sizeof move::_name + 1];
    move_name(i, name);
    longest = std::max(longest, static_cast<int>(std::strlen(name)));
    entries[i] = dialog_matrix_item(MOVE, name);
    entries[i]._item._usci = static_cast<unsigned char>(cache._data._client_moves[i]._id);
  }
  // A long name would push the list past the picture's left edge.
  const int width = std::min((longest + 3) * letter, picture_width);
  _matrix.reset();
  _matrix.start_matrix(entries, listed_moves, list_flags);
  _matrix.build_dialog({picture_width - width, list_bottom, width, (listed_moves + 3) * letter});
}

// The box over the list stands on the cursor's move, whose place YES sends.
void menu_reward::moves_replaced() {
  if (!_matrix.running()) return;
  // The entry must be remembered before make_move_list() replaces the list it stands in.
  const kept_entry under = _matrix.kept_at(_matrix.get_cursor_pos());
  make_move_list();
  const int at = _matrix.find(under);
  if (at < 0) {
    // The box may be asking about a move that is no longer there, so it goes and the player
    // chooses again.
    close_cfmbox();
    return open_choose_move();
  }
  _matrix.set_cursor_pos(at);
  // The cursor may also stand on the BACK row after the moves, which is no move's place; _pos is
  // left alone then.
  if (at < listed_moves) _pos = static_cast<char>(at);
}

void menu_reward::open_do_you_want_to_learn_move_cfmbox() {
  make_cfmbox(question::learn_move, LEARN_YES, LEARN_NO, box_rect);
}

void menu_reward::open_stop_learn_move_cfmbox() {
  char words[title_capacity + 32];
  std::snprintf(words, sizeof words, "Stop learning\n%s?", _reward_title);
  say(words, question_flags);
  // NO has no case of its own in box_input(), so it falls to the default there and leads back to
  // the list.
  make_cfmbox(question::stop_learning, STOP_YES, BOX_NO, box_rect);
}

void menu_reward::open_remove_move_cfmbox() {
  // The place is fixed when the question is asked, since this is what YES sends; moves_replaced()
  // keeps it right if the moves change meanwhile. The clamp keeps the name lookup within the
  // slots.
  _pos = static_cast<char>(std::clamp(_matrix.get_cursor_pos(), 0, listed_moves - 1));
  char name[sizeof move::_name + 1], upper[sizeof name];
  move_name(_pos, name);
  upper_name(upper, sizeof upper, name);
  char words[sizeof upper + 16];
  std::snprintf(words, sizeof words, "Delete %s?", upper);
  say(words, question_flags);
  make_cfmbox(question::delete_move, DELETE_YES, BOX_NO, box_rect);
}

void menu_reward::you_learned_move(const char* move) {
  _reward_title[0] = 0;
  char upper[title_capacity];
  upper_name(upper, sizeof upper, move ? move : "");
  char words[title_capacity + 32];
  std::snprintf(words, sizeof words, "You learned\n%s!\x02", upper);
  say(words, learned_flags);
}

void menu_reward::make_cfmbox(question asked, int yes_code, int no_code, __nvn_rect<int> rect) {
  // The menu owns the new box, and a question still open is destroyed by it.
  _cfm_box.reset(make_question_box(asked, yes_code, no_code, rect));
}

void menu_reward::close_cfmbox() { _cfm_box.reset(); }

void menu_reward::send_learn_move(char answer) {
  // The place is counted from 1, so _pos 0 goes out as 1 and cannot be taken for the closing zero.
  // The same message serves for stopping, where the answer byte tells the difference.
  const char choice[3] = {answer, static_cast<char>(_pos + 1), 0};
  outgoing_packet() += NETMSG_I_LEARN_MOVE_QUERY_YES;
  outgoing_packet() += choice;
  outgoing_packet() += _item_id;
}

void menu_reward::exit() {
  // The route looks at this flag right after input() and closes the dialogue; nothing is closed
  // here.
  _running = false;
  _matrix.exit();
}

void menu_reward::input() {
  // The speech keeps the keys only while its input() returns true; otherwise they reach the box or
  // the list in the same call.
  if (_speech && _speech->running() && _speech->input()) return;
  if (_cfm_box) return box_input();
  list_input();
}

// The list alone: X on a move asks whether to forget it; BACK or Z asks whether to stop learning.
void menu_reward::list_input() {
  if (!_matrix.running()) return;
  const int code = _matrix.input();
  if (code == MOVE)
    open_remove_move_cfmbox();
  else if (code == BACK)
    open_stop_learn_move_cfmbox();
}

void menu_reward::box_input() {
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_UP)) _cfm_box->nav(nvn_dir::UP);
  if (input::scan_down_events(SDL_SCANCODE_DOWN)) _cfm_box->nav(nvn_dir::DOWN);
  if (input::scan_down_events(SDL_SCANCODE_X)) {
    switch (_cfm_box->get_func()) {
      case DELETE_YES:
        send_learn_move(LEARN);
        close_cfmbox();
        return exit();
      case STOP_YES:
        send_learn_move(DO_NOT_LEARN);
        close_cfmbox();
        return exit();
      case LEARN_NO:
        // The old box must go first: the next call makes a new one in the same place, and closing
        // afterwards would destroy that.
        close_cfmbox();
        return open_stop_learn_move_cfmbox();
      default:
        // Reached by YES to the first question and by NO to the two later ones. Here the order
        // does not matter, as open_choose_move() makes no box.
        open_choose_move();
        return close_cfmbox();
    }
  }
  // Z leads to the list from every question, the first one included, where NO would ask about
  // stopping instead.
  if (input::scan_down_events(SDL_SCANCODE_Z)) {
    open_choose_move();
    close_cfmbox();
  }
}

void menu_reward::update(int) {
  // The speech and the list advance by one step a call, whatever time the route passes in.
  if (_speech) _speech->update(1);
  if (_matrix.running()) _matrix.update(1);
}

bool menu_reward::typing() const {
  // Waiting for a page to be turned counts as typing, so a question's box appears only once its
  // last words are out.
  return _speech && (_speech->_state == speech_dialog::PRINTING || _speech->_state == speech_dialog::PAGE_WAIT);
}

void menu_reward::draw() {
  _dialog_box.draw(0, 0, cache._dialog_color);
  // The box is drawn after the list it stands over. Both stay hidden while words are coming,
  // though they already exist.
  if (!typing()) {
    if (_matrix.running()) _matrix.draw(0, 0);
    if (_cfm_box) _cfm_box->draw();
  }
  if (_speech) _speech->draw(0, 0);
}

namespace {

// The routes get the stored menu as a bare pointer; the cast holds because the route is registered
// with the typeid of menu_reward.
menu_reward& menu_at(void* menu) { return *static_cast<menu_reward*>(menu); }

// Outside a match the menu takes id 71 on layer 0; when it stops running the game dialogue closes,
// as a match deletes its own.
void build(const char* move) {
  menu_reward m(player);
  m.start_learn_move(move);
  // The menu is started and moved into the hub before the dialogue opens on its id, so the route
  // finds it there.
  _gui_::d.store(std::move(m));
  _gui_::game_dialog::start_gui(menu_reward::id, 0);
}

}  // namespace

void register_reward_menu() {
  _gui_::builders.reward = build;
  _gui_::routes[menu_reward::id] = {&typeid(menu_reward),
                                    [](void* m, _player_*) {
                                      menu_at(m).input();
                                      // Checked last, after the keys were handled: closing may end
                                      // the stored menu, so m is not used again after it.
                                      if (!menu_at(m)._running) _gui_::game_dialog::close_gui();
                                    },
                                    [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                                    [](void* m) { menu_at(m).draw(); }};
}
