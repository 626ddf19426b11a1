/*
 * Plays presets into a chart: a preset is an ordered list of entry writes that apply() performs
 * one by one through the palette's set_color, and set_palette() picks the list by id. Nothing
 * clears the chart first, so an entry a preset leaves out keeps the colour that an earlier preset
 * or darkening step put there. Loading order therefore matters: a world preset goes in first, then
 * a local overlay, some of whose entries are copied from the world colours present at that moment.
 * The only state is the caller's palette. Colours quoted in the comments below are the codes as
 * written, before rounding.
 */
#include "norvane/core/palette.h"

#include <initializer_list>

namespace {

// One write of a preset: a 0xRRGGBB code (opaque, rounded to multiples of 8), the transparent key
// (black with alpha 0, unrounded), or a copy of what another entry holds at that moment.
struct preset_write {
  // Decides how _value is read: as a colour code, not at all, or as the number of the entry to
  // copy from.
  enum kind { CODE, KEY, COPY } _kind;
  int _entry;
  int _value;
};

// The three builders keep the lists readable and fill the fields in declaration order, so
// reordering the struct's members would silently swap entry and value.
preset_write code(int entry, int hex) { return {preset_write::CODE, entry, hex}; }
preset_write key(int entry) { return {preset_write::KEY, entry, 0}; }
preset_write copy(int entry, int from) { return {preset_write::COPY, entry, from}; }

// Runs strictly from first to last. When a list names an entry twice the later write stays, and a
// COPY sees the writes made before it in the same list, so lines of a preset can't be sorted by
// entry without checking both.
void apply(nvn_palette* p, std::initializer_list<preset_write> writes) {
  for (const preset_write& w : writes) {
    switch (w._kind) {
      // An int argument selects the set_color overload that takes a hex code.
      case preset_write::CODE: p->set_color(w._entry, w._value); break;
      // The key needs the four-channel constructor, because a hex code has no place for alpha:
      // code(0, 0x000000) gives opaque black, key(0) a transparent one.
      case preset_write::KEY: p->set_color(w._entry, nvn_color(0, 0, 0, 0)); break;
      // Moves the stored colour itself, so it isn't rounded a second time and its alpha goes
      // along: copying a key entry yields another key.
      case preset_write::COPY: p->set_color(w._entry, p->get_color(w._value)); break;
    }
  }
}

}  // namespace

// The entity colours are ids of the full-range chart: nothing to load.
void palette_library::load_entity_colors(nvn_palette*) {}

void palette_library::load_housing_colors(nvn_palette* p) {
  // Entries 17 to 23 are written twice and keep the second value: 17 ends as 0x000000, not
  // 0xFF0000, and 19 as 0x005400, not 0xCCCCCC. The result covers 16 to 37 without a gap. 64001
  // lies far above a small chart's 256 entries but still inside the storage, which has 65,536 for
  // each palette.
  apply(p, {key(64001), code(17, 0xFF0000), code(17, 0x000000), code(16, 0x104008), code(18, 0x188008),
           code(19, 0xCCCCCC), code(20, 0x384838), code(21, 0x383838), code(22, 0x788E78), code(23, 0xF6E6D5),
           code(18, 0x000000), code(19, 0x005400), code(20, 0x00E000), code(21, 0xFFFFFF), code(22, 0x000000),
           code(23, 0x7078A1), code(24, 0xBFBFD1), code(25, 0xF7FDF7), code(30, 0x000000), code(31, 0x4E6B00),
           code(32, 0x82AF2A), code(33, 0xADC550), code(26, 0x000000), code(27, 0xF75231), code(28, 0xFF9CC6),
           code(29, 0xF7E7D6), code(34, 0x000000), code(35, 0x6B6B6B), code(36, 0x82AF2A), code(37, 0xADC550)});
}

void palette_library::load_world_colors(nvn_palette* p) {
  // Touches only 28 and 35 to 40, so it can be loaded before or after a green world preset and a
  // local overlay: the one entry they share is 28, and the green presets make it the key too.
  apply(p, {key(28), code(37, 0xF75231), code(38, 0xBFB89C), code(39, 0xF7E7D6), code(35, 0x8CB5FF),
           code(36, 0xAABF99), code(40, 0xF83E10)});
}

void palette_library::load_green_world_daytime(nvn_palette* p) {
  // The widest of the three green presets: it writes each entry that night and twilight write, so
  // loading it removes either completely. Entries 6, 9, 12, 15, 18 and 27, the third places of
  // their ramps, are left as they were.
  apply(p, {code(0, 0xE8F0F8), code(1, 0x333333), code(2, 0x7C7972), code(3, 0xA8A8A8), code(4, 0xA08840),
           code(5, 0xD1D109), code(7, 0xDB852E), code(8, 0xFEA34F), code(10, 0xEE5229), code(11, 0xFAAEA7),
           code(13, 0xF86060), code(14, 0xF8A0B8), code(16, 0xC400FF), code(17, 0xBF76D6), code(19, 0x6370F5),
           code(20, 0x95AAFC), code(21, 0xC1D2FF), code(22, 0x185818), code(23, 0x208820), code(24, 0x38C838),
           code(25, 0x685838), code(26, 0xBD9F61), key(28), key(28)});
}

void palette_library::load_green_world_nighttime(nvn_palette* p) {
  // Leaves out 4, 5, 7, 8, 10, 11, 16 and 17, which keep their previous colours. Loaded after
  // daytime, entry 4 is still 0xA08840; loaded after twilight it is 0x8C6A30.
  apply(p, {code(0, 0x979CCA), code(1, 0x000000), code(2, 0x3A4253), code(3, 0x5C6884), code(13, 0x58103F),
           code(14, 0x6A4C79), code(19, 0x211894), code(20, 0x524AA5), code(21, 0x8F88D5), code(22, 0x183060),
           code(23, 0x2A4C74), code(24, 0x38747F), code(25, 0x483800), code(26, 0x5E546D), key(28)});
}

void palette_library::load_green_world_twilight(nvn_palette* p) {
  // Unlike night this one also sets 4 and 5, but it too relies on an earlier preset for 7, 8, 10,
  // 11, 16 and 17.
  apply(p, {code(0, 0xFEAC72), code(1, 0x302828), code(2, 0x5A5252), code(3, 0x847272), code(4, 0x8C6A30),
           code(5, 0xAC9C00), code(13, 0xC44220), code(14, 0xCE7294), code(19, 0x5A4ABC), code(20, 0x8472BC),
           code(21, 0xA493D8), code(22, 0x005810), code(23, 0x608800), code(24, 0xA8B800), code(25, 0x706008),
           code(26, 0xAC8C4A), key(28)});
}

void palette_library::load_local_world_colors_vessmar_town(nvn_palette* p) {
  // Entries 29 and 34 follow the world's entry 25, so one overlay suits different times of day:
  // 0x685838 after green daytime, 0x483800 after night. Loaded before the world preset, they would
  // keep the old world's colour, since the green presets don't write 29 to 34.
  apply(p, {copy(29, 25), code(30, 0xE0C050), code(31, 0x63216B), code(32, 0xAD52B5), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_local_world_colors_crimson_city(nvn_palette* p) {
  // Entry 5 belongs to the world's colours, not to the local group 29 to 34. It stays changed when
  // another overlay follows, until something writes 5 again; green night doesn't.
  apply(p, {code(5, 0xD1D109), copy(29, 25), code(30, 0xE3BD38), code(31, 0x8A380A), code(32, 0xF8580B),
           code(33, 0x394C85), copy(34, 25)});
}

void palette_library::load_local_world_colors_urban_city(nvn_palette* p) {
  // The last copy reads 31 after this same list has set it, so 34 becomes 0x97882B. Placed
  // earlier, it would pick up the previous location's 31. Entries 29 and 30 come from the world's
  // 2 and 3.
  apply(p, {copy(29, 2), copy(30, 3), code(31, 0x97882B), code(32, 0xD2C62A), code(33, 0x5734B0), copy(34, 31)});
}

void palette_library::load_local_world_colors_sundsvall(nvn_palette* p) {
  // No copies here: the local colours are the same whatever world preset came before.
  apply(p, {code(29, 0x8C00F7), code(30, 0xBD94FF), code(31, 0x808080), code(32, 0xA8A8C8), code(33, 0x5252A5),
           code(34, 0x5252A5), code(5, 0xD1D109)});
}

void palette_library::load_local_colors_pet_town(nvn_palette* p) {
  // Fixed codes with no entry repeated, so the order of these writes has no effect.
  apply(p, {code(29, 0x7B7B73), code(30, 0xCADC00), code(33, 0x186210), code(34, 0x717100), code(31, 0x88426D),
           code(32, 0xE7736B)});
}

void palette_library::load_underworld_cowslip_interior(nvn_palette* p) {
  // Fills 0 to 19 completely, as the interior darkening expects: 0 is the darkest and 1 to 3 climb
  // from it. One darken_interior_colors() step turns 1, 2, 3 from 0x756953, 0xA48341, 0xD7C48C
  // into 0x000000, 0x756953, 0xA48341.
  apply(p, {key(28), code(0, 0x000000), code(1, 0x756953), code(2, 0xA48341), code(3, 0xD7C48C),
           code(4, 0x9C629C), code(5, 0xCDA4B4), code(6, 0xF6E6D5), code(7, 0xA48B39), code(8, 0xE6B431),
           code(9, 0xEEFFDD), code(10, 0x5B7327), code(11, 0x749433), code(12, 0x88AC3E), code(13, 0xF64A7B),
           code(14, 0xFF94AC), code(15, 0xF6B4CD), code(16, 0xF6E6D5), code(17, 0x787870), code(18, 0x9C9C9C),
           code(19, 0xF7E7D6)});
}

void palette_library::load_underworld_box_truck(nvn_palette* p) {
  // Only five entries: after a full interior preset, 5 to 19 still hold that interior's colours.
  apply(p, {code(0, 0x393939), code(1, 0x3E626A), code(2, 0x75968A), code(3, 0xA1BAA4), code(4, 0xD5CDC5)});
}

void palette_library::load_underworld_varnels_lab(nvn_palette* p) {
  apply(p, {code(0, 0x404040), code(1, 0x9C9C9C), code(2, 0xC5D5C5), code(3, 0xEEFFDE), code(4, 0x946241),
           code(5, 0xC57B52), code(6, 0xD5C58B), code(7, 0x6D95F5), code(8, 0xA6C1FC), code(9, 0xEEFFDE),
           code(10, 0x5A7329), code(11, 0x739431), code(12, 0xA4BD62), code(13, 0xF7664C), code(14, 0xF54A7B),
           code(15, 0xFEBDB1), code(16, 0xEEFFDE), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_yellow_world_daytime(nvn_palette* p) {
  // A partial change to a world chart. It sets 6, which no green preset writes, so 0xECE630
  // remains there after a switch back to green daytime.
  apply(p, {code(0, 0xDDF7DD), code(1, 0x313131), code(25, 0x6A6A6A), code(26, 0xACACAC), code(4, 0x827222),
           code(5, 0xDEB55A), code(6, 0xECE630)});
}

void palette_library::load_underworld_research_facility(nvn_palette* p) {
  apply(p, {code(0, 0xE8E8F8), code(1, 0x393939), code(2, 0x8088C0), code(3, 0xC8C8C8), code(4, 0x71652C),
           code(5, 0xC1AF1B), code(6, 0xF8D800)});
}

void palette_library::load_underworld_spaceship(nvn_palette* p) {
  // Writes 22 and 24 but not 23, so the middle of that ramp comes from whatever was loaded before.
  apply(p, {code(0, 0xF0E0D0), code(1, 0x393939), code(2, 0x5E5E5E), code(3, 0x989898), code(7, 0x956C53),
           code(8, 0xDC9A44), code(22, 0x3F7F25), code(24, 0xA2DA8C)});
}

void palette_library::load_underworld_cave(nvn_palette* p) {
  // Replaces just 0, 1 and the pair 25 and 26; an overlay loaded afterwards that copies 25 takes
  // 0x503858.
  apply(p, {code(0, 0x7898A8), code(1, 0x1B1B1C), code(25, 0x503858), code(26, 0x706098)});
}

void palette_library::load_underworld_ice_cave(nvn_palette* p) {
  apply(p, {code(0, 0x8CC0CA), code(1, 0x1B1B1C), code(25, 0x6657D0), code(26, 0x3D9BBD), code(19, 0x6657D0),
           code(20, 0xA5E7F1), code(21, 0xEAEAEA)});
}

void palette_library::load_underworld_mafia(nvn_palette* p) {
  // Sets the ramp 25 to 27 in full, where the green presets stop at 26.
  apply(p, {key(64001), code(0, 0xF1EBD3), code(1, 0x313131), code(2, 0x969F8C), code(3, 0xD3DAC5),
           code(4, 0x4F553E), code(5, 0x959E50), code(6, 0xD3DAC5), code(22, 0x4D6C0C), code(23, 0x7BA508),
           code(24, 0x94C64A), code(25, 0x816315), code(26, 0xA59231), code(27, 0xD6C68C), code(7, 0xB3500E),
           code(8, 0xFF8408), code(19, 0x4646FB), code(20, 0x7B84FF), code(21, 0x989FFF), code(16, 0x8350F6)});
}

void palette_library::load_underworld_train_station(nvn_palette* p) {
  apply(p, {code(19, 0x006D55), code(20, 0x49DBAA), code(4, 0x8C6E17), code(5, 0xF5D14D), code(0, 0xF0E4D0)});
}

void palette_library::load_local_world_colors_cowslip_city_day(nvn_palette* p) {
  apply(p, {copy(29, 25), code(30, 0xE8C060), code(31, 0x484888), code(32, 0x8080C8), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_local_world_colors_cowslip_city_night(nvn_palette* p) {
  // Meant to follow a night world: 29 and 34 are then 0x483800. Entry 33 has the same code by day,
  // twilight and night.
  apply(p, {copy(29, 25), code(30, 0x707000), code(31, 0x1C1C3D), code(32, 0x484888), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_local_world_colors_cowslip_city_twilight(nvn_palette* p) {
  apply(p, {copy(29, 25), code(30, 0xD8A038), code(31, 0x3C3C70), code(32, 0x6868B0), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_mart(nvn_palette* p) {
  apply(p, {code(0, 0x393939), code(1, 0x8C6E17), code(2, 0xC1A131), code(3, 0xF5D14D), code(4, 0x6B6B6B),
           code(5, 0x9C9C9C), code(6, 0xF7E7D6), code(7, 0x32B98F), code(8, 0x49DBAA), code(9, 0xF7E7D6),
           code(10, 0x4A6B00), code(11, 0x7BA508), code(12, 0x94C64A), code(13, 0xF64A7B), code(14, 0xF898C0),
           code(15, 0xF6B4CD), code(16, 0xF6E6D5), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_school(nvn_palette* p) {
  // Entries 2 and 3 are equal, so the first interior darkening step leaves 3 looking the same
  // while 1 and 2 change.
  apply(p, {code(0, 0x393939), code(1, 0xA48B39), code(2, 0xE6B431), code(3, 0xE6B431), code(4, 0x477F80),
           code(5, 0x94CCA5), code(6, 0xEEFFDD), code(7, 0x686868), code(8, 0x9C9C9C), code(9, 0xF7E7D6),
           code(10, 0x5C7229), code(11, 0x88AC3E), code(12, 0xF0FDDF), code(13, 0xA48B39), code(14, 0xE6B431),
           code(15, 0xF7E7D6), code(16, 0x000000), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_underworld_oakridge_interior(nvn_palette* p) {
  apply(p, {code(0, 0x393939), code(1, 0xA48B39), code(2, 0xE6B431), code(3, 0xEBD499), code(4, 0x477F80),
           code(5, 0x95CBA7), code(6, 0xEEFFDD), code(7, 0x686868), code(8, 0x9C9C9C), code(9, 0xF7E7D6),
           code(10, 0x709430), code(11, 0x88AC3E), code(12, 0xEEFFDD), code(13, 0xF05030), code(14, 0xF898C0),
           code(15, 0xF0E0D0), code(16, 0xF0E0D0), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_border_station(nvn_palette* p) {
  // Entries 13 and 14 share a colour though 13 stands alone and 14 starts a ramp. Darkening gives
  // both the colour of entry 0, so they stay equal.
  apply(p, {code(0, 0x393939), code(1, 0x866345), code(2, 0xAD8A46), code(3, 0xD9C58A), code(4, 0x477F80),
           code(5, 0x95CBA7), code(6, 0xEEFFDD), code(7, 0x686868), code(8, 0x989898), code(9, 0xEEFFDD),
           code(10, 0x5B7327), code(11, 0x749433), code(12, 0x88AC3E), code(13, 0xF05030), code(14, 0xF05030),
           code(15, 0xF898C0), code(16, 0xF0E0D0), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_classroom(nvn_palette* p) {
  // Entries 1 to 3 run from light to dark here, while the other full interiors run from dark to
  // light.
  apply(p, {code(0, 0x393939), code(1, 0xEEFFDD), code(2, 0x94CCA5), code(3, 0x487E7E), code(4, 0x866441),
           code(5, 0xAE8D46), code(6, 0xDAC58C), code(7, 0x9C9D9F), code(8, 0xC4D5C5), code(9, 0xEFFFDA),
           code(10, 0x4A6B00), code(11, 0x7BA508), code(12, 0x94C64A), code(13, 0xA48B39), code(14, 0xE6B431),
           code(15, 0xF0E0D0), code(16, 0x000000), code(17, 0x787870), code(18, 0x9C9C9C), code(19, 0xF7E7D6)});
}

void palette_library::load_local_world_colors_oakridge_city_day(nvn_palette* p) {
  // The day, twilight and night lists of this city are identical; the time of day shows only
  // through 29 and 34, copied from entry 25 of the world preset.
  apply(p, {copy(29, 25), code(30, 0x998C64), code(31, 0x543265), code(32, 0x7C4D8D), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_local_world_colors_oakridge_city_twilight(nvn_palette* p) {
  apply(p, {copy(29, 25), code(30, 0x998C64), code(31, 0x543265), code(32, 0x7C4D8D), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::load_local_world_colors_oakridge_city_night(nvn_palette* p) {
  apply(p, {copy(29, 25), code(30, 0x998C64), code(31, 0x543265), code(32, 0x7C4D8D), code(33, 0x52527B),
           copy(34, 25)});
}

void palette_library::map_palette_day(nvn_palette* p) {
  // The map presets write the same five entries, so each fully replaces another. Entry 0 is
  // transparent and entry 1 opaque black; they aren't interchangeable.
  apply(p, {key(0), code(1, 0x000000), code(2, 0x3AC844), code(3, 0x7C87FF), code(4, 0xEEE315)});
}

void palette_library::map_twilight_day(nvn_palette* p) {
  apply(p, {key(0), code(1, 0x000000), code(2, 0x4AA529), code(3, 0xF888F8), code(4, 0xE3CE0A)});
}

void palette_library::map_night_day(nvn_palette* p) {
  apply(p, {key(0), code(1, 0x000000), code(2, 0x588078), code(3, 0xC898F8), code(4, 0xE3CE0A)});
}

// Ids 0, 26..31 and those above 42 have no preset; 3 is the base colours.
void set_palette(nvn_palette* p, int id) {
  // Changes are cumulative across calls. Ids 6, 4, 33 in that order build a night chart with its
  // local colours, whereas 33 before 6 would leave 29 and 34 copied from the earlier world.
  switch (id) {
    case 1: palette_library::load_entity_colors(p); break;
    case 2: palette_library::load_housing_colors(p); break;
    case 3: p->init_base_colors(); break;
    case 4: palette_library::load_world_colors(p); break;
    case 5: palette_library::load_green_world_daytime(p); break;
    case 6: palette_library::load_green_world_nighttime(p); break;
    case 7: palette_library::load_green_world_twilight(p); break;
    case 8: palette_library::load_local_world_colors_vessmar_town(p); break;
    case 9: palette_library::load_local_world_colors_crimson_city(p); break;
    case 10: palette_library::load_local_world_colors_urban_city(p); break;
    case 11: palette_library::load_local_world_colors_sundsvall(p); break;
    case 12: palette_library::load_local_colors_pet_town(p); break;
    case 13: palette_library::load_underworld_cowslip_interior(p); break;
    case 14: palette_library::load_underworld_box_truck(p); break;
    case 15: palette_library::load_underworld_varnels_lab(p); break;
    // Three ids, one preset: a change to it shows under all of them.
    case 16: case 17: case 18: palette_library::load_yellow_world_daytime(p); break;
    case 19: palette_library::load_underworld_research_facility(p); break;
    case 20: palette_library::load_underworld_spaceship(p); break;
    case 21: case 23: palette_library::load_underworld_cave(p); break;
    case 22: palette_library::load_underworld_ice_cave(p); break;
    case 24: palette_library::load_underworld_mafia(p); break;
    case 25: palette_library::load_underworld_train_station(p); break;
    case 32: palette_library::load_local_world_colors_cowslip_city_day(p); break;
    case 33: palette_library::load_local_world_colors_cowslip_city_night(p); break;
    case 34: palette_library::load_local_world_colors_cowslip_city_twilight(p); break;
    case 35: palette_library::load_mart(p); break;
    case 36: palette_library::load_school(p); break;
    case 37: palette_library::load_underworld_oakridge_interior(p); break;
    case 38: palette_library::load_border_station(p); break;
    case 39: palette_library::load_classroom(p); break;
    case 40: palette_library::load_local_world_colors_oakridge_city_day(p); break;
    case 41: palette_library::load_local_world_colors_oakridge_city_twilight(p); break;
    case 42: palette_library::load_local_world_colors_oakridge_city_night(p); break;
    // An unknown id, negative ones included, leaves the chart exactly as the previous call left
    // it, with no sign to the caller.
    default: break;
  }
}
