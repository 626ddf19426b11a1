/*
 * Fills the match's move table and its status pictures in one call, so that the match can reach
 * the scripts by id and by entry.
 */
#include "animation/match_animations.h"

#include "animation/match_action_animation_animal.h"
#include "animation/match_action_animation_brain.h"
#include "animation/match_action_animation_foul.h"
#include "animation/match_action_animation_heat.h"
#include "animation/match_action_animation_moisture.h"
#include "animation/match_action_animation_nice.h"
#include "animation/match_action_animation_physical.h"
#include "animation/match_action_animation_sonic.h"
#include "animation/match_effects.h"
#include "game/match/match_events.h"

void register_match_animations() {
  add_physical_moves();
  add_brain_moves();
  add_nice_move_rows();
  add_foul_moves();
  add_animal_moves();
  add_moisture_moves();
  add_heat_moves();
  add_sonic_moves();
  // The assignment replaces the whole table: an entry left out here goes back to its default
  // instead of keeping its old value. The names have to follow the order in which the struct
  // declares them.
  status_pictures = {
      .bruised = status_effect_bruised,
      .burned = status_effect_burned,
      .winded = status_effect_winded,
      .soaked = status_effect_soaked,
      .yellow_card = status_effect_yellow_card,
      .red_card = status_effect_red_card,
      .stamina_boost = status_effect_stamina_boost,
      .stat_grew = status_effect_plus_stats,
      .stat_dropped = status_effect_negative_stats,
  };
}
