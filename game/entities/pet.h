#pragma once
#include "game/entities/entity.h"

// A pet made as a class of its own stands as it was made. The world makes pets (products 196 to
// 201) as computer entities, which walk and show their balloons; nothing makes this class yet.
class Pet : public entity {
 public:
  Pet(int temp_id, int prod, int x, int y) : entity(temp_id, prod, x, y) {}

  void update(map*, int) override {}
};
