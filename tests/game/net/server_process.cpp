#include "tests/game/net/server_process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

std::string temp_stem() {
  std::random_device rd;
  std::ostringstream s;
  s << (std::filesystem::temp_directory_path() / "glimmerkin_server_").string() << rd() << '_' << rd();
  return s.str();
}

template <typename F>
bool poll_for(int timeout_ms, F ready) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

server_process::server_process(const std::string& scenario, int seconds, const std::string& options) {
  std::string stem = temp_stem();
  _out_path = stem + ".out";
  std::string pid_path = stem + ".pid";
  // The subshell reports the server's exit code as its last line.
  std::string cmd = "( '" GLIMMERKIN_PYTHON "' -u '" GLIMMERKIN_SOURCE_DIR "/tests/server/server.py' --tcp-port 0 --udp-port 0 --once"
                    " --scenario " + scenario + " --seconds " + std::to_string(seconds) + " " + options + " & echo $! > '" +
                    pid_path + "'; wait $!; echo \"exit $?\" ) > '" + _out_path + "' 2>&1 &";
  if (std::system(cmd.c_str()) != 0) return;
  // The waits are generous: the unit tests run at the lowest priority beside the whole suite, and a
  // loaded machine has taken over ten seconds to start the interpreter and print the ports.
  poll_for(30000, [&] { return std::filesystem::exists(pid_path) && std::filesystem::file_size(pid_path) > 0; });
  std::ifstream(pid_path) >> _pid;
  std::filesystem::remove(pid_path);
  std::optional<std::string> ports;
  poll_for(60000, [&] { return (ports = line("tcp ")).has_value() || line("exit ").has_value(); });
  if (!ports) return;
  std::istringstream words(*ports);
  std::string udp_word;
  words >> _tcp_port >> udp_word >> _udp_port;
}

server_process::~server_process() {
  if (!_pid.empty() && exit_code(0) < 0) std::system(("kill " + _pid + " 2>/dev/null").c_str());
  exit_code(2000);
  std::filesystem::remove(_out_path);
}

std::optional<std::string> server_process::line(const std::string& prefix) const {
  std::ifstream in(_out_path);
  std::string text;
  // A line still being written has no newline yet; it counts once complete.
  while (std::getline(in, text) && !in.eof())
    if (text.rfind(prefix, 0) == 0) return text.substr(prefix.size());
  return std::nullopt;
}

int server_process::exit_code(int timeout_ms) {
  std::optional<std::string> code;
  poll_for(timeout_ms, [&] { return (code = line("exit ")).has_value(); });
  return code ? std::atoi(code->c_str()) : -1;
}

std::string server_process::output() const {
  std::ifstream in(_out_path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}
