#pragma once

// Short scripted pictures queued on the event queue when the picture changes.

// One spinning coin falling down the left edge of the picture, with its sound: 24 pixels wide, in
// the four colours given (copied), gone by itself after 640 frames.
void VFX_COIN_DROP(const unsigned short* colors);
