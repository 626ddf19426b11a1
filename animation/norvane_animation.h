#pragma once

// The maker's logo: writes its palette ramp into chart 1 at once, then queues its tune, the flower
// and word coming out of the burst, the seed heads drifting away, and a graphics clear.
void __norvane__animation();
// One seed head drifting by (dx, dy) every 8 frames from (x, y) for 128 frames, growing through the
// sheet's ten cells and fading in and out through the ramp.
void __flying__dandelion(float growth_rate, int dx, int dy, int x, int y, int z);
