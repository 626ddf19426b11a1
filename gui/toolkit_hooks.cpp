#include "gui/toolkit_hooks.h"

namespace {

int persona_0() { return 0; }
void nothing() {}
void no_level(char) {}
void no_value(int) {}
void no_dialog(char, const char*) {}
void no_dialog_top(const char*, int) {}

}  // namespace

const toolkit_hooks default_toolkit_hooks = {
    .persona = persona_0,
    .clear_world_color_swap = nothing,
    .global_swap = no_level,
    .clear_phaser = nothing,
    .battle_color_swap = no_value,
    .darken_match_background = no_value,
    .dialog = no_dialog,
    .dialog_top = no_dialog_top,
    .wait_for_speech_to_close = nothing,
};

toolkit_hooks tk_hooks = default_toolkit_hooks;
