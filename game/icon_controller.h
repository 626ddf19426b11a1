#pragma once
#include <memory>

#include "game/icon.h"

// The 20 picture slots that events fill, change and empty. A slot owns its picture.
struct icon_controller {
  static constexpr int slot_count = 20;

  std::unique_ptr<icon> _icons[slot_count];
  bool _running = false;  // some slot holds a picture

  // Slot indexes outside 0 to 19 name no slot.
  icon* at(int index) const;
  void insert(int index, icon* i);
  void erase(int index);
  // Takes the picture out of its slot without destroying it.
  icon* release(int index);
  void clear();
  void update(int frames);
  void draw(int x, int y, int z) const;
  void add_effect(int index, int type) const;
  void color_swap(int index, int level) const;
  void src_rect(int index, __nvn_rect<int> r) const;
  void dst_rect(int index, __nvn_rect<int> r) const;
  void reset(int index) const;
  void set_color(int index, const float* colors) const;
  void add_overlay_effect(int index, const char* path, unsigned short color, float vx, float vy) const;

 private:
  void refresh_running();
};
