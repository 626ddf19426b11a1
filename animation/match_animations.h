#pragma once

// Puts every move family's rows into the match's move id table, the status pictures into its
// picture entry and the laser pillar into the match hooks. Called once at start-up, before a match
// plays: until then a match shows no move or status picture.
void register_match_animations();
