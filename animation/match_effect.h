#pragma once

struct icon;

// The animation toolkit: what battle animations build their scripts from.
struct ves {
  // The target's portrait for a script that starts from it. The doll is made first when side is 1 or
  // the slot holds nothing, then the 60-frame wait that opens every animation is queued. Null for an
  // empty slot other than the doll's and for a slot outside the picture slots: a script must not
  // read a missing portrait.
  static icon* get_icon(int side, int pos);
};
