#include "game/messages/housing_messages.h"

#include <utility>

#include "game/events/core_controller.h"
#include "game/gui_hooks.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/messages/interface_messages.h"
#include "game/net/message_fields.h"
#include "game/world/world.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/fault_log.h"

void unpack_init_housing(packet_explorer* pe) {
  const char* field = pe->next();
  // Before the first level the player stands on a screen the room does not replace (the log-in
  // screen, the show, the title); once CONTINUE holds the loading screen for the first level, the
  // room may be that level.
  if (!world || (!world->_map && !gui_hooks.loading_held())) {
    log_input_warning(STREAM_SOCKET, 9, 6, "(unpack_init_housing) no world is loaded; the room is ignored.\n");
    return;
  }
  if (world->_map) world->_map->_id = 0;
  housing_data = parse_housing_level_str(field, fragment_len(field));
  forget_last_invitation();
  order_level(level_order::of_room());
}

namespace {

// The field of the packet's last furniture list, null when it has none.
const char* last_list = nullptr;

}  // namespace

void unpack_housing_items(packet_explorer* pe) {
  last_list = pe->next();
}

void forget_last_furniture_list() { last_list = nullptr; }

void build_last_furniture_list() {
  if (!last_list) return;
  const char* field = std::exchange(last_list, nullptr);
  const std::vector<housing_item> records = parse_housing_objects_str(field, fragment_len(field));
  using nvl::coord;
  housing_items.clear();
  housing_items.reserve(records.size());
  for (const housing_item& r : records) {
    const __nvn_rect<int>& b = r._bounds;
    housing_item& item = housing_items.emplace_back(r._temp_id, r._id, r._equipped, coord::div8_round(b._x),
                                                    coord::div8_round(b._y), coord::div8_round(b._w),
                                                    coord::div8_round(b._h));
    item._variation = r._variation;
    item.update_variations();
  }
  if (housing) housing->refresh_interface_icons();
  meta.create_entryway();
}
