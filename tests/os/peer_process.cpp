/*
 * Starts the Python peer through the shell and follows it by reading a temporary file that takes
 * its output. The constructor waits for the PORT line, so a port of 0 tells the caller that
 * start-up failed. Later waits read the whole file again and continue after the last matched line.
 */
#include "peer_process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> read_lines(const std::string& path) {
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

std::string unique_stem() {
  std::random_device rd;
  std::ostringstream s;
  s << (std::filesystem::temp_directory_path() / "glimmerkin_peer_").string() << rd() << '_' << rd();
  return s.str();
}

}  // namespace

peer_process::peer_process(const std::string& args) {
  std::string stem = unique_stem();
  _out_path = stem + ".out";
  std::string pid_path = stem + ".pid";
  // The shell puts the peer in the background and exits after writing its process id, so the id
  // can be read at once. The status checked is that of echo and does not show whether Python
  // started.
  std::string cmd = "python3 '" GLIMMERKIN_SOURCE_DIR "/tests/server/peer.py' " + args + " > '" +
                    _out_path + "' 2>&1 & echo $! > '" + pid_path + "'";
  if (std::system(cmd.c_str()) != 0) return;
  std::ifstream(pid_path) >> _pid;
  std::filesystem::remove(pid_path);
  if (auto port = wait_for("PORT ", 10000)) _port = std::atoi(port->c_str());
}

peer_process::~peer_process() {
  if (!_pid.empty()) std::system(("kill " + _pid + " 2>/dev/null").c_str());
  std::filesystem::remove(_out_path);
}

// _next_line moves only on a match: after a timeout, the lines passed over can still match another
// prefix. The file is read at least once, even with a timeout of 0.
std::optional<std::string> peer_process::wait_for(const std::string& prefix, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    std::vector<std::string> lines = read_lines(_out_path);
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

std::string peer_process::transcript() const {
  std::string all;
  for (const std::string& line : read_lines(_out_path)) all += line + "\n";
  return all;
}

int open_descriptor_count() {
  int n = 0;
  // The iterator's own descriptor is counted too, so compare two counts instead of relying on one.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::string hex(const char* p, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) {
    // Where char is signed, a byte such as 0xAB would be negative and give a wrong index.
    unsigned char b = static_cast<unsigned char>(p[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}
