#pragma once
#include <deque>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"

// One line of the chat history: a name (empty on a continuation line), the text after it, and the
// colour the name is drawn in.
struct chat_message {
  static constexpr int name_size = 11;  // ten bytes and the terminator
  static constexpr int message_size = 200;
  char name[name_size] = {};
  char message[message_size] = {};
  unsigned short color = 0;
};

// The chat log: every line received, typed or posted by the event player, cut into display lines of
// at most 25 bytes with bad words starred; the newest five are laid out on the rows, and a symbol
// in the top right corner tells that a line has arrived.
class chat_dialog {
 public:
  static constexpr int shown_rows = 5;
  static constexpr int line_limit = 25;  // longer lines end in "..." after 22 bytes
  static constexpr int text_limit = 207;  // a joined name, colon and message
  static constexpr int history_limit = 200;
  static constexpr int feed_time = 400;

  int _row_count = 0;
  int _feed_timer = 0;
  std::deque<chat_message> _chat_messages;  // oldest first, the newest history_limit lines
  text_graphic _row[12];
  sprite _chat_notification;
  bool _new_message = false;
  unsigned short _text_color = 0;  // the rows' own text colour: a line in it is a continuation

  chat_dialog();

  void add_message(const char* player_name, const char* message, unsigned short color);
  // Stars the words in text (in place) and appends it as one or two lines.
  void filter_message(char* text, unsigned short color);
  // Lays the newest lines out on the rows; the timer stays as it is.
  void update(int frames);
  void draw_chat() const;
  void draw_notifier();
  bool running() const { return _feed_timer != 0; }
  void clear();

 private:
  void add_single_line_message(const char* text, unsigned short color);
  void add_multi_line_message(const char* text, int break_at, unsigned short color);
  void append_line(const char* line, unsigned short color);
  void update_chat_log();
};
