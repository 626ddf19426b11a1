/*
 * Starts stories from the trigger list in the cache. The map, region and entity checks take the
 * first trigger that matches, the entryway check tries its matches until one starts, and all of
 * them go through fire, which runs the token's story and then a controller update if events were
 * queued. Two further switches start stories directly, from a menu answer or from the product of
 * an entity.
 */
#include "game/world/world_tokens.h"

#include "content/world_tokens_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/world/event_player_hooks.h"
#include "game/world/player.h"
#include "game/map/tile_collision.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/story_table.h"

bool radio_guy_first = false;

namespace {

constexpr int zone_rect = 1;

std::vector<world_token_condition*>& triggers() { return cache._data._token_triggers; }

// A trigger that also names a region, an entity or an entryway waits for that, so merely entering
// its map must not start it.
bool is_map_trigger(const world_token_condition& t) {
  return t._region_id == 0 && t._entity_id == 0 && t._entryway_id._x == 0 && t._entryway_id._y == 0;
}

// Runs the trigger at index when it may fire; true when its story started.
bool fire(int index) {
  // The slot is read without a null test: index has to come from a search that skipped the empty
  // slots. The status is only read here.
  const world_token_condition* t = triggers()[index];
  if (t->_status != 0 || !run_world_token(t->_id)) return false;
  erase_world_token(index);
  return true;
}

// The index of the first trigger that passes test, or -1.
template <class Test>
int find_trigger(Test test) {
  for (size_t i = 0; i < triggers().size(); ++i)
    if (triggers()[i] && test(*triggers()[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

int run_world_token(int id) {
  // The queue's growth tells whether the story took place: 3 events before and 5 after give 1,
  // while a story that queued nothing gives 0 and fire reports no start.
  const size_t before = events._q.size();
  switch (id) {
    case 1: story_sequences.play_truck_sequence_2(); break;
    case 2: story_sequences.introduction_granny_part1_outdoor(); break;
    case 3: story_sequences.introduction_granny_part2_indoor(); break;
    case 4: story_sequences.gramps_switch(); break;
    case 6: story_sequences.play_white_5(); break;
    // The refusal plays each time and leaves the door unclaimed.
    case 12: story_sequences.border_control(); return 0;
    default: return 0;
  }
  return events._q.size() > before ? 1 : 0;
}

void erase_world_token(int) { event_player_hooks.update(0); }

int activate_map_world_token(int map) {
  const int i = find_trigger([map](const world_token_condition& t) { return t._map == map && is_map_trigger(t); });
  if (i < 0) return 0;
  // The result of fire is dropped, so 1 means that the map has a trigger, not that its story
  // started. The region check answers in the same way.
  fire(i);
  return 1;
}

int activate_region_world_token(int region) {
  // Triggers without a region hold 0 there, and a search for 0 would match them.
  if (region == 0) return 0;
  const int i = find_trigger([region](const world_token_condition& t) { return t._region_id == region; });
  if (i < 0) return 0;
  fire(i);
  return 1;
}

int check_world_token_regions() {
  const entity* own = local_player_entity();
  if (!own || !world || !world->_map) return 0;
  // The id of the zone rectangle that the player's rectangle touches serves as the region id.
  const element* zone = get_rect_invade(world->_map.get(), own->get_rect(), zone_rect);
  return zone ? activate_region_world_token(zone->_id) : 0;
}

int activate_entryway_world_token(int map, entity* entryway) {
  // Unused entryway fields hold 0, so a static id of 0 would match triggers that have no door.
  if (!entryway || entryway->_static_id == 0) return 0;
  const int door = entryway->_static_id;
  // This walks the list itself because a match that does not start must not hide a later one.
  // Token 12, for instance, plays its refusal, returns 0 and lets the search go on. Either of a
  // trigger's two door ids may match.
  for (size_t i = 0; i < triggers().size(); ++i) {
    const world_token_condition* t = triggers()[i];
    if (!t || t->_map != map || (t->_entryway_id._x != door && t->_entryway_id._y != door)) continue;
    if (fire(static_cast<int>(i))) return 1;
  }
  return 0;
}

int check_entity_world_token(entity* e) {
  if (!e || e->_prod == 0) return 0;
  const int prod = e->_prod;
  // The status is part of the search, so a trigger with another status does not hide a later one
  // for the same product.
  const int i = find_trigger([prod](const world_token_condition& t) { return t._status == 0 && t._entity_id == prod; });
  return i >= 0 && fire(i) ? 1 : 0;
}

world_token_condition* get_player_world_token(int id) {
  // The status is not looked at, and the pointer returned is the list's own entry, not a copy.
  const int i = find_trigger([id](const world_token_condition& t) { return t._id == id; });
  return i < 0 ? nullptr : triggers()[i];
}

void run_menu_conditions(int id) {
  const story_table& s = story_sequences;
  switch (id) {
    // Codes 2, 3 and 4 lead to one story with the arguments 2, 1 and 3; the order is not the same.
    case 2: s.tutorial_zav_lab_pt2_yes(2); break;
    case 3: s.tutorial_zav_lab_pt2_yes(1); break;
    case 4: s.tutorial_zav_lab_pt2_yes(3); break;
    case 5: s.tutorial_zav_lab_pt2_no(); break;
    case 6: s.granny_explains_stamina_sequence(); break;
    case 7: s.introduction_granny_part3_ending(); break;
    case 8: case 9: s.event_sequence_radio_guy_did_you_know_no(); break;
    case 32: s.talk_to_scientist1_back_yes(); break;
    case 33: s.talk_to_scientist1_back_no(); break;
    case invitation_yes: gui_hooks.invitation_answer(true); break;
    case invitation_no: gui_hooks.invitation_answer(false); break;
    default: break;
  }
}

// The result is fixed for each product and does not tell whether a story ran: 209, 210 and 321312
// start theirs and still return 0.
int check_entity_triggers(entity* e) {
  if (!e) return 0;
  const story_table& s = story_sequences;
  switch (e->_prod) {
    case 53: {
      const int colour = get_color(e);
      if (colour != 9 && colour != 10 && colour != 12) return 0;
      epq::fade_out(2);
      return 1;
    }
    // _do_once selects the stage of the talk: 0 the first, 1 the second, any other value the
    // return visit.
    case 209:
      (_do_once == 0 ? s.talk_to_scientist1 : _do_once == 1 ? s.talk_to_scientist1_2 : s.talk_to_scientist1_back)();
      return 0;
    case 210: s.talk_to_scientist2(); return 0;
    case 212: s.event_sequence_event_granny_1(); return 1;
    case 216: case 3213: s.event_sequence_event_kid(); return 1;
    case 32131: s.event_sequence_dog(); return 1;
    case 123123: s.event_sequence_trucker(); return 1;
    case 312312:
      if (!radio_guy_first) {
        s.event_sequence_radio_guy_did_you_know();
        radio_guy_first = true;
      } else {
        s.event_sequence_radio_guy_you_never();
      }
      return 1;
    case 321312: s.event_sequence_event_picnic_lady_1(); return 0;
    case 1231233: s.event_sequence_green_fruit(); return 1;
    case 123123123: s.event_sequence_other(); return 1;
    default: return 0;
  }
}

void add_world_token_for_testing(int id) {
  // Room for the largest token; n tells how many slots were filled, and only those pointers are
  // appended.
  world_token_condition* found[world_tokens_content::max_conditions] = {};
  int n = 0;
  world_tokens_content::get_token(found, &n, world_tokens_content::max_conditions, id);
  triggers().insert(triggers().end(), found, found + n);
}
