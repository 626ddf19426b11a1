#pragma once
#include <optional>
#include <string>
#include <vector>

#include "shared/item.h"

// A combatant as the server describes it. Copies are deep: the items go with the profile.
struct boxer_profile {
  struct status {
    unsigned char _sp = 0;
    unsigned char _ee = 0;
    int _effects1 = 0;
    char _effects2 = 0;  // 0x02 or 0x10 hides the portrait
  };
  struct match_state {
    long long _battle_id = 0;
    char _side = 0;
    char _pos = 0;
    char _played = 0;
    char _axn_type = 0;
    char _axn_index = 0;
    char _axn_targeted_team = 0;
    char _axn_target_pos = 0;
    char _attack_mod = 0;
    char _defense_mod = 0;
    char _sp_attack_mod = 0;
    char _sp_defense_mod = 0;
    char _snap_mod = 0;
    char _chance_mod = 0;
    char _quickness_mod = 0;
  };

  long long _usci = 0;
  char _controller = 0;
  long long _friend_code = 0;
  char _name[11] = {};
  int _prod = 0;
  int _sprite_id = 0;
  unsigned short _colors[4] = {};
  char _mask = 0;
  int _level = 0;
  int _xp = 0;
  int _max_sp = 0;
  int _term_sp = 0;
  int _max_ee = 0;
  int _attack = 0;
  int _defense = 0;
  int _zav_attack = 0;
  int _zav_defense = 0;
  int _hit = 0;
  int _dodge = 0;
  int _control = 0;
  char _type[4] = {};
  move _moves[7] = {};
  dialog_item _bopt[4] = {};
  inventory _items;
  owned_item _bow_item;
  owned_item _chip_item;
  status _status;
  match_state _match;
};

// One event of a match timeline; it keeps its own copy of the values and the text.
struct match_event {
  int _id = 0;
  char _type = 0;
  std::vector<unsigned char> _values;
  unsigned char _size = 0;  // a count byte of up to 255
  std::optional<std::string> _str;

  match_event() = default;
  // values may be null when size is 0; str may be null (no text).
  match_event(int id, char type, const char* values, char size, const char* str);
};

// A snapshot of one side's boxers at a match event.
struct team_stats {
  int _id = 0;
  std::vector<boxer_profile> _vec;

  team_stats() = default;
  team_stats(int id, std::vector<boxer_profile> vec) : _id(id), _vec(std::move(vec)) {}
  team_stats(const team_stats&) = default;
  team_stats& operator=(const team_stats&) = default;
  // Leaves the source empty, as a moved snapshot is not one any more.
  team_stats(team_stats&& other) noexcept : _id(other._id), _vec(std::move(other._vec)) { other._vec.clear(); }
  team_stats& operator=(team_stats&& other) noexcept {
    _id = other._id;
    _vec = std::move(other._vec);
    other._vec.clear();
    return *this;
  }
};
