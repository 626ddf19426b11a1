#pragma once

#include <optional>
#include <string>

// Runs tests/server/peer.py in the background and follows its output. Every wait is bounded; the
// peer is stopped when this object goes away (and ends by itself after its own deadline).
class peer_process {
 public:
  explicit peer_process(const std::string& args);
  ~peer_process();
  peer_process(const peer_process&) = delete;
  peer_process& operator=(const peer_process&) = delete;

  // The peer's port, or 0 when it did not start.
  int port() const { return _port; }
  std::string port_text() const { return std::to_string(_port); }

  // The next output line starting with prefix (earlier lines are passed over), without the
  // prefix; nothing when none came within timeout_ms.
  std::optional<std::string> wait_for(const std::string& prefix, int timeout_ms = 5000);
  // All output so far, for failure messages.
  std::string transcript() const;

 private:
  std::string _out_path;
  std::string _pid;
  size_t _next_line = 0;
  int _port = 0;
};

// Open descriptors of this process.
int open_descriptor_count();

// Bytes as lower-case hexadecimal, the way the peer prints them.
std::string hex(const char* p, int n);
