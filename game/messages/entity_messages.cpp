#include "game/messages/entity_messages.h"

#include <cstdio>

#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/messages/interface_messages.h"
#include "game/messages/receive_table.h"
#include "game/net/message_fields.h"
#include "game/net/message_shape.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/core/c2val.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "shared/map_profile.h"

namespace {

constexpr int entryway_product = 12;
constexpr int udp_record_size = 9;
// Mask byte 2: the client places the entity itself, so reported positions and facings pass it by.
constexpr unsigned char placed_by_client = 0x02;

// Snapshot tags by their number in group 2.
enum : unsigned char {
  TAG_FRIEND_CODE = 3, TAG_NAME = 4, TAG_PRODUCT = 5, TAG_COLORS = 6, TAG_WEAR = 7, TAG_X = 8, TAG_Y = 9,
  TAG_EXPR = 10, TAG_OPR = 11, TAG_DIR = 12, TAG_REMOVE = 13, TAG_OVERRIDE_XY = 20, TAG_MASK = 23, TAG_USCI = 2,
};
unsigned char tag_number(const char* field) { return is_snapshot_tag(field) ? static_cast<unsigned char>(field[1]) : 0; }

// A record ends at the next record's tag, at the end of the packet, or at a field in a tag's place
// that is no tag of the snapshot's group: what follows the snapshot is never read as its tags.
bool record_ends(packet_explorer* pe) {
  return pe->end_of_packets() || is_record_tag(pe->read()) || !is_snapshot_tag(pe->read());
}

// The snapshot closes its packet: whatever is left of it is dropped, with one line saying how many
// fields and the message they start with.
void drop_rest(packet_explorer* pe) {
  if (pe->end_of_packets()) return;
  const char* first = pe->read();
  char dropped[48];
  const int n = std::snprintf(dropped, sizeof dropped, "%d fields", pe->_size - pe->_pos);
  if (is_table_keyword(first))
    std::snprintf(dropped + n, sizeof dropped - n, " from (%d,%d)", first[0], first[1]);
  pe->_pos = pe->_size;
  log_input_warning(STREAM_SOCKET, 4, 6, "(parse_entity_packet) the snapshot ends its packet; dropped after it: %s\n",
                    dropped);
}

// One record of a snapshot: every value absent until its tag arrives.
struct entity_record {
  int product = -1;
  int x = -1, y = -1;
  int wear = -1, opr = -1, expr = -1;
  long long friend_code = -1;
  int dir = 255;
  int mask = 255;
  char name[entity::name_size] = {};
  unsigned short colors[4] = {};
  bool remove = false;
};

void read_value(packet_explorer* pe, unsigned char tag, entity_record& r) {
  switch (tag) {
    case TAG_PRODUCT: {
      unsigned char b[2];
      msg_field::bytes(pe, b, 2);
      r.product = c2val(b[0], b[1]).get_value();
      break;
    }
    case TAG_COLORS: msg_field::colors(pe, r.colors); break;
    case TAG_X: r.x = msg_field::i32(pe); break;
    case TAG_Y: r.y = msg_field::i32(pe); break;
    case TAG_WEAR: r.wear = msg_field::signed_byte(pe); break;
    case TAG_OPR: r.opr = msg_field::signed_byte(pe); break;
    case TAG_EXPR: r.expr = msg_field::signed_byte(pe); break;
    case TAG_MASK: r.mask = msg_field::byte(pe); break;
    case TAG_DIR: {
      // Only the five direction codes count; any other byte is as if none came.
      const int dir = msg_field::byte(pe);
      if (dir <= nvn_dir::RIGHT) r.dir = dir;
      break;
    }
    case TAG_FRIEND_CODE: r.friend_code = msg_field::i64(pe) & 0xFFFFFFFFLL; break;
    case TAG_NAME: msg_field::text(pe, r.name, sizeof r.name); break;
    case TAG_OVERRIDE_XY: pe->next(), pe->next(); break;
    case TAG_REMOVE: r.remove = true; break;
    default: break;
  }
}

// Tagged values up to the next record or the end of the packet, each whole: the dispatch checked
// the snapshot's shape.
void read_values(packet_explorer* pe, entity_record& r) {
  while (!record_ends(pe)) read_value(pe, tag_number(pe->next()), r);
}

void apply(int id, const entity_record& r) {
  entity* e = get_entity(id);
  if (!e) {
    if (r.product < 0) return;
    e = add_entity_from_server(id, r.product, r.name, r.x, r.y).get();
    if (r.dir >= nvn_dir::UP && r.dir <= nvn_dir::RIGHT) e->set_dir(nvn_dir(static_cast<char>(r.dir)));
  }
  e->ping();
  if (e->_mask[2] & entity::M2_HELD) return;
  const bool placed_here = e->_mask[2] & placed_by_client;
  if (r.product >= 0) e->set_product(r.product);
  if (r.wear != -1) e->set_wear(static_cast<char>(r.wear));
  if (r.colors[0] != 0 || r.colors[1] != 0) e->set_color(r.colors);
  if (r.opr != -1) e->set_opr(static_cast<char>(r.opr));
  // A placing from outside the walk: it ends the step under way, which would otherwise hold him to
  // its own line and end. A record may carry x or y alone; the other stays.
  if ((r.x != -1 || r.y != -1) && !placed_here) {
    const int x = r.x != -1 ? clamp_position(r.x) : e->_target_rect._x;
    const int y = r.y != -1 ? clamp_position(r.y) : e->_target_rect._y;
    e->place_at(x, y);
  }
  if (r.dir != 255 && !placed_here) e->set_svr_dir(nvn_dir(static_cast<char>(r.dir)));
  if (r.mask != 255) e->set_comm_mask(static_cast<char>(r.mask));
  if (r.friend_code >= 0) e->set_friend_code(static_cast<int>(r.friend_code));
  if (r.name[0]) e->set_name(r.name);
  if (r.expr != -1) e->set_expr(static_cast<char>(r.expr), 120);
  if (r.product >= 0) e->set_color(r.colors);
  if (r.remove) erase_entity(id);
}

entity* reported_entity() {
  if (phaser._entity) return phaser._entity.get();
  return local_player_entity();
}

}  // namespace

void parse_entity_packet(packet_explorer* pe) {
  if (!world) return;
  const int count = static_cast<signed char>(msg_field::byte(pe));
  world->unping();
  for (int i = 0; i < count; ++i) {
    // Cut short, or a record not opened by its tag: what came is applied, nothing removed, and the
    // packet ends here, so that an id's bytes are never walked as a message.
    if (!is_record_tag(pe->read())) return drop_rest(pe);
    pe->next();
    const int id = msg_field::i32(pe);
    entity_record r;
    if (record_ends(pe)) {
      if (entity* e = get_entity(id)) e->ping();
      continue;
    }
    read_values(pe, r);
    apply(id, r);
  }
  world->remove_unpinged();
  drop_rest(pe);
}

void unpack_set_entity_xy(packet_explorer* pe) {
  const int x = msg_field::i32(pe);
  const int y = msg_field::i32(pe);
  entity* own = local_player_entity();
  if (!own || core_controller_running() || (own->_mask[2] & entity::M2_HELD)) return;
  own->place_at(clamp_position(x), clamp_position(y));
}

void unpack_map(packet_explorer* pe) {
  const char channel = static_cast<char>(msg_field::byte(pe));
  const int id = msg_field::i32(pe);
  if (!shared::get_map(id)) {
    log_input_warning(STREAM_SOCKET, 4, 5, "unpack_map: no map profile for level %i\n", id);
    return;
  }
  cache._ch = channel;
  if (!world) return;
  // What held him stays with the level he leaves.
  if (entity* own = local_player_entity()) end_hold(*own);
  world->_entities.clear();
  // The cannon balls belong to the level whose own ball started them; the next level's ball, if it
  // has one, starts them again.
  world->_cannon_ball = false;
  if (core_controller) core_controller->_entity_controller.clear();
  world->_remote_level = id;
  world->_block_entryway = true;
  forget_last_invitation();
  order_level(level_order::of_level(id));
}

bool player_has_entity() { return reported_entity() != nullptr; }

void make_entity_udp_packet(char* dst) {
  const entity* e = reported_entity();
  const c2val_p cid(static_cast<long long>(cache._cid));
  const c2val x(static_cast<unsigned short>(e ? e->_target_rect._x : 0));
  const c2val y(static_cast<unsigned short>(e ? e->_target_rect._y : 0));
  dst[0] = static_cast<char>(cid._c[0]._c[0]);
  dst[1] = static_cast<char>(cid._c[0]._c[1]);
  dst[2] = static_cast<char>(cid._c[1]._c[0]);
  dst[3] = static_cast<char>(cid._c[1]._c[1]);
  dst[4] = e ? e->_expr : 0;
  dst[5] = e ? e->_dir.get_char() : 0;
  dst[6] = static_cast<char>(x._c[0]);
  dst[7] = static_cast<char>(x._c[1]);
  dst[8] = static_cast<char>(y._c[0]);
  dst[9] = static_cast<char>(y._c[1]);
}

void udp_event_loop(char* data, int size) {
  log_app_event(TRACE, STREAM_SOCKET, 4, 0, "Parsing message from stream socket...\n");
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, data, size);
  for (int i = 0; i < count; ++i) {
    const char* f = fields[i];
    if (fragment_len(f) != udp_record_size) continue;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(f);
    entity* e = get_entity(static_cast<long long>(c2val_p(b).get_value()));
    if (!e || (e->_mask[2] & entity::M2_HELD) || e->_prod == entryway_product) continue;
    if (b[4] <= nvn_dir::RIGHT) e->update_dir(nvn_dir(static_cast<char>(b[4])));
    e->set_dest_coord(c2val(b[5], b[6]).get_value(), c2val(b[7], b[8]).get_value());
  }
  free_packet(fields, count);
  log_app_event(TRACE, STREAM_SOCKET, 4, 1, "Parsed message from socket.\n");
}

void connect_udp_position_hooks() {
  sock_hooks.player_has_entity = player_has_entity;
  sock_hooks.make_entity_udp_packet = make_entity_udp_packet;
  sock_hooks.udp_event_loop = udp_event_loop;
}
