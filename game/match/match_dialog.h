#pragma once

// The match's speeches. Every text goes through one of the three openers, which queue it in the
// lower speech box with a wait for its last letter (and a sleep of 60 or 120 frames); nothing here
// draws. Names come from the shown side lists: side 1 is the client's team, any other value the
// other side, a position an index in that list.

void open_dialog_short(const char* text);
void open_dialog_long(const char* text);
void open_dialog_long_long(const char* text);

// The fighter's name in upper case into dst (room for 10 letters and the end byte); dst is left as
// it is when the side has no fighter at the position.
void get_name(char* dst, int side, int pos);
void get_opponent_name(char* dst, int side, int pos);
// Whether the fighter at the position of side 1 is the local player.
bool is_this_client(char side, char pos);

// hit 1: NAME " lost \n" N " SP!", hit 2 the same with "a whooping " before N; any other hit an
// empty speech with its waits.
void lost_stamina_dialog(const char* name, char hit, char amount);
void drained_stamina_dialog(const char* name, char hit, char amount);
void recover_stamina_dialog(const char* name, char hit, char amount);
void times_dialog(int times);
// Nothing at all for 0.
void efficacy_dialog(int efficacy);
void stat_grew_dialog(int side, int pos, int amount, const char* stat, unsigned short color);
void stat_dropped_dialog(int side, int pos, int amount, const char* stat, unsigned short color);
void players_stats_grew_by_string(const char* name, const char* stat, int amount);
void players_stats_dropped_by_string(const char* name, const char* stat, int amount);
void player_used_move_string(const char* name, const char* move);
void player_status_string(const char* name, const char* status);
void player_misses_string();
void nothing_happened_string();
void player_fainted_string(const char* name);
void player_joined_the_battle_string(const char* name);
