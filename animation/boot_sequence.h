#pragma once

// The show that follows a successful log-in, ending on the title screen.
void boot_sequence();
// The scene that plays behind the title menu.
void __title__screen__animation();
