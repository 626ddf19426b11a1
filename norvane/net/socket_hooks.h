#pragma once

struct nvn_packet;

// What the client sockets need from the layers above them: the server endpoint and connection
// record of the settings, the message dispatcher, the termination screen, the player's entity and
// the position datagrams. Start-up fills these; the defaults keep the sockets inert
// (no endpoint, nothing dispatched, no player entity).
struct socket_hooks {
  const char* (*server_address)();
  const char* (*tcp_port)();
  const char* (*udp_port)();
  unsigned int (*connection_id)();
  nvn_packet& (*outgoing_packet)();
  // The description of the last socket error put into a format holding one "%s".
  const char* (*sock_err)(const char* format);

  void (*init_dataset_ptrs)();
  void (*handle_packets)(char** fragments, int count);
  void (*write_packets)(nvn_packet& answer);
  // Shows the connection-error screen for the code and ends the program.
  void (*connection_termination_error)(unsigned char code);

  bool (*player_has_entity)();
  void (*make_entity_udp_packet)(char* dst);
  void (*udp_event_loop)(char* data, int size);
};

extern socket_hooks sock_hooks;
extern const socket_hooks default_socket_hooks;
