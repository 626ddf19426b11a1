#include "game/entities/entity_hold.h"

#include "game/entities/entity_lookup.h"
#include "game/entities/entity_machine.h"

bool take_hold(entity& e, holder by, bool keeps) {
  if (e._hold._keeps) return false;
  if (e._hold._by == by && by != holder::machine) return true;
  end_hold(e);
  e._hold._by = by;
  e._hold._keeps = keeps;
  return true;
}

bool take_master(entity& e, entity& master) {
  if (e._hold._by == holder::master && e.get_master() != &master) end_hold(e);
  if (!take_hold(e, holder::master)) return false;
  e._master = master.weak_from_this();
  return true;
}

void hold_mark(entity& e, int index, unsigned char bits, bool on) {
  hold_record& h = e._hold;
  const unsigned char fresh = bits & static_cast<unsigned char>(~h._changed[index]);
  h._before[index] = static_cast<unsigned char>((h._before[index] & ~fresh) | (e._mask[index] & fresh));
  h._changed[index] |= bits;
  e._mask[index] = static_cast<unsigned char>(on ? e._mask[index] | bits : e._mask[index] & ~bits);
}

void hold_swap(entity& e, int level) {
  if (!e._hold._swapped) {
    e._hold._swapped = true;
    e._hold._swap_before = e._sprite._swap_state;
  }
  e.color_swap(level);
}

void end_hold(entity& e) {
  // Taken off first: what the end runs below may ask for the holder again.
  const hold_record h = e._hold;
  e._hold = {};
  for (int i = 0; i < 5; ++i)
    e._mask[i] = static_cast<unsigned char>((e._mask[i] & ~h._changed[i]) | (h._before[i] & h._changed[i]));
  if (h._swapped) e.color_swap(h._swap_before);
  switch (h._by) {
    case holder::machine:
      // A motion cut short would leave him mid-flight, off the grid or in its operation for good.
      if (e._machine && e._machine->_running) e.clear_movement();
      e._machine.reset();
      break;
    case holder::sleep:
      // Up from the sheet's drawing; where he stands is the ender's.
      if (e._bed_sheet) e.anim._offset._y = -4;
      e._bed_sheet.reset();
      break;
    case holder::master:
      // The seat is the cart ride's: whatever ends the ride stands him up, as its own end does.
      if (e._opr == entity::OPR_CART_SEAT) e.start_run();
      e._master.reset();
      break;
    default: break;
  }
}

bool end_hold(entity& e, holder by) {
  if (e._hold._by != by) return false;
  end_hold(e);
  return true;
}

void hold_entity(int temp_id) {
  entity* e = get_entity(temp_id);
  if (e && take_hold(*e, holder::story)) hold_mark(*e, 2, entity::M2_HELD | entity::M2_STAND_IN, true);
}

void let_go_entity(int temp_id, holder by) {
  if (entity* e = get_entity(temp_id)) end_hold(*e, by);
}
