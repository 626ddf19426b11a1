#pragma once

// How a level the server names by number is opened and presented.
struct map_profile {
  int _id = 0;
  const char* _filepath = "";  // ".nvq" file inside the maps folder
  int _soundtrack = 0;
  int _camera_mode = 0;
  int _palette = 0;
  int _x = 0;  // camera position for camera mode 2
  int _y = 0;
};

namespace shared {

// The profile of map id (1 to 16), built on first request and kept; null for every other id.
map_profile* get_map(int id);

}  // namespace shared
