/*
 * Keeps a history of short chat lines and shows the newest ones. add_message joins name and text
 * into one string, filter_message stars bad words and splits the string in two if needed, and each
 * piece reaches append_line, which parts the name from the text again, stores the line and lays
 * out the rows.
 */
#include "gui/components/chat_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/draw/utf8_cut.h"
#include "gui/components/word_filter.h"
#include "platform/globals.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr int row_font = 4;
constexpr char notification_path[] = "dialog/symbols/chat_notification.bmp";

// A line of more than line_limit bytes keeps 22 of them (never half a character) and "...".
void shorten(char* line) {
  if (static_cast<int>(std::strlen(line)) <= chat_dialog::line_limit) return;
  // The result is at most 22 + 3 = 25 bytes and replaces a line of at least 26, so it fits where
  // the line stood.
  std::strcpy(line + utf8_cut(line, chat_dialog::line_limit - 3), "...");
}

void copy_bounded(char* dst, int size, const char* src, int len) {
  // A negative length gives an empty string, and one byte is kept for the terminator.
  len = std::clamp(len, 0, size - 1);
  std::memcpy(dst, src, static_cast<size_t>(len));
  dst[len] = 0;
}

}  // namespace

chat_dialog::chat_dialog() {
  _text_color = cache._dialog_color[3];
  // Each row's strip across the picture: a line of 25 bytes shows as 26 letters with the name's
  // space, and ends at x 158.
  for (int i = 0; i < shown_rows; ++i) {
    _row[i] = text_graphic(row_font, 0, cache._dialog_color, 2, 8 * i + 1, 0, "");
    _row[i].set_box({0, 8 * i, picture_width, 8});
  }
  _chat_notification = make_sprite(notification_path, 0, cache._dialog_color, {0, 0, 8, 8}, {152, 0, 8, 8});
}

void chat_dialog::add_message(const char* player_name, const char* message, unsigned short color) {
  _new_message = true;
  char text[text_limit + 1];
  const int joined = std::snprintf(text, sizeof text, "%s:%s", player_name ? player_name : "", message ? message : "");
  // snprintf returns the length the whole text would have had, so more than 207 means that bytes
  // were dropped, perhaps from the middle of a character. utf8_cut moves the end back to a whole
  // one.
  if (joined > text_limit) {
    text[utf8_cut(text, text_limit)] = 0;
    log_input_warning(API, 9, 1, "chat line cut to %d bytes\n", text_limit);
  }
  filter_message(text, color);
  _feed_timer = feed_time;
  update_chat_log();
}

void chat_dialog::filter_message(char* text, unsigned short color) {
  if (!text) return;
  filter_bad_words(text);
  const int len = static_cast<int>(std::strlen(text));
  // Looks back from byte 25 for a space: 30 bytes with spaces at 10 and 22 break at 22. Reaching 0
  // means there is no space to break at, and the text becomes one shortened line. Empty text
  // starts at -1 and takes the single line too.
  int break_at = std::min(line_limit, len - 1);
  while (break_at > 0 && text[break_at] != ' ') --break_at;
  if (len > line_limit && break_at != 0)
    add_multi_line_message(text, break_at, color);
  else
    add_single_line_message(text, color);
}

void chat_dialog::add_single_line_message(const char* text, unsigned short color) {
  // Holds 26 bytes and the terminator, one more than the limit. A text of 40 bytes is copied as
  // 26, which is how shorten can still tell that it was too long.
  char line[line_limit + 2];
  copy_bounded(line, sizeof line, text, static_cast<int>(std::strlen(text)));
  shorten(line);
  append_line(line, color);
}

void chat_dialog::add_multi_line_message(const char* text, int break_at, unsigned short color) {
  char line[line_limit + 2];
  // break_at is at most 25, so the first piece fits whole and needs no shortening.
  copy_bounded(line, sizeof line, text, break_at);
  append_line(line, color);
  const char* rest = text + break_at;
  while (*rest == ' ') ++rest;
  copy_bounded(line, sizeof line, rest, static_cast<int>(std::strlen(rest)));
  shorten(line);
  // When white is also _text_color, append_line treats this piece as a continuation and leaves a
  // colon in it alone.
  append_line(line, NVN_COLOR_WHITE);
}

void chat_dialog::append_line(const char* line, unsigned short color) {
  _row_count = std::min(_row_count + 1, shown_rows);
  chat_message m;
  m.color = color;
  // The colour decides whether a name is looked for. In another colour than the rows' own,
  // "bob:hi" is stored as the name BOB and the message hi.
  const char* colon = color == _text_color ? nullptr : std::strchr(line, ':');
  const char* message = line;
  if (colon) {
    // The name keeps at most ten bytes, ending on a whole character. The message starts after the
    // colon in any case, so the rest of a longer name is dropped.
    const int name_len = utf8_cut(line, std::min<int>(colon - line, chat_message::name_size - 1));
    copy_bounded(m.name, sizeof m.name, line, name_len);
    for (char* c = m.name; *c; ++c) *c = nvl::str::to_upper(*c);
    message = colon + 1;
  }
  copy_bounded(m.message, sizeof m.message, message, static_cast<int>(std::strlen(message)));
  _chat_messages.push_back(m);
  if (_chat_messages.size() > history_limit) _chat_messages.pop_front();
  _feed_timer = feed_time;
  update_chat_log();
}

void chat_dialog::update(int) { update_chat_log(); }

void chat_dialog::update_chat_log() {
  const int lines = static_cast<int>(_chat_messages.size());
  for (int k = 0; k < _row_count && k < lines; ++k) {
    const chat_message& m = _chat_messages[static_cast<size_t>(lines - 1 - k)];
    text_graphic& row = _row[_row_count - 1 - k];
    char text[text_graphic::capacity + 1];
    // Both formats take two strings, so a line without a name prints its empty name and then the
    // text alone.
    std::snprintf(text, sizeof text, m.name[0] ? "%s: %s" : "%s%s", m.name, m.message);
    row.set_str(text);
    // The row may still carry the colour range of an earlier name, so all of it goes back to white
    // before the new name and its colon are coloured.
    row.set_color_range(NVN_COLOR_WHITE, 0, text_graphic::capacity - 1);
    if (!m.name[0]) continue;
    const char* colon = static_cast<const char*>(std::memchr(row._symbols, ':', static_cast<size_t>(row._len)));
    if (colon) row.set_color_range(m.color, 0, static_cast<int>(colon - row._symbols));
  }
}

void chat_dialog::draw_chat() const {
  for (int i = 0; i < _row_count; ++i) _row[i].draw();
}

void chat_dialog::draw_notifier() {
  if (!_new_message) return;
  // The colours are taken from the cache at each draw, so the symbol follows a change of the
  // dialogue palette.
  _chat_notification.set_colors(cache._dialog_color[0], cache._dialog_color[1], cache._dialog_color[2],
                                cache._dialog_color[3]);
  _chat_notification.draw(video::_color_surface);
}

void chat_dialog::clear() {
  _chat_messages.clear();
  _row_count = 0;
  _feed_timer = 0;
  _new_message = false;  // no line is left to be new
  for (text_graphic& row : _row) row.clear();
}
