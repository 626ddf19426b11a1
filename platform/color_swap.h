#pragma once

// Rearranges four root colour ids into the four drawn ones by a swap level. Levels 7 to 9 shift the
// colours one to three steps towards the first, 10 to 12 towards the last; a level without a rule
// (0 included) copies them unchanged. dst and src may be the same array.
void clrswp(int level, unsigned short* dst, const unsigned short* src);
