/*
 * Keeps pictures in numbered slots and passes changes, frame steps and draw calls on to them. A
 * change to a single picture goes through at, whose null answer covers both an empty slot and an
 * index out of range. insert, take_out and clear are what fill and empty slots, and they keep
 * _running in step. Methods that alter only a picture are const because the slot pointers stay
 * fixed while the icons they point to may change.
 */
#include "game/events/icon_controller.h"

#include <utility>

#include "game/draw/sprite.h"

namespace {
bool in_range(int pos) { return pos >= 0 && pos < icon_controller::slot_count; }
}  // namespace

icon* icon_controller::at(int pos) const { return in_range(pos) ? _icons[pos].get() : nullptr; }

// The pointer is wrapped before the index is checked, so an icon offered for slot 20 is deleted on
// return. The caller must not use or delete ico afterwards.
void icon_controller::insert(int pos, icon* ico) { insert(pos, std::shared_ptr<icon>(ico)); }

void icon_controller::insert(int pos, std::shared_ptr<icon> ico) {
  if (!in_range(pos) || !ico) return;
  _icons[pos] = std::move(ico);
  _running = true;
}

void icon_controller::insert(int pos, const icon_template* ico) {
  if (ico) insert(pos, std::make_shared<icon>(*ico));
}

void icon_controller::take_out(int pos) {
  if (!in_range(pos)) return;
  _icons[pos].reset();
  refresh_running();
}

// kill acts on the icon itself, so another holder of the same icon is left with a killed one. It
// must run first, because take_out drops the slot's reference.
void icon_controller::erase(int pos) {
  if (icon* i = at(pos)) i->kill();
  take_out(pos);
}

void icon_controller::clear() {
  for (std::shared_ptr<icon>& i : _icons) {
    if (i) i->kill();
    i.reset();
  }
  _running = false;
}

void icon_controller::reset(int pos) const {
  if (icon* i = at(pos)) i->reset();
}

void icon_controller::add_effect(int pos, int type) const {
  if (icon* i = at(pos)) i->add_image_effect(type);
}

void icon_controller::color_swap(int pos, char s) const {
  if (icon* i = at(pos); i && i->_sprite) i->_sprite->color_swap(s);
}

void icon_controller::color_swap_all(char s) const {
  for (int pos = 0; pos < slot_count; ++pos) color_swap(pos, s);
}

void icon_controller::set_bobbing(int pos, bool b) const {
  if (icon* i = at(pos)) i->_bob = b;
}

void icon_controller::add_overlay_effect(int pos, const char* filepath, unsigned short colors, float dx,
                                         float dy) const {
  if (icon* i = at(pos)) i->add_overlay(filepath, dx, dy, colors);
}

void icon_controller::set_color(int pos, const float* color) const {
  if (icon* i = at(pos)) i->set_color(color);
}

// The resting place moves with the destination, so that the bob and the effects work around it.
void icon_controller::dst_rect(int pos, int x, int y, int w, int h) const {
  icon* i = at(pos);
  if (!i || !i->_sprite) return;
  i->_sprite->_dst_rect = {x, y, w, h};  // the base stays: a reset brings the picture back there
}

void icon_controller::src_rect(int pos, int x, int y, int w, int h) const {
  if (icon* i = at(pos); i && i->_sprite) i->_sprite->_src_rect = {x, y, w, h};
}

void icon_controller::update(int delta_frames) const {
  for (const std::shared_ptr<icon>& i : _icons)
    if (i) i->update(delta_frames);
}

void icon_controller::draw(int x, int y, int z_depth) const {
  // Slots are walked upwards, so at equal depth a picture in slot 5 is drawn over one in slot 2.
  for (const std::shared_ptr<icon>& i : _icons)
    if (i && i->_z_depth == z_depth) i->draw(x, y);
}

// Needed after a slot is emptied, since other slots may still hold pictures.
void icon_controller::refresh_running() {
  _running = false;
  for (const std::shared_ptr<icon>& i : _icons) _running = _running || i != nullptr;
}
