#pragma once

struct match_event;

// A handler of one kind of match event: it only appends to the event player's queue.
using match_event_handler = void (*)(const match_event& e);

// The handlers that speak or do nothing, put into the table at their kinds.
void fill_speaking_handlers(match_event_handler* table);
// The fight's handlers: move results, faints, status and stat pictures, items.
void fill_fight_handlers(match_event_handler* table);
