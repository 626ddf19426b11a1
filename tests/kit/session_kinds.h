#pragma once

// What belongs to a session: the received messages that open something for the player or are kept
// for his session. Written from the account's rules, apart from the receive table's own flags, so that
// a test of what is dropped between two sessions does not take its answer from the code it checks.
// The account's own (the bit message, and the quick clock, connection id, hash, termination,
// authorization error and player's flags) come before the acceptance as well, and so does what
// applies nothing (the plants' answers, the quick number, slot machine and the codes that say nothing).
namespace session_kinds {

struct keyword_of {
  int group, number;
};

// Every message of these keywords belongs to a session: the player's data sets and entity, the
// dialogues, the match, the level and the room, the received items and the chat.
inline constexpr keyword_of session_rows[] = {
    {2, 1},  {2, 20}, {3, 1},  {3, 10}, {3, 11}, {4, 1},  {4, 2},  {4, 3},  {4, 8},  {4, 9},  {4, 10},
    {4, 11}, {4, 12}, {4, 15}, {4, 16}, {8, 1},  {8, 2},  {8, 3},  {8, 4},  {8, 5},  {8, 6},  {8, 7},
    {8, 8},  {8, 9},  {10, 1}, {10, 3}, {10, 4}, {11, 1}, {12, 1}, {13, 2}, {13, 7}, {14, 5}};

// The quick message's codes that belong to a session: the channel, the banner, the trade and spar
// invitations and the trade's answers, the level-up, the move offer and the reward.
inline constexpr int session_quick_codes[] = {0, 4, 10, 11, 12, 14, 17, 18, 19};

inline bool belongs(int group, int number, int code) {
  if (group == 14 && number == 2) {
    for (const int c : session_quick_codes)
      if (c == code) return true;
    return false;
  }
  for (const keyword_of& k : session_rows)
    if (k.group == group && k.number == number) return true;
  return false;
}

}  // namespace session_kinds
