#pragma once
#include "game/entities/entity.h"

// Objects that stand where the server put them: fruit trees (products 40 to 49), items (50 to 59,
// the trophy 59 cycling its colours) and other static objects. They draw at the offset the world
// gives, the camera and the ground's shake.
class entity_static : public entity {
 public:
  enum : int { TYPE_OTHER = 0, TYPE_FRUIT_SPAWN = 40, TYPE_ITEM = 50 };
  // Tree states: 0 to 54 regrowing, then bare soil, seed, grown, grown with fruit.
  enum : int { TREE_BARE = 55, TREE_SEED = 56, TREE_GROWN = 57, TREE_FRUIT = 58 };
  enum : char { PLANT = 32, PICK = 33 };
  static constexpr int fruit_count = 3;

  int _type = TYPE_OTHER;
  animatron _fruit_soil;
  animatron _fruit_fruit;
  animatron _fruit_stump;
  bool _fruit_fruit_is = false;
  bool _fruit_soil_is = false;
  unsigned short _friot_color[4] = {0, 62480, 63217, 0};
  unsigned short _soil_color[4] = {1, 25, 26, 27};
  unsigned short _green_color[4] = {1, 22, 23, 24};
  bool _is_tree = false;
  struct {
    unsigned short _colors[4] = {};
    int _timer = 0;
    int _state = 0;
    int _fruit = fruit_count;
  } fruit_spawn;
  struct {
    int _state = 0;
    int _timer = 0;
  } item;

  entity_static(int temp_id, int prod, int x, int y);

  void draw(int x, int y) override;
  void update(map* m, int frames) override;
  void special(char value) override;
  void set_opr(char opr) override;
  // A tree keeps its own picture: the product's is not laid over it.
  void set_product(int prod) override;

  void set_tree_state(int state);
  void i_fruitspawn(int value);
  void update_fruit_spawn(map* m, int frames);
  void update_item(map* m, int frames);
  void update_static_object(map*, int) {}
};
