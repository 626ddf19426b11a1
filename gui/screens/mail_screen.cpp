/*
 * Builds a fixed page of blank mail rows in the constructor and then draws it until Z is pressed.
 * The static _timer, counted down by update, keeps the rows, the message and the cursor back while
 * the page opens. Closing goes through free_and_exit, which gives up the screen id and covers the
 * change with the loading screen.
 */
#include "gui/screens/mail_screen.h"

#include "platform/audio.h"
#include "platform/globals.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

sprite mail_screen::_background;
instructions_item mail_screen::_option_a_instr;
text_graphic mail_screen::_lines[8];
int mail_screen::_timer = 0;
sprite mail_screen::_cursor;
text_graphic mail_screen::_message[2];

namespace {

constexpr int opening_frames = 15, page_shown_at = 5, loading_frames = 14;
constexpr int close_sound = 25, cell = 8;
constexpr char x_symbol = 5;
// The card's two panels: the rows of mail, and the message under them.
const __nvn_rect<int> rows_panel{16, 16, 88, 16 * mail_screen::row_count};
const __nvn_rect<int> message_panel{8, 112, 144, 24};

}  // namespace

// The cursor's arrow is painted in the image's third slot, which is white here so that it shows.
mail_screen::mail_screen() {
  gui->_speech_dialog._z = 1;
  _gui_::screen::_z = 2;
  _timer = opening_frames;
  _background = make_sprite("dialog/mail_screen.bmp", 0, 5600, 20360, 60745, 0, {0, 0, picture_width, picture_height},
                            {0, 0, picture_width, picture_height});
  _cursor = make_sprite("dialog/arrow_right.bmp", 0, 0, NVN_COLOR_CHROMA_KEY, NVN_COLOR_WHITE, NVN_COLOR_WHITE,
                        {0, 0, cell, cell}, {8, 16, cell, cell});
  _option_a_instr = instructions_item(x_symbol, " option", NVN_COLOR_WHITE, 120, 8);
  // Resets all eight, of which the loop below fills five; the other three stay default-made, and
  // draw runs over them too.
  for (text_graphic& line : _lines) line = text_graphic();
  for (int r = 0; r < row_count; ++r) {
    _lines[r] = text_graphic(1, 16, 16 * (r + 1), 0, "----------:");
    _lines[r].set_box(rows_panel);
  }
  for (int i = 0; i < 2; ++i) {
    _message[i] = text_graphic(1, 8, 112 + 16 * i, 0, "");
    _message[i].set_box(message_panel);
  }
  set_dialog_text("No mail.", "");
}

// Z is read here rather than in input, so the opening countdown does not hold it back.
void mail_screen::update(int) {
  if (_timer > 0) --_timer;
  if (!nvl::input::scan_down_events(SDL_SCANCODE_Z)) return;
  audio::play_sound(0, close_sound, sound_restart);
  free_and_exit();
}

void mail_screen::draw() {
  _background.draw(video::_color_surface);
  _option_a_instr.draw();
  // The count starts at 15, so the text and the cursor appear after ten updates, while the
  // background and the hint show from the first draw.
  if (_timer > page_shown_at) return;
  for (const text_graphic& line : _message) line.draw(0, 0, cache._dialog_color);
  for (const text_graphic& line : _lines) line.draw(0, 0, cache._dialog_color);
  _cursor.draw(video::_color_surface);
}

void mail_screen::set_dialog_text(const char* first, const char* second) {
  _message[0].set_str(first);
  _message[1].set_str(second);
}

void mail_screen::free_and_exit() {
  _gui_::screen::_id = 0;
  set_fade_out(0);
  // The cover lasts 14 updates; with fade_in_bit in the mask its release then calls set_fade_in,
  // which brings the picture back after the fade-out.
  set_loading_screen(loading_frames, _loading_screen_::fade_in_bit, -1);
}
