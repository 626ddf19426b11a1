/*
 * Checks the product catalogue record by record, through the one lookup by number. Numbers with a
 * record must return their own, and the rest must share a single fallback, product 285. Several
 * tests rely on that: they walk a range of numbers and skip those whose record carries a different
 * id. Expected values are given as sample rows for names, files and colours, and as rules over
 * number ranges for the behaviour flags.
 */
#include "shared/product.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

// Both ends belong to the range.
bool in(int id, int lo, int hi) { return id >= lo && id <= hi; }

// The numbers that have a record of their own. It includes 285, the fallback, which is also a
// normal entry. A product added to the catalogue has to be added here, or the walk below expects
// the fallback for it.
bool known(int id) {
  return in(id, 1, 9) || in(id, 11, 12) || in(id, 15, 30) || in(id, 40, 44) || in(id, 50, 73) || id == 79 ||
         in(id, 80, 96) || in(id, 100, 163) || in(id, 190, 229) || id == 231 || in(id, 240, 283) || id == 285;
}

// Joins four colours into one text, so that a single comparison covers them and a failure prints
// the whole set.
std::string quad(const unsigned short* c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

TEST(Product, WorkedExampleCreature100) {
  product* p = shared::get_prod(100);
  EXPECT_EQ(p->_id, 100);
  EXPECT_EQ(p->_ele_type, 4);
  EXPECT_STREQ(p->_name, "eel");
  EXPECT_STREQ(p->_folder, "creature/");
  EXPECT_STREQ(p->_portrait, "4_eel.bmp");
  EXPECT_STREQ(p->_miniature, "fish.bmp");
  EXPECT_EQ(quad(p->_portrait_color), "0,32732,48884,63999");
  EXPECT_EQ(quad(p->_mini_color), "0,62480,63217,0");
  EXPECT_EQ(p->_w, 16);
  EXPECT_EQ(p->_h, 16);
  // A second lookup must return the same object, not an equal copy.
  EXPECT_EQ(shared::get_prod(100), p);
}

// The numbers are the gaps between the known ranges, both sides of the catalogue's ends, and the
// integer limits. Comparing pointers shows that they share one record and do not get copies of it.
TEST(Product, NumbersOutsideTheCatalogueShareTheFallback) {
  product* fallback = shared::get_prod(285);
  EXPECT_EQ(fallback->_id, 285);
  EXPECT_STREQ(fallback->_name, "mannequin");
  EXPECT_STREQ(fallback->_folder, "character/");
  EXPECT_STREQ(fallback->_portrait, "mannequin.bmp");
  EXPECT_STREQ(fallback->_miniature, "error.bmp");
  EXPECT_EQ(quad(fallback->_portrait_color), "0,21461,52133,63999");
  EXPECT_EQ(quad(fallback->_mini_color), "0,18078,63217,0");
  for (int id : {0, 10, 13, 14, 31, 39, 45, 49, 74, 78, 97, 99, 164, 189, 230, 232, 239, 284, 285, 286, 300, -1, -5,
                 1 << 30, -(1 << 30), INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(shared::get_prod(id), fallback) << id;
    // Asked again because the first lookup must not leave behind a different record for that
    // number.
    EXPECT_EQ(shared::get_prod(id), fallback) << "second call " << id;
  }
}

TEST(Product, EveryKnownNumberHasItsOwnRecord) {
  for (int id = 0; id <= 285; ++id) {
    product* p = shared::get_prod(id);
    if (known(id)) {
      EXPECT_EQ(p->_id, id);
      EXPECT_NE(p->_name[0], 0) << id;
      // Picture paths are formed by putting the file name straight after the folder, so the folder
      // has to end in a slash.
      EXPECT_EQ(p->_folder[std::strlen(p->_folder) - 1], '/') << id;
    } else {
      EXPECT_EQ(p->_id, 285) << id;
    }
  }
}

// Map rectangles have no pictures and no size of their own. Their colour sits in the first of the
// four slots, where the pictured products sampled in this file have 0.
TEST(Product, MapRectanglesAndThePoint) {
  struct row {
    int id;
    const char* name;
    const char* folder;
    unsigned short color;
  };
  const row rows[] = {
      {1, "area rect", "rect/zone/", 37160},
      {3, "tall walking_in_wildgrass rect", "rect/terrain/tall_grass/", 9080},
      {6, "ice rect", "rect/terrain/ice/", 63080},
      {9, "event rect", "rect/function/event/", 27652},
  };
  for (const row& r : rows) {
    product* p = shared::get_prod(r.id);
    EXPECT_EQ(p->_ele_type, 3) << r.id;
    EXPECT_STREQ(p->_name, r.name);
    EXPECT_STREQ(p->_folder, r.folder);
    EXPECT_EQ(quad(p->_mini_color), std::to_string(r.color) + ",0,0,0");
    EXPECT_EQ(p->_w, 0);
    EXPECT_EQ(p->_h, 0);
    EXPECT_STREQ(p->_portrait, "");
    EXPECT_STREQ(p->_miniature, "");
  }
  product* point = shared::get_prod(11);
  EXPECT_EQ(point->_ele_type, 4);
  EXPECT_STREQ(point->_folder, "point/");
  EXPECT_EQ(point->_w, 0);
}

// Samples from each group, chiefly those that break its pattern. An empty text means the product
// names no such picture, and four zeros mean it has no portrait colours. Product 58, for instance,
// has a portrait file but neither a miniature nor portrait colours.
TEST(Product, RowsThatDifferFromTheirGroup) {
  struct row {
    int id;
    const char* folder;
    const char* portrait;
    const char* mini;
    const char* pc;
    const char* mc;
  };
  const row rows[] = {
      {17, "static/", "", "", "0,0,0,0", "0,45194,63217,0"},
      {41, "fruit_tree/", "", "cherry_tree.bmp", "0,0,0,0", "0,63684,63217,0"},
      {53, "item/", "zav_chip.bmp", "zav_chip.bmp", "0,46766,53943,63999", "0,62480,63217,63999"},
      {58, "item/", "zav_doll.bmp", "", "0,0,0,0", "0,63684,63217,0"},
      {61, "trap/", "", "cuttable_plant.bmp", "0,0,0,0", "0,11880,26841,0"},
      {70, "trap/", "", "whirlpool.bmp", "0,0,0,0", "0,62480,63217,0"},
      {71, "trap/", "", "bubble.bmp", "0,0,0,0", "0,62480,63217,0"},
      {72, "trap/", "", "", "0,0,0,0", "0,62480,63217,0"},
      {80, "bug/", "", "bug/tick.bmp", "0,0,0,0", "0,63684,63217,0"},
      {83, "bug/", "", "bug/fly.bmp", "0,0,0,0", "0,63684,63217,0"},
      {104, "creature/", "2_mole.bmp", "duck.bmp", "0,53492,60094,63999", "0,62480,63217,0"},
      {106, "creature/", "6_hedgehog.bmp", "creature.bmp", "0,29329,58495,63999", "0,62480,63217,0"},
      {115, "creature/", "3_grass_snake.bmp", "snake.bmp", "0,10606,53897,63999", "0,62480,63217,0"},
      {118, "creature/", "11_bunny.bmp", "creature.bmp", "0,55129,63749,63999", "0,62480,63217,0"},
      {120, "creature/", "9_squirrel.bmp", "creature.bmp", "0,14735,13541,63999", "0,62480,63217,0"},
      {141, "creature/", "30_capercaillie.bmp", "crow.bmp", "0,0,0,0", "0,62480,63217,0"},
      {152, "creature/", "39_pearcock.bmp", "crow.bmp", "0,0,0,0", "0,62480,63217,0"},
      {193, "player/", "fk.bmp", "fk.bmp", "0,0,0,0", "0,62480,63217,0"},
      {199, "pet/", "dog_2.bmp", "dog_2.bmp", "0,629,798,63999", "0,18078,63217,0"},
      {206, "character/", "", "ma_big_2.bmp", "0,0,0,0", "0,27652,63217,0"},
      {207, "pet/", "", "dog_1.bmp", "0,0,0,0", "0,63080,63217,0"},
      {208, "character/", "varnel.bmp", "varnel.bmp", "0,19852,58492,63999", "0,9080,63217,0"},
      {228, "character/", "", "", "0,0,0,0", "0,18078,63217,0"},
      {241, "character/", "knapsack_kid.bmp", "mk_1.bmp", "0,46770,60101,63999", "0,18078,63217,0"},
      {260, "character/", "", "mk_1.bmp", "0,0,0,0", "0,18078,63217,0"},
      {279, "character/", "bug_catcher_ben.bmp", "mk_1.bmp", "0,30772,63297,63999", "0,18078,63217,0"},
      {282, "character/", "", "ma_2.bmp", "0,0,0,0", "0,62480,63217,0"},
  };
  for (const row& r : rows) {
    product* p = shared::get_prod(r.id);
    EXPECT_STREQ(p->_folder, r.folder) << r.id;
    EXPECT_STREQ(p->_portrait, r.portrait) << r.id;
    EXPECT_STREQ(p->_miniature, r.mini) << r.id;
    EXPECT_EQ(quad(p->_portrait_color), r.pc) << r.id;
    EXPECT_EQ(quad(p->_mini_color), r.mc) << r.id;
  }
}

// Starts at 12 because the rectangles and the point below it have size 0, not 16.
TEST(Product, OnlyTheZavChipEndsItsMiniColoursInWhite) {
  for (int id = 12; id <= 285; ++id) {
    product* p = shared::get_prod(id);
    // A gap returns the fallback with id 285, which would be tested under the wrong number. At 285
    // itself the ids agree, so the fallback is checked once.
    if (p->_id != id) continue;
    EXPECT_EQ(p->_w, 16) << id;
    EXPECT_EQ(p->_h, 16) << id;
    EXPECT_EQ(p->_mini_color[3], id == 53 ? 63999 : 0) << id;
  }
}

// The behaviour flags each group of products starts with.
TEST(Product, MaskBitsFollowTheGroupRules) {
  // These ranges name the groups that the flag rules are built from. Some lie inside others:
  // burrowers and tall creatures are also creatures, so a rule may have to exclude or add them.
  auto is_static = [](int id) { return in(id, 15, 30); };
  auto is_bug = [](int id) { return in(id, 80, 96); };
  auto is_burrower = [](int id) { return in(id, 102, 104) || id == 107 || id == 108 || id == 110; };
  auto is_creature = [](int id) { return in(id, 100, 163); };
  auto is_tall_creature = [](int id) { return in(id, 156, 163); };
  auto is_look = [](int id) { return in(id, 190, 195); };
  auto is_pet = [](int id) { return in(id, 196, 201); };
  auto is_character = [](int id) { return in(id, 202, 283); };

  // Stops before 285, whose mask follows none of the group rules and is checked on its own at the
  // end.
  for (int id = 12; id <= 284; ++id) {
    product* p = shared::get_prod(id);
    if (p->_id != id) continue;
    // Reduces a flag to true or false, so that it can be compared directly with a rule.
    auto bit = [p](int byte, int mask) { return (p->_mask[byte] & mask) != 0; };
    // Burrowers are taken out here because they carry 0x40 in byte 0 in place of the two creature
    // flags. Product 103 therefore has that bit, but neither 0x40 in byte 1 nor 0x02 in byte 2,
    // while 105 is the reverse.
    const bool creature = is_creature(id) && !is_burrower(id);
    const bool person = is_look(id) || is_pet(id);

    // Of the traps, 60, 61 and 69 have this flag, but 70 does not, although it shares the next
    // flag with 69.
    EXPECT_EQ(bit(0, 0x04),
              is_static(id) || in(id, 50, 59) || id == 60 || id == 61 || id == 69 || person || is_character(id))
        << id;
    EXPECT_EQ(bit(0, 0x10), id == 69 || id == 70) << id;
    EXPECT_EQ(bit(0, 0x40), is_burrower(id)) << id;
    EXPECT_EQ(bit(1, 0x02), id == 12 || is_static(id) || id == 50 || id == 228) << id;
    // This flag and the next differ in two characters: 207 lacks 0x08 but has 0x10, and 229 has
    // 0x08 but lacks 0x10. Product 228 has neither.
    EXPECT_EQ(bit(1, 0x08), person || is_tall_creature(id) || (is_character(id) && id != 207 && id != 228)) << id;
    EXPECT_EQ(bit(1, 0x10), person || is_tall_creature(id) || (is_character(id) && id != 228 && id != 229)) << id;
    EXPECT_EQ(bit(1, 0x20), is_look(id) || id == 202 || id == 204 || id == 205) << id;
    EXPECT_EQ(bit(1, 0x40), is_bug(id) || creature || person || (is_character(id) && id != 228 && id != 229)) << id;
    // Unlike 0x40 in byte 1, this flag has no exceptions among the characters, so 228 and 229 have
    // it too.
    EXPECT_EQ(bit(2, 0x02), is_bug(id) || creature || person || is_character(id)) << id;
    EXPECT_EQ(bit(3, 0x20), id == 206 || id == 207 || id == 215 || id == 229) << id;
    // Bits that choose another entity class are never set by the catalogue.
    EXPECT_FALSE(bit(2, 0x10)) << id;
    EXPECT_FALSE(bit(3, 0x02)) << id;
  }
  // The length is given because the mask consists of zero bytes, and a plain C string comparison
  // would stop at the first.
  EXPECT_EQ(std::string(shared::get_prod(285)->_mask, 4), std::string(4, '\0'));
}

}  // namespace GLIMMERKIN_TEST_FILE
