#pragma once

// The room editor, made at start-up after the world. It does not run yet: the furniture handler
// asks it to refresh its icon bar and leaving the room stops it, and both do nothing so far.
struct _housing_ {
  bool _running = false;

  bool running() const { return _running; }
  void refresh_interface_icons() {}
  void exit() {}
};

// Made at start-up; null before.
extern _housing_* housing;
