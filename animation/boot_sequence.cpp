#include "animation/boot_sequence.h"

#include "game/events/epq.h"

// Until the show itself is built, a log-in goes straight to its last step, where skipping it leads.
void boot_sequence() { epq::start_title_screen(); }

// Until the scene is built, the title menu stands on a black picture.
void __title__screen__animation() {}
