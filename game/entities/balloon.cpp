/*
 * Builds the bubble and picture over an entity's head and keeps them moving with it. The
 * constructor reads the entity's _expr, so set_expr stores the code before making the balloon;
 * each update then follows the entity and steps the picture. The balloon only counts down: its
 * owner compares _timer with zero and drops it.
 */
#include "game/entities/balloon.h"

#include "game/entities/entity.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/iif.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/core/smartstr.h"
#include "norvane/os/fault_log.h"

const char* balloon::picture(int expr) {
  static const char* const pictures[] = {
      nullptr,          "happy.bmp", "sad.bmp",   nullptr,      "exclamation.bmp",         "curse.bmp",
      "sweat.bmp",      "faint.bmp", "question.bmp", "heart.bmp", "fish.bmp",                "sleepy.bmp",
      "update_intermission.bmp",     "match.bmp", "duel.bmp",
  };
  if (expr >= 0 && expr < static_cast<int>(sizeof pictures / sizeof *pictures) && pictures[expr]) return pictures[expr];
  // Through the packet's batch: a snapshot of many such entities prints one line.
  log_input_warning(ENTITY, 9, 0, "WORLD_BALLOON\n");
  return "happy.bmp";
}

balloon::balloon(const entity* e, int frames) {
  // Expression 0 leaves _timer at 0 and no picture loaded, so the owner's next expiry test drops
  // the balloon.
  if (e->_expr == entity::EXPR_NONE) return;
  if (e->_expr == entity::EXPR_UPDATE_INTERMISSION || e->_expr == entity::EXPR_MATCH) frames = lasting_frames;
  _balloon = animatron("miniature/balloon/balloon.bmp", 0, 0, NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE,
                       {0, 0, 16, 16}, {0, 0, 16, 16});
  _timer = frames;
  const smartstr path = smartstr("miniature/balloon/") + picture(e->_expr);
  _emote = animatron(path.c_str(), 0, 0, 31145, NVN_COLOR_WHITE, NVN_COLOR_CHROMA_KEY, {0, 0, frame_width, 9},
                     {2, 2, frame_width, 9});
  // The frame count comes from the sheet's width: 36 pixels give 3 frames, 12 give a still
  // picture, and an image that did not load gives 0, which update never steps.
  _frames = _emote._root_image_ptr ? _emote._root_image_ptr->_w / frame_width : 0;
  _animated = _frames > 1;
  place(e);
}

void balloon::place(const entity* e) {
  _balloon.set_rect_xy(e->_target_rect._x, e->_target_rect._y - 16);
  _emote.set_rect_xy(_balloon._target_rect._x + 2, _balloon._target_rect._y + 2);
}

void balloon::update(const entity* e, int) {
  place(e);
  --_timer;
  if (!_animated || !syncronizer::_24) return;
  // The last frame is followed by the first, so the source stays inside the picture.
  _frame = _frame + 1 >= _frames ? 0 : _frame + 1;
  _emote.set_src_rect_xy(frame_width * _frame, 0);
}

void balloon::draw(int x, int y) {
  _balloon.draw(x, y);
  _emote.draw(x, y);
}
