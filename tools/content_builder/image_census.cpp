/*
 * Builds the work list of placeholder pictures that the painter can draw one at a time, each with
 * its path, size, cell layout and style. Two fixed tables are unpacked into full paths first, one
 * of mixed pictures and one of furniture, and the catalogue's own paths then fill in whatever
 * those left out. All the sources meet in one map keyed by path, so the order they run in decides
 * which description a picture gets when two of them name it. Nothing is kept between calls:
 * image_census builds the list afresh from the constant tables and the catalogue.
 */
#include "tools/content_builder/image_census.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "shared/catalogue_images.h"

namespace {

// Pictures of one folder sharing a size and style; names separated by blanks, ".bmp" implied.
struct image_group {
  // Prefixed to the name as it stands, so it must end in a slash; an empty folder puts the picture
  // at the content root, as in "pixels.bmp".
  const char* folder;
  // Only the cells and word styles read the cell size; the others lay themselves out from the
  // picture's size or from fixed positions. Only whole cells are drawn: the title's saucer, 184
  // wide with cells of 64, gets cells at x 0 and 64, and the last 56 columns are left alone
  // because 128 + 64 passes the edge.
  int w, h, cell_w, cell_h;
  // Picks the painter's branch, but several branches then look at the file name or folder too, so
  // renaming a picture or moving it can change how it is drawn even when its style stays the same.
  paint_style style;
  // Where a list runs over several string literals, each piece but the last needs its closing
  // blank: the compiler joins the pieces directly, and without it "needle_45" and "needle_90"
  // would become one name.
  const char* names;
};

using ps = paint_style;

// Rows are applied from top to bottom, and a path named twice keeps the size and style of the
// later row. The two character_transform pictures stand in two rows with equal values, so a change
// to their size must be made in the later one to have effect. A row here also overrides the folder
// rules of catalogue_entry, which makes this the place for a picture that departs from its
// folder's usual size.
constexpr image_group groups[] = {
    {"", 16, 16, 0, 0, ps::solid, "pixels"},
    {"", 56, 56, 0, 0, ps::clear, "nodraw"},
    // Fonts.
    {"font/", 248, 177, 0, 0, ps::font, "standard"},
    {"font/", 48, 150, 0, 0, ps::font, "tiny"},
    {"font/", 192, 91, 0, 0, ps::font, "chat"},
    {"font/", 74, 64, 0, 0, ps::font, "narrow"},
    {"font/", 78, 24, 0, 0, ps::font, "arcade"},
    {"font/", 130, 16, 0, 0, ps::font, "inst"},
    {"font/", 8, 8, 0, 0, ps::cells, "end special"},
    {"font/", 32, 16, 32, 8, ps::word, "shift"},
    {"font/", 16, 16, 0, 0, ps::cursor, "keyboard_selector"},
    // Boxes, widgets and screens.
    {"dialog/", 24, 24, 0, 0, ps::box, "dialog_base dialog_light dialog_special"},
    {"dialog/", 8, 8, 0, 0, ps::arrow, "arrow_left_i arrow_right arrow_right_i arrow_right_o dialog_indicator"},
    {"dialog/", 160, 64, 0, 0, ps::keypad, "authenication_keys"},
    {"dialog/", 24, 128, 0, 0, ps::coin, "coin_mask"},
    {"dialog/", 8, 8, 0, 0, ps::coin, "coin_symbol"},
    {"dialog/", 96, 16, 32, 8, ps::word, "type_labels"},
    {"dialog/", 72, 72, 8, 8, ps::diploma, "diploma"},
    {"dialog/", 64, 8, 8, 8, ps::cells, "loading"},
    {"dialog/", 16, 16, 0, 0, ps::cursor, "map_cursor meta_cursor"},
    {"dialog/", 136, 8, 8, 8, ps::cells, "meta_hotkeys"},
    {"dialog/", 160, 144, 0, 0, ps::screen, "new_player_screen mail_screen introduction_bg"},
    {"dialog/", 160, 136, 0, 0, ps::legs, "legs_screen"},
    {"dialog/", 160, 152, 0, 0, ps::screen, "player_screen trivia_screen"},
    {"dialog/", 160, 176, 0, 0, ps::screen, "wallet_screen"},
    {"dialog/", 64, 32, 0, 0, ps::word, "tickets"},
    {"dialog/dots/", 8, 8, 0, 0, ps::dot, "dot"},
    {"dialog/map/", 40, 8, 8, 8, ps::cells, "graphics"},
    {"dialog/meta/", 6, 6, 0, 0, ps::cursor, "meta_selector"},
    {"dialog/picture/", 56, 48, 0, 0, ps::outline, "black_bars"},
    {"dialog/puzzle/", 160, 144, 0, 0, ps::screen, "background"},
    {"dialog/puzzle/", 96, 24, 24, 24, ps::cells, "interface"},
    {"dialog/puzzle/", 96, 96, 24, 24, ps::cells, "invasion_puzzle"},
    {"dialog/radio/", 80, 48, 8, 16, ps::cells, "digits"},
    {"dialog/radio/", 8, 8, 0, 0, ps::cells, "knob"},
    {"dialog/radio/", 24, 8, 8, 8, ps::cells, "population"},
    {"dialog/radio/", 160, 144, 0, 0, ps::screen, "radio"},
    {"dialog/slot_machine/", 160, 96, 0, 0, ps::screen, "background"},
    {"dialog/slot_machine/", 96, 8, 0, 0, ps::word, "banner"},
    {"dialog/slot_machine/", 48, 16, 16, 16, ps::cells, "signs"},
    {"dialog/slot_machine/", 32, 64, 0, 0, ps::outline, "border"},
    {"dialog/slot_machine/", 48, 32, 16, 16, ps::cells, "symbols"},
    {"dialog/slot_machine/", 80, 8, 8, 8, ps::cells, "num"},
    {"dialog/slot_machine/", 24, 16, 0, 0, ps::cells, "num_box"},
    {"dialog/slot_machine/", 16, 16, 0, 0, ps::cells, "button"},
    {"dialog/slot_machine/", 8, 8, 0, 0, ps::cells, "bulb"},
    {"dialog/symbols/", 8, 8, 0, 0, ps::cells, "bowtie chat_notification divine_spark dot zav_chip"},
    {"dialog/symbols/", 8, 8, 0, 0, ps::mark, "female male speaker"},
    {"dialog/symbols/", 8, 8, 0, 0, ps::arrow, "arrow_d arrow_l arrow_r arrow_u"},
    {"dialog/symbols/", 24, 8, 0, 0, ps::word, "gp_select gp_start kb_bksp kb_esc"},
    {"dialog/symbols/", 8, 8, 0, 0, ps::word, "kb_x kb_z gp_a gp_b"},
    {"dialog/trivia/", 56, 48, 0, 0, ps::portrait,
     "ion_water1 ion_water2 magazine1 magazine2 null1 null2 trivia_log1 trivia_log2 zav_chip1 zav_chip2"},
    {"dialog/zav_chip_menu/", 64, 32, 0, 0, ps::word, "gcm3_mask gmol_mask"},
    {"dialog/zav_chip_menu/", 160, 144, 0, 0, ps::screen, "special_background_mask"},
    {"dialog/zav_spheres/", 32, 32, 0, 0, ps::cells, "damp heat sound"},
    // Boot, intro and title.
    {"animation/intro_movie/", 160, 144, 0, 0, ps::scenery, "stars_1 stars_2"},
    {"animation/intro_movie/", 120, 64, 0, 0, ps::scenery, "planet"},
    {"animation/intro_movie/", 32, 16, 0, 0, ps::scenery, "saucer"},
    {"animation/intro_movie/", 80, 24, 0, 0, ps::scenery, "clouds"},
    {"animation/intro_movie/", 8, 24, 0, 0, ps::scenery, "gradient"},
    {"animation/intro_movie/", 104, 56, 0, 0, ps::scenery, "skyscrapers"},
    {"animation/intro_movie/", 168, 64, 0, 0, ps::scenery, "grass"},
    {"animation/intro_movie/", 192, 112, 48, 56, ps::cells, "guy guy_look_up"},
    {"animation/intro_movie/", 168, 64, 56, 32, ps::cells, "saucer_animated"},
    {"animation/k_for_kesto_screen/", 72, 16, 0, 0, ps::word, "logotype"},
    {"animation/norvane_animation/", 64, 40, 0, 0, ps::word, "logotype"},
    {"animation/norvane_animation/", 160, 40, 40, 40, ps::cells, "formation"},
    {"animation/norvane_animation/", 240, 96, 48, 48, ps::cells, "growth_sheet"},
    {"animation/title_screen/", 8, 32, 0, 0, ps::scenery, "gradient"},
    {"animation/title_screen/", 24, 8, 8, 8, ps::cells, "star_cluster"},
    {"animation/title_screen/", 152, 48, 0, 0, ps::word, "main_title_logo"},
    {"animation/title_screen/", 136, 8, 0, 0, ps::word, "rights_reserved"},
    {"animation/title_screen/", 104, 24, 0, 0, ps::scenery, "clouds"},
    {"animation/title_screen/", 184, 32, 64, 32, ps::cells, "saucer"},
    {"animation/title_screen/", 16, 16, 0, 0, ps::cells, "saucer_fx"},
    {"animation/title_screen/", 8, 8, 0, 0, ps::cells, "shooting_star"},
    {"video/copyright/", 160, 144, 0, 0, ps::screen, "tessaly_large"},
    // Effects.
    {"effects/", 8, 8, 0, 0, ps::cells,
     "+ ++ check cross cut drop rain snowflake circle_1 circle_1_s circle_1_xs needle_0 needle_45 "
     "needle_90 needle_135 needle_180 needle_225 needle_270 needle_315 vertical_lines"},
    // Two cells side by side: the waterline and the bubbles change picture as they move.
    {"effects/", 16, 8, 8, 8, ps::cells, "waterline swirling_bubbles"},
    {"effects/", 16, 16, 0, 0, ps::cells,
     "hit2 cake pouch pillow paper pen star heart question_mark sand_clump eye_open bucket bucket_315 hand_fist_45_l "
     "hand_fist_45_r hand_fist_l hand_fist_l_0 hand_fist_r hand_fist_r_315 hand_fist_u speaker_l_1 speaker_l_2 "
     "speaker_l_3 twirl_small_0 twirl_small_90 twirl_small_180 twirl_small_270 fog sticky_note "
     "speaker_waves_l stereo_minus stereo_plus stereo_x birds_r"},
    {"effects/", 56, 24, 0, 0, ps::cells, "hit3"},
    {"effects/", 56, 56, 0, 0, ps::cells, "character_transform_1 character_transform_2"},
    {"effects/", 32, 32, 0, 0, ps::cells,
     "water_container laundry cannon_ball cannon_ball_bounce cannon_ball_squeeze protection"},
    {"effects/", 32, 24, 8, 8, ps::cells, "particle"},
    {"effects/", 56, 16, 8, 8, ps::cells, "fire"},
    {"effects/", 40, 8, 8, 8, ps::cells, "boiling"},
    {"effects/", 64, 16, 16, 16, ps::cells, "temper"},
    {"effects/", 24, 16, 0, 0, ps::cells, "bubble dream splash_wave"},
    {"effects/", 80, 16, 16, 16, ps::cells, "square triangle circle"},
    {"effects/", 48, 16, 16, 16, ps::cells, "watergun card"},
    {"effects/", 48, 8, 16, 8, ps::cells, "pool"},
    {"effects/", 144, 24, 24, 24, ps::cells, "sphere_full 3d_circle_full"},
    {"effects/", 192, 16, 16, 16, ps::cells, "sphere_small"},
    {"effects/", 40, 24, 0, 0, ps::cells, "ellipse"},
    {"effects/", 56, 16, 8, 8, ps::cells, "coin"},
    {"effects/", 24, 48, 0, 0, ps::cells, "bowtie screech_l screech_r"},
    {"effects/", 24, 8, 8, 8, ps::cells, "impact3 run_amok"},
    {"effects/", 8, 24, 0, 0, ps::cells, "zipper"},
    {"effects/", 32, 16, 16, 16, ps::cells, "note bird_l bird_r"},
    {"effects/", 32, 8, 8, 8, ps::cells, "leaf leaf_r beam"},
    {"effects/", 48, 32, 0, 0, ps::cells, "kite teeth_0"},
    {"effects/", 32, 48, 0, 0, ps::cells, "amplitude"},
    {"effects/", 24, 24, 0, 0, ps::cells, "circle_l buckler twirl_0 twirl_90 twirl_180 twirl_270"},
    {"effects/", 40, 16, 0, 0, ps::cells, "bite hand_slap"},
    {"effects/", 16, 24, 0, 0, ps::cells, "lick hand_clap_l hand_clap_r milk"},
    {"effects/", 24, 16, 0, 0, ps::cells, "hand_grip_l hand_grip_r hand_pointing"},
    {"effects/", 16, 48, 16, 16, ps::cells, "tornado"},
    {"effects/", 160, 8, 8, 8, ps::cells, "laser_column"},
    {"effects/", 24, 16, 0, 0, ps::cells, "sweater"},
    {"effects/", 16, 32, 16, 8, ps::cells, "wind_attack_l wind_attack_r"},
    // Grown to the parts the status effects and the toolkit cut from them.
    {"effects/", 32, 16, 16, 8, ps::cells, "wind_attack_u"},
    {"effects/", 32, 16, 8, 8, ps::cells, "zzz"},
    {"effects/", 16, 32, 8, 8, ps::cells, "long_particle"},
    {"effects/", 56, 16, 8, 16, ps::cells, "grapple_l grapple_r"},
    {"effects/", 56, 32, 8, 8, ps::cells, "gleam"},
    {"effects/", 32, 32, 16, 16, ps::cells, "foul_face"},
    {"effects/", 24, 16, 8, 8, ps::cells, "scratch_l scratch_r"},
    {"effects/", 40, 40, 20, 20, ps::cells, "item_glitter"},
    {"effects/", 56, 56, 0, 0, ps::cells, "character_transform_1 character_transform_2"},
    {"effects/effect/", 16, 16, 0, 0, ps::cells, "fog"},
    {"effects/effect/", 8, 8, 0, 0, ps::cells, "water_drop"},
    {"effects/sonic/", 32, 8, 0, 0, ps::cells, "mist1 mist2"},
    {"sprite/effect/#bite/", 80, 48, 16, 16, ps::cells, "mask"},
    {"sprite/effect/#bite/", 80, 16, 16, 16, ps::cells, "impact_mask"},
    {"sprite/effect/sparkle_xl/", 8, 8, 0, 0, ps::cells, "sparkle_mask"},
    {"sprite/menu_item/", 16, 16, 0, 0, ps::cells, "nothing"},
    {"sprite/room/obstruction/vm/", 32, 32, 16, 16, ps::cells, "fish_school"},
    {"sprite/vfx/", 160, 144, 0, 0, ps::scenery, "tackle_l tackle_r"},
    {"base/effects/drench/", 160, 144, 0, 0, ps::scenery, "drench-0"},
    {"base/sprites/mapobjects/", 16, 24, 0, 0, ps::cells, "berrybush-00 berrybush-e"},
    {"base/sprites/mapobjects/", 8, 8, 0, 0, ps::cells, "berrybush-s"},
    // Housing and matches.
    {"match/mask/", 8, 8, 0, 0, ps::cells, "diagonal_lines"},
    {"menu/puzzle/", 24, 24, 0, 0, ps::outline, "piece_mask"},
    {"meta/tileset/", 16, 32, 8, 8, ps::furniture, "tileset_0 tileset_1 tileset_2 tileset_3 tileset_4"},
    {"meta/other/", 32, 16, 0, 0, ps::furniture, "exit"},
    // World miniatures and portraits named outside the catalogue.
    {"miniature/balloon/", 16, 16, 0, 0, ps::cells, "balloon"},
    {"miniature/balloon/", 48, 9, 12, 9, ps::cells,
     "curse duel exclamation faint fish happy heart match question sad sleepy sweat update_intermission"},
    {"miniature/effect/", 16, 8, 0, 0, ps::cells, "shadow bait rod"},
    {"miniature/effect/", 24, 16, 0, 0, ps::cells, "shadow_large bubble"},
    {"miniature/effect/", 16, 16, 0, 0, ps::cells, "smoke update_zav_chip_transform"},
    {"miniature/effect/", 8, 8, 0, 0, ps::cells, "particle"},
    {"miniature/effect/", 16, 6, 0, 0, ps::cells, "bed_sheet"},
    {"miniature/effect/", 32, 8, 0, 0, ps::cells, "net"},
    {"miniature/fruit_tree/", 16, 8, 0, 0, ps::cells, "soil dirt"},
    {"miniature/fruit_tree/", 8, 8, 0, 0, ps::cells, "fruit seed"},
    {"miniature/vehicle/", 32, 56, 0, 0, ps::cells, "car0"},
    {"portrait/character/", 56, 56, 0, 0, ps::portrait, "doll"},
    {"portrait/item/", 56, 56, 0, 0, ps::portrait, "cap chip_01 chip_02 null yoyo zav_chip zav_chip_standard zav_doll"},
    {"portrait/effect/", 16, 32, 0, 0, ps::cells, "bounce_lines"},
    {"portrait/overlay/", 16, 16, 0, 0, ps::cells, "negative positive protection"},
    {"portrait/pet/", 40, 40, 0, 0, ps::portrait, "cat_0 cat_1 dog_0 dog_1 frog_0 frog_1"},
};

// Each name serves as both folder and file stem, so "bed_l" becomes "meta/bed_l/bed_l_1.bmp". The
// painter spells only the part before the first underscore on the tiles, which is why the four
// beds all read BED.
constexpr const char* furniture =
    "bed_bb bed_dbl bed_l bed_u carpet chair clock computer couch mat picture plant_2x2 plant_2x4 prop_1x1 "
    "prop_2x1 prop_2x2 prop_l prop_u shelf_narrow shelf_wide stair_f stair_w stool table wall";
// Stretchable furniture is cut from a 24 x 24 nine-slice of corners, edges and middle.
constexpr const char* nine_slices = "carpet shelf_wide table";

// The size and style of a catalogue picture, from its folder.
image_entry catalogue_entry(const std::string& path) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that doesn't scan the rest of the path.
  auto under = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
  // The same square for the whole folder; portraits of another size, such as the 40 x 40 pets,
  // need a row in the groups table.
  if (under("portrait/")) return {path, 56, 56, 0, 0, ps::portrait};
  // Twelve cells of 8 x 8, six to a row, which the painter numbers 0 to 11.
  if (under("miniature/bug/")) return {path, 48, 16, 8, 8, ps::cells};
  if (under("miniature/bow/")) return {path, 32, 32, 16, 16, ps::cells};
  if (under("miniature/fruit_tree/")) return {path, 32, 32, 16, 16, ps::cells};
  // Must stay below the narrower miniature folders, since the first match returns and this prefix
  // covers them too. The sheet is six columns by six rows of 16 x 16: the columns pair up as down,
  // up and sideways with two steps each, and the rows after the first add swimming, bike, rod and
  // cart. Items and traps also come this way, and the painter tells them apart by "/item/" or
  // "/trap/" in the path.
  if (under("miniature/")) return {path, 96, 96, 16, 16, ps::walk};
  // A path with no rule above still gets an entry, as a single 16 x 16 cell, so a new catalogue
  // folder shows up at this size until it has a rule of its own.
  return {path, 16, 16, 0, 0, ps::cells};
}

}  // namespace

// Runs in three steps whose order matters: the groups table, then the furniture, both of which
// overwrite, and last the catalogue, which only adds what is absent.
std::vector<image_entry> image_census() {
  // The map gives both promises of the result, no repeats and sorted paths. The order is by
  // character code, not by name without extension: "effects/++.bmp" comes before "effects/+.bmp",
  // because '+' is lower than '.'.
  std::map<std::string, image_entry> found;
  for (const image_group& g : groups) {
    // A fresh stream for each row, since reading to the end leaves a stream in a failed state.
    // Extra blanks between names do no harm: extraction skips them and yields no empty name.
    std::istringstream names(g.names);
    for (std::string name; names >> name;) {
      std::string path = std::string(g.folder) + name + ".bmp";
      // The values follow the member order of image_entry, and four of them are plain ints, so
      // swapping a picture size with a cell size would still compile.
      found[path] = {path, g.w, g.h, g.cell_w, g.cell_h, g.style};
    }
  }
  // The test below looks for a name anywhere in this text, not for a whole word. That works
  // because no other furniture name occurs inside "carpet shelf_wide table"; a new piece called
  // "shelf" would match and be taken for a nine-slice.
  const std::string stretched = nine_slices;
  std::istringstream names(furniture);
  for (std::string name; names >> name;) {
    std::string path = "meta/" + name + "/" + name + "_1.bmp";
    // In 8 x 8 tiles, 24 gives the three by three of a nine-slice and 32 gives four by four.
    const int side = stretched.find(name) != std::string::npos ? 24 : 32;
    found[path] = {path, side, side, 8, 8, ps::furniture};
  }
  // Pictures the loop above can't form: the second variations, whose final "x" makes the painter
  // shift the ground and draw crosses instead of letters, and the grid, whose folder differs from
  // its name. All of them get 32 x 32, so a second variation of a nine-slice piece wouldn't fit
  // this list as it is.
  for (const char* extra : {"meta/chair/chair_1x", "meta/computer/computer_1x", "meta/stair_f/stair_f_1x",
                            "meta/stair_w/stair_w_1x", "meta/stool/stool_1x", "meta/other/grid_1"}) {
    std::string path = std::string(extra) + ".bmp";
    found[path] = {path, 32, 32, 8, 8, ps::furniture};
  }
  // Catalogue paths are used as they come, so they match the entries above only when spelt the
  // same, ".bmp" included. The absence test keeps the fixed size: if the catalogue names
  // "portrait/pet/cat_0.bmp", it stays 40 x 40 instead of taking the portrait folder's 56 x 56.
  for (const std::string& path : catalogue_image_paths())
    if (!found.count(path)) found[path] = catalogue_entry(path);
  std::vector<image_entry> out;
  out.reserve(found.size());
  // The key can be dropped because each entry carries the same path.
  for (auto& [path, entry] : found) out.push_back(entry);
  return out;
}
