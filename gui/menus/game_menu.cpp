/*
 * Runs the in-world start menu: its constructor claims the game-dialogue slot and builds the list,
 * and each chosen entry queues a request to the server and then starts the matching view. Keys
 * pass from the hub's route through input to choose, which either opens a view or closes the menu.
 * Views start through one helper that pairs the deferred start with a fade-out. The menu and its
 * hooks work only once register_game_menu has filled the hub's tables. A separate party column
 * draws straight from the cached party data.
 */
#include "gui/menus/game_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "game/gui_hooks.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "platform/input.h"

namespace {

constexpr int trivia_album = 76;
constexpr int row_height = 16;
constexpr char list_flags = dialog_matrix::flag_wrap;
constexpr int sound_open = 20, sound_choose = 10, sound_close = 16;
constexpr char sound_mask = 8;

// The player's id as text for the player and wallet screens: it must outlive the deferred start,
// which reads it at the next hub update.
char player_id_text[16];
char* player_id_args[1] = {player_id_text};

// Gives 0 while there is no player, so requests and screen arguments can be built without a null
// check.
long long player_id() { return player ? player->get_usci() : 0; }

// A view is started deferred behind a fade-out. One that nothing has registered yet prints the
// hub's error line at once instead: a fade-out with no view to follow would leave the world dark.
void start_view(screen_start which, void (*starter)(bool, char**), char** args) {
  if (!_gui_::screens[static_cast<int>(which)].open) return starter(false, args);
  set_fade_out(0);
  starter(true, args);
}

// The player and wallet screens share this one buffer, so each call overwrites the text a pending
// start would read. That does no harm while both write the same player's id.
char** player_args() {
  std::snprintf(player_id_text, sizeof player_id_text, "%lld", player_id());
  return player_id_args;
}

}  // namespace

bool has_trivia_album() {
  return std::any_of(cache._data._client_items.begin(), cache._data._client_items.end(),
                     [](const item& i) { return i._id == trivia_album; });
}

game_menu::game_menu() {
  _gui_::game_dialog::start_gui(id, 0);
  audio::play_sound(0, sound_open, sound_mask);
  // The profile's name need not be terminated within its field.
  char name[sizeof cache._data._client_prof._name + 1] = {};
  std::memcpy(name, cache._data._client_prof._name, sizeof cache._data._client_prof._name);
  dialog_matrix_item entries[6];
  int n = 0;
  if (has_trivia_album()) entries[n++] = dialog_matrix_item(TRIVIA, label(trivia_label));
  entries[n++] = dialog_matrix_item(CONTACT, label(contact_label));
  entries[n++] = dialog_matrix_item(ITEM, label(item_label));
  entries[n++] = dialog_matrix_item(PLAYER, name);
  // OPTION has to stay second to last, directly before BACK, because the two upward steps below
  // count on it. The optional trivia entry sits at the front and so does not disturb this.
  entries[n++] = dialog_matrix_item(OPTION, label(option_label));
  entries[n++] = dialog_matrix_item(BACK, label(back_label2));
  _dmtx.reset();
  _dmtx.start_matrix(entries, n, list_flags);
  // The height allows one row more than there are entries: five entries give 96, and six with the
  // album give 112.
  _dmtx.build_dialog({80, 0, 80, (n + 1) * row_height});
  // Rebuilt as the options screen closes: up twice from the top wraps onto OPTION.
  if (_gui_::screen::_id == options_screen_id) {
    _dmtx.nav(nvn_dir::UP);
    _dmtx.nav(nvn_dir::UP);
  }
}

void game_menu::draw() { _dmtx.draw(0, 0); }

void game_menu::update(int frames) { _dmtx.update(frames); }

void game_menu::input() {
  // The menu stays in its slot under an open view, so without this check one key press would act
  // on both.
  if (_gui_::screen::_id != 0) return;
  _dmtx.input();
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_ESCAPE) || input::scan_down_events(SDL_SCANCODE_BACKSPACE) ||
      input::scan_down_events(SDL_SCANCODE_Z))
    return exit();
  // The closing keys are tested first, so they win over X in the same frame. The list has already
  // handled its own input by now, so X picks the entry it has just moved to.
  if (!input::scan_down_events(SDL_SCANCODE_X)) return;
  audio::play_sound(0, sound_choose, sound_mask);
  choose(_dmtx.get_item_id());
}

// Every choice asks the server again: the view shows what the answer brings.
void game_menu::choose(int code) {
  switch (code) {
    case TRIVIA:
      outgoing_packet() += NETMSG_I_GET_TRIVIA;
      return open_trivia_screen();
    case ITEM:
      outgoing_packet() += NETMSG_I_GET_INVENTORY;
      return open_item_screen();
    case PLAYER:
      // The id must directly follow its keyword in the packet, as the argument of that request.
      outgoing_packet() += NETMSG_I_GET_PLAYER_DATA_SET;
      outgoing_packet() += player_id();
      return open_player_screen();
    case CONTACT:
      outgoing_packet() += NETMSG_I_GET_CONTACTS;
      return open_contact_screen();
    case OPTION: return open_option_menu();
    case WALLET:
      outgoing_packet() += NETMSG_I_GET_PLAYER_DATA_SET;
      outgoing_packet() += player_id();
      return open_wallet_screen();
    // BACK lands here, as does any code without a case of its own, so an unexpected code closes
    // the menu.
    default: return exit();
  }
}

void game_menu::exit() {
  audio::play_sound(0, sound_close, sound_mask);
  _dmtx.exit();
  _gui_::game_dialog::close_gui();
}

void game_menu::open_trivia_screen() const { start_view(screen_start::trivia, _gui_::start_trivia_screen, nullptr); }
void game_menu::open_item_screen() const { start_view(screen_start::item, _gui_::start_item_screen, nullptr); }
void game_menu::open_contact_screen() const {
  start_view(screen_start::contact, _gui_::start_contact_screen, nullptr);
}
void game_menu::open_option_menu() const { start_view(screen_start::option, _gui_::start_option_screen, nullptr); }
void game_menu::open_player_screen() const {
  start_view(screen_start::player, _gui_::start_player_screen, player_args());
}
void game_menu::open_wallet_screen() const {
  start_view(screen_start::wallet, _gui_::start_wallet_screen, player_args());
}

group_menu::group_menu() {
  for (int k = 0; k < box_count; ++k) _dbox[k] = dialog_rect({0, box_size * k, box_size, box_size});
  // Both offset arrays are zero at this point, so the lines start at x 0, with y at 0 and 20.
  for (int i = 0; i < 2; ++i)
    _char_dialog_speechlines[i] = text_graphic(1, _dbox_spch_coord[0] + _txt_indent_nrrw[0],
                                               20 * i + _dbox_spch_coord[1] + _txt_indent_nrrw[1], 0, "");
}

void group_menu::Draw() {
  // A party larger than the column is cut to its first four members, and an empty one draws no
  // boxes, though the text lines are still drawn.
  const int members = static_cast<int>(std::min<size_t>(cache._data._party.size(), box_count));
  for (int k = 0; k < members; ++k) _dbox[k].draw(0, 0, cache._dialog_color);
  for (text_graphic& line : _char_dialog_speechlines) line.draw(0, 0, cache._dialog_color);
}

namespace {

// The cast is unchecked: it relies on the hub calling these handlers only with the type named in
// the route.
game_menu& menu_at(void* menu) { return *static_cast<game_menu*>(menu); }

}  // namespace

void register_game_menu() {
  _gui_::builders.game_menu = [] { _gui_::d.store(game_menu()); };
  _gui_::routes[game_menu::id] = {&typeid(game_menu), [](void* m, _player_*) { menu_at(m).input(); },
                                  [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                                  [](void* m) { menu_at(m).draw(); }};
  // This opens the view only while the menu holds the slot and, unlike choosing ITEM, queues no
  // inventory request.
  gui_hooks.game_menu_open_item_screen = [] {
    if (const game_menu* m = _gui_::d.as<game_menu>(); m && _gui_::game_dialog::_id == game_menu::id)
      m->open_item_screen();
  };
  // The result tells the caller whether a menu was there to close; false means nothing changed.
  gui_hooks.game_menu_back = [] {
    game_menu* m = _gui_::d.as<game_menu>();
    if (!m || _gui_::game_dialog::_id != game_menu::id) return false;
    m->exit();
    return true;
  };
}
