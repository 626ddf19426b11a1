/*
 * Defines the one global phaser object, which lives for the whole run.
 */
#include "game/phaser.h"

#include "game/entity.h"

_phaser_ phaser;
