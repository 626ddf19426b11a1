#pragma once

struct match_event;

// A handler of one kind of match event: it only appends to the event player's queue.
using match_event_handler = void (*)(const match_event& e);

// The handlers that speak or do nothing, put into the table at their kinds; the kinds of the fight
// (portraits struck, moves, status pictures) are left as the table has them.
void fill_speaking_handlers(match_event_handler* table);
