#pragma once

struct video_effect;

// The city movie: a sky over panning clouds, skyscrapers and grass, a boy running on the spot, a
// saucer gliding in above him and glowing, everything brightening to a white screen, 1,071 frames,
// then a graphics clear and the movie's images released.
void __intro__movie__city();
// Sets the movie's colours (the layers built after it read them) and queues the sky.
void __sky__background__effect();
void __panning__cloud__large__effect(int x, int y, int update_rate, int dx);
void __panning__cloud__small__effect(int x, int y, int update_rate, int dx);
void __panning__skyscrapers__effect(int x, int y, int update_rate, int dx);
void __panning__grass__effect(int x, int y, int update_rate);
// The boy: six run cycles, then five looking up.
void __guy__effect(int x, int y, int update_rate);
// Appends one run cycle of eight cells, moving (dx, dy) a cell.
void __guy__running__loop(video_effect* e, int update_rate, int& x, int& y, int dx, int dy, bool look_up);
void __saucer__animation(int update_rate);
// Clears the graphics and shows a white picture.
void __white__screen__effect();
