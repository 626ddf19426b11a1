#pragma once

struct video_effect;

// Flames for an effect made from "effects/fire.bmp": each round shows two pictures of the flame at
// (x, y) for rate frames each. They append to the effect and queue nothing; each returns rounds.
int animate_small_fire(video_effect* e, int x, int y, int rate, int rounds);
int animate_medium_fire(video_effect* e, int x, int y, int rate, int rounds);
int animate_large_fire(video_effect* e, int x, int y, int rate, int rounds);
