#pragma once

// Points the message handlers' world hooks at the world and the player: the clock, the position
// the server gives the player's entity, the creation of that entity, and the player's state flags.
void connect_world_message_hooks();
