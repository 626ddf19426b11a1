#pragma once
#include <memory>

#include "norvane/core/color.h"

// A palette turns colour ids into colours. Every palette holds an entry for each 16-bit id, zeroed,
// so an id from anywhere reads a defined colour; the chart's role decides which entries it uses.
struct nvn_palette {
  static constexpr int ENTRIES = 65536;
  static constexpr int FULL_RANGE = 64002;  // generated ramps 0..63999, 64000 black, 64001 the key
  static constexpr int SMALL = 256;         // a location or room chart

  // Zeroed pages straight from the system: the entries a palette never writes are never touched,
  // which keeps most of the three megabytes of the three charts out of start-up.
  struct release_colors {
    void operator()(nvn_color* colors) const;
  };
  std::unique_ptr<nvn_color[], release_colors> _colors;

  // A full-range palette starts with its ramps; a small one starts zeroed until its first preset.
  // The ramps fill a megabyte, and the palettes are made before main: they are written when the
  // palette is first read or changed, so start-up never touches those pages.
  explicit nvn_palette(bool full_range);

  void generate_color_ramps();
  nvn_color get_color(int index) const {
    write_due_ramps();
    return _colors[static_cast<unsigned short>(index)];
  }
  void set_color(int index, nvn_color c) {
    write_due_ramps();
    _colors[static_cast<unsigned short>(index)] = c;
  }
  void set_color(int index, const int& hex) { set_color(index, nvn_color(hex)); }
  void init_base_colors();
  // 7, 8, 9 darken one to three steps, 10, 11, 12 brighten; any other level changes nothing.
  void world_color_swap(float level);
  void darken_world_colors();
  void brighten_world_colors();
  void darken_interior_colors();
  // One group of 1,600 ramp colours: green levels outer, blue levels inner.
  static void make_8_11_11_color_group(nvn_color* dst, nvn_color base);

 private:
  mutable bool _ramps_due = false;
  // Writing the ramps changes only the flag and the entries behind the pointer, so a read may do it.
  void write_due_ramps() const {
    if (_ramps_due) const_cast<nvn_palette*>(this)->generate_color_ramps();
  }
  // Entry a takes what entry b holds at that moment.
  void copy(int a, int b) {
    write_due_ramps();
    _colors[a] = _colors[b];
  }
};

// The three charts: 0 full range, 1 the location palette, 2 a second small palette.
extern nvn_palette palettes[3];

// The entry in 0..64000 nearest to a 0xRRGGBB colour, by a greedy walk (see palette.cpp).
int find_colors(nvn_palette* p, int hex);
// Loads the preset of a palette id; ids without a preset do nothing.
void set_palette(nvn_palette* p, int id);
// Ramp arithmetic: below -2 gives black (1), above 2 white (0), else root + offset.
int darken_color(int root, int offset);
int brighten_color(int root, int offset);

// The location presets. Each writes only its own entries, in order; the local ones are overlays
// loaded after a world preset. The map screen calls its three directly.
struct palette_library {
  static void load_entity_colors(nvn_palette* p);
  static void load_housing_colors(nvn_palette* p);
  static void load_world_colors(nvn_palette* p);
  static void load_green_world_daytime(nvn_palette* p);
  static void load_green_world_nighttime(nvn_palette* p);
  static void load_green_world_twilight(nvn_palette* p);
  static void load_local_world_colors_vessmar_town(nvn_palette* p);
  static void load_local_world_colors_crimson_city(nvn_palette* p);
  static void load_local_world_colors_urban_city(nvn_palette* p);
  static void load_local_world_colors_sundsvall(nvn_palette* p);
  static void load_local_colors_pet_town(nvn_palette* p);
  static void load_underworld_cowslip_interior(nvn_palette* p);
  static void load_underworld_box_truck(nvn_palette* p);
  static void load_underworld_varnels_lab(nvn_palette* p);
  static void load_yellow_world_daytime(nvn_palette* p);
  static void load_underworld_research_facility(nvn_palette* p);
  static void load_underworld_spaceship(nvn_palette* p);
  static void load_underworld_cave(nvn_palette* p);
  static void load_underworld_ice_cave(nvn_palette* p);
  static void load_underworld_mafia(nvn_palette* p);
  static void load_underworld_train_station(nvn_palette* p);
  static void load_local_world_colors_cowslip_city_day(nvn_palette* p);
  static void load_local_world_colors_cowslip_city_night(nvn_palette* p);
  static void load_local_world_colors_cowslip_city_twilight(nvn_palette* p);
  static void load_mart(nvn_palette* p);
  static void load_school(nvn_palette* p);
  static void load_underworld_oakridge_interior(nvn_palette* p);
  static void load_border_station(nvn_palette* p);
  static void load_classroom(nvn_palette* p);
  static void load_local_world_colors_oakridge_city_day(nvn_palette* p);
  static void load_local_world_colors_oakridge_city_twilight(nvn_palette* p);
  static void load_local_world_colors_oakridge_city_night(nvn_palette* p);
  static void map_palette_day(nvn_palette* p);
  static void map_twilight_day(nvn_palette* p);
  static void map_night_day(nvn_palette* p);
};
