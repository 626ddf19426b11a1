#include "game/receive_table.h"

#include "game/netmsg.h"
#include "norvane/include/packet_explorer.h"
#include "norvane/os/fault_log.h"

receive_handler func_ptr[RECEIVE_GROUPS][RECEIVE_NUMBERS];

namespace {

struct receive_entry {
  const char* keyword;
  receive_handler handler;
};

// The received keywords with a handler; each handler's unit adds its line here. Every other keyword
// stays on the default handler.
const receive_entry received[] = {
    {NETMSG_I_ENTITY_DO_INSECT_NET, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_PLANT_SEED, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_PLUCK_FRUIT, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_CUT_WEED, cut_plant},
};

// The walk admits only keywords inside the table's range. An entry left empty (a walk before the
// table was built) counts as unhandled rather than a jump to nowhere.
void dispatch(int group, int number, packet_explorer* pe) {
  receive_handler handler = func_ptr[group][number];
  (handler ? handler : tcp_dispatch::nullfunc)(pe);
}

}  // namespace

void tcp_dispatch::init_dataset_ptrs() {
  for (auto& group : func_ptr)
    for (receive_handler& entry : group) entry = nullfunc;
  for (const receive_entry& e : received) func_ptr[int{e.keyword[0]}][int{e.keyword[1]}] = e.handler;
}

void tcp_dispatch::handle_packets(char** fields, int count) { walk_packet(fields, count, dispatch); }

void tcp_dispatch::nullfunc(packet_explorer*) { log_app_event(TRACE, STREAM_SOCKET, 4, 2, "Invalid packet!\n"); }

void cut_plant(packet_explorer*) {}
