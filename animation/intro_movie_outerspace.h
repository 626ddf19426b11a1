#pragma once

// The outer-space movie: a planet under twinkling stars and a saucer drifting right, 420 frames,
// then a graphics clear.
void __intro__movie__outerspace();
// The black sky, the planet and the twinkling stars.
void __space__bg__effect();
// The saucer: 30 pixels right over 372 frames, brightening in its last steps.
void __space__saucer__effect();
