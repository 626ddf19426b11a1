#pragma once

// The guards that turn the player back: the border without a ticket, the forest and the road.
void border_control();
void forest_guard();
void zone_restricted();
