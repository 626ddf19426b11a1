#pragma once

// The tables filled once at start-up: the fonts, then the content tables.
struct resource_manager {
  static void init_fonts();
  static void init_game_resources();
};
