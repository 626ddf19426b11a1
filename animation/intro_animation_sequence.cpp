/*
 * Lines up the log-in show on the epq event queue, each part adding its own events in the order of
 * the calls.
 */
#include "animation/intro_animation_sequence.h"

#include "animation/intro_movie_city.h"
#include "animation/intro_movie_outerspace.h"
#include "animation/k_for_kesto_screen.h"
#include "animation/norvane_animation.h"
#include "game/events/epq.h"

namespace {

constexpr int splash_frames = 160;
constexpr int intro_music = 2;

}  // namespace

void boot_sequence() {
  __k__for__kesto__screen();
  // The splash queues no wait of its own, so this one keeps it on view.
  epq::sleep(splash_frames);
  epq::clear_graphics();
  epq::unskippable_checkpoint();
  __norvane__animation();
  epq::skippable_checkpoint();
  epq::play_music(intro_music, 0);
  __intro__movie__outerspace();
  __intro__movie__city();
  epq::skippable_checkpoint();
  epq::start_title_screen();
}
