#include "game/entity.h"

// The activities an entity performs for a while (sleep, fishing, the bug net, the car, ledge jumps,
// following a master, the zav chip transformation) arrive with their own steps; until then their
// starts and steps leave the entity as it is.

void entity::update_sleep(int) {}
void entity::start_sleep(entity*) {}
void entity::start_fishing() {}
void entity::start_catching() {}
void entity::update_catching(int) {}
void entity::fishing_baited() {}
void entity::update_bait(int) {}
void entity::car_dust() {}
void entity::draw_net(int, int) {}
void entity::draw_bait(int, int) {}
void entity::set_car(bool) {}
void entity::start_ledge_jump() {}
void entity::update_slave() {}
void entity::start_zav_chip_transformation(unsigned short) {}
void entity::update_zav_chip_transform() {}
