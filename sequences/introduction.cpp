#include "sequences/introduction.h"

#include <algorithm>
#include <initializer_list>

#include "game/events/epq.h"
#include "game/draw/icon.h"
#include "platform/globals.h"
#include "norvane/core/palette.h"
#include "shared/product.h"
#include "shared/product_paths.h"

namespace {

constexpr int background_slot = 0, professor_slot = 1, chip_slot = 2, player_slot = 3;
constexpr int professor = 208, zav_chip = 53;
constexpr int first_look = 190, looks = 6;
constexpr int ordinary_speech = 58, kept_speech = 62, open_question = 56;
constexpr int fade_step = 14;
constexpr unsigned short white = 63999, transparent = 64001;

constexpr const char* background = "dialog/introduction_bg.bmp";
constexpr const char* transform_1 = "effects/character_transform_1.bmp";
constexpr const char* transform_2 = "effects/character_transform_2.bmp";

const __nvn_rect<int> portrait_src{0, 0, 56, 56};
const __nvn_rect<int> centre{48, 32, 56, 56};

// The look the new-character screen keeps in scratch slot 0: the figure (hair) and the skin.
struct look {
  unsigned char figure = 0;
  unsigned char skin = 0;
};

look chosen_look() {
  if (!cache._scratch_pad || !cache._scratch_pad[0]) return {};
  const char* slot = cache._scratch_pad[0];
  return {static_cast<unsigned char>(slot[0]), static_cast<unsigned char>(slot[1])};
}

bool skin_known(const look& l) { return l.skin >= 1 && l.skin <= 3; }

// Figures 1 to 6 are the looks 190 to 195; anything else shows the first look.
int look_product(const look& l) { return l.figure >= 1 && l.figure <= looks ? first_look + l.figure - 1 : first_look; }

// Hair by figure (0 to 6) and skin (1 to 3); with the third skin some figures change hair.
constexpr unsigned short hair_colors[looks + 1][3] = {
    {37620, 37620, 32818}, {37620, 37620, 32818}, {37622, 37622, 37622}, {32818, 32818, 37622},
    {32742, 32742, 32742}, {31138, 31138, 31138}, {39262, 39262, 31138},
};
constexpr unsigned short skin_colors[3] = {63223, 63338, 47086};

// The miniature's own hair and skin by skin choice.
constexpr unsigned short miniature_colors[3][2] = {{33021, 63306}, {34622, 63292}, {31097, 47000}};

void write_player_color(const look& l, unsigned short* colors) {
  if (!skin_known(l)) return;
  const int figure = l.figure <= looks ? l.figure : 0;
  colors[0] = 0;
  colors[1] = hair_colors[figure][l.skin - 1];
  colors[2] = skin_colors[l.skin - 1];
  colors[3] = white;
}

icon* picture(const char* path, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst) {
  return make_icon(path, 0, colors, src, dst, 1, false);
}

// A product's portrait in its own colours at dst.
icon* portrait(int prod, __nvn_rect<int> dst) {
  const product* p = shared::get_prod(prod);
  return picture(get_portrait_path(p).c_str(), p->_portrait_color, portrait_src, dst);
}

// The player's portrait: the look's own colours, with hair and skin painted over when the skin is
// one the screen offers.
icon* player_portrait(const look& l) {
  const int prod = look_product(l);
  unsigned short colors[4];
  const unsigned short* own = shared::get_prod(prod)->_portrait_color;
  std::copy(own, own + 4, colors);
  write_player_color(l, colors);
  return picture(get_player_portrait_path(prod, 0), colors, portrait_src, centre);
}

// The miniature likewise, in the miniature's own hair and skin.
icon* player_miniature(const look& l) {
  const product* p = shared::get_prod(look_product(l));
  unsigned short colors[4];
  std::copy(p->_mini_color, p->_mini_color + 4, colors);
  if (skin_known(l)) {
    colors[0] = 0;
    colors[1] = miniature_colors[l.skin - 1][0];
    colors[2] = miniature_colors[l.skin - 1][1];
    colors[3] = transparent;
  }
  return picture(get_miniature_path(p).c_str(), colors, {0, 0, 16, 16}, {64, 60, 16, 16});
}

icon* background_picture() {
  static constexpr unsigned short colors[4] = {0, 0, white, white};
  return picture(background, colors, {0, 0, 160, 144}, {0, 0, 160, 144});
}

// Puts a picture in a slot unseen (every colour the first), ready to fade in.
void add_hidden(int slot, icon* i) {
  epq::add_icon(slot, i);
  epq::color_swap_icon(slot, 9);
}

// Steps the pictures of slots through the swap levels from..to, fade_step frames apart.
void swap_through(std::initializer_list<int> slots, int from, int to) {
  for (int level = from; level <= to; ++level) {
    for (int slot : slots) epq::color_swap_icon(slot, level);
    epq::sleep(fade_step);
  }
}

void fade_in(std::initializer_list<int> slots) {
  swap_through(slots, 2, 6);
  for (int slot : slots) epq::color_swap_icon(slot, 0);
}

void say(const char* text) {
  epq::dialog_speech(text, ordinary_speech);
  epq::wait_for_speech_to_close();
}

// The professor walks off to the left a pixel every two frames, darkening as he goes.
void professor_leaves() {
  constexpr int distance = 56;
  for (int moved = 1; moved <= distance; ++moved) {
    epq::icon_dst_rect(professor_slot, centre._x - moved, centre._y, centre._w, centre._h);
    epq::sleep(2);
    if (moved % fade_step == 0 && moved < distance) epq::color_swap_icon(professor_slot, 6 + moved / fade_step);
  }
  epq::icon_delete(professor_slot);
}

}  // namespace

void get_player_color(unsigned short* colors) { write_player_color(chosen_look(), colors); }

void evt_sequence_introduction() {
  palettes[0].generate_color_ramps();
  const look l = chosen_look();

  add_hidden(background_slot, background_picture());
  epq::play_music(6, 4);
  epq::sleep(60);
  add_hidden(professor_slot, portrait(professor, centre));
  fade_in({background_slot, professor_slot});
  say("Hey there, \x1b!\x03Thrilled to see\nyou here!\x03I'm PROF. VARNEL,\x03" "but you can call\nme PROF.VARNI!\x03");

  add_hidden(chip_slot, portrait(zav_chip, {0, 32, 56, 56}));
  fade_in({chip_slot});
  say("This is a\nZAV CHIP.\x03It holds the\npower of a zav.\x03People who can use\none are called\x03GLIMMERKIN(s).\x03");
  swap_through({chip_slot}, 7, 9);
  epq::icon_delete(chip_slot);
  say("GLIMMERKIN(s) roam\nthe world,\x03train their zavs\nand help others.\x03");

  epq::dialog_speech("what's your name,\n\x1a?\n", open_question);
  epq::wait_for_final_speech_letter();
  professor_leaves();
  epq::sleep(64);
  add_hidden(player_slot, player_portrait(l));
  fade_in({player_slot});
  epq::sleep(60);
  epq::clear_graphics();
  epq::go_to_name_screen();
}

void event_sequence_part_two() {
  const look l = chosen_look();
  const unsigned short* portrait_colors = shared::get_prod(look_product(l))->_portrait_color;

  epq::add_icon(background_slot, background_picture());
  epq::add_icon(player_slot, player_portrait(l));
  epq::dialog_speech("Are you excited,\n\x06?\x03Your journey\nstarts today.\x03" "Come to my lab\nwhen you arrive.\x03I'll see you in\na bit.",
                     kept_speech);
  epq::master_volume(-1, 0);

  const __nvn_rect<int> transform{48, 36, 56, 56};
  epq::sleep(200);
  epq::add_icon(player_slot, picture(transform_1, portrait_colors, portrait_src, transform));
  epq::sleep(100);
  epq::add_icon(player_slot, picture(transform_2, portrait_colors, portrait_src, transform));
  epq::sleep(100);
  epq::add_icon(player_slot, player_miniature(l));
  epq::sleep(300);

  epq::fade_out(14);
  epq::sleep(60);
  epq::loading_screen(60, 6);
  epq::clear_chat();
  epq::clear_dialog();
  epq::clear_graphics();
  epq::send_action_token("\x04", nullptr, 0);
  epq::free_texture(transform_1);
  epq::free_texture(transform_2);
}
