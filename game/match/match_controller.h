#pragma once
#include <memory>

#include "game/match/animated_bg.h"
#include "platform/preferences.h"

struct boxer_profile;

// The event player's battle controller: it starts a match when the server says so (the start
// transition, the background and the intermission), holds the intermission until the start's own
// loading screen holds, owns the background and builds the other side's 56 x 56 portraits in slots 0
// to 4.
class match_controller {
 public:
  static constexpr int portrait_size = 56;
  static constexpr int portrait_slots = 5;

  std::unique_ptr<animated_bg> _animated_bg;
  int _velocity = 0;  // nothing sets it: _v stays where it starts
  int _v = 0;
  int _team_size = 0;
  bool _intermission = false;
  // A start that came once the running match had ended, and what the server sent for its match
  // since: played when the ended match is cleared.
  bool _start_kept = false;
  int _kept_special = 0;
  match_data _kept;

  // A start with no world loaded, or while a match is on that has not ended (intermission,
  // background or running), is refused with an ERROR line; one after the running match's exit is kept.
  // Whether the start was taken (begun or kept).
  bool start_battle(int special);
  // The kept start, if any, as the ended match is cleared.
  void play_kept_start();
  // Where the server's sides and events go: the kept start's match while there is one.
  match_data& incoming();
  void set_background(int bg_id);
  void destroy_background() { _animated_bg.reset(); }
  void update_intermission(int delta);
  void conclude_intermission();
  void update(int delta);
  bool empty() const;
  // The portrait of the boxer at slot pos (0 to 4) among count others: at once, or queued.
  void add_icon(int count, const boxer_profile& boxer, int pos, bool is_event) const;
  void hide_icon(int i) const;
  void show_icon(int i) const;

 private:
  // The start itself: the match begins with what the server sent for it, the transition and the
  // background are queued. kept: a start kept behind an ended match.
  void begin(int special, match_data received, bool kept);
};

extern match_controller battle_controller;

// The doll stands in slot 5 for the client's own team. zav_doll_is_live marks one made while the
// current match event was handled.
extern bool zav_doll_is_live;
void remove_doll();
bool is_doll();
bool end_of_round_doll();

// The first boxer of the client's team, else of the other side, with the 32-bit id; null when none.
boxer_profile* get_boxer(int usci);
unsigned short find_color(int rgb);
void start_learn_move(const char* move);
// The client's team becomes count placeholder boxers (scripted battles run without the server).
void create_local_allys(int count);
void battle_start_special(int bg_id);
// The battle colour swap's and the screen fader's darkening of the background, when there is one.
void color_swap_battle_background(int k);
