#pragma once
#include "game/draw/animatron.h"

struct item;

// The 16 x 16 pictures of a boxer's chip and bow item, with their colours; a null item, or one the
// catalogue has no picture for, shows the empty frame.
void load_chip_portrait(animatron* dst, const item* chip);
void load_bow_item_portrait(animatron* dst, const item* bow);
