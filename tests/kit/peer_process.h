#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
  // Lets the peer past its next "await" step.
  void go();

 private:
  std::string _out_path;
  std::string _go_path;
  std::string _pid;
  size_t _next_line = 0;
  int _port = 0;
};

namespace peer_detail {

inline std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  // A line still being written has no newline yet; it is read again once complete.
  while (std::getline(in, line)) {
    if (in.eof()) break;
    lines.push_back(line);
  }
  return lines;
}

inline std::string unique_stem() {
  std::random_device rd;
  std::ostringstream s;
  s << (std::filesystem::temp_directory_path() / "glimmerkin_peer_").string() << rd() << '_' << rd();
  return s.str();
}

}  // namespace peer_detail

inline peer_process::peer_process(const std::string& args) {
  std::string stem = peer_detail::unique_stem();
  _out_path = stem + ".out";
  _go_path = stem + ".go";
  std::string pid_path = stem + ".pid";
  std::string cmd = "GLIMMERKIN_PEER_GO='" + _go_path + "' '" GLIMMERKIN_PYTHON "' '" GLIMMERKIN_SOURCE_DIR
                    "/tests/server/peer.py' " + args + " > '" + _out_path + "' 2>&1 & echo $! > '" + pid_path + "'";
  if (std::system(cmd.c_str()) != 0) return;
  std::ifstream(pid_path) >> _pid;
  std::filesystem::remove(pid_path);
  // Generous, as the test server's wait: beside the whole suite a start has taken seconds.
  if (auto port = wait_for("PORT ", 60000)) _port = std::atoi(port->c_str());
}

inline peer_process::~peer_process() {
  if (!_pid.empty()) std::system(("kill " + _pid + " 2>/dev/null").c_str());
  std::filesystem::remove(_out_path);
  std::filesystem::remove(_go_path);
}

inline void peer_process::go() { std::ofstream(_go_path, std::ios::app) << "go\n"; }

inline std::optional<std::string> peer_process::wait_for(const std::string& prefix, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    std::vector<std::string> lines = peer_detail::read_lines(_out_path);
    for (size_t i = _next_line; i < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) {
        _next_line = i + 1;
        return lines[i].substr(prefix.size());
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

inline std::string peer_process::transcript() const {
  std::string all;
  for (const std::string& line : peer_detail::read_lines(_out_path)) all += line + "\n";
  return all;
}

// Open descriptors of this process.
inline int open_descriptor_count() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Bytes as lower-case hexadecimal, the way the peer prints them.
inline std::string hex(const char* p, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}
