#include "gui/menus/pet_dialog.h"

#include "game/entities/balloon.h"
#include "game/entities/entity.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"

namespace {

struct pet_kind {
  const char* pictures[2];
  bool recolours;
  unsigned short c1, c2;  // the second and third colours
};

const pet_kind cat = {{"portrait/pet/cat_0.bmp", "portrait/pet/cat_1.bmp"}, true, 77, 189};
const pet_kind dog = {{"portrait/pet/dog_0.bmp", "portrait/pet/dog_1.bmp"}, true, 44, 197};
const pet_kind frog = {{"portrait/pet/frog_0.bmp", "portrait/pet/frog_1.bmp"}, true, 56, 105};
// Any other product shows the dog's pictures in the colours the portrait was made with.
const pet_kind other = {{dog.pictures[0], dog.pictures[1]}, false, 0, 0};

const pet_kind& kind_of(int prod) {
  switch (prod) {
    case 196: case 197: return cat;
    case 198: case 199: return dog;
    case 200: case 201: return frog;
    default: return other;
  }
}

const __nvn_rect<int> frame_rect = {52, 52, 52, 52};
const __nvn_rect<int> portrait_rect = {58, 56, pet_dialog::portrait_size, pet_dialog::portrait_size};

}  // namespace

pet_dialog::pet_dialog(entity* e, int kind) : _rect(frame_rect), _prod(e ? e->_prod : kind) {
  if (e) {
    _entity_ptr = e->weak_from_this();
    _usci = e->_usci;
    _has_entity = true;
  }
  // The key that opened the box must not close it.
  nvl::input::clear();
  _running = true;
  _portrait = animatron(dog.pictures[0], 0, 0, 40361, 63280, 63958, {0, 0, portrait_size, portrait_size},
                        portrait_rect);
  const pet_kind& k = kind_of(_prod);
  if (k.recolours) {
    unsigned short* c = _portrait._sprite._root_colors;
    c[1] = k.c1;
    c[2] = k.c2;
  }
  // The second picture from the opening, the counter still at 0: the first pulse sets it to 1 and
  // keeps the picture, so the first change comes on the second pulse.
  _portrait.load_texture(k.pictures[1]);
}

void pet_dialog::update(unsigned short frames) {
  if (nvl::input::get_last_key_down() != SDL_SCANCODE_UNKNOWN) return exit();
  _animation_timer += frames;
  if (!syncronizer::_24) return;
  _animation_timer = 0;
  _portrait_frame = _portrait_frame == 1 ? 0 : 1;
  _portrait.load_texture(kind_of(_prod).pictures[_portrait_frame]);
}

void pet_dialog::draw() {
  const entity* own = player ? player->_entity.get() : nullptr;
  if (own && !own->_locomotion.empty()) exit_interaction();
  if (!_running) return;
  _rect.draw(0, 0, cache._dialog_color);
  _portrait.draw(0, 0);
}

// The box took no hold of the pet, so its close ends none: the pet keeps its own marks and whatever
// holds it (the player's follow, a story).
void pet_dialog::exit() {
  _running = false;
  _ended = true;
}

// The entity has taken the expression by the time the box hears of it, so its new balloon is
// given the box's time.
void pet_dialog::set_expression(char expr) {
  const std::shared_ptr<entity> e = _entity_ptr.lock();
  if (!e) return;
  if (e->_expr != expr) return e->set_expr(expr, expression_frames);
  if (e->_balloon) e->_balloon->_timer = expression_frames;
}

namespace {

pet_dialog& pet_at(void* pet) { return *static_cast<pet_dialog*>(pet); }

}  // namespace

void register_pet_dialog() {
  _gui_::pet = {
      [](held_object& into, entity* e, int kind) { into.store(pet_dialog(e, kind)); },
      [](void* pet, int elapsed) { pet_at(pet).update(static_cast<unsigned short>(elapsed)); },
      [](void* pet) { pet_at(pet).draw(); },
      [](const void* pet) { return static_cast<const pet_dialog*>(pet)->_ended; },
      [](void* pet, int usci, char expr) {
        if (pet_at(pet)._has_entity && pet_at(pet)._usci == usci) pet_at(pet).set_expression(expr);
      },
  };
}
