#pragma once
#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "norvane/core/nvn_dir.h"

// The persona words a text's persona byte expands to and their acronyms, by pronoun code 0..6.
extern const char client_pronouns[7][7];
extern const char client_pronouns_acronyms[7][6];

// The two-line box at the bottom of the picture in which conversations, notices and menu questions
// are typed out letter by letter. A text carries its own control bytes (page and line breaks, the
// bell, the player's name and other values); the box cuts it into lines and pages of two lines,
// types it at the player's text speed, pauses after commas, waits for X at the end of each page,
// scrolls line by line when a page runs on, and closes at the end of the text.
//
// Dialogue texts come from the server, so every table holds whatever a text of text_limit bytes can
// make: a line over line_letters letters runs on into the next line, and every line the prepared
// text can produce has its row. All storage is inside the object; typing allocates nothing.
class speech_dialog {
 public:
  static constexpr int text_limit = 999;   // prepared text, expansions included
  // Letters a line holds: those that stand inside the frame from x 8 (to x 152). The server's texts
  // may carry 31 between their breaks; the rest runs on, so no letter is lost off the box.
  static constexpr int line_letters = 18;
  // Every byte makes at most two lines (a page break on an upper line adds an empty lower one).
  static constexpr int line_capacity = 2 * text_limit + 2;
  static constexpr int letter_height = 8;  // the distance a scroll moves each line, twice over
  static constexpr int comma_pause = 30;
  static constexpr int long_pause = 40;
  static constexpr int bell_lock = 60;
  static constexpr int indicator_cycle = 20;
  static constexpr int no_frame = -1;  // before the box's first frame

  // Control bytes of a text.
  static constexpr char page_break_alt = 2;
  static constexpr char page_break = 3;
  static constexpr char name_mark = 6;
  static constexpr char bell = 7;
  static constexpr char line_break = 10;
  static constexpr char trivia_mark = 17;
  static constexpr char persona_mark = 26;
  static constexpr char persona_mark_alt = 27;
  static constexpr unsigned char long_pause_mark = 0x97;

  // start() flag bits.
  static constexpr char flag_indicator = 0x02;
  static constexpr char flag_keep_balloon = 0x04;
  static constexpr char flag_lower_audio = 0x08;
  static constexpr char flag_start_sound = 0x10;
  static constexpr char flag_dialog_sound = 0x20;
  static constexpr char flag_menu_sound = 0x40;

  enum state : int { IDLE = 0, PRINTING = 1, PAGE_WAIT = 2, LINE_WAIT = 3, END_OF_TEXT = 4 };
  // Page-break marks of a line.
  enum : char { NO_BREAK = 0, BREAK_AFTER_LOWER = 1, BREAK_AFTER_UPPER = 2 };

  dialog_rect _window_rect;
  int _z = 0;
  char _str[text_limit + 1] = {};
  text_graphic _chrsq[2];  // upper and lower line
  int _state = IDLE;
  int _letter_it = 0;
  int _line_it = 0;
  int _len = 0;
  int _indicator_timer = 0;
  bool _has_indicator = true;
  bool _continues = false;
  bool _scroll_enabled = false;
  bool _keep_balloon = false;
  bool _lower_audio = false;  // kept for its setters; nothing reads it
  char _lines[line_capacity][line_letters + 1] = {};
  animatron _indicator;
  int _pause_timer = 0;
  int _disable_input = 0;
  // The box counts its timers (the pause, the bell's key lock, the indicator's blink) itself, once a
  // frame whoever steps it and however often: the entity menus step it besides the hub, and the
  // match steps it without ever calling input().
  int _counted_frame = no_frame;
  bool _paused_frame = false;  // the counted frame was one of a pause's
  int _l = 0;
  int _ll[line_capacity] = {};  // letters of each line plus one
  bool _scrolling = false;
  int _scroll = letter_height;
  bool _play_sound_dialog = false;
  bool _play_sound_menu = false;
  // Frames to pause once that many letters of the line are shown; each fires once.
  unsigned char _pause_symbol[line_capacity][line_letters + 1] = {};
  bool _bell_sound[line_capacity] = {};
  char _end_of_text[line_capacity] = {};
  int _sound[line_capacity] = {};  // per-line sounds: nothing sets them

  speech_dialog();

  void make_dialogue_rectangle(nvn_dir dir);
  // Longer texts are cut at text_limit bytes with an error line.
  void set_string(const char* text);
  void break_str();
  void start(unsigned short z, char flags, unsigned char tag, int pause);

  void update(int frames);
  bool input();
  bool advance();
  void draw(int x, int y);
  void draw_rect(int x, int y);
  void draw_indicator(int x, int y);
  void draw_blinking_indicator(int x, int y);
  void update_indicator(int frames);

  void set_lines_instantanieously(const char* text);
  void clear();
  void reset();
  void clear_lines();
  void reset_letter_num() { _letter_it = 0; }
  void exit_speech_and_menu();
  void set_keep_balloon(bool keep) { _keep_balloon = keep; }
  void set_lower_audio(bool lower) { _lower_audio = lower; }
  void color_swap(int level);

  bool busy() const { return _state != IDLE; }
  bool running() const { return _state != IDLE || _keep_balloon; }
  explicit operator bool() const { return running(); }
  bool over() const { return _state == IDLE || _keep_balloon; }
  bool printing() const { return _state == PRINTING; }
  bool final_letter() const { return _state == END_OF_TEXT; }
  bool string_null() const { return _len != 0; }

 private:
  bool count_timers();
  bool types_this_frame() const;
  void type();
  void finish_line();
  void show_next_letter();
  void ring_bell();
  void end_scroll();
  text_graphic& typed_line();
};
