#pragma once

struct sprite;

// A texture that scrolls over a shape: the shape is stamped into the post-processing mask and the
// texture tiled over the post-processing colour layer, so the texture shows only inside the shape.
// The overlay owns its texture sprite (the image stays in the cache).
struct overlay {
  sprite* _ol = nullptr;
  int _vx = 0, _vy = 0;      // pixels per update
  int _ol_x = 0, _ol_y = 0;  // scroll offset, kept within one texture size

  overlay(const char* path, short chart, unsigned short c0, unsigned short c1, unsigned short c2,
          unsigned short c3, int vx, int vy);
  ~overlay();
  overlay(const overlay&) = delete;
  overlay& operator=(const overlay&) = delete;

  // One scroll step, whatever the frames.
  void update(int frames);
  void draw(const sprite* shape, int x, int y) const;
};
