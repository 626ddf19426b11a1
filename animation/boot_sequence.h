#pragma once
// What the log-in screen, the title screen and the developer keys start: the show that follows a
// successful log-in, ending on the title screen, and the scene behind the title menu.
#include "animation/intro_animation_sequence.h"
#include "animation/title_screen_animation.h"
