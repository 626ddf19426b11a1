#pragma once

// Short scripted pictures queued on the event queue when the picture changes.

// One spinning coin falling down the left edge of the picture, with its sound: 24 pixels wide, in
// the four colours given (copied), gone by itself after 640 frames.
void VFX_COIN_DROP(const unsigned short* colors);

// Four black bars closing the rectangle (x, y, w, h) in four 30-frame steps of h / 8 pixels each,
// then holding black for 120 frames: each bar lives 240 frames.
void _chunk(int x, int y, int vfx_width, int vfx_height);
// The picture closed by sixteen bars, then the held loading screen (60 frames, flag bits 2) and the
// graphics cleared. The loading screen starts 260 frames after the first event is reached.
void match_transition_graphics();
// A challenge match's prelude: the world darkens three steps and back, brightens three steps and
// back (72 frames), then the bars as above.
void challenge_match_transition_graphics();
