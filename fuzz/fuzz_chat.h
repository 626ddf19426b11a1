#pragma once
// What the chat targets share: standard output silenced (cut lines are reported there, and a long
// run would drown the fuzzer's own), and one chat log for the whole run.
#include <cstddef>
#include <cstdio>
#include <memory>

#include "fuzz/fuzz_video.h"
#include "gui/components/chat_dialog.h"

inline int silence_stdout() { return std::freopen("/dev/null", "w", stdout) ? 0 : 1; }

// The run's chat log on the fuzz picture with the box images, or null when the input is longer than
// a chat target takes or the picture cannot be drawn.
inline chat_dialog* fuzz_chat_log(size_t size) {
  if (size > 2000 || !fuzz_video_ready()) return nullptr;
  fuzz_box_images();
  static const std::unique_ptr<chat_dialog> log = std::make_unique<chat_dialog>();
  return log.get();
}
