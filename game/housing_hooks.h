#pragma once

// What events ask of the house editor until it exists. The default does nothing.
struct housing_hooks_set {
  void (*start_housing)();
};

extern housing_hooks_set housing_hooks;
extern const housing_hooks_set default_housing_hooks;
