#include "game/housing_hooks.h"

namespace {
void nothing() {}
}  // namespace

const housing_hooks_set default_housing_hooks = {.start_housing = nothing};

housing_hooks_set housing_hooks = default_housing_hooks;
