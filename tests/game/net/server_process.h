#pragma once

#include <optional>
#include <string>

// The test server (tests/server/server.py) running one scenario for one connection on 127.0.0.1,
// with ephemeral ports. Its output is followed without blocking, so a test can keep running frames
// while it waits for a line. It ends by itself after its time is up; this object stops it sooner.
class server_process {
 public:
  // options: further command-line options of the server, as one text.
  server_process(const std::string& scenario, int seconds, const std::string& options = "");
  ~server_process();
  server_process(const server_process&) = delete;
  server_process& operator=(const server_process&) = delete;

  bool started() const { return !_tcp_port.empty(); }
  const std::string& tcp_port() const { return _tcp_port; }
  const std::string& udp_port() const { return _udp_port; }

  // The rest of the first output line starting with prefix, if one has come.
  std::optional<std::string> line(const std::string& prefix) const;
  // The server's exit code, waiting for it up to timeout_ms; -1 when it has not ended by then.
  int exit_code(int timeout_ms);
  std::string output() const;

 private:
  std::string _out_path;
  std::string _pid;
  std::string _tcp_port;
  std::string _udp_port;
};
