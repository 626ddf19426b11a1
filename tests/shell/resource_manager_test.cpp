/*
 * Runs the start-up fills of the font table and of the game's content tables and checks what each
 * leaves behind. The content fill must also write a line to the fault log, so the capture has to
 * exist before the call.
 */
#include "resource_manager.h"

#include <gtest/gtest.h>

#include "content/anim_content.h"
#include "content/trivia_content.h"
#include "content/world_tokens_content.h"
#include "fonts.h"
#include "tests/norvane/fault_log_capture.h"

namespace {

TEST(ResourceManager, FontsAreFilledForEveryId) {
  // Blanks ids 1 to font_count, so sizes from an earlier fill cannot pass.
  for (int id = 1; id <= font_count; ++id) fonts[id] = __font__{};
  resource_manager::init_fonts();
  for (int id = 1; id <= font_count; ++id) {
    EXPECT_GT(fonts[id]._font_w, 0) << id;
    EXPECT_GT(fonts[id]._font_h, 0) << id;
  }
}

TEST(ResourceManager, ContentTablesAreFilledAfterTheTracePoint) {
  fault_log_capture capture;
  resource_manager::init_game_resources();
  EXPECT_NE(capture.log().find("\t030000\n"), std::string::npos) << capture.log();
  EXPECT_NE(trivia_content::_trivia[0], nullptr);
  EXPECT_FALSE(anim_content::_anim_sequences.empty());
  EXPECT_FALSE(world_tokens_content::_tokens.empty());
}

}  // namespace
