#pragma once

// The network's fault-log events. Modules: 5 stream socket (TCP and packets), 6 datagram socket.
enum net_module { NET_STREAM = 5, NET_DATAGRAM = 6 };
enum net_severity { NET_TRACE = 0, NET_WARNING = 1, NET_CRITICAL = 2 };

void net_log(int severity, int module, int no, int count, const char* text);

// Formats printf-style into a 200-byte description first (longer results are cut).
void net_logf(int severity, int module, int no, int count, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
