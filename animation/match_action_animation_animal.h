#pragma once

// The animal moves (ids 200 to 210): jaws, claws, quills, notes, and the target's portrait bobbed,
// swayed or hopped.
void move_effect_growl(int pos, int range);
void move_effect_chirp(int pos, int range);
void move_effect_splash(int pos, int range);
void move_effect_tail_whip(int pos, int range);
void move_effect_furwrap(int pos, int range);
void move_effect_bite(int pos, int range);
void move_effect_scratch(int pos, int range);
void move_effect_peck(int pos, int range);
void move_effect_quillburst(int pos, int range);
// Slot 1 hops and strikes slot 2 whatever the target; only the target is reset.
void move_effect_pounce(int pos, int range);
void move_effect_lick(int pos, int range);

// A claw mark drawn from (x, y) in two strokes over 15 frames, then held rest frames.
void scratch_l(int x, int y, int rest);
void scratch_r(int x, int y, int rest);

// Puts ids 200 to 210 into the move id table.
void add_animal_moves();
