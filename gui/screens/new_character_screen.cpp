/*
 * Keeps the choice as two small numbers, persona and skin, and derives the view from them:
 * set_persona changes the profile's product, the figure's texture, the gender marks and the row
 * texts, while set_skin_color recolours the figure. The constructor has to run first, since it
 * makes the sprites those setters work on. After that input changes the choice and update moves
 * the timers. Once YES is taken _color_swap is no longer 0, which shuts input and lets update
 * carry the fade on to exit_screen.
 */
#include "gui/screens/new_character_screen.h"

#include "platform/audio.h"
#include "game/entities/locomotion.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "platform/input.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/core/nvn_dir.h"
#include "platform/preferences.h"
#include "sequences/introduction.h"
#include "shared/product_paths.h"
#include "shared/product.h"
#include "platform/video.h"

instructions_graphic new_character_screen::_instructions_bar;
__nvn_rect<int> new_character_screen::_central_square_rect;
sprite new_character_screen::_male_symbol;
sprite new_character_screen::_female_symbol;
sprite new_character_screen::_white_screen;
sprite new_character_screen::_background;
sprite new_character_screen::_central_square;
sprite new_character_screen::_cursor;
animatron new_character_screen::_figure;
text_graphic new_character_screen::_char_sequence[3];
char new_character_screen::_persona = 1;
char new_character_screen::_skin_color = 1;
int new_character_screen::_loading_timer = 0;
std::unique_ptr<cfm_dialog> new_character_screen::_cfm_dialog;
std::unique_ptr<qck_dialog> new_character_screen::_qck_dialog;
int new_character_screen::_color_swap = 0;
int new_character_screen::_timer = 0;

namespace {

constexpr unsigned short T = NVN_COLOR_CHROMA_KEY;
constexpr char restart = 8;
// Personas count from 1, so personas 1 to 6 are products 190 to 195.
constexpr int product_base = 189;
constexpr int row_step = 16;
constexpr int cursor_hidden_slot = 2;
constexpr int last_fade_level = 9;

const char background_image[] = "dialog/new_player_screen.bmp";
const char male_image[] = "dialog/symbols/male.bmp";
const char female_image[] = "dialog/symbols/female.bmp";

// Serves as both source and destination: the central square is the same part of the background
// image, drawn in place with other colours.
const __nvn_rect<int> square = {48, 40, 64, 56};
const __nvn_rect<int> cfm_rect = {112, 64, 48, 32};
const __nvn_rect<int> question_rect = {0, 96, 160, 48};
constexpr dialog_labels question_label = {"Is that you?", "Är det du?"};

// The figure's colours by skin: {0, shade, skin, transparent}.
struct skin_colors {
  unsigned short shade, skin;
};
constexpr skin_colors skins[3] = {
    {NVN_COLOR_ENTITY_PINK_GRAY, NVN_COLOR_ENTITY_PINK_SKIN_COLOR},
    {NVN_COLOR_ENTITY_YELLOW_GRAY, NVN_COLOR_ENTITY_YELLOW_SKIN_COLOR},
    {NVN_COLOR_ENTITY_BLACK_GRAY, NVN_COLOR_ENTITY_BLACK_SKIN_COLOR},
};

const unsigned short row_colors[4] = {T, T, T, 0};

bool male(int persona) { return persona <= 3; }
// Row 0 to 2 within the gender: persona 5 gives (5 - 1) % 3 = 1, the middle row.
int age_row(int persona) { return (persona - 1) % 3; }
// A persona outside 1 to 6 gets the product of persona 1, so the lookup always has a product from
// this range.
int product_of(int persona) { return persona >= 2 && persona <= 6 ? product_base + persona : product_base + 1; }

// Takes the other three colours back from the sprite's root colours, so only the first one
// changes.
void set_first_color(sprite& s, unsigned short c) {
  const unsigned short* r = s._root_colors;
  s.set_colors(c, r[1], r[2], r[3]);
}

instructions_graphic hint_bar() {
  return instructions_graphic(instructions_item(2, "   AGe    ", NVN_COLOR_WHITE, 0, 0),
                              instructions_item(1, " GeNDeR      ", NVN_COLOR_DIALOG_GREEN, 0, 0),
                              instructions_item(3, "   cOlOR", NVN_COLOR_DIALOG_MAGENTA, 0, 0));
}

void draw_sprite(sprite& s) { s.draw(video::_color_surface); }

}  // namespace

new_character_screen::new_character_screen() {
  audio::clear_music();
  _loading_timer = reveal_frames;
  _cfm_dialog.reset();
  _qck_dialog.reset();
  // A finished fade leaves this at its last level. Without the reset a second opening would ignore
  // all keys and go on fading.
  _color_swap = 0;
  _timer = 0;
  _instructions_bar = hint_bar();
  // One white pixel stretched over the whole 160 by 144 picture.
  _white_screen = make_sprite("pixels.bmp", 0, NVN_COLOR_WHITE, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 160, 144});
  _central_square_rect = {56, 48, 64, 56};
  // The rows start at y 48, 64 and 80; update_cursor uses the same row_step, so the arrow stays
  // level with them.
  for (int row = 0; row < 3; ++row)
    _char_sequence[row] = text_graphic(1, 0, row_colors, _central_square_rect._x,
                                       _central_square_rect._y + row * row_step, 0, "");
  for (text_graphic& line : _char_sequence) line.set_box(_central_square_rect);
  _background = make_sprite(background_image, 0, NVN_COLOR_NEW_CHAR_SCREEN_1, NVN_COLOR_NEW_CHAR_SCREEN_2,
                            NVN_COLOR_NEW_CHAR_SCREEN_3, NVN_COLOR_NEW_CHAR_SCREEN_4, {0, 0, 160, 144},
                            {0, 0, 160, 144});
  _central_square = make_sprite(background_image, 0, 0, NVN_COLOR_NEW_CHAR_SCREEN_BLUE, NVN_COLOR_WHITE, 0, square,
                                square);
  _cursor = make_sprite("dialog/arrow_right.bmp", 0, T, T, 0, 0, {0, 0, 8, 8}, {square._x, square._y + 8, 8, 8});
  _male_symbol = make_sprite(male_image, 0, 0, NVN_COLOR_WHITE, 0, NVN_COLOR_WHITE, {0, 0, 8, 8}, {96, 40, 8, 8});
  _female_symbol = make_sprite(female_image, 0, 0, NVN_COLOR_WHITE, 0, NVN_COLOR_WHITE, {0, 0, 8, 8}, {104, 40, 8, 8});
  _figure = animatron();
  _figure.set_src_rect(0, 0, 16, 16);
  _figure.set_rect(84, 64, 16, 16);
  _figure.new_animation("walk/go/down", animatron::LOOP);
  // These come last: they load and recolour the figure and recolour the marks made above. The
  // arrow needs no update_cursor call, as it was made on row 0, where persona 1 stands.
  set_persona(1);
  set_skin_color(1);
}

void new_character_screen::set_persona(int persona) {
  _persona = static_cast<char>(persona);
  const int product = product_of(persona);
  cache._data._client_prof._prod = product;
  _figure.load_texture(get_miniature_path(shared::get_prod(product)).c_str());
  update_sex_symbol();
}

void new_character_screen::set_skin_color(int skin_color) {
  _skin_color = static_cast<char>(skin_color);
  // The table counts from 0, so skin 2 reads entry 1 and skin 3 entry 2.
  const skin_colors& c = skins[skin_color == 2 || skin_color == 3 ? skin_color - 1 : 0];
  _figure._sprite.set_colors(0, c.shade, c.skin, T);
}

// Goes round 1, 2, 3, 1: from skin 3 the sum is 3 % 3 + 1 = 1.
void new_character_screen::cycle_colors() { set_skin_color(_skin_color % 3 + 1); }

void new_character_screen::update_sex_symbol() {
  const bool is_male = male(_persona);
  // The chosen gender's mark gets colour 0 in its first slot and the other one the screen's blue.
  set_first_color(_male_symbol, is_male ? 0 : NVN_COLOR_NEW_CHAR_SCREEN_BLUE);
  set_first_color(_female_symbol, is_male ? NVN_COLOR_NEW_CHAR_SCREEN_BLUE : 0);
  // The text index equals the persona on that row: 1 to 3 for male, 4 to 6 for female.
  const int first = is_male ? 1 : 4;
  for (int row = 0; row < 3; ++row) _char_sequence[row].set_str(client_pronouns_acronyms[first + row]);
}

void new_character_screen::update_cursor() {
  // Computed from the persona, not stepped, so it cannot drift: persona 5 gives 40 + 8 + 16 = 64,
  // the middle row.
  _cursor._dst_rect._y = square._y + 8 + age_row(_persona) * row_step;
}

// Ages wrap within the gender: a step of 1 goes down a row, 2 up.
void new_character_screen::change_age(int step) {
  // Up from persona 4 is 4 + (0 + 2) % 3 = 6, and down from 6 is 4 + (2 + 1) % 3 = 4. A step of -1
  // would not wrap, because % keeps the minus sign; hence 2 for up.
  set_persona((male(_persona) ? 1 : 4) + (age_row(_persona) + step) % 3);
  audio::play_sound(1, 19, restart);
  update_cursor();
}

void new_character_screen::up_event() { change_age(2); }
void new_character_screen::down_event() { change_age(1); }
// Three personas on is the same age in the other gender, 2 to 5 for instance, so the arrow keeps
// its row.
void new_character_screen::change_gender() { set_persona(male(_persona) ? _persona + 3 : _persona - 3); }

// Besides the reveal and the fader, the whole fade is closed to keys: a YES in a frame between two
// fade steps would otherwise start the fade again.
void new_character_screen::input() {
  if (_loading_timer > 0 || fader_running() || _color_swap != 0) return;
  // An open box takes every key, so the persona and skin cannot change under the question.
  if (_cfm_dialog) return confirmation_input();
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return open_cfm();
  if (nvl::input::scan_down_events(SDL_SCANCODE_BACKSPACE)) return cycle_colors();
  switch (nvl::input::get_dpad_down_dir()) {
    case nvn_dir::UP: return up_event();
    case nvn_dir::DOWN: return down_event();
    case nvn_dir::LEFT:
    case nvn_dir::RIGHT: return change_gender();
    default: return;
  }
}

void new_character_screen::open_cfm() {
  audio::play_sound(1, 20, restart);
  _cfm_dialog.reset(make_question_box(question::confirm_character, YES, NO, cfm_rect));
  _qck_dialog.reset(make_qck_dialog(question_rect, label(question_label), ""));
}

void new_character_screen::confirmation_input() {
  // Directions and answers arrive in one int, so the answer values must stay distinct from the
  // nvn_dir values.
  switch (const int answer = _cfm_dialog->get_input()) {
    case nvn_dir::UP:
    case nvn_dir::DOWN: return _cfm_dialog->nav(nvn_dir(static_cast<char>(answer)));
    case BACK:
    case NO:
      audio::play_sound(1, 16, restart);
      return close_cfm();
    // The boxes stay open here: they fade with the rest of the view, and exit_screen frees them.
    case YES: return update_scratch_pad();
    default: return;
  }
}

void new_character_screen::close_cfm() {
  _cfm_dialog.reset();
  _qck_dialog.reset();
  // update sets the same slot; doing it here shows the arrow again even if a draw comes first.
  _cursor._swapped_colors[cursor_hidden_slot] = 0;
}

void new_character_screen::update_scratch_pad() {
  audio::play_sound(1, 15, restart);
  cache._data._client_prof._prod = product_base + _persona;
  // name_screen reads these two bytes when it sends the result. Without a pad nothing is recorded,
  // and it falls back to persona 1 and skin 1.
  if (cache._scratch_pad && cache._scratch_pad[0]) {
    cache._scratch_pad[0][0] = _persona;
    cache._scratch_pad[0][1] = _skin_color;
  }
  // Level 7 shows at once; the timer holds it before update moves on to 8.
  _timer = fade_step_frames;
  color_swap_all(7);
}

// The hint bar keeps its colours.
void new_character_screen::color_swap_all(int cs) {
  // The level is also the fade's state: any value but 0 closes input and makes update run the
  // fade.
  _color_swap = cs;
  color_swap_dialog(cs);
  if (_qck_dialog) _qck_dialog->_rect.color_swap(cs);
  if (_cfm_dialog) _cfm_dialog->_rect.color_swap(cs);
  for (text_graphic& row : _char_sequence) row.color_swap(cs);
  for (sprite* s : {&_white_screen, &_background, &_male_symbol, &_female_symbol, &_central_square, &_cursor})
    s->color_swap(cs);
  _figure.color_swap(cs);
}

void new_character_screen::update_color_swap(int elapsed) {
  // The call that brings the timer to 0 still returns, and the next one steps. With elapsed 1,
  // level 8 comes on the sixth update after YES and level 9, which leaves the screen, on the
  // twelfth.
  if (_timer > 0) {
    _timer -= elapsed;
    return;
  }
  _timer = fade_step_frames;
  color_swap_all(_color_swap + 1);
  if (_color_swap >= last_fade_level) exit_screen();
}

void new_character_screen::exit_screen() {
  _gui_::screen::_id = 0;
  _cfm_dialog.reset();
  _qck_dialog.reset();
  for (const char* image : {background_image, male_image, female_image}) free_iif_from_video(image);
  evt_sequence_introduction();
  // Undoes the swap that color_swap_all made on the shared dialog colours, which would otherwise
  // outlast this screen.
  color_swap_dialog(0);
}

void new_character_screen::update(int delta_frame) {
  // Stops at 0 when a long frame overshoots: 3 left and 5 elapsed give 0, not -2.
  if (_loading_timer > 0) _loading_timer = delta_frame < _loading_timer ? _loading_timer - delta_frame : 0;
  // The arrow is hidden by making its visible slot transparent while the question is open; its
  // position is kept.
  _cursor._swapped_colors[cursor_hidden_slot] = _qck_dialog ? T : 0;
  // The walk runs on get_opr_frames(1), not on delta_frame, and continues through the reveal and
  // the fade.
  _figure.update(get_opr_frames(1));
  if (_color_swap != 0) update_color_swap(delta_frame);
}

void new_character_screen::draw() {
  for (sprite* s : {&_white_screen, &_background, &_central_square}) draw_sprite(*s);
  _instructions_bar.draw();
  // The reveal has three stages by frames left: from 15 to 11 only the ground and the hint bar,
  // from 10 to 1 also the marks, arrow and rows, and at 0 the figure and any boxes.
  if (_loading_timer > marks_shown_at) return;
  for (sprite* s : {&_male_symbol, &_female_symbol, &_cursor}) draw_sprite(*s);
  for (const text_graphic& row : _char_sequence) row.draw();
  if (_loading_timer > 0) return;
  _figure.draw(0, 0);
  if (_cfm_dialog) _cfm_dialog->draw();
  if (_qck_dialog) _qck_dialog->draw();
}
