#pragma once
#include <SDL.h>

#include <memory>

#include "gui/dialog_rect.h"
#include "norvane/core/color.h"

// Box frames that never change, drawn once into a picture of their own and copied whole in
// the frames after: a frame over the full picture is 360 tiles to draw otherwise. Pixels the frames
// leave clear are the copy's colour key; the copy stands in only when every other pixel is the
// frames' own whatever lies below (nothing blended), and is drawn again when their colours come out
// of the palette changed.
struct still_frames {
  struct free_surface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, free_surface> _picture;  // null until drawn
  nvn_color _drawn_in[4];
  bool _stands_in = false;  // the copy stands in

  // The frames (in drawing order, all in palette chart 0) onto the picture in the four colours, as
  // drawing each in turn would.
  void draw(const dialog_rect* const* frames, int count, const unsigned short* colors);

 private:
  void take(const dialog_rect* const* frames, int count, const unsigned short* colors);
};
