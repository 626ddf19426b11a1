#pragma once

// The end of a session, in one place. Every road out of a session takes it: an authorization error
// away from the log-in screen and the log-out (through msg_hooks.end_session, before the log-in
// screen is asked for), and the lost connection (before the critical-error screen). What the
// session kept goes, so that the next session starts as the first one did:
// - the waiting invitation, a kept match start and a running match (nothing is sent for it);
// - the open screen, game dialogue, pet dialogue and top prompt, a screen waiting to open;
// - the event player's queue, confirm box, pending level and scripted interface actions;
// - the loading screen's hold and the fader's darkness;
// - the chat log with its new-line mark, and the chat input box;
// - the room and its editor;
// - the world with its map and entities, the entryway snapshot, the player's record and entity,
//   the camera, the shakers' offsets;
// - the music and sounds asked for, the volume's glide back at start-up's silence;
// - the log-in confirmation, the player's data sets (the outgoing queue stays), the token list, its
//   triggers and the statuses it wrote, the side characters' steps;
// - what the packet being walked noted for after its walk; its messages after the end are dropped.
// A setting changed on the options screen and not yet written goes to the settings file.
void end_session();

// Points msg_hooks.end_session here; start-up calls it before the hub is made.
void connect_session_hooks();
