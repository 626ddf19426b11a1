#pragma once
#include <memory>

#include "game/draw/icon.h"

// The 20 picture slots that events fill, change and empty. A slot holds a shared reference: a
// picture that another holder keeps (the match's doll) survives being replaced or taken out, one
// that nobody else holds is released with its slot. Operations on an empty slot, or on an index
// outside 0 to 19, change nothing.
struct icon_controller {
  static constexpr int slot_count = 20;

  bool _running = false;  // some slot holds a picture
  std::shared_ptr<icon> _icons[slot_count];

  icon* at(int pos) const;
  // The slot takes the picture over (a raw one) or shares it; the previous one is not destroyed.
  void insert(int pos, icon* ico);
  void insert(int pos, std::shared_ptr<icon> ico);
  void insert(int pos, const icon_template* ico);
  // Empties the slot without destroying its picture.
  void take_out(int pos);
  // Destroys the slot's picture and empties the slot.
  void erase(int pos);
  void clear();
  void reset(int pos) const;
  void add_effect(int pos, int type) const;
  void color_swap(int pos, char s) const;
  void color_swap_all(char s) const;
  void set_bobbing(int pos, bool b) const;
  void add_overlay_effect(int pos, const char* filepath, unsigned short colors, float dx, float dy) const;
  void set_color(int pos, const float* color) const;
  void dst_rect(int pos, int x, int y, int w, int h) const;
  void src_rect(int pos, int x, int y, int w, int h) const;
  void update(int delta_frames) const;
  void draw(int x, int y, int z_depth) const;

 private:
  void refresh_running();
};
