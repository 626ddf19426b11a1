#include "game/entities/entity_static.h"

#include <cstring>

#include "shared/product.h"
#include "shared/product_paths.h"

namespace {

constexpr int trophy = 59;
constexpr int tree_step_frames = 60;  // a state lasts one frame past this
constexpr int trophy_step_frames = 20;

bool is_tree(int prod) { return prod >= 40 && prod <= 49; }
bool is_item(int prod) { return prod >= 50 && prod <= 59; }

struct tree_picture {
  const char* path;  // null: the product's own miniature
  int w, h;
  int offset_x, offset_y;
};

const tree_picture* picture_of(int state) {
  static const tree_picture bare{"miniature/fruit_tree/dirt.bmp", 16, 8, 0, 4};
  static const tree_picture seed{"miniature/fruit_tree/seed.bmp", 8, 8, 4, 4};
  static const tree_picture grown{nullptr, 16, 16, 0, -4};
  switch (state) {
    case entity_static::TREE_BARE: return &bare;
    case entity_static::TREE_SEED: return &seed;
    case entity_static::TREE_GROWN:
    case entity_static::TREE_FRUIT: return &grown;
    default: return nullptr;
  }
}

}  // namespace

entity_static::entity_static(int temp_id, int prod, int x, int y) : entity(temp_id, prod, x, y) {
  _fruit_soil = animatron("miniature/fruit_tree/soil.bmp", 1, _green_color[0], _green_color[1], _green_color[2],
                          _green_color[3], {0, 0, 16, 8}, {0, 0, 16, 8});
  _fruit_fruit = animatron("miniature/fruit_tree/fruit.bmp", 0, _friot_color[0], _friot_color[1], _friot_color[2],
                           _friot_color[3], {0, 0, 8, 8}, {9, 6, 8, 8});
  _fruit_stump = animatron("miniature/fruit_tree/soil.bmp", 1, _soil_color[0], _soil_color[1], _soil_color[2],
                           _soil_color[3], {0, 0, 0, 0}, {0, 0, 0, 0});
  if (_mask[0] & M0_STATIC_NO_OFFSET) anim._offset._y = 0;
  if (is_tree(prod)) {
    _is_tree = true;
    std::memcpy(fruit_spawn._colors, _sprite._swapped_colors, sizeof fruit_spawn._colors);
    _sprite.set_chart(1);
    _type = TYPE_FRUIT_SPAWN;
    _mask[2] |= M2_FRUIT_TREE;
    // The state chooses the picture, whatever turns the tree: a walk laid over it would move the
    // crop off the state's image, and a facing would mirror it.
    hold_still();
    set_tree_state(TREE_SEED);
  } else if (is_item(prod)) {
    _type = TYPE_ITEM;
  }
}

void entity_static::set_tree_state(int state) {
  // States past the last come only from bad input; they would count up for ever.
  if (state < 0 || state > TREE_FRUIT) return;
  fruit_spawn._state = state;
  // A seed is a new tree, with its full count of fruit to bear.
  if (state == TREE_SEED) fruit_spawn._fruit = fruit_count;
  const tree_picture* p = picture_of(state);
  if (!p) return;
  if (p->path != nullptr)
    load_texture(p->path);
  else
    load_texture(get_named_miniature_path(shared::get_prod(_prod)).c_str());
  set_src_rect(0, 0, p->w, p->h);
  set_rect_wh(p->w, p->h);
  anim._offset = {p->offset_x, p->offset_y};
  // Bare soil and the seed show neither the grown tree's soil nor fruit.
  _fruit_soil_is = state == TREE_GROWN || state == TREE_FRUIT;
  _fruit_fruit_is = state == TREE_FRUIT;
}

void entity_static::update(map* m, int frames) {
  if (_type == TYPE_FRUIT_SPAWN)
    update_fruit_spawn(m, frames);
  else if (_type == TYPE_ITEM)
    update_item(m, frames);
  entity::update(m, frames);
  animatron::update(1);
}

void entity_static::update_fruit_spawn(map*, int) {
  _opr = static_cast<signed char>(fruit_spawn._state);
  if (fruit_spawn._state == TREE_BARE || fruit_spawn._state == TREE_FRUIT) {
    set_tree_state(fruit_spawn._state);
    return;
  }
  if (++fruit_spawn._timer <= tree_step_frames) return;
  // The picture stays until a state that sets its own: the seed shows until the fruit.
  fruit_spawn._timer = 0;
  ++fruit_spawn._state;
}

void entity_static::update_item(map*, int) {
  if (_prod != trophy) return;
  static constexpr unsigned short cycle[3][4] = {{0, 49640, 0, 0}, {49640, 58760, 0, 0}, {58760, 63752, 0, 0}};
  if (++item._timer > trophy_step_frames) {
    item._state = (item._state + 1) % 3;
    item._timer = 0;
  }
  const unsigned short* c = cycle[item._state];
  _sprite.set_colors(c[0], c[1], c[2], c[3]);
}

void entity_static::special(char value) {
  if (_is_tree) i_fruitspawn(value);
}

void entity_static::i_fruitspawn(int value) {
  if (value == PLANT && fruit_spawn._state == TREE_BARE) {
    set_tree_state(TREE_SEED);
    fruit_spawn._timer = 0;
    update_fruit_spawn(nullptr, 1);
  } else if (value == PICK && fruit_spawn._state == TREE_FRUIT) {
    fruit_spawn._timer = 0;
    --fruit_spawn._fruit;
    set_tree_state(TREE_GROWN);
    if (fruit_spawn._fruit <= 0) {
      set_tree_state(0);
      update_fruit_spawn(nullptr, 1);
    }
  }
}

void entity_static::set_opr(char opr) {
  if (_is_tree) set_tree_state(opr);
}

// The snapshot names a tree's product whenever it announces one: its miniature, in the seed's
// small crop, would show a corner of the grown tree, in states 0-54 for good. A tree shows its
// state's picture, or in those states the one it had.
void entity_static::set_product(int prod) {
  if (!_is_tree) entity::set_product(prod);
}

void entity_static::draw(int x, int y) {
  const int px = _target_rect._x, py = _target_rect._y;
  if (_fruit_soil_is) _fruit_soil.draw(px + x, py + y, _green_color);
  animatron::draw(anim._offset._x + x, anim._offset._y + y);
  if (_fruit_soil_is) {
    // The tree's foot again over the soil.
    draw_crop({0, 12, 16, 4}, {anim._offset._x + px + x, anim._offset._y + py + y + 12, 16, 4});
  }
  if (_fruit_fruit_is) _fruit_fruit.draw(px + anim._offset._x + x, py + anim._offset._y + y, _friot_color);
}
