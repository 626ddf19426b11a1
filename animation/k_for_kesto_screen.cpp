/*
 * Queues a full-screen plate and two pieces of one image as icons 0 to 2, and returns without
 * queueing a wait.
 */
#include "animation/k_for_kesto_screen.h"

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/events/epq.h"

namespace {

constexpr const char* logotype = "animation/k_for_kesto_screen/logotype.bmp";
constexpr unsigned short letter_colors[4] = {444, 810, 1044, 0};
constexpr unsigned short name_colors[4] = {18133, 63876, 0, 0};

}  // namespace

void __k__for__kesto__screen() {
  epq::add_icon(0, full_screen_plate(0, 0));
  epq::add_icon(1, make_icon(logotype, 0, letter_colors, {0, 0, 10, 16}, {48, 56, 10, 16}, 1, false));
  // The pieces meet at x = 48 + 10 = 58; being separate, each takes its own colours.
  epq::add_icon(2, make_icon(logotype, 0, name_colors, {10, 0, 62, 16}, {58, 56, 62, 16}, 1, false));
}
