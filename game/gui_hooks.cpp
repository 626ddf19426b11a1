#include "game/gui_hooks.h"

namespace {
void no_pet_dialog(int, char) {}
}  // namespace

const interface_hooks default_interface_hooks = {
    .pet_dialog_expression = no_pet_dialog,
};

interface_hooks gui_hooks = default_interface_hooks;
