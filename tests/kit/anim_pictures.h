/*
 * Fills an image folder with flat single-colour pictures and puts opponents into the running
 * match, so that animations can play and be checked by pixel. write() turns the table of paths,
 * sizes and layers into files through pixel_kit::write_image, and write_portrait() does the same
 * for one product's portrait. place_opponents() then hands battle_controller profiles of that same
 * product, with colours chosen to match the layer the portrait is filled with. The pictures belong
 * on disk before the code under test first asks for them, because images are cached by path.
 */
#pragma once
// The pictures the animation toolkit and the status effects name, and the portraits of the match's
// layouts, for the tests, benchmarks and fuzz targets that play them without the built content.
#include <string>
#include <vector>

#include <algorithm>

#include "game/match/match_controller.h"
#include "shared/match_records.h"
#include "shared/product.h"

#include "tests/kit/pixel_kit.h"

namespace anim_pictures {

// The pictures the toolkit and the status effects name, at their content sizes, each filled with one
// layer: its first unless a script colours another.
struct picture {
  // The path goes to write_image as it stands, so it has to match the name the drawing code asks
  // for. The layer is the byte stored in every pixel and counts from 1: layer n shows colour n - 1
  // of a four-colour set, so layer 2 shows the colour at index 1.
  const char* path;
  int w, h, layer;
};
// The order of the rows carries no meaning, and a new picture needs just a row of its own, since
// write() walks the whole table. The layers here run from 1 to 3, and each width and height is a
// multiple of 8. The path pixels.bmp is also written by pixel_kit::write_box_images, there as 1 x
// 1 instead of 16 x 16, so one folder cannot serve both sizes at once.
inline constexpr picture pictures[] = {
    {"effects/hit2.bmp", 16, 16, 1},          {"effects/hit3.bmp", 56, 24, 1},
    {"effects/tornado.bmp", 16, 48, 1},       {"effects/wind_attack_l.bmp", 16, 32, 1},
    {"effects/wind_attack_r.bmp", 16, 32, 1}, {"effects/wind_attack_u.bmp", 32, 16, 1},
    {"effects/speaker_l_1.bmp", 16, 16, 2},   {"effects/speaker_l_2.bmp", 16, 16, 2},
    {"effects/speaker_l_3.bmp", 16, 16, 2},   {"effects/stereo_plus.bmp", 16, 16, 2},
    {"effects/stereo_minus.bmp", 16, 16, 2},  {"effects/grapple_l.bmp", 56, 16, 2},
    {"effects/grapple_r.bmp", 56, 16, 2},     {"effects/card.bmp", 48, 16, 2},
    {"effects/zzz.bmp", 32, 16, 1},           {"effects/leaf.bmp", 32, 8, 1},
    {"effects/leaf_r.bmp", 32, 8, 1},         {"effects/long_particle.bmp", 16, 32, 1},
    {"effects/fire.bmp", 56, 16, 1},          {"effects/twirl_0.bmp", 24, 24, 1},
    {"effects/twirl_90.bmp", 24, 24, 1},      {"effects/twirl_180.bmp", 24, 24, 1},
    {"effects/twirl_270.bmp", 24, 24, 1},     {"effects/twirl_small_0.bmp", 16, 16, 1},
    {"effects/twirl_small_90.bmp", 16, 16, 1}, {"effects/twirl_small_180.bmp", 16, 16, 1},
    {"effects/twirl_small_270.bmp", 16, 16, 1}, {"effects/birds_r.bmp", 16, 16, 2},
    {"effects/bird_l.bmp", 32, 16, 2},        {"effects/bird_r.bmp", 32, 16, 2},
    {"effects/hand_grip_l.bmp", 24, 16, 2},   {"effects/hand_grip_r.bmp", 24, 16, 2},
    {"portrait/overlay/positive.bmp", 16, 16, 1}, {"portrait/overlay/negative.bmp", 16, 16, 1},
    {"base/effects/drench/drench-0.bmp", 160, 144, 1}, {"portrait/character/doll.bmp", 56, 56, 2},
    // The physical, brain, foul and animal moves'.
    {"effects/hand_slap.bmp", 40, 16, 3},     {"effects/hand_fist_r.bmp", 16, 16, 2},
    {"effects/hand_fist_45_r.bmp", 16, 16, 2}, {"effects/hand_fist_l_0.bmp", 16, 16, 2},
    {"effects/hand_fist_r_315.bmp", 16, 16, 2}, {"effects/hand_fist_u.bmp", 16, 16, 2},
    {"effects/hand_fist_45_l.bmp", 16, 16, 2}, {"effects/hand_fist_l.bmp", 16, 16, 2},
    {"effects/cannon_ball.bmp", 32, 32, 2},   {"effects/cannon_ball_squeeze.bmp", 32, 32, 2},
    {"effects/cannon_ball_bounce.bmp", 32, 32, 2}, {"effects/gleam.bmp", 56, 32, 1},
    {"effects/buckler.bmp", 24, 24, 2},       {"effects/snowflake.bmp", 8, 8, 1},
    {"effects/dream.bmp", 24, 16, 1},         {"effects/check.bmp", 8, 8, 1},
    {"effects/cross.bmp", 8, 8, 1},           {"effects/triangle.bmp", 80, 16, 1},
    {"effects/square.bmp", 80, 16, 2},        {"effects/circle.bmp", 80, 16, 1},
    {"effects/particle.bmp", 32, 24, 1},      {"effects/+.bmp", 8, 8, 1},
    {"effects/++.bmp", 8, 8, 1},              {"effects/bubble.bmp", 24, 16, 1},
    {"effects/eye_open.bmp", 16, 16, 2},      {"effects/hand_pointing.bmp", 24, 16, 2},
    {"effects/cut.bmp", 8, 8, 2},             {"effects/foul_face.bmp", 32, 32, 2},
    {"effects/screech_l.bmp", 24, 48, 1},     {"effects/screech_r.bmp", 24, 48, 1},
    {"effects/note.bmp", 32, 16, 1},          {"effects/sphere_full.bmp", 144, 24, 1},
    {"effects/bite.bmp", 40, 16, 2},          {"effects/scratch_l.bmp", 24, 16, 1},
    {"effects/scratch_r.bmp", 24, 16, 1},     {"effects/lick.bmp", 16, 24, 1},
    {"effects/needle_0.bmp", 8, 8, 2},        {"effects/needle_45.bmp", 8, 8, 2},
    {"effects/needle_90.bmp", 8, 8, 2},       {"effects/needle_135.bmp", 8, 8, 2},
    {"effects/needle_180.bmp", 8, 8, 2},      {"effects/needle_225.bmp", 8, 8, 2},
    {"effects/needle_270.bmp", 8, 8, 2},      {"effects/needle_315.bmp", 8, 8, 2},
    // The moisture, heat and sonic moves'.
    {"effects/swirling_bubbles.bmp", 16, 8, 1},
    {"effects/waterline.bmp", 16, 8, 1},      {"effects/pool.bmp", 48, 8, 1},
    {"effects/watergun.bmp", 48, 16, 1},      {"effects/splash_wave.bmp", 24, 16, 1},
    {"effects/bucket.bmp", 16, 16, 2},        {"effects/bucket_315.bmp", 16, 16, 3},
    {"effects/drop.bmp", 8, 8, 1},            {"effects/water_container.bmp", 32, 32, 2},
    {"effects/rain.bmp", 8, 8, 1},            {"effects/fog.bmp", 16, 16, 1},
    {"effects/effect/fog.bmp", 16, 16, 1},    {"effects/effect/water_drop.bmp", 8, 8, 1},
    {"effects/sonic/mist1.bmp", 32, 8, 1},    {"effects/sonic/mist2.bmp", 32, 8, 1},
    {"effects/boiling.bmp", 40, 8, 1},        {"effects/circle_1.bmp", 8, 8, 1},
    {"effects/circle_1_s.bmp", 8, 8, 1},      {"effects/circle_1_xs.bmp", 8, 8, 1},
    {"effects/temper.bmp", 64, 16, 2},        {"effects/kite.bmp", 48, 32, 2},
    {"effects/amplitude.bmp", 32, 48, 1},
    {"effects/circle_l.bmp", 24, 24, 1},      {"effects/speaker_waves_l.bmp", 16, 16, 2},
    {"effects/stereo_x.bmp", 16, 16, 2},      {"pixels.bmp", 16, 16, 1},
    // The nice moves'.
    {"effects/vertical_lines.bmp", 8, 8, 2},   {"effects/cake.bmp", 16, 16, 2},
    {"effects/beam.bmp", 32, 8, 1},            {"effects/impact3.bmp", 24, 8, 1},
    {"effects/laundry.bmp", 32, 32, 2},        {"effects/milk.bmp", 16, 24, 2},
    {"effects/pouch.bmp", 16, 16, 2},          {"effects/pillow.bmp", 16, 16, 2},
    {"effects/laser_column.bmp", 160, 8, 2},   {"effects/sweater.bmp", 24, 16, 2},
    {"effects/run_amok.bmp", 24, 8, 1},        {"effects/ellipse.bmp", 40, 24, 1},
    {"effects/coin.bmp", 56, 16, 2},           {"effects/sand_clump.bmp", 16, 16, 1},
    {"effects/protection.bmp", 32, 32, 1},     {"portrait/overlay/protection.bmp", 16, 16, 1},
    {"effects/zipper.bmp", 8, 24, 2},          {"effects/sphere_small.bmp", 192, 16, 2},
    {"effects/paper.bmp", 16, 16, 1},          {"effects/sticky_note.bmp", 16, 16, 1},
    {"effects/question_mark.bmp", 16, 16, 1},  {"effects/bowtie.bmp", 24, 48, 2},
    {"effects/heart.bmp", 16, 16, 1},          {"effects/star.bmp", 16, 16, 2},
    {"effects/hand_clap_l.bmp", 16, 24, 2},    {"effects/hand_clap_r.bmp", 16, 24, 2},
    {"effects/pen.bmp", 16, 16, 2},
};

// Leaves out the portrait of portrait_prod, which write_portrait() makes, so a test that shows
// opponents calls both.
inline void write() {
  // The buffer holds one byte per pixel: effects/hit3.bmp at 56 x 24 becomes 1344 bytes of value
  // 1. The product is taken in int before the cast, which the largest row, 160 x 144 or 23040
  // pixels, fits easily. The vector needs its parentheses, as braces would mean a list of two
  // elements instead of a count and a fill value.
  for (const picture& p : pictures)
    pixel_kit::write_image(p.path, p.w, p.h,
                           std::vector<unsigned char>(static_cast<size_t>(p.w * p.h), static_cast<unsigned char>(p.layer)));
}

// The portraits' product and its picture, every pixel in layer 4: in portrait_colors a probe reads
// white.
inline constexpr int portrait_prod = 106;
// Layer 4 reads index 3, the one entry that is not 0. Changing the portrait's fill to layer 1, 2
// or 3 would make it show colour 0, and a probe could no longer tell it by its white.
inline constexpr unsigned short portrait_colors[4] = {0, 0, 0, 63999};

// The product table must already know portrait_prod, because the record is read without a check.
// Folder and portrait name are joined with nothing between them, so any separator has to come from
// the product's own strings. The picture is 56 x 56, or 3136 bytes of 4.
inline void write_portrait() {
  const product* p = shared::get_prod(portrait_prod);
  const std::string path = std::string("portrait/") + p->_folder + p->_portrait;
  pixel_kit::write_image(path.c_str(), 56, 56, std::vector<unsigned char>(56 * 56, 4));
}

// count portraits of the other side in slots 0 .. count - 1, where the match places them.
inline void place_opponents(int count) {
  // One profile serves every slot; only pos changes between the calls. The total goes along each
  // time, so a count of 3 calls add_icon with (3, 0), (3, 1) and (3, 2), and a count of 0 or less
  // adds nobody. The copy needs room for four colours in the profile.
  boxer_profile b;
  b._prod = portrait_prod;
  std::copy(portrait_colors, portrait_colors + 4, b._colors);
  for (int pos = 0; pos < count; ++pos) battle_controller.add_icon(count, b, pos, false);
}

}  // namespace anim_pictures
