/*
 * Passes commands aimed at a slot number on to the picture held there, and owns those pictures
 * until they are replaced, destroyed or released. The single-slot changes go through at(), so a
 * bad index or an empty slot makes them do nothing. The methods that fill or empty slots also
 * bring _running up to date.
 */
#include "game/icon_controller.h"

#include "game/sprite.h"

icon* icon_controller::at(int index) const {
  return index >= 0 && index < slot_count ? _icons[index].get() : nullptr;
}

// Takes ownership of i whatever the index: outside 0 to 19 it is deleted at once. A picture
// already in the slot is destroyed.
void icon_controller::insert(int index, icon* i) {
  if (index < 0 || index >= slot_count) {
    delete i;
    return;
  }
  _icons[index].reset(i);
  refresh_running();
}

void icon_controller::erase(int index) {
  if (index < 0 || index >= slot_count) return;
  _icons[index].reset();
  refresh_running();
}

// The caller owns the result and must delete it or insert it again; an empty slot gives null.
icon* icon_controller::release(int index) {
  if (index < 0 || index >= slot_count) return nullptr;
  icon* i = _icons[index].release();
  refresh_running();
  return i;
}

void icon_controller::clear() {
  for (std::unique_ptr<icon>& i : _icons) i.reset();
  _running = false;
}

void icon_controller::update(int frames) {
  for (const std::unique_ptr<icon>& i : _icons)
    if (i) i->update(frames);
}

void icon_controller::draw(int x, int y, int z) const {
  for (const std::unique_ptr<icon>& i : _icons)
    if (i && i->_z_depth == z) i->draw(x, y);
}

void icon_controller::add_effect(int index, int type) const {
  if (icon* i = at(index)) i->add_image_effect(type);
}

void icon_controller::color_swap(int index, int level) const {
  if (icon* i = at(index); i && i->_sprite) i->_sprite->color_swap(level);
}

void icon_controller::src_rect(int index, __nvn_rect<int> r) const {
  if (icon* i = at(index); i && i->_sprite) i->_sprite->_src_rect = r;
}

void icon_controller::dst_rect(int index, __nvn_rect<int> r) const {
  icon* i = at(index);
  if (!i || !i->_sprite) return;
  i->_sprite->_dst_rect = r;
  // The base rectangle moves along, so both hold the new place.
  i->_base_rect = r;
}

void icon_controller::reset(int index) const {
  if (icon* i = at(index)) i->reset();
}

void icon_controller::set_color(int index, const float* colors) const {
  if (icon* i = at(index)) i->set_color(colors);
}

void icon_controller::add_overlay_effect(int index, const char* path, unsigned short color, float vx, float vy) const {
  if (icon* i = at(index)) i->add_overlay(path, vx, vy, color);
}

void icon_controller::refresh_running() {
  _running = false;
  for (const std::unique_ptr<icon>& i : _icons) _running = _running || i != nullptr;
}
