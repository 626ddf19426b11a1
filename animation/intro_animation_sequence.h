#pragma once

// Queues the whole start-up show: the label's splash, the logo, the intro music, the outer-space
// and city movies, and last the event that opens the title screen. A skip during the logo lands on
// the intro music, one during the movies on the title screen; the splash cannot be skipped.
void boot_sequence();
