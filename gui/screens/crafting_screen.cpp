/*
 * Shows the player's items in three pockets, with a description of the selected one below. The
 * constructor opens with an empty list, which asks the server for the inventory; a later call of
 * open with the items sorts them into the pocket vectors. From then on _pocket, _scroll and
 * _target decide what is shown. A change to them goes through display_items, which fits the
 * selection to the pocket, and then through set_feedback_string, which describes the item found
 * there. The main button only puts a question in the description box.
 */
#include "gui/screens/crafting_screen.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/item_rows.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/preferences.h"

// These outlive the screen object, so open empties all three before it fills them.
std::vector<item> craft_legs_item_pocket;
std::vector<item> craft_legs_tokens_pocket;
std::vector<item> craft_legs_handy_pocket;

namespace {

constexpr const char* sheet = "dialog/legs_screen.bmp";
constexpr int row_step = 16, mark_size = 8, cursor_x = 48, name_x = 56, mark_x = 136;
constexpr int handy_bit = 0x02, equipped_bit = 0x08, bound_bit = 0x10;
constexpr int token_type = 4, wear_type = 6;
// Per pocket: where its trousers and its name are cut from the sheet.
constexpr int pants_crop_x[3] = {0, 24, 48};
// Not in rising order: the names of pockets 1 and 2 stand the other way round on the sheet.
constexpr int title_crop_y[3] = {96, 128, 112};
constexpr int pants_size = 24, title_crop_x = 128;

constexpr unsigned short background_colors[4] = {58065, 28233, 58520, NVN_COLOR_WHITE};
constexpr unsigned short hint_colors[4] = {0, 28233, 0, NVN_COLOR_WHITE};
constexpr unsigned short pants_colors[4] = {0, 2458, 62400, 0};
constexpr unsigned short title_colors[4] = {NVN_COLOR_WHITE, 0, 0, 0};
constexpr unsigned short mark_colors[4] = {0, NVN_COLOR_WHITE, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY};
constexpr unsigned short no_colors[4] = {};

}  // namespace

crafting_screen::crafting_screen()
    : _background(make_animatron(sheet, 0, background_colors, {0, 0, 160, 96}, {0, 0, 160, 96})),
      _pocket_controls_label(make_animatron(sheet, 0, hint_colors, {80, 96, 48, 8}, {0, 88, 48, 8})),
      _pants(make_animatron(sheet, 0, pants_colors, {0, 96, pants_size, pants_size}, {8, 16, pants_size, pants_size})),
      _arrow(make_animatron(sheet, 0, no_colors, legs_cursor_crop(), {cursor_x, 8, mark_size, mark_size})),
      _pocket_title_label(make_animatron(sheet, 0, title_colors, {title_crop_x, 96, 24, 8}, {8, 40, 24, 8})) {
  _dbox2 = dialog_rect({16, 0, 48, 24});
  _dbox = dialog_rect({0, 96, 160, 48});
  set_fade_out(0);
  color_swap_dialog(0);
  input_set_pocket(0, true);
  for (int r = 0; r < row_count; ++r) {
    const int name_y = 8 + row_step * r, count_y = name_y + 8;
    _item_names[r] = text_graphic(1, name_x, name_y, 0, "");
    _item_names[r].set_box({name_x, name_y, mark_x - name_x, row_step});
    // "x99" ends where the bowtie on its line begins, and stays whole beside it.
    _item_count[r] = text_graphic(1, mark_x - 3 * 8, count_y, 0, "");
    _item_count[r].set_box({name_x, count_y, mark_x - name_x, 8});
    _bowtie_icon[r] = make_animatron("dialog/symbols/bowtie.bmp", 0, mark_colors, {0, 0, mark_size, mark_size},
                                     {mark_x, count_y, mark_size, mark_size});
  }
  _feedback_strings[0] = text_graphic(1, 8, 108, 0, "");
  _feedback_strings[1] = text_graphic(1, 8, 124, 0, "");
  for (text_graphic& line : _feedback_strings) line.set_box(_dbox.inside());
  // The description is light on the box's dark fill; the rows keep their dark letters.
  for (text_graphic& line : _feedback_strings) line.set_color(static_cast<unsigned short>(NVN_COLOR_WHITE));
  // Clears what an earlier opening left and sends the inventory request; the rows stay blank until
  // open is called with items.
  open({}, true);
  display_items(0);
}

void crafting_screen::open(std::vector<item> items, bool reset) {
  craft_legs_item_pocket.clear();
  craft_legs_tokens_pocket.clear();
  craft_legs_handy_pocket.clear();
  if (items.empty()) outgoing_packet() += NETMSG_I_GET_INVENTORY;
  for (size_t i = 0; i < items.size(); ++i) {
    item& it = items[i];
    // The id becomes the item's place in the full list before the pockets split it up. The sixth
    // item keeps 5 even when it stands second in its pocket, and get_server_item_pos reads that
    // number back.
    it._id = static_cast<signed char>(i);
    // The bit in the mask is tested before the type, so a token that carries it goes to the handy
    // pocket and not to the tokens. Each item lands in exactly one pocket.
    std::vector<item>& pocket = it._mask & handy_bit    ? craft_legs_handy_pocket
                                : it._type == token_type ? craft_legs_tokens_pocket
                                                         : craft_legs_item_pocket;
    // Moved out of the list, which was passed by value; the item must not be read through it after
    // this.
    pocket.push_back(std::move(it));
  }
  // Without reset the pocket, row and scroll are kept, so a refreshed inventory does not throw the
  // player back to the top.
  input_set_pocket(_pocket, reset);
}

void crafting_screen::input_set_pocket(int pocket, bool reset) {
  if (reset) _target = _scroll = 0;
  // Wraps at both ends: stepping left from 0 gives -1 and so pocket 2, stepping right from 2 gives
  // 3 and so pocket 0.
  _pocket = pocket < 0 ? 2 : pocket > 2 ? 0 : pocket;
  _pants.set_src_rect_xy(pants_crop_x[_pocket], 96);
  _pocket_title_label.set_src_rect_xy(title_crop_x, title_crop_y[_pocket]);
  // Has to run before get_item: the new pocket may be shorter than the old one, and the selection
  // is fitted to it in here.
  display_items(0);
  set_feedback_string(get_item());
}

void crafting_screen::display_items(int) {
  const std::vector<item>& list = get_pocket(_pocket);
  const int size = static_cast<int>(list.size());
  // The navigate methods step _target without checking it, so it can arrive here as -1 or past the
  // last row. It must be settled before the arrow and the rows below use it.
  fit_rows(_target, _scroll, row_count, size);
  _arrow.set_rect_xy(cursor_x, row_step * _target + 8);
  for (int r = 0; r < row_count; ++r) {
    // Count and bowtie are reset for every row first, so a row that falls empty keeps nothing of
    // the item it showed before.
    _item_count[r].clear();
    _bowtie_shown[r] = false;
    const int at = _scroll + r;
    if (at >= size) {
      _item_names[r].clear();
      continue;
    }
    const item& it = list[static_cast<size_t>(at)];
    // The name has (136 - 56) / 8 = 10 letters before the column of marks.
    show_item_name(_item_names[r], it, (mark_x - name_x) / 8);
    show_item_count(_item_count[r], it);
    _bowtie_shown[r] = it._mask & equipped_bit;
    if (it._mask & bound_bit) std::printf("ITEM_BOUND");
    if (it._mask & equipped_bit) std::printf("ÏTEM_EQUIPPED");
  }
}

void crafting_screen::navigate_up() {
  --_target;
  display_items(0);
  set_feedback_string(get_item());
}

void crafting_screen::navigate_down() {
  ++_target;
  display_items(0);
  set_feedback_string(get_item());
}

bool crafting_screen::check_empty(int pocket) const {
  return pocket >= 0 && pocket <= 2 && get_pocket(pocket).empty();
}

const std::vector<item>& crafting_screen::get_pocket(int pocket) const {
  return pocket == 1 ? craft_legs_tokens_pocket : pocket == 2 ? craft_legs_handy_pocket : craft_legs_item_pocket;
}

item crafting_screen::get_item() const {
  const std::vector<item>& list = get_pocket(_pocket);
  const size_t at = static_cast<size_t>(get_item_pos());
  // A default item stands for an empty pocket, so callers need no check of their own. A negative
  // position turns into a huge unsigned one and fails the same test.
  return at < list.size() ? list[at] : item();
}

int crafting_screen::get_server_item_pos() const { return get_item()._id; }

void crafting_screen::set_feedback_string(const item& it) {
  // One byte longer than the field and zeroed, so the text ends even when the summary fills its
  // whole array; the search for the line break depends on that.
  char summary[sizeof it._summary + 1] = {};
  std::memcpy(summary, it._summary, sizeof it._summary);
  char* second = std::strchr(summary, '\n');
  // The break becomes the end of the first line and the second starts just after it. Without one
  // the second line is empty.
  if (second) *second++ = 0;
  set_description(summary, second ? second : "");
}

// Each line keeps the letters that stand inside the box from x 8.
void crafting_screen::set_description(const char* line1, const char* line2) {
  const char* lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    char shown[description_letters + 1];
    std::snprintf(shown, sizeof shown, "%.*s", description_letters, lines[i]);
    _feedback_strings[i].set_str(shown);
  }
}

// Only the question shows; nothing is sent.
void crafting_screen::potion_feedback_string() {
  const item it = get_item();
  item_name name;
  // The eight extra bytes hold the longer wording, "Wear " and "?", six letters around the name.
  char line[sizeof name + 8];
  upper_item_name(name, it);
  if (it._type == 2 || it._type == 3) {
    std::snprintf(line, sizeof line, "Use %s?", name);
    set_description(line, "");
  } else if (it._type == wear_type) {
    std::snprintf(line, sizeof line, "Wear %s?", name);
    set_description(line, "");
  }
  // Runs for the other types too: they keep the first line of their description and lose the
  // second.
  _feedback_strings[1].clear();
}

void crafting_screen::input() { pocket_list_keys(*this); }

void crafting_screen::button_a() { potion_feedback_string(); }
void crafting_screen::button_b() { exit(); }

void crafting_screen::activate_arrow() { _arrow.set_src_rect_xy(legs_cursor_x, legs_cursor_y); }

void crafting_screen::open_wallet() {
  outgoing_packet() += NETMSG_I_GET_WALLET;
  // Sends 0 when there is no player object.
  outgoing_packet() += player ? player->get_usci() : 0;
  _gui_::start_wallet_screen(true, nullptr);
}

void crafting_screen::exit() {
  set_fade_in(0);
  _gui_::screen::_id = 0;
}

// Each call is one update of the opening, whatever elapsed.
void crafting_screen::update(int) {
  step_opening(_timer, _running);
  activate_arrow();
}

void crafting_screen::draw() {
  _dbox2.draw(0, 0, cache._dialog_color);
  _background.draw(0, 0);
  _pocket_controls_label.draw(0, 0);
  _pants.draw(0, 0);
  _dbox.draw(0, 0, cache._dialog_color);
  _pocket_title_label.draw(0, 0);
  // Until the opening has finished only the frames, pictures and pocket name are drawn; the texts,
  // bowties and arrow wait for _running, which update passes to step_opening.
  if (!_running) return;
  for (const text_graphic& line : _feedback_strings) line.draw();
  for (int r = 0; r < row_count; ++r) {
    _item_names[r].draw();
    _item_count[r].draw();
    if (_bowtie_shown[r]) _bowtie_icon[r].draw(0, 0);
  }
  // An empty pocket has no entry to point at.
  if (!get_pocket(_pocket).empty()) _arrow.draw(0, 0);
}
