/*
 * Replaces held attachments, dropping the old one before its slot is overwritten.
 */
#include "game/post_fx_controller.h"

void post_fx_controller::replace(attachment& slot, attachment a) {
  slot.drop();
  slot = a;
}

void post_fx_controller::clear() {
  replace(_effect, attachment());
  replace(_animation, attachment());
}
