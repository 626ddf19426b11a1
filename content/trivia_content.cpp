/*
 * Builds the trivia cards in static storage and maps world tokens to them. init_trivia fills every
 * card with placeholder text, then writes the real ones over it, turning most RGB colours into
 * palette ids through get_color. get_trivia_entries passes each token at status 1 to get_trivia
 * and collects the cards found.
 */
#include "content/trivia_content.h"

#include "norvane/core/palette.h"

trivia* trivia_content::_trivia[trivia_content::slots] = {};

namespace {

trivia records[trivia_content::cards];

using quad = unsigned short[4];

// The id must lie in 0..99, as it indexes records unchecked. A second call with the same id
// rewrites the card in place, so pointers to it stay good.
trivia* make_trivia(int id, const char* filepath, const quad& colors1, const quad& colors2, const char* title,
                    const char* author, const char* summary) {
  trivia& card = records[id];
  card = trivia{};
  card._id = id;
  card._filepath = filepath;
  for (int i = 0; i < 4; ++i) {
    card._colors1[i] = colors1[i];
    card._colors2[i] = colors2[i];
  }
  card._title = title;
  card._author = author;
  card._summary = summary;
  trivia_content::_trivia[id] = &card;
  return &card;
}

void colors_of(quad& out, int c0, int c1, int c2, int c3) {
  out[0] = get_color(c0);
  out[1] = get_color(c1);
  out[2] = get_color(c2);
  out[3] = get_color(c3);
}

}  // namespace

unsigned short get_color(int rgb) {
  // The initialiser runs once, on the first call; later calls reuse the same palette.
  static nvn_palette* const own = [] {
    static nvn_palette palette(true);
    set_palette(&palette, 1);
    return &palette;
  }();
  return static_cast<unsigned short>(find_colors(own, rgb));
}

void trivia_content::init_trivia() {
  const quad blank = {1, 1, 1, 1};
  // Placeholders must come before the real cards, or they would wipe them.
  for (int id = 0; id < cards; ++id) make_trivia(id, "null.bmp", blank, blank, "----", "----", "----");

  quad c1, c2;
  colors_of(c1, 0x000000, 0x2D2026, 0x323C47, 0x4B5B66);
  colors_of(c2, 0x62818E, 0x86AAB5, 0xB5DFE6, 0xFFFFFF);
  make_trivia(1, "trivia_log.bmp", c1, c2, "TRIVIA!", "ALDOR",
              "The TRIVIA LOG\nsaves more than it\ndisplays, what\nyou see is only\nthe beginning.");

  colors_of(c1, 0x000000, 0x626564, 0x9990A2, 0xD4C2BB);
  colors_of(c2, 0xF7F4F5, 0x642A36, 0xBA2645, 0xBD707F);
  make_trivia(2, "zav_chip.bmp", c1, c2, "ZAV CHIP", "VARNEL",
              "They say ZAV CHIPS\nare powered by\nenergy no one can\nsee. Kinda like\ninvisible\nbatteries!\nCool, huh?");

  colors_of(c1, 0x000000, 0x386A98, 0x6D9BB8, 0x97C1D7);
  colors_of(c2, 0xC9DDE9, 0xFFFFFF, 0x239FE8, 0x000000);
  make_trivia(4, "ion_water.bmp", c1, c2, "ION WATER", "SIVA",
              "Did you know\nION WATER helps\nrecharge stamina?\nOne sip, and\nyou'll feel like\nyou can run a\nmarathon!");

  // These are already colour ids, so they skip colors_of.
  const quad fire1 = {5, 1, 1, 1};
  const quad fire2 = {195, 183, 220, 168};
  make_trivia(5, "magazine.bmp", fire1, fire2, "fire_bad", "FIRE_BAD", "Power without\ncontrol can\nbe truly\nhurtful!\n");
}

trivia* trivia_content::get_trivia(int token) {
  // Token and card numbers differ: token 4 unlocks card 1, and token 9 card 4.
  switch (token) {
    case 4:
      return _trivia[1];
    case 9:
      return _trivia[4];
    case 11:
    case 17:
    case 18:
    case 19:
      return _trivia[2];
    case 14:
      return _trivia[5];
    default:
      return nullptr;
  }
}

std::vector<trivia*> get_trivia_entries(const std::vector<world_token>& tokens) {
  std::vector<trivia*> entries;
  // Tokens 11 and 17, both at status 1, add card 2 twice.
  for (const world_token& token : tokens)
    if (token._status == 1)
      if (trivia* card = trivia_content::get_trivia(token._id)) entries.push_back(card);
  return entries;
}
