#pragma once
#include <memory>

#include "norvane/core/geometry.h"

struct video_effect;

// The scene behind the title menu: a sky gradient with pulsing stars, the title, four drifting
// clouds, a hovering saucer trailing rings and shooting stars. Everything loops until the title
// screen clears the graphics. The rings' sleeps hold the queue 48 frames, so what the caller queues
// afterwards, and the shooting stars, start 48 frames after the rest.
void __title__screen__animation();
// The gradient, 120 effects in six bands of twenty columns, and the three star clusters.
void __title__screen__background();
// Appends the looping colour cycle of one star cluster, o places into the cycle.
void __star__pulsing(video_effect*& e, int o);
// The title, one part of it again a depth higher, and the rights line (icon slots 15, 19, 14).
void __title__screen__brand();
// One cloud drifting right a pixel every 8 frames, started part-way through its cycle.
void __title__screen__looping__cloud(int x, int y, __nvn_rect<int> src);
// Queues the saucer and returns a still copy of it as built: the queue owns the saucer from then on,
// and frees it at once when full.
std::shared_ptr<const video_effect> __title__screen__saucer__effect();
// The saucer's six rings, 8 frames apart; saucer is the still copy of the saucer as built, which the
// rings share, so they follow the saucer as built, not its bob.
void __title__screen__saucer__fx__effects(std::shared_ptr<const video_effect> saucer);
// One ring, snapping to the saucer every `duration` - 6 frames and moving right from there.
void __saucer__fx__effect(float f, int duration, std::shared_ptr<const video_effect> saucer);
void __shooting__star__effect(int x, int y, int birth_timer, int lifespan);
