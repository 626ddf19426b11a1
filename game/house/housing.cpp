#include "game/house/housing.h"

_housing_* housing = nullptr;
