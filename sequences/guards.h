#pragma once

// The guards that turn the player back: the border without a ticket, the forest and the road.
// The forest's guard (product 270) and the road's (280) queue nothing when absent; the road's
// goes back to the server's control afterwards, the forest's stays on the script.
void border_control();
void forest_guard();
void zone_restricted();
