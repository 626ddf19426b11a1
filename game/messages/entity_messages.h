#pragma once

struct packet_explorer;

// The entities around the player as the server reports them: the entity snapshot (2,1), the
// override of the player's own position (2,20), the map change (11,1), and the position datagrams
// over UDP in both directions.

void parse_entity_packet(packet_explorer* pe);
void unpack_set_entity_xy(packet_explorer* pe);
void unpack_map(packet_explorer* pe);

// Whether there is an entity whose position the client reports: the snapshot's copy or the
// player's own.
bool player_has_entity();
// The 10-byte own position datagram: connection id, expression, direction, x and y.
void make_entity_udp_packet(char* dst);
// Applies one received datagram of 9-byte position records; a record of another length is skipped.
void udp_event_loop(char* data, int size);

// The UDP exchange's datagram hooks on the functions above.
void connect_udp_position_hooks();
