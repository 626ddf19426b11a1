#pragma once

#include "norvane/core/packet.h"

struct tcp_socket_manager;
struct udp_socket_manager;

// The client's side of the lock-step exchange with the server. Once a frame poll_network connects
// what is not connected, runs a TCP exchange when more than eight frames have passed since the last
// one completed (every frame after a miss) and a UDP exchange every third frame, listening for one
// datagram on the frames between.

// Frames since the last completed TCP exchange, and the UDP remainder.
extern int tick_tcp;
extern int tick_udp;

// The outgoing queue, the settings record's _data._packet: whatever the client wants to tell the
// server is appended here as a keyword and its value fields, and leaves with the next answer.
nvn_packet& outgoing_packet();

// What an answer adds around its share of the queue: the connection id field and whatever
// write_packets appends in the current log-in state, measured by encoding them.
int answer_frame_size();
// The most queued bytes one answer can carry and stay within a packet.
int answer_queue_budget();

// The share of the queue that goes with the answer being built: the whole queue when it fits the
// budget, otherwise its leading whole messages, which leave the queue.
nvn_packet& answer_queue();

void poll_network(tcp_socket_manager& tcp, udp_socket_manager& udp, int delta_frames);

// The last step before an answer is sent: the version message until the log-in is confirmed.
void write_packets(nvn_packet& answer);
void send_login(nvn_packet& answer);

// Points the client sockets at the settings record (server, ports, connection id) and the outgoing
// queue. What they receive goes to the table the messages room connects (connect_receive_hooks).
void connect_exchange_hooks();
