/*
 * Draws a full-screen card about one chip kind and, once the player has closed it, passes that
 * kind on to a question. The constructor picks one row of the cards table from its argument and
 * builds every sprite and text line from it into static members, which draw() then reads. A shared
 * countdown paces the first showing: update() lowers it, draw() adds a layer as it passes each
 * threshold, and input() ignores keys until it reaches 0.
 */
#include "gui/screens/inspect_zav_chip_screen.h"

#include "game/events/epq.h"
#include "gui/gui.h"
#include "platform/input.h"
#include "norvane/core/nvl_str.h"
#include "sequences/zav_lab.h"
#include "platform/video.h"

int inspect_zav_chip_screen::_timer = inspect_zav_chip_screen::reveal_frames;
int inspect_zav_chip_screen::_type = 0;
sprite inspect_zav_chip_screen::_background;
sprite inspect_zav_chip_screen::_zav_type_sphere;
sprite inspect_zav_chip_screen::_science_symbols[2];
text_graphic inspect_zav_chip_screen::_char_sequence[line_count];

namespace {

constexpr const char* background_image = "dialog/zav_chip_menu/special_background_mask.bmp";
constexpr const char* unit_images[2] = {"dialog/zav_chip_menu/gcm3_mask.bmp", "dialog/zav_chip_menu/gmol_mask.bmp"};
constexpr unsigned short card_colors[4] = {63999, 0, 15329, 50752};
constexpr unsigned short text_colors[4] = {0, 0, 0, 63999};
// Timer values, not delays: counting down from 15, the text appears after 5 updates, the unit
// pictures after 10 and the sphere after all 15.
constexpr int texts_at = 10, units_at = 5;

// Each unit picture is the words cut from its image.
constexpr int unit_x = 28, unit_y = 8, unit_w = 32, unit_h = 8;

struct chip_card {
  int kind;  // 0: every kind but 1 and 3
  const char* sphere;
  unsigned short sphere_colors[4];
  int second_unit_x;
  const char* lines[inspect_zav_chip_screen::line_count];
};

constexpr chip_card cards[] = {
    {1, "dialog/zav_spheres/damp.bmp", {0, 5108, 26478, 0}, 120,
     {"AN --", "H2O", "LIQUID", "DN 0.95", "AW 18", "Inorganic molec-", "ule with a range", "of states."}},
    {3, "dialog/zav_spheres/sound.bmp", {0, 840, 1366, 0}, 112,
     {"AN 8", "O", "GAS", "DN 1.43", "AW 16", "Chemical element,", "affects atmos-", "pheric pressure."}},
    {0, "dialog/zav_spheres/heat.bmp", {0, 52800, 62407, 0}, 120,
     {"AN.1", "HYDROGEN", "GAS", "DN 0.09", "AW 1.0", "The gaseous ele-", "ement H is highly ", "flammable."}},
};

// Kind 0 finds the heat row in the loop, and a number no row has, such as 2, falls through to that
// same row. The fallback goes by position, so the heat row must stay at index 2.
const chip_card& card_of(int kind) {
  for (const chip_card& c : cards)
    if (c.kind == kind) return c;
  return cards[2];
}

constexpr int line_x[inspect_zav_chip_screen::line_count] = {16, 72, 72, 72, 72, 16, 16, 16};
constexpr int line_y[inspect_zav_chip_screen::line_count] = {64, 16, 32, 48, 64, 88, 104, 120};
// The card's panels inside their edges: the sphere's with the first line, the figures', and the
// description's across the bottom to the picture's edge, where a line's eighteenth letter ends.
const __nvn_rect<int> sphere_panel{9, 17, 54, 58}, figures_panel{67, 9, 90, 68}, description_panel{9, 83, 151, 56};
const __nvn_rect<int> line_box[inspect_zav_chip_screen::line_count] = {
    sphere_panel,      figures_panel,     figures_panel,     figures_panel,
    figures_panel,     description_panel, description_panel, description_panel};

}  // namespace

inspect_zav_chip_screen::inspect_zav_chip_screen(char** arg) {
  _type = arg && arg[0] ? nvl::str::strtoi(arg[0]) : 0;
  const chip_card& card = card_of(_type);
  _background = make_sprite(background_image, 0, card_colors, {0, 0, 160, 144}, {0, 0, 160, 144});
  const __nvn_rect<int> cut(unit_x, unit_y, unit_w, unit_h);
  _science_symbols[0] = make_sprite(unit_images[0], 0, card_colors, cut, {128, 48, unit_w, unit_h});
  // The units follow their figures, at 8 pixels a letter from x 72: "DN 1.43" ends at 128, and "AW
  // 16" at 112, which is why the second unit's x comes from the card.
  _science_symbols[1] = make_sprite(unit_images[1], 0, card_colors, cut, {card.second_unit_x, 64, unit_w, unit_h});
  _zav_type_sphere = make_sprite(card.sphere, 0, card.sphere_colors, {0, 0, 32, 32}, {16, 24, 32, 32});
  for (int i = 0; i < line_count; ++i) {
    _char_sequence[i] = text_graphic(1, 0, text_colors, line_x[i], line_y[i], 0, card.lines[i]);
    _char_sequence[i].set_box(line_box[i]);
  }
}

void inspect_zav_chip_screen::input() {
  if (_timer > 0) return;
  if (nvl::input::any_action_button()) free_and_exit();
}

void inspect_zav_chip_screen::update(int) {
  // Counts calls, not elapsed time, and stops at 0, so input stays open from then on.
  if (_timer > 0) --_timer;
}

void inspect_zav_chip_screen::draw() {
  _background.draw(video::_color_surface);
  if (_timer <= texts_at)
    for (const text_graphic& line : _char_sequence) line.draw();
  if (_timer <= units_at)
    for (sprite& unit : _science_symbols) unit.draw(video::_color_surface);
  if (_timer == 0) _zav_type_sphere.draw(video::_color_surface);
}

void inspect_zav_chip_screen::free_and_exit() {
  // The images are named by the same paths the constructor loaded, so _type must still be the
  // value it set.
  free_iif_from_video(card_of(_type).sphere);
  free_iif_from_video(background_image);
  for (const char* unit : unit_images) free_iif_from_video(unit);
  epq::fade_in(0);
  _gui_::screen::_id = 0;
  // The question names the chip the card showed, whatever number it was opened with.
  ask_about_chip_while_open(static_cast<char>(card_of(_type).kind));
}
