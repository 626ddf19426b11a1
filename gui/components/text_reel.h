#pragma once
#include <string>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"

class speech_dialog;

// A rolling counter after the dialogue box's second line: "07/45" (seven out of 45) is revealed a
// letter every 10 updates, held, and then its two digits roll upward to the new value like a
// mechanical counter, the old digits leaving at the top while the new ones rise from below. It
// takes 140 updates; it stops early when the box closes or starts typing again, and keeps showing
// its last picture until its owner deletes it.
struct text_reel {
  static constexpr int letter_capacity = 8;
  static constexpr int shown_letters = 5;  // the dot of the new text and a third digit of the maximum stay hidden
  static constexpr int step_updates = 10;
  static constexpr int revealed_places = 6;  // one a step over the first six steps
  static constexpr int letter_width = 8;
  static constexpr int digit_height = 9;
  static constexpr int full_roll = 9;

  int _x = 0, _y = 0;
  int _scroll_value = 0;  // pixels rolled: 0, 3, 5, 7 or 9
  int _timer = 0;         // updates since the start
  int _letter_n = 0;      // letters revealed, 0 to 6
  std::string _prev_health_str;
  std::string _new_health_str;
  sprite _background;  // hides the box's picture behind the revealed letters
  sprite _mask;        // the box's bottom edge, drawn again over the rolling digits
  speech_dialog* _sph_ptr = nullptr;
  text_graphic _previous_stats[letter_capacity];
  text_graphic _new_stats[letter_capacity];
  bool _running = false;

  text_reel(speech_dialog* box, int prev, int new_value, int max);

  void initialize(int prev, int new_value, int max);
  void update(int frames);
  void draw(int x, int y);
  void clear() { _running = false; }

 private:
  bool box_open() const;
};
