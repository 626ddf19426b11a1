#pragma once
#include <SDL.h>

#include "game/match/match_doll.h"
#include "norvane/core/geometry.h"

struct icon;
struct video_effect;
struct post_processing_effect;

// What the move scripts of the moisture, heat and sonic families share: the target portrait, steps
// of a path, and post-processing frames of the whole picture.
namespace move_script {

inline constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
inline constexpr int picture_rows = 144;

// The portrait a script starts from. fetch queues the opening wait (ves::get_icon); when the slot
// holds no portrait the script still queues its waits, sounds and icon events, and the effects it
// would place from the portrait are dropped by queue until the fetched target goes out of scope at
// the script's end. A script that plays at fixed places calls anywhere instead.
struct target {
  const icon* ico = nullptr;
  bool shown = false;
  __nvn_rect<int> base;  // the portrait's resting rectangle
  __nvn_rect<int> now;   // where its sprite stands now

  target() = default;
  explicit target(const icon* portrait);
  ~target();
  target(const target&) = delete;
  target& operator=(const target&) = delete;

 private:
  bool _fetched = false;
};
target fetch(int pos);
void anywhere();
// Hands the effect to the queue, or releases it when the script's portrait is missing.
void queue(video_effect* e);

void src(video_effect* e, __nvn_rect<int> r);
void dst(video_effect* e, __nvn_rect<int> r);
void sleep(video_effect* e, int frames);
// The destination, then a wait of one frame.
void step(video_effect* e, __nvn_rect<int> r);
void colors(video_effect* e, unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3);

// The rows of r down to the scene's last row (none when r starts below it).
__nvn_rect<int> in_scene(__nvn_rect<int> r);
// Adds the pair cut to the rows that both rectangles keep within the scene, in the pair's own
// proportion; a pair that would copy the speech box's rows, or onto them, adds only its part above.
void add_in_scene(post_processing_effect& f, SDL_Rect src, SDL_Rect dst);

// v + 1 when the whole number v is even, else v.
int odd(int v);

// The picture pushed right by dx and down by dy, held for frames (none queued for 0).
void push_picture(int dx, int dy, int frames);
void identity();
post_processing_effect identity_frame();

}  // namespace move_script
