#include "game/net/exchange.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/net/udp_socket.h"
#include "norvane/os/fault_log.h"
#include "os/clock.h"

int tick_tcp = 0;
int tick_udp = 0;

namespace {

constexpr char client_version[] = "2411";
constexpr int TCP_EVERY = 9;  // an exchange once more than eight frames have passed
constexpr int UDP_EVERY = 3;

void trace(int count, const char* text) { log_app_event(TRACE, API, 6, count, text); }

// Where each queued message begins, ascending: appending a keyword to the queue marks its offset. A
// mark at or past a new one is left from a queue since emptied. Marks are distinct offsets of
// four-byte keyword fields, so there are never more than a queue holds keywords.
std::vector<int> message_marks;

void mark_message(int at) {
  while (!message_marks.empty() && message_marks.back() >= at) message_marks.pop_back();
  message_marks.push_back(at);
}

// Where the first answer's share of an over-full queue ends: before the first message that does not
// fit whole, or, when even the first message is larger than an answer, before its first field that
// does not fit. Only a marked field begins a message: a value may look like a keyword.
int share_end(const nvn_packet& q, int budget) {
  int message_start = 0;
  size_t mark = 0;
  for (int off = 0; off < q._len;) {
    while (mark < message_marks.size() && message_marks[mark] < off) ++mark;
    if (mark < message_marks.size() && message_marks[mark] == off) message_start = off;
    int end = off + 1 + static_cast<unsigned char>(q._str[off]);
    if (end > budget) return message_start > 0 ? message_start : off;
    off = end;
  }
  return q._len;
}

// The marks of what stays queued once the first cut bytes have left.
void drop_marks(int cut) {
  message_marks.erase(message_marks.begin(), std::lower_bound(message_marks.begin(), message_marks.end(), cut));
  for (int& m : message_marks) m -= cut;
}

// Frames since the previous call: the loop's own count, or the frames of time at 60 a second when
// more have passed, so that a slow frame spends as much of the silence allowance as it took. Time
// short of a whole frame carries over; frames counted ahead of time are not owed back.
struct frame_clock {
  long long last_ns = 0;
  long long carry = 0;  // nanoseconds times 60 not yet counted as a frame

  int elapsed(int delta_frames) {
    constexpr long long FRAME = 1000000000;  // one frame in nanoseconds times 60
    long long now = os::monotonic_ns();
    if (last_ns != 0) carry += (now - last_ns) * 60;
    last_ns = now;
    long long frames = std::max<long long>(delta_frames, carry / FRAME);
    carry = std::max(0LL, carry - frames * FRAME);
    return static_cast<int>(std::min<long long>(frames, tcp_socket::START_STRENGTH));
  }
  void restart() { *this = frame_clock{}; }
};

frame_clock silence_clock;

const char* server_address() { return cache._server_addr; }
const char* tcp_port() { return cache._tcp_port; }
const char* udp_port() { return cache._udp_port; }
unsigned int connection_id() { return cache._cid; }

}  // namespace

nvn_packet& outgoing_packet() { return cache._data._packet; }

nvn_packet& operator+=(nvn_packet& packet, const netmsg_keyword& keyword) {
  const char bytes[3] = {keyword.group, keyword.number, keyword.zero};
  const int at = packet._len;
  packet.begin_message();
  packet.append_str(bytes, 3);
  if (&packet == &outgoing_packet() && packet._len > at) mark_message(at);
  return packet;
}

int answer_frame_size() {
  static nvn_packet probe;
  probe.clear();
  probe += connection_id();
  write_packets(probe);
  return probe._len;
}

int answer_queue_budget() { return NVN_PACKET_CAPACITY - answer_frame_size(); }

nvn_packet& answer_queue() {
  nvn_packet& q = outgoing_packet();
  int budget = answer_queue_budget();
  if (q._len <= budget) return q;
  static nvn_packet share;
  int cut = share_end(q, budget);
  share.clear();
  std::memcpy(share._str, q._str, cut);
  share._len = cut;
  q.drop_front(cut);
  drop_marks(cut);
  log_app_event(TRACE, STREAM_SOCKET, 2, 7, "Queued messages held for the next answer (%i bytes)\n", q._len);
  return share;
}

void poll_network(tcp_socket_manager& tcp, udp_socket_manager& udp, int delta_frames) {
  tick_tcp += delta_frames;
  tick_udp += delta_frames;

  trace(0, "Checking TCP connection status; attempting to reconnect if necessary\n");
  if (!tcp.get_connected() && tcp.create_listen_sock()) {
    tcp.connected(1);
    trace(1, "Successfully established a new TCP connection\n");
  }
  trace(2, "Checking UDP connection status; attempting to reconnect if necessary\n");
  if (!udp.get_connected() && udp.create_listen_sock()) {
    udp.connected(1);
    trace(3, "Successfully established a new UDP connection\n");
  }

  // The silence allowance counts from the connection on: a client that waited long for its server
  // must not drop the connection the moment it is made.
  trace(4, "Updating connection strength for active network connections\n");
  if (tcp.get_connected())
    tcp.update_connection_stength(silence_clock.elapsed(delta_frames));
  else
    silence_clock.restart();

  trace(5, "Checking TCP connection; sending tick update\n");
  if (tcp.get_connected() && tick_tcp >= TCP_EVERY) {
    trace(6, "Handling TCP socket communication\n");
    if (tcp.handle_sock_communication())
      tick_tcp = 0;
    else
      trace(7, "TCP socket communication failed\n");
  }

  trace(8, "Checking UDP connection; sending tick update\n");
  if (udp.get_connected() && tick_udp >= UDP_EVERY) {
    tick_udp -= UDP_EVERY;
    trace(9, "Handling UDP socket communication\n");
    if (!udp.handle_sock_communication()) {
      trace(10, "UDP socket communication failed\n");
      udp.connected(udp.create_listen_sock());
    }
  } else {
    trace(11, "Listening for incoming UDP socket data\n");
    udp.listen();
  }
}

void write_packets(nvn_packet& answer) {
  if (!cache._logged_in) send_login(answer);
}

void send_login(nvn_packet& answer) {
  answer += NETMSG_I_FILE_VERSION;
  answer += client_version;
}

void connect_exchange_hooks() {
  sock_hooks.server_address = server_address;
  sock_hooks.tcp_port = tcp_port;
  sock_hooks.udp_port = udp_port;
  sock_hooks.connection_id = connection_id;
  sock_hooks.outgoing_packet = answer_queue;
  sock_hooks.write_packets = write_packets;
}
