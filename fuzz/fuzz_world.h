#pragma once
// The world the entity and event targets play in: the dummy video driver, a content folder of their
// own holding only the picture every missing image falls back to, the animation table, and a world
// and player record kept for the run with an empty 20 x 20 map.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "content/anim_content.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/core/map.h"
#include "norvane/os/storage.h"
#include "sequences/story_sequences.h"
#include "platform/video.h"

// The fallback picture: six frames of 16 x 16 in all four slots.
inline void write_fallback_image(const std::filesystem::path& base) {
  std::vector<char> bytes = {96, 16};
  for (int i = 0; i < 96 * 16; ++i) bytes.push_back(static_cast<char>(1 + i % 4));
  std::filesystem::create_directories(base);
  std::ofstream(base / "error.bmp", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// False when the video layer cannot start.
inline bool start_fuzz_world(const char* folder_name) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / folder_name;
  write_fallback_image(folder / "base");
  system_storage::establish_program_filepath((folder / "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  cache._pixel_size = 1;
  video::init_video();
  anim_content::init_animations();
  static _world_ the_world;
  static _player_ the_player;
  world = &the_world;
  player = &the_player;
  register_stories();
  world->_map = std::make_unique<map>();
  world->_map->_w = world->_map->_h = 20;
  return video::_color_surface != nullptr;
}
