#include "game/gui_hooks.h"

namespace {
void no_pet_dialog(int, char) {}
void no_speech(int, const char*, char) {}
void nothing() {}
bool none() { return false; }
void no_text(const char*) {}
void no_mask(char) {}
void no_loading_screen(int, char, int) {}
void no_offset(int, int, int) {}
}  // namespace

const interface_hooks default_interface_hooks = {
    .pet_dialog_expression = no_pet_dialog,
    .open_speech = no_speech,
    .move_speech_forward = nothing,
    .speech_running = none,
    .speech_final_letter = none,
    .open_instant_prompt = no_text,
    .prompt_running = none,
    .set_fade_in = no_mask,
    .set_fade_out = no_mask,
    .clear_fader = nothing,
    .fader_running = none,
    .set_loading_screen = no_loading_screen,
    .loading_screen_holding = none,
    .unhold_loading_screen = nothing,
    .set_screen_offset = no_offset,
};

interface_hooks gui_hooks = default_interface_hooks;
