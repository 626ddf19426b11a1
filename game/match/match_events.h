#pragma once

struct match_event;

// A handler of one kind of match event: it only appends to the event player's queue.
using match_event_handler = void (*)(const match_event& e);

// The pictures the fight plays on a picture slot (5 is the doll), put in by the animations at
// start-up. The defaults stand for none registered: nothing is shown and nothing queued.
struct status_picture_entry {
  void (*bruised)(int slot) = [](int) {};
  void (*burned)(int slot) = [](int) {};
  void (*winded)(int slot) = [](int) {};
  void (*soaked)(int slot) = [](int) {};
  void (*yellow_card)(int slot) = [](int) {};
  void (*red_card)(int slot) = [](int) {};
  void (*stamina_boost)(int slot) = [](int) {};
  // The stat overlays, in the colour id the stat is shown in.
  void (*stat_grew)(int slot, unsigned short color) = [](int, unsigned short) {};
  void (*stat_dropped)(int slot, unsigned short color) = [](int, unsigned short) {};
};
extern status_picture_entry status_pictures;

// The handlers that speak or do nothing, put into the table at their kinds.
void fill_speaking_handlers(match_event_handler* table);
// The fight's handlers: move results, faints, status and stat pictures, items.
void fill_fight_handlers(match_event_handler* table);
