/*
 * Builds a match background from a table of presets, then steps, recolours and draws its one or
 * two tile layers. The constructor looks the preset up by id, turns its colour lists into palette
 * colours and makes a layer for each entry with a path. Later calls work on the layers that exist,
 * so after clear() there is nothing left to step or recolour. Colours are read from palettes[0]
 * during construction and again by color_swapper(), so that palette must be loaded first.
 */
#include "game/match/animated_bg.h"

#include <algorithm>

#include "norvane/file_formats/surface_format.h"
#include "norvane/core/color.h"
#include "norvane/core/palette.h"
#include "platform/video.h"

namespace {

constexpr int picture_center = 80;

// Entries are marked as palette ids, which make_list() uses as they stand; an RGB entry is looked
// up there instead.
preset_list ids(std::initializer_list<int> list) {
  preset_list l;
  for (int id : list) l.colors[l.size++] = {id, false};
  return l;
}

// The written flag picks how make_list() applies the alpha: true stores it for the next colour
// update, false recomputes the colours at once.
preset_list with_alpha(preset_list l, float alpha, bool written) {
  l.alpha = alpha;
  l.written = written;
  return l;
}

// The colour ids nearest the 0xRRGGBB colours, then plain ids.
preset_list nearest(std::initializer_list<int> rgb, std::initializer_list<int> plain) {
  // RGB entries come before the ids: sleep_time gets three looked-up colours and then id 0.
  preset_list l;
  for (int c : rgb) l.colors[l.size++] = {c, true};
  for (int id : plain) l.colors[l.size++] = {id, false};
  return l;
}

// Gives the layer palette ids of its own, which the constructor prefers to the preset's list. An
// alpha of 0 keeps the one the palette colour comes with.
preset_layer own(preset_layer l, std::initializer_list<int> entries, float alpha = 0) {
  for (int e : entries) l.own[l.own_size++] = e;
  l.own_alpha = alpha;
  return l;
}

preset_layer layer(const char* path, int levels, int colors, color_effect clr, float clr_dur, float clr_freq,
                   distortion_effect distr, float speed, float ampl, float freq) {
  preset_layer l;
  l.setup = {path, levels, colors, clr, clr_dur, clr_freq, distr, speed, ampl, freq};
  return l;
}

preset_layer later(preset_layer l, float offset, float alpha, bool blend) {
  l.offset = offset;
  l.alpha = alpha;
  l.blend = blend;
  return l;
}

constexpr const char* chevron = "tilemap/edgy_dino/chevron-tilemap.tmx";
constexpr const char* rhombus = "tilemap/edgy_dino/rhombus-tilemap.tmx";
constexpr const char* stripes_bg = "tilemap/background/background.tmx";

// Stands outside the table because it serves the ids below 2 and above 24.
const bg_preset mt_lion = {
    "mt_lion",
    {ids({198, 194, 242, 241}), with_alpha(ids({198, 194, 242, 241}), 0.1f, false)},
    {layer("tilemap/mt_lion/harlequin.tmx", 4, 4, CE_PULSING, 100, 10, DE_HORIZONTAL, 1, 16, 1),
     layer("tilemap/mt_lion/polka.tmx", 4, 4, CE_LINEAR, 100, 20, DE_HORIZONTAL_INTERLACED, 2, 16, 2)}};

// The by_id table points here by position, so a row put in the middle would shift the backgrounds
// behind it. A new one belongs at the end, with its own pointer in by_id.
const bg_preset presets[] = {
    {"evil_duo",
     {ids({172, 174}), with_alpha(ids({2, 184}), 0.2f, true)},
     {layer("tilemap/ember/end_of_round_doll.tmx", 3, 2, CE_PULSING, 100, 10, DE_HORIZONTAL, 1, 16, 1),
      layer("tilemap/ember/pattern.tmx", 3, 2, CE_LINEAR, 100, 20, DE_HORIZONTAL_INTERLACED, 1, 16, 1)}},
    {"digital",
     {ids({77}), ids({93, 109, 145, 145, 145})},
     {layer(stripes_bg, 7, 1, CE_NONE, 120, 20, DE_HORIZONTAL_INTERLACED, 4, 24, 1.5f),
      layer("tilemap/digits/digits-tilemap.tmx", 5, 5, CE_NONE, 50, 20, DE_VERTICAL, 1, 16, 3)}},
    {"edgy_dino",
     {ids({252, 32, 80, 112}), with_alpha(ids({169, 164, 165}), 0.8f, true)},
     {layer(chevron, 4, 4, CE_NONE, 40, 3, DE_VERTICAL, 0.6f, 6, 0.5f),
      layer(rhombus, 3, 3, CE_NONE, 40, 3, DE_VERTICAL, 0.5f, 16, 2)}},
    {"deep_blue_waves",
     {},
     {own(layer("tilemap/deepbluecurves/pixelcurve.tmx", 16, 2, CE_REFLECTED, 100, 60, DE_VERTICAL, 0.4f, 16, 1),
          {3, 0})}},
    {"diamond_star",
     {},
     {own(layer("tilemap/diamondstar/diamondstar.tmx", 3, 3, CE_NONE, 200, 20, DE_HORIZONTAL, 1, 8, 0.5f),
          {11, 1, 127}),
      own(layer("tilemap/diamondstar/stripes.tmx", 12, 2, CE_PULSING, 200, 20, DE_HORIZONTAL, 0.2f, 64, 1),
          {190, 209}, 0.44f)}},
    {"sleep_time",
     {nearest({0x2C3E50, 0x6C5B7C, 0xFFDD49}, {0})},
     {layer("tilemap/pat4.nvq", 4, 2, CE_LINEAR, 240, 120, DE_VERTICAL, 0.66f, 16, 1.5f)}},
    {"test1",
     {},
     {own(layer(chevron, 4, 4, CE_NONE, 40, 20, DE_VERTICAL, 0.6f, 6, 0.5f), {252, 32, 80, 112}),
      own(layer(rhombus, 3, 3, CE_NONE, 40, 20, DE_VERTICAL, 0.5f, 16, 2), {156, 168, 168, 0}, 0.8f)}},
    {"trashcan",
     {ids({172, 168, 164, 160})},
     {layer("tilemap/squares_1/squares_1.tmx", 8, 4, CE_PULSING, 120, 20, DE_HORIZONTAL_INTERLACED, 4, 12, 1)}},
    {"thug",
     {ids({230, 226, 214, 214}), ids({173, 169, 165, 161})},
     {layer("tilemap/thug/thug.tmx", 3, 4, CE_NONE, 120, 20, DE_HORIZONTAL, 4, 16, 1.5f),
      later(layer("tilemap/thug/thug.tmx", 8, 4, CE_PULSING, 120, 20, DE_HORIZONTAL_INTERLACED, 4, 16, 1.5f), 30, 0.5f,
            true)}},
    {"guard",
     {ids({230, 226, 214, 214}), ids({230, 226, 214, 214})},
     {layer("tilemap/guard/guard.tmx", 3, 4, CE_NONE, 120, 20, DE_HORIZONTAL, 4, 4, 1.5f),
      later(layer("tilemap/guard/guard.tmx", 3, 4, CE_NONE, 120, 20, DE_HORIZONTAL, 4, 4, 1.5f), 30, 0.5f, true)}},
    {"elephant",
     {ids({174, 170, 166})},
     {layer("tilemap/elephant/elephant.tmx", 3, 3, CE_NONE, 120, 20, DE_HORIZONTAL_INTERLACED, 4, 8, 0.5f)}},
    {"thug2",
     {ids({197}), ids({169, 213, 169, 213})},
     {layer(stripes_bg, 7, 2, CE_NONE, 120, 20, DE_HORIZONTAL_INTERLACED, 4, 24, 1.5f),
      layer("tilemap/thug2/thug2.tmx", 7, 4, CE_PULSING, 200, 20, DE_HORIZONTAL_INTERLACED, 4, 24, 1.5f)}},
    {"motorbike",
     {ids({86, 74})},
     {later(layer("tilemap/motorbike/motorbike.tmx", 8, 2, CE_LINEAR, 60, 60, DE_NONE, 4, 8, 0.5f), 0, 1, false)}},
    {"crude",
     {ids({209, 192, 176, 72}), ids({169, 213, 169, 213})},
     {layer("base/match/thug.nvq", 8, 4, CE_LINEAR, 320, 60, DE_HORIZONTAL, 4, 4, 2),
      layer("base/match/thug.nvq", 8, 4, CE_PULSING, 200, 20, DE_HORIZONTAL_INTERLACED, 4, 24, 1.5f)}},
    {"cool",
     {ids({213, 200, 200, 232})},
     {layer("tilemap/streak/streak8.tmx", 8, 4, CE_LINEAR, 100, 25, DE_HORIZONTAL, 2, 12, 1)}},
    {"tails",
     {ids({37, 29, 225})},
     {layer("tilemap/islands/islands.tmx", 3, 3, CE_LINEAR, 320, 60, DE_HORIZONTAL_INTERLACED, 6, 8, 1)}},
    {"thug_new",
     {nearest({0xFF6F92, 0xFFDD49}, {0, 0})},
     {layer("tilemap/pat1.nvq", 2, 2, CE_NONE, 120, 20, DE_VERTICAL, 0.8f, 16, 1.5f)}},
};

// Ids 2 to 24 in order; 8 to 14 all give test1.
const bg_preset* const by_id[] = {
    &presets[0],  &presets[1],  &presets[2],  &presets[3],  &presets[4],  &presets[5],
    &presets[6],  &presets[6],  &presets[6],  &presets[6],  &presets[6],  &presets[6],
    &presets[6],  &presets[7],  &presets[8],  &presets[9],  &presets[10], &presets[11],
    &presets[12], &presets[13], &presets[14], &presets[15], &presets[16],
};

// Looks RGB entries up in the palette, then applies the list's alpha, where 0 means none was
// given. With written set, only _alpha changes: the floating colours computed by the constructor
// keep their old alpha until update_colors() runs again, as fade() makes it do. In evil_duo's
// second list, 0.2 therefore reaches the colours at the first color_swapper() call.
battle_colors make_list(const preset_list& l) {
  int colors[battle_colors::capacity] = {};
  for (int i = 0; i < l.size; ++i)
    colors[i] = l.colors[i].rgb ? find_colors(&palettes[0], l.colors[i].value) : l.colors[i].value;
  battle_colors list(colors, l.size);
  if (l.alpha != 0 && l.written)
    list._alpha = l.alpha;
  else if (l.alpha != 0)
    list.set_alpha(l.alpha);
  return list;
}

void own_colors(const preset_layer& l, float4* out) {
  for (int i = 0; i < l.own_size; ++i) {
    out[i] = nvl::color::color_to_float4(palettes[0].get_color(l.own[i]));
    if (l.own_alpha != 0) out[i]._w = l.own_alpha;
  }
}

}  // namespace

// Ids 2 to 24 map to places 0 to 22, so id 20 reads by_id[18], motorbike. The presets are static,
// which lets animated_bg keep a pointer to the result.
const bg_preset& background_preset(int id) { return id >= 2 && id <= 24 ? *by_id[id - 2] : mt_lion; }

// A size beyond capacity is cut and a negative one gives an empty list. The ids are stored twice,
// so that fade() can start from the originals each time.
battle_colors::battle_colors(const int* colors, int size) : _size(std::clamp(size, 0, capacity)) {
  std::copy(colors, colors + _size, _base_colors);
  std::copy(colors, colors + _size, _color_indices);
  update_colors();
}

void battle_colors::update_colors() {
  for (int i = 0; i < _size; ++i) {
    _floating_colors[i] = nvl::color::color_to_float4(palettes[0].get_color(_color_indices[i]));
    _floating_colors[i]._w = _alpha;
  }
}

// Each id moves towards the start of its block of 121: (base mod 121) / k from the block's start.
void battle_colors::fade(int k) {
  for (int i = 0; i < _size; ++i) {
    const int base = _base_colors[i];
    // With k 2, id 198 splits into block start 121 and remainder 77, giving 121 + 38 = 159. With k
    // 1 the base comes back, and k 0 is caught first to avoid dividing by zero.
    _color_indices[i] = k == 0 ? base : std::clamp(base / 121 * 121 + base % 121 / k, 0, 63999);
  }
  update_colors();
}

void battle_colors::set_alpha(float alpha) {
  _alpha = alpha;
  update_colors();
}

animated_bg::animated_bg(int id) : _id(id), _preset(&background_preset(id)) {
  for (int i = 0; i < 2; ++i) _colors[i] = make_list(_preset->lists[i]);
  for (int i = 0; i < 2; ++i) {
    const preset_layer& l = _preset->layers[i];
    if (!l.setup.filepath) continue;
    float4 colors[battle_colors::capacity];
    own_colors(l, colors);
    _layer_array[i] = std::make_unique<match_bg_layer>(l.setup, l.own_size ? colors : _colors[i].get());
    if (l.offset != 0) _layer_array[i]->offset(l.offset);
    _layer_array[i]->alpha(l.alpha);
    _layer_array[i]->_blend = l.blend;
  }
  // The layers already take one step here, since update() ignores its argument.
  update(0);
}

// Each call is one step whatever number is passed, so the animation's pace follows the number of
// calls.
void animated_bg::update(int) {
  for (auto& l : _layer_array)
    if (l) l->update(1);
}

void animated_bg::draw(int ofst_x, int ofst_y) const { draw_onto(video::_color_surface, ofst_x, ofst_y); }

void animated_bg::draw_onto(SDL_Surface* target, int ofst_x, int ofst_y) const {
  // Channels run on a 0 to 255 scale, and a value outside becomes 0 instead of being clamped:
  // 255.9 gives 255, 256 gives 0.
  auto byte = [](float v) { return static_cast<Uint8>(v > 0 && v < 256 ? static_cast<int>(v) : 0); };
  // The fill has to come before the layers or it would cover them; layer 1 then goes over layer 0.
  nvl::surface::fill(target, nvl::surface::rgb(byte(_background_color[0]), byte(_background_color[1]),
                                               byte(_background_color[2])));
  for (const auto& l : _layer_array)
    if (l) l->compose_and_draw(target, _tint, ofst_x + picture_center, ofst_y + picture_center);
}

void animated_bg::stop() {
  _running = false;
  clear();
}

// The layers are destroyed and no method here makes them again: a new background needs a new
// object.
void animated_bg::clear() {
  _background_color[0] = _background_color[1] = _background_color[2] = 0;
  _background_color[3] = 1;
  _running = false;
  _layer_array[0].reset();
  _layer_array[1].reset();
}

void animated_bg::set_tint(const float* rgba) {
  for (auto& l : _layer_array)
    if (l) l->tint(rgba);
}

void animated_bg::set_color(const float* rgba) {
  for (auto& l : _layer_array)
    if (l) l->color(rgba);
}

// Fades from the base ids on each call, so calls do not add up and k 0 brings the original ids
// back. A list without a layer is left as it is.
void animated_bg::color_swapper(int k) {
  for (int i = 0; i < 2; ++i) {
    if (!_layer_array[i]) continue;
    _colors[i].fade(k);
    _layer_array[i]->update_ini_coloring(_colors[i].get(), _colors[i].count());
  }
}
