#include "platform/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "content/anim_content.h"
#include "content/trivia_content.h"
#include "content/wear_content.h"
#include "content/world_tokens_content.h"
#include "platform/fonts.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(ResourceManager, FontsAreFilledForEveryId) {
  for (int id = 1; id <= font_count; ++id) fonts[id] = __font__{};
  resource_manager::init_fonts();
  for (int id = 1; id <= font_count; ++id) {
    EXPECT_GT(fonts[id]._font_w, 0) << id;
    EXPECT_GT(fonts[id]._font_h, 0) << id;
  }
}

bool any_table_filled() {
  return trivia_content::_trivia[0] || !anim_content::_anim_sequences.empty() ||
         !world_tokens_content::_tokens.empty() || wear_content::_wear_paths[3];
}

void empty_tables() {
  std::fill(std::begin(trivia_content::_trivia), std::end(trivia_content::_trivia), nullptr);
  anim_content::_anim_sequences.clear();
  world_tokens_content::_tokens.clear();
  std::fill(std::begin(wear_content::_wear_paths), std::end(wear_content::_wear_paths), nullptr);
}

// The tables as they stood when the fault log's first event of the call came: the log's overflow
// check runs right after each event and reports a critical error through the hook.
int critical_errors_seen = 0;
bool filled_at_first_event = false;
void note_tables(const char*, const char*) {
  ++critical_errors_seen;
  filled_at_first_event = any_table_filled();
}

TEST(ResourceManager, ContentTablesAreFilledAfterTheTracePoint) {
  {
    fault_log_capture capture;
    empty_tables();
    fault_hooks.show_critical_error = note_tables;
    error_it = fault_log_overflow;
    resource_manager::init_game_resources();
    fault_hooks = default_fault_hooks;
  }
  EXPECT_EQ(critical_errors_seen, 1);
  EXPECT_FALSE(filled_at_first_event);

  // That first event is the trace point, the call's only one.
  fault_log_capture capture;
  resource_manager::init_game_resources();
  const std::string log = capture.log();
  const size_t trace = log.find("\t030000\n");
  EXPECT_NE(trace, std::string::npos) << log;
  EXPECT_EQ(log.find('\t', trace + 1), std::string::npos) << log;
  EXPECT_EQ(error_size, 0);
  EXPECT_NE(trivia_content::_trivia[0], nullptr);
  EXPECT_FALSE(anim_content::_anim_sequences.empty());
  EXPECT_FALSE(world_tokens_content::_tokens.empty());
  EXPECT_STREQ(wear_content::_wear_paths[3], "miniature/bow/cap.bmp");
}

}  // namespace GLIMMERKIN_TEST_FILE
