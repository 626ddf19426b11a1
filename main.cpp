#include <cstdio>

#include "game/house/meta.h"
#include "program/startup.h"

int main(int argc, char** argv) {
  // Line by line even into a file or a pipe, so each line is there when it happens.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The house's hooks are pointers, set before start-up: the world, the player and the event player
  // reach the room through them.
  connect_housing_hooks();
  glimmerkin_main(argc, argv);
}
