#pragma once
// Levels the server orders with their figures, through the receive table and the frame loop's world
// step: two level files of one size, a wet one (a pool of sea water tiles and a water rectangle, a
// track of two points along its top row, one zone over it all) and a dry one; the map change with
// his own entity (3,1), snapshot records of figures, and frames until the order has been carried
// out. A figure placed in the wet row or on the track stands on water or a track on the wet level
// only; the dry places are dry on both.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_trap.h"
#include "game/events/core_controller.h"
#include "game/world/world.h"
#include "program/frame_loop.h"
#include "shared/map_profile.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/world_kit.h"

namespace level_order_kit {

// The dry level's camera stands fixed; the wet level's trails him within its zones.
inline constexpr int dry_level = 3, wet_level = 11;
inline constexpr int own_id = 1;
// The pool covers x 0-159, y 48-95 of the wet level; the track's two points lie at y 16.
inline constexpr int wet_row = 64, track_row = 16, dry_row = 160;
inline constexpr int track_from = 64, track_to = 112;
inline constexpr int own_x = 256, own_y = 256;
// Rectangle kinds of the map file.
inline constexpr int zone_rect = 1, water_rect = 4, point = 11;

// Both level files, in the files the two levels' profiles name.
inline bool write_levels() {
  for (int level : {dry_level, wet_level}) {
    const bool wet = level == wet_level;
    world_kit::test_map t(40, 40);
    world_kit::sheet ground("kit_order_ground", 1, 1);
    ground.solid(0, 0, 2);
    t.add(ground);
    t.fill(0, t.gid(0, 0));
    if (wet) {
      world_kit::sheet sea("seawater.bmp", 4, 1);
      for (int c = 0; c < 4; ++c) sea.solid(c, 0, 3);
      const int s = t.add(sea);
      t.fill(0, 0, 6, 20, 6, t.gid(s, 0));
      t.rect(zone_rect, 0, "", 0, 0, 320, 320);
      t.rect(water_rect, 0, "", 0, 48, 160, 48);
      t.rect(point, 0, "a000", track_from, track_row, 1, 1);
      t.rect(point, 0, "a001", track_to, track_row, 1, 1);
    }
    if (!t.write(std::string("tilemap/") + shared::get_map(level)->_filepath)) return false;
  }
  return true;
}

// Server bytes: the map change (11,1), his own entity (3,1) facing down, and a snapshot (2,1).
inline std::string map_change(int level) {
  return server_bytes::keyword(11, 1) + server_bytes::byte(0) + server_bytes::i32(level);
}
inline std::string own_entity(int x = own_x, int y = own_y) {
  using namespace server_bytes;
  return keyword(3, 1) + i32(own_id) + byte(nvn_dir::DOWN) + i32(x) + i32(y) + text("KIM") + i32(190) + byte(0) +
         colors(0, 0, 0, 63999);
}
// A record of a snapshot: the id and the tagged values that follow it; the values of a figure.
inline std::string tagged(int id, const std::string& values) {
  return server_bytes::keyword(2, 2) + server_bytes::i32(id) + values;
}
inline std::string product_tag(int prod) {
  return server_bytes::keyword(2, 5) + server_bytes::field(std::string{char(prod % 254), char(prod / 254)});
}
inline std::string at_tags(int x, int y) {
  return server_bytes::keyword(2, 8) + server_bytes::i32(x) + server_bytes::keyword(2, 9) + server_bytes::i32(y);
}
inline std::string operation_tag(int opr) { return server_bytes::keyword(2, 11) + server_bytes::byte(opr); }
// A figure's record: id, product, position and, unless -1, an operation.
inline std::string record(int id, int prod, int x, int y, int opr = -1) {
  return tagged(id, product_tag(prod) + at_tags(x, y) + (opr != -1 ? operation_tag(opr) : std::string()));
}
inline std::string snapshot(const std::string& records, int count) {
  return server_bytes::keyword(2, 1) + server_bytes::field(std::string(1, char(count))) + records;
}

// Whether the order has been carried out: the level loaded and no order waiting.
inline bool carried_out(int level) {
  return world->_map && world->_map->_id == level && !level_order_waiting();
}

// Frames of the frame loop's world step, with the frame clock's pulses from tick on; before() runs
// at the start of each. Counts tick on.
struct stepper {
  int tick = 1;
  void frames(int n, const std::function<void()>& before = {}) {
    world_kit::step_frames(tick, tick + n, [&](int) {
      if (before) before();
      ::update_world_step(1);
    });
    tick += n;
  }
  // Frames until the order for level has been carried out, at most limit; whether it was.
  bool until_carried_out(int level, int limit = 600) {
    for (int i = 0; i < limit && !carried_out(level); ++i) frames(1);
    return carried_out(level);
  }
};

// What a figure shows and does, in a line: where it stands, its operation and its animation, and
// for a trap what it read of its level.
inline std::string figure_line(const entity* e) {
  if (!e) return "not listed";
  std::string line = "at " + std::to_string(e->_target_rect._x) + "," + std::to_string(e->_target_rect._y) + " opr " +
                     std::to_string(int(e->_opr)) + " anim " + e->anim._path;
  if (const auto* t = dynamic_cast<const entity_trap*>(e))
    line += " fish school " + std::to_string(t->_animated) + " track points " + std::to_string(t->_points.size());
  return line;
}

}  // namespace level_order_kit
