#pragma once

// Character creation: the professor's introduction before the name screen, and the farewell with
// the player's transformation after it.
void evt_sequence_introduction();
void event_sequence_part_two();
// The portrait colours (0, hair, skin, 63999) of the look kept in scratch slot 0.
void get_player_color(unsigned short* colors);
