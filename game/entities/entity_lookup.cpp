/*
 * Searches and edits the shared list of loaded entities, and applies commands to an entity named
 * by its temporary id. Single lookups give the first match in list order, so the order of
 * insertion decides between several entities of one product. Commands look the id up anew on each
 * call and keep no pointer. Those that take an entity over go through its holder, which may
 * refuse.
 */
#include "game/entities/entity_lookup.h"

#include <algorithm>
#include <cstdio>

#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_machine.h"
#include "game/world/event_player_hooks.h"
#include "norvane/core/nvl_coord.h"

namespace {

entity_list& listed() { return loaded_world_entities(); }

// The pointer is borrowed from the list: erasing the entity can leave it dangling, so look it up
// again after a change.
template <class Match>
entity* first_listed(Match match) {
  for (const std::shared_ptr<entity>& e : listed())
    if (match(*e)) return e.get();
  return nullptr;
}

// The copied shared pointers keep the found entities alive, so a caller may change the world's
// list while walking the result.
template <class Match>
entity_list every(const entity_list& list, Match match) {
  entity_list found;
  for (const std::shared_ptr<entity>& e : list)
    if (match(*e)) found.push_back(e);
  return found;
}

template <class Command>
void command(int temp_id, Command apply) {
  if (entity* e = get_entity(temp_id)) apply(*e);
}

bool mask_byte(int index, const char* command_name) {
  if (index >= 0 && index <= 4) return true;
  std::printf("ERROR\t%s: byte %d outside 0 to 4\n", command_name, index);
  return false;
}

}  // namespace

entity* get_entity(long long temp_id) {
  return first_listed([temp_id](const entity& e) { return e._usci == temp_id; });
}

entity* get_entity(int prod, int color) {
  return first_listed([=](const entity& e) { return e._prod == prod && e._sprite._swapped_colors[1] == color; });
}

// 0 means that no listed entity has the product.
int get_temp_id(int prod) {
  const entity* e = first_listed([prod](const entity& e) { return e._prod == prod; });
  return e ? e->_usci : 0;
}

entity* get_entity_prod(int prod) {
  if (prod == 0) return local_player_entity();
  return first_listed([prod](const entity& e) { return e._prod == prod; });
}

entity_list get_products(__nvn_rect<int> rect, int prod) {
  return every(listed(), [&](const entity& e) { return e._prod == prod && e.get_rect().collides(rect); });
}

entity_list get_products2(__nvn_rect<int> rect, int prod) {
  return every(snapshot_entities(), [&](const entity& e) { return e._prod == prod && e.get_rect().collides(rect); });
}

entity_list get_entity_collide(__nvn_rect<int> rect) {
  return every(listed(), [&](const entity& e) { return e.get_rect().collides(rect); });
}

entity_list get_entities_invade(__nvn_rect<int> rect) { return get_entity_collide(rect); }

entity* get_entity_mask_invade(const __nvn_rect<int>& rect, char index, char mask) {
  if (index < 0 || index > 4) return nullptr;
  // Through unsigned char a mask with its top bit set stays within 0 to 255 and can equal the
  // masked byte. A mask of 0 matches on the rectangle alone.
  const unsigned char bits = static_cast<unsigned char>(mask);
  return first_listed([&](const entity& e) { return (e._mask[int(index)] & bits) == bits && e.get_rect().collides(rect); });
}

int get_opr(const entity* e) {
  if (e->_opr >= 13 && e->_opr <= 15) return 13;
  if (e->_opr >= 22 && e->_opr <= 26) return 22;
  return e->_opr;
}

// Only 13 and 22 stand for their groups. With operation 14, asking for 13 or 14 is true; with
// operation 13, asking for 14 is false.
bool check_opr(const entity* e, int opr) {
  if (opr == 13 || opr == 22) return get_opr(e) == opr;
  return e->_opr == opr;
}

int get_color(const entity* e) {
  switch (e->_sprite._root_colors[1]) {
    case 2841: case 9080: return 10;
    case 11718: case 18078: case 21278: return 12;
    case 49640: case 62480: case 62561: case 62761: return 9;
    default: return 0;
  }
}

void safe_add_entity(std::shared_ptr<entity> e) {
  // Erasing first keeps the id unique. The by-value parameter keeps the entity alive if it was the
  // listed one, which then moves to the end of the list.
  erase_entity(e->_usci);
  listed().push_back(e);
  init_color(e.get());
  // While an order waits the figure came with it: the loaded map is not its level. It takes this
  // step on its own, at the order's change.
  if (event_player_hooks.order_waiting()) return;
  if (map* m = loaded_world_map()) e->update(m, 0);
}

void erase_entity(int temp_id) {
  std::erase_if(listed(), [temp_id](const std::shared_ptr<entity>& e) { return e->_usci == temp_id; });
}

void erase_products(int prod) {
  std::erase_if(listed(), [prod](const std::shared_ptr<entity>& e) { return e->_prod == prod; });
}

void set_entity_dir(int temp_id, nvn_dir dir) {
  command(temp_id, [dir](entity& e) { e.update_dir(dir); });
}

void set_entity_opr(int temp_id, char opr) {
  command(temp_id, [opr](entity& e) {
    e.set_opr(opr);
    // Starts what set_opr left in _opr, not the raw argument.
    e.start_opr(e._opr, e._dir);
  });
}

void set_entity_expr(int temp_id, char expr) {
  command(temp_id, [expr](entity& e) { e.set_expr(expr, 120); });
}

// Writes the byte directly, not as a holder's mark: bits that the current holder changed still
// return to their earlier values when its hold ends.
void set_entity_mask(int temp_id, int index, char mask) {
  if (!mask_byte(index, "set_entity_mask")) return;
  // Every byte written carries the local-override bit of byte 2.
  command(temp_id, [=](entity& e) { e._mask[index] = static_cast<unsigned char>(mask | 0x20); });
}

void set_entity_color(int temp_id, const unsigned short* colors) {
  command(temp_id, [colors](entity& e) { e.set_color(colors); });
}

void set_entity_master(int slave_id, int master_id) {
  entity* slave = get_entity(slave_id);
  entity* master = get_entity(master_id);
  // A refused take leaves the queued steps alone; once taken, the slave drops them.
  if (!slave || !master || !take_master(*slave, *master)) return;
  slave->_locomotion.clear();
}

// Only a master's hold is ended, but the steps are cleared and the position snapped to the grid
// whatever holds the entity.
void release_entity_slave(int temp_id) {
  command(temp_id, [](entity& e) {
    end_hold(e, holder::master);
    e._locomotion.clear();
    entity_to_grid(&e);
  });
}

void entity_level_up(int temp_id, int color) {
  command(temp_id, [color](entity& e) { e.start_zav_chip_transformation(static_cast<unsigned short>(color)); });
}

void entity_jump_ledge(int temp_id, nvn_dir) {
  command(temp_id, [](entity& e) { e.start_ledge_jump(); });
}

void entity_use_bug_net(int temp_id, nvn_dir) {
  command(temp_id, [](entity& e) { e.start_catching(); });
}

void entity_use_fishing_rod(int temp_id, nvn_dir) {
  command(temp_id, [](entity& e) { e.start_fishing(); });
}

void entity_propel(int temp_id, nvn_dir dir) {
  int code;
  switch (dir.get_char()) {
    case nvn_dir::UP: code = 14; break;
    case nvn_dir::DOWN: code = 15; break;
    default: return;
  }
  command(temp_id, [code](entity& e) { start_machine(loaded_world_map(), &e, code, 0, 0); });
}

void entity_to_grid(entity* e) {
  e->_target_rect._x = nvl::coord::round16(e->_target_rect._x);
  e->_target_rect._y = nvl::coord::round16(e->_target_rect._y);
}

// The 1 marks one full lap for the whirlpool's count: starting from left, the turns to up, right
// and down give 0 and the fourth, back to left, gives 1. A direction outside the four stays
// unchanged.
int rotate_clockwise(entity* e) {
  switch (e->_dir.get_char()) {
    case nvn_dir::UP: e->_dir = nvn_dir::RIGHT; return 0;
    case nvn_dir::RIGHT: e->_dir = nvn_dir::DOWN; return 0;
    case nvn_dir::DOWN: e->_dir = nvn_dir::LEFT; return 1;
    case nvn_dir::LEFT: e->_dir = nvn_dir::UP; return 0;
    default: return 0;
  }
}

int check_entity_machine(map* m, entity* e, entity* trap) {
  switch (trap->_prod) {
    case 30: case 62: case 65: case 66: case 71: case 72:
      // The trap's product doubles as the machine code. The answer can still be 0, when a keeping
      // holder refuses or a knock (71) finds no landing cell.
      return start_machine(m, e, trap->_prod, 0, 0) ? 1 : 0;
    default: return 0;
  }
}

// Timer and frame are reset together so that all listed entities restart their animations in step.
void senc_entity_animations() {
  for (const std::shared_ptr<entity>& e : listed()) {
    e->_anim_timer = 0;
    e->set_frame_index(0);
  }
}

void init_color(entity*) {}
