/*
 * Times a sleep and, for the local player, queues the rest events that go with it.
 * entity::update_sleep calls update and drops the sheet once it returns 0; end_sleep reads the
 * sheet's get-up cell, so the sheet must still be attached when update calls it.
 */
#include "game/entities/bed_sheet.h"

#include "game/entities/entity.h"
#include "game/entities/loaded_world.h"
#include "game/events/epq.h"
#include "platform/globals.h"

namespace {
constexpr int lullaby = 50;
constexpr char top_speech = 42;
}  // namespace

bed_sheet::bed_sheet(entity* bed, entity* sleeper)
    : _entity(sleeper->weak_from_this()),
      _bed(bed->weak_from_this()),
      _x(bed->_target_rect._x),
      _y(bed->_target_rect._y),
      _dst_x(bed->_target_rect._x + 16),
      _dst_y(bed->_target_rect._y) {
  const unsigned short* c = sleeper->_sprite._swapped_colors;
  _bed_sheet = animatron("miniature/effect/bed_sheet.bmp", 0, c[0], c[1], c[2], c[3], {0, 0, 16, 6},
                         {_x, _y - 10, 16, 6});
  _bed_sheet.set_frame_index(0);
}

int bed_sheet::update(int frames) {
  _timer += frames;
  const std::shared_ptr<entity> sleeper = _entity.lock();
  if (!sleeper) return 0;
  if (is_local_player(sleeper.get())) {
    if (_timer >= rest_frame) queue_rest_now(*sleeper);
    if (_timer <= wake_frame) return 1;
    sleeper->end_sleep();
    sleeper->clear_movement();
    return 0;
  }
  if (_timer < wake_frame) return 1;
  sleeper->end_sleep();
  return 0;
}

void bed_sheet::queue_rest_now(const entity& sleeper) {
  if (_stage != 0 || !is_local_player(&sleeper)) return;
  // Set before queuing, so that later updates past frame 36, and wake, find the rest already
  // queued.
  _stage = 1;
  queue_rest(sleeper);
}

void bed_sheet::queue_rest(const entity& sleeper) const {
  epq::fade_out(2);
  epq::master_volume(-1, 0);
  epq::sleep(30);
  // cache._volume is read as the event is queued, not when it runs.
  epq::master_volume(-1, cache._volume);
  epq::pause_music();
  epq::play_music(lullaby, 0);
  epq::loading_screen(wake_frame, 4);
  epq::sleep(wake_frame);
  epq::dialog_top("", top_speech);
  epq::icon_delete(0);
  epq::set_entity_expr(sleeper._usci, entity::EXPR_NONE);
  epq::resume_music();
  epq::dialog_top("Status restored.", top_speech);
  // end_sleep leaves the local player's hold in place; this event releases it, queued behind the
  // status line.
  epq::let_go_entity(sleeper._usci, holder::sleep);
  epq::send_action_token("\x03", "", 0);
}

void bed_sheet::draw(int x, int y) { _bed_sheet.draw(x, y); }
