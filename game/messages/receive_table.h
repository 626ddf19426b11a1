#pragma once

#include <span>

#include "game/net/message_shape.h"
#include "game/net/netmsg.h"

struct packet_explorer;

// The receive table: one handler per keyword {group, number}, groups 0-17 and numbers 0-31. Filled
// once at start-up, read-only afterwards. A handler gets the reader placed just after its keyword and
// takes the value fields it needs from there.
using receive_handler = void (*)(packet_explorer*);

inline constexpr int RECEIVE_GROUPS = 18;
inline constexpr int RECEIVE_NUMBERS = 32;

extern receive_handler func_ptr[RECEIVE_GROUPS][RECEIVE_NUMBERS];

// What a message cut short, or with a field of another length, applies: nothing, or the entries of
// its list that came whole (its handler runs on them first). Either way the walk of its packet ends.
enum class on_cut : unsigned char { NOTHING, WHOLE_ENTRIES };
// What a message does while no session is open (before the log-in's acceptance, and between an
// authorization error or a log-out and the next acceptance): what belongs to a session is dropped
// with one line, not kept for the next.
enum class outside_session : unsigned char { APPLIES, DROPPED };

// One received keyword with a handler: what the ERROR line calls it, the shape its message is checked
// against before the handler runs, and its decisions: a cut, outside a session, and what it may open,
// hold or wait for, and whether it replaces the level.
struct receive_row {
  netmsg_keyword keyword;
  receive_handler handler;
  const char* name;
  std::span<const field_spec> shape;
  on_cut cut;
  outside_session outside;
  const char* decision;
};

// The rows of the receive table; every other keyword stays on the default handler.
std::span<const receive_row> receive_rows();

// Whether a field is a keyword of this table: three bytes, a group and number with a row and a zero,
// or for the bit and quick messages, which carry a code there, any third byte. The walk takes such a
// field for the next message, and a message's shape refuses it as a value; any other field is a
// value, skipped alone where the walk finds it.
bool is_table_keyword(const char* field);

struct tcp_dispatch {
  // Every entry on nullfunc, then the handlers of the received keywords.
  static void init_dataset_ptrs();
  // Walks the fields of one received packet and hands every message to its handler, the warnings
  // they cause reported once a kind (the fault log's input batch); then the last remembered hash
  // the packet carried is written.
  static void handle_packets(char** fields, int count);
  // The default handler: records "Invalid packet!" and reads nothing.
  static void nullfunc(packet_explorer*);
  // The session's end: what the packet being walked noted for after its walk is forgotten, and the
  // messages after the one that ended the session are dropped with one ERROR line.
  static void session_ended();
};

// Points the client sockets' receiving side at this table: the exchange below sends and knows no
// handler.
void connect_receive_hooks();

// (2,18): nothing to do and nothing to read.
void cut_plant(packet_explorer*);
