/*
 * Runs the font and content loaders in a fixed order, keeping no state or result of its own.
 */
#include "platform/resource_manager.h"

#include "content/anim_content.h"
#include "content/trivia_content.h"
#include "content/wear_content.h"
#include "content/world_tokens_content.h"
#include "platform/fonts.h"
#include "norvane/os/fault_log.h"

void resource_manager::init_fonts() {
  __FONT_ASCII();
  __FONT_NORMAL();
  __FONT_COMPRESSED();
  __FONT_CHAT();
  __FONT_NARROW();
  __FONT_ARCADE();
}

void resource_manager::init_game_resources() {
  // Logged before the loaders run, so the line marks the start of this step, not its success.
  log_app_event(TRACE, RESOURCE_MANAGER, 0, 0, "Preparing resources\n");
  trivia_content::init_trivia();
  world_tokens_content::init_tokens();
  anim_content::init_animations();
  wear_content::init_wear();
}
