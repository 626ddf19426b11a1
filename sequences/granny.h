#pragma once

// The grandmother of the rest home: outside on map 1, inside on map 3, and her question's answers.
void introduction_granny_part1_outdoor();
void introduction_granny_part2_indoor();
void granny_explains_stamina_sequence();
void introduction_granny_part3_ending();
