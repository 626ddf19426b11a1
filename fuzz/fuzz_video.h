#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/globals.h"
#include "norvane/os/storage.h"
#include "platform/resource_manager.h"
#include "tests/kit/box_images.h"
#include "platform/video.h"

// The video layer on SDL's dummy driver at pixel size 1, with the font tables, made once for the
// fuzzing run; false when it cannot start.
inline bool fuzz_video_ready() {
  static bool ready = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    cache._pixel_size = 1;
    video::init_video();
    resource_manager::init_fonts();
    return video::_color_surface != nullptr;
  }();
  return ready;
}

// A program folder of its own under the system's temporary folder, holding the few images the boxes
// draw: the font sheet, the frame styles, the page indicator and the loading screen's fill. Loaded
// once, they stay in the image cache, so drawing is exercised and costs no file access per input.
inline void fuzz_box_images() {
  static const bool written = [] {
    const std::string folder = (std::filesystem::temp_directory_path() / "glimmerkin_fuzz_boxes/").string();
    system_storage::establish_program_filepath((folder + "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
    pixel_kit::write_box_images();
    return true;
  }();
  (void)written;
}
