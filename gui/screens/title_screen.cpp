/*
 * Runs the title menu as a small state machine kept in static members, which the constructor
 * resets on every visit. With no menu open, input only opens one; with a menu, it goes to the
 * waiting branch, an open confirmation or the menu itself, in that order. A chosen answer reaches
 * choose, which opens a confirmation, queues bytes for the server or starts another screen.
 * Leaving for the game, a new character or a logout passes through exit_screen, while update and
 * draw handle the dimming and the spinner.
 */
#include "gui/screens/title_screen.h"

#include "animation/boot_sequence.h"
#include "platform/audio.h"
#include "game/messages/account_messages.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/messages/interface_messages.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/video.h"

int title_screen::_extended_menu_timer = 0;
std::unique_ptr<dialog_matrix> title_screen::_matrix_dialog;
std::unique_ptr<qck_dialog> title_screen::_qck_dialog;
std::unique_ptr<cfm_dialog> title_screen::_cfm_dialog;
int title_screen::_loading_timer = 0;
sprite title_screen::_loading;
int title_screen::_it = 0;
bool title_screen::_dimmed = false;

namespace {

constexpr int menu_slot_id = 1;
constexpr char short_menu_flags = dialog_matrix::flag_reset | dialog_matrix::flag_wrap | dialog_matrix::flag_narrow;
constexpr char extended_menu_flags = dialog_matrix::flag_wrap | dialog_matrix::flag_narrow;
// The spinner strip holds 8 cells of 8 pixels and each cell stays for 6 updates, so one turn takes
// 48.
constexpr int spinner_frames = 8, spinner_step = 6, spinner_size = 8;
constexpr char restart = 8;
constexpr char start_over_token[] = "\x05";

// Without a player the mask is 0, so nothing counts as waiting and the menu offers NEW_PLAYER.
char player_mask() { return player ? player->_mask : 0; }
bool waiting() { return player_mask() & title_screen::waiting_bit; }

void clear_event_player_graphics() {
  if (core_controller) core_controller->clear_graphics();
}

// The title menu's images go back by path when the screen closes: their layers are freed until the
// title is shown again.
void clear_title_menu_memory() {
  static const char* const images[] = {
      "animation/title_screen/clouds.bmp",          "animation/title_screen/main_title_logo.bmp",
      "animation/title_screen/rights_reserved.bmp", "animation/title_screen/star_cluster.bmp",
      "animation/title_screen/gradient.bmp",        "animation/title_screen/saucer.bmp",
      "animation/title_screen/saucer_fx.bmp",       "animation/title_screen/shooting_star.bmp"};
  for (const char* image : images) free_iif_from_video(image);
}

}  // namespace

// The members are static and outlive the object, so a menu, timer or spinner cell left from an
// earlier visit has to be dropped here. The cursor can be set only after open_menu has created the
// matrix.
title_screen::title_screen(char** arg) {
  _gui_::screen::_z = 2;
  close_matrix();
  _extended_menu_timer = 0;
  _loading_timer = 0;
  _it = 0;
  _dimmed = false;
  clear_fader();
  clear_event_player_graphics();
  __title__screen__animation();
  if (arg && arg[0] && arg[0][0] == 1) {
    set_loading_screen(30, 0, -1);
    open_menu(false);
    _matrix_dialog->set_cursor_pos(1);
  }
  _loading = make_sprite("dialog/loading.bmp", 0, cache._dialog_color, {0, 0, spinner_size, spinner_size},
                         {88, 16, spinner_size, spinner_size});
}

void title_screen::open_menu(bool sound) {
  if (sound) audio::play_sound(0, 20, restart);
  _gui_::game_dialog::start_gui(menu_slot_id, 2);
  const dialog_matrix_item items[2] = {
      player_mask() & character_bit ? dialog_matrix_item(CONTINUE, label(continue_label))
                                    : dialog_matrix_item(NEW_PLAYER, label(new_player_label)),
      dialog_matrix_item(OPTION, label(option_label))};
  _matrix_dialog.reset(malloc_matrix(items, 2, short_menu_flags, {0, 0, 104, 32}));
}

// Needs an open menu, whose matrix is refilled in place. The cursor index is read before the
// entries are replaced and put back afterwards: OPTION is entry 1 in both lists, so a cursor on it
// stays on it.
void title_screen::open_extended_menu() {
  const int cursor = _matrix_dialog->get_cursor_pos();
  const dialog_matrix_item items[4] = {
      dialog_matrix_item(CONTINUE, label(continue_label)), dialog_matrix_item(OPTION, label(option_label)),
      dialog_matrix_item(START_OVER, label(start_over_label)), dialog_matrix_item(LOGOUT, label(logout_label))};
  _matrix_dialog->start_matrix(items, 4, extended_menu_flags);
  _matrix_dialog->build_dialog({0, 0, 104, 48});
  _matrix_dialog->set_cursor_pos(cursor);
}

// Needs an open menu, whose cursor is disabled until close_cfm enables it again. Zeroing the timer
// makes the held keys count from the start once the menu is back.
void title_screen::open_cfm(const confirmation& q) {
  _extended_menu_timer = 0;
  _matrix_dialog->disable_cursor();
  _cfm_dialog.reset(make_question_box(q.asked, q.answer, NO, {112, 64, 48, 32}));
  _qck_dialog.reset(make_qck_dialog({0, 96, 160, 48}, q.lines[0], q.lines[1]));
  _cfm_dialog->to_bottom();
}

// A confirmation lives in its menu: left open, it would come back live with the next menu.
void title_screen::close_matrix() {
  close_cfm();
  _matrix_dialog.reset();
}

void title_screen::close_cfm() {
  // The constructor gets here through close_matrix with no menu yet, hence the null check.
  if (_matrix_dialog) _matrix_dialog->enable_cursor();
  _cfm_dialog.reset();
  _qck_dialog.reset();
}

void title_screen::input() {
  if (!_matrix_dialog) {
    // The press that opens the menu ends this call, so it isn't also read as a choice.
    if (nvl::input::any_action_button()) open_menu(true);
    return;
  }
  // Tested before the confirmation, so during a wait an open question gets no input. The menu is
  // still polled, but only BACK counts, and it closes the question too.
  if (waiting()) {
    if (_matrix_dialog->input() == BACK) {
      close_matrix();
      audio::play_sound(0, 16, restart);
    }
    return;
  }
  if (_cfm_dialog) return confirmation_input();
  menu_input();
}

void title_screen::confirmation_input() {
  // Directions and answers arrive in the same int. The value is copied before the switch because
  // some cases destroy the dialog it came from.
  switch (const int answer = _cfm_dialog->get_input()) {
    case nvn_dir::UP:
    case nvn_dir::DOWN: _cfm_dialog->nav(nvn_dir(static_cast<char>(answer))); break;
    case START_OVER:
      if (player) player->_mask &= static_cast<char>(~character_bit);
      go_to_new_character_screen();
      send_action_token(start_over_token);
      break;
    case LOGOUT:
      exit_screen();
      logout();
      break;
    case BACK:
    case NO: close_cfm(); break;
    default: break;
  }
}

void title_screen::menu_input() {
  if (nvl::input::scan_held_keys(SDL_SCANCODE_ESCAPE) && nvl::input::scan_held_keys(SDL_SCANCODE_BACKSPACE)) {
    // With both keys held the menu grows on the 121st call in a row; letting go of either restarts
    // the count. The item count of 2 keeps an already extended menu from being rebuilt on each
    // later call.
    if (++_extended_menu_timer > extended_menu_frames && _matrix_dialog->item_count() == 2) open_extended_menu();
  } else {
    _extended_menu_timer = 0;
  }
  choose(_matrix_dialog->input());
}

void title_screen::choose(int answer) {
  switch (answer) {
    case NEW_PLAYER: return go_to_new_character_screen();
    case CONTINUE:
      audio::play_sound(0, 10, restart);
      clear_event_player_graphics();
      outgoing_packet() += NETMSG_I_TITLE_SCREEN_INPUT;
      outgoing_packet() += static_cast<char>(1);
      set_loading_screen(100, _loading_screen_::hold_bit | _loading_screen_::fade_in_bit, -1);
      return exit_screen();
    case START_OVER: return open_cfm(start_over_question);
    case OPTION:
      audio::play_sound(0, 10, restart);
      // Unlike CONTINUE, this doesn't call exit_screen; a menu still left is dropped by the next
      // constructor.
      _gui_::start_option_screen(true, nullptr);
      return set_loading_screen(15, 0, -1);
    case LOGOUT: return open_cfm(logout_question);
    case BACK:
      close_matrix();
      return audio::play_sound(0, 16, restart);
    default: return;
  }
}

void title_screen::go_to_new_character_screen() {
  audio::set_volume(0, 0);
  // Comes before the next screen starts, so that the ids, events and graphics it clears are the
  // title's and not the new screen's.
  exit_screen();
  _gui_::start_new_player_screen(false, nullptr);
  set_loading_screen(100, 0, 0);
}

void title_screen::exit_screen() {
  _gui_::screen::_id = 0;
  _gui_::game_dialog::_id = 0;
  close_matrix();
  clear_title_menu_memory();
  events.clear();
  clear_event_player_graphics();
  if (core_controller) core_controller->clear_delays();
}

// The update count is the spinner's clock: each call is one frame, whatever elapsed.
void title_screen::update(int) {
  if (waiting()) {
    update_loading();
    color_swap_dialog(7);
    // Remembered so that stage 0 is set once when the wait ends, not on every idle update.
    _dimmed = true;
  } else if (_dimmed) {
    color_swap_dialog(0);
    _dimmed = false;
  }
}

void title_screen::update_loading() {
  if (++_loading_timer < spinner_step) return;
  _loading_timer = 0;
  // Cell 7 wraps to 0, so the source x runs 0, 8, up to 56 and starts over.
  _it = (_it + 1) % spinner_frames;
  _loading._src_rect = {_it * spinner_size, 0, spinner_size, spinner_size};
}

void title_screen::draw() {
  // With the menu closed a wait shows no spinner either. Otherwise it is drawn last, over the
  // dialogs.
  if (!_matrix_dialog) return;
  _matrix_dialog->draw(0, 0);
  if (_cfm_dialog) _cfm_dialog->draw();
  if (_qck_dialog) _qck_dialog->draw();
  if (waiting()) draw_sprite_special_1(&_loading, 0, 0, 0, cache._default_dialog_color, video::_color_surface);
}
