#include "game/post_fx_controller.h"

void post_fx_controller::replace(attachment& slot, attachment a) {
  if (slot._p && slot._release) slot._release(slot._p);
  slot = a;
}

void post_fx_controller::clear() {
  replace(_effect, attachment());
  replace(_animation, attachment());
}
