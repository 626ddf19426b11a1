/*
 * Builds and draws a still picture of a background and two logo parts, with a box of two text
 * lines if the opener got any. The constructor makes the parts anew in static members, and draw()
 * shows whichever exist.
 */
#include "gui/k_for_kesto_screen.h"

#include "platform/connection_error.h"
#include "platform/globals.h"
#include "platform/video.h"

std::unique_ptr<text_graphic> k_for_kesto_screen::_dialog_text[2];
std::unique_ptr<dialog_rect> k_for_kesto_screen::_dialog_rect;
std::unique_ptr<sprite> k_for_kesto_screen::_k;
std::unique_ptr<sprite> k_for_kesto_screen::_for_kesto;
std::unique_ptr<sprite> k_for_kesto_screen::_bg;

namespace {

constexpr char logotype[] = "animation/k_for_kesto_screen/logotype.bmp";
constexpr unsigned short line_colors[4] = {0, 0, 0, 63999};

}  // namespace

k_for_kesto_screen::k_for_kesto_screen(char** args) {
  // The members outlive each opening, so a box from an earlier one would still be drawn when this
  // one has no lines.
  clear();
  _k.reset(new_sprite(logotype, 0, 444, 810, 1044, 0, {0, 0, 10, 16}, {48, 56, 10, 16}));
  _for_kesto.reset(new_sprite(logotype, 0, 18133, 63876, 0, 0, {10, 0, 62, 16}, {58, 56, 62, 16}));
  _bg.reset(new_sprite("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 1, 1}, {0, 0, picture_width, picture_height}));
  if (!args) return;
  _dialog_rect = std::make_unique<dialog_rect>(box_style, __nvn_rect<int>{box_x, box_y, box_w, box_h});
  for (int i = 0; i < 2; ++i) {
    // A null line becomes empty text. The lines stand 8 apart, at 120 and 128, inside the box that
    // begins at 112.
    const char* line = args[i] ? args[i] : "";
    _dialog_text[i] =
        std::make_unique<text_graphic>(1, 0, line_colors, connection_error_line_x(line), 120 + 8 * i, 0, line);
    _dialog_text[i]->set_box(_dialog_rect->inside());
  }
}

void k_for_kesto_screen::input() {}

void k_for_kesto_screen::update(int) {}

void k_for_kesto_screen::draw() {
  // The background covers the whole picture, so it has to come first.
  for (const auto* s : {&_bg, &_k, &_for_kesto})
    if (*s) (*s)->draw(video::_color_surface);
  if (!_dialog_rect) return;
  _dialog_rect->draw(0, 0, cache._dialog_color);
  for (const auto& line : _dialog_text)
    if (line) line->draw();
}

void k_for_kesto_screen::clear() {
  for (auto& line : _dialog_text) line.reset();
  _dialog_rect.reset();
  _k.reset();
  _for_kesto.reset();
  _bg.reset();
}
