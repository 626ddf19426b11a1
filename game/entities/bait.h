#pragma once
#include "game/draw/animatron.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

// A cast float and the rod tip. The float drifts a pixel on each wave crest of the map's water
// tiles and a fish bites after 16; then it bobs with the waves.
struct bait {
  static constexpr int crest_frame = 3;

  animatron _bait;
  animatron _rod;
  __TEMPLATE_O2<int> _coord{0, 0};
  int _timer = 0;
  int _max_travel = 16;
  int _cur_travel = 0;
  bool _crest = false;
  bool _baited = false;
  bool _bob_switch = false;
  int _bob_counter = 0;

  bait() = default;
  bait(const unsigned short* colors, __TEMPLATE_O2<int> coord, nvn_dir dir);

  void update(int frames);
  void bob(int frames);
  void set_baited() { _baited = true; }
  void draw(int x, int y);

 private:
  // The water frame the float follows, looked up afresh each frame so that no level change can
  // leave it reading a released tile; -1 on a map without water tiles.
  static int water_frame();
};
