/*
 * Holds the one shared snapshot, empty at start; a null _map means none exists.
 */
#include "game/world/phaser.h"

#include "game/entities/entity.h"

_phaser_ phaser;
