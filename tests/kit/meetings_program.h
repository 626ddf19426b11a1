#pragma once
// The program of the meetings table and its flood, started once for the test program over the
// builder's content, and forked copies of it: a row or a flood enters where it starts once, and each
// cell or seed runs in a copy of that copy, so one's fault does not spill into the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/kit/meetings_kit.h"
#include "tests/tools/content_builder/built_content.h"

namespace meetings_kit {

// The running test's own program folder, over a copy of the shared content (the program writes its
// settings and logs beside it); empty when there is none.
inline std::string own_program_folder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string folder = std::string(GLIMMERKIN_BINARY_DIR "/content_builder_test/") + test->test_suite_name() +
                             "." + test->name() + "/";
  return built_content::copy_into(folder) ? folder : std::string();
}

// The program, started once for the test program; whether it stands.
inline bool program_started() {
  static const bool ok = [] {
    const std::string folder = own_program_folder();
    return !folder.empty() && start_program(folder, GLIMMERKIN_SOURCE_DIR "/config/");
  }();
  return ok;
}

// Runs body in a forked copy of the program: the bytes it handed back, then a line saying how the
// copy ended if not plainly.
inline std::string bytes_of_copy(const std::function<std::string()>& body) {
  std::fflush(stdout);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe\n";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    alarm(300);  // a copy that hangs ends, and says so
    const std::string out = body();
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = write(pipe_ends[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += WIFSIGNALED(status) ? "the program ended on signal " + std::to_string(WTERMSIG(status)) + "\n"
                                : "the program exited with " + std::to_string(WEXITSTATUS(status)) + "\n";
  return text;
}

// Runs body in a forked copy of the program; the lines it wrote, then how the copy ended if not
// plainly.
inline std::vector<std::string> in_copy(const std::function<std::vector<std::string>()>& body) {
  const std::string text = bytes_of_copy([&] {
    std::string out;
    for (const std::string& f : body()) out += f + '\n';
    return out;
  });
  std::vector<std::string> found;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    found.push_back(text.substr(at, end - at));
  return found;
}

}  // namespace meetings_kit
