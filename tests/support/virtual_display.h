// A display for windowed tests: $DISPLAY when there is one, otherwise an Xvfb of the test's own
// with a 24-bit screen, which picks a free display number itself and is stopped at the end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

extern char** environ;

namespace test_support {

inline std::optional<std::filesystem::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// $DISPLAY when there is one; otherwise an Xvfb of our own, which picks a free display number
// itself and is stopped at the end
class VirtualDisplay {
 public:
  static std::unique_ptr<VirtualDisplay> Open(std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return std::make_unique<VirtualDisplay>(-1);
    auto xvfb = FindProgram("Xvfb");
    if (!xvfb) {
      whyNot =
          "no DISPLAY is set and Xvfb is not installed (apt-get install xvfb), so there "
          "is no display for a window";
      return nullptr;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
      whyNot = "cannot make a pipe to hear Xvfb's display number";
      return nullptr;
    }
    std::string fd = std::to_string(pipeEnds[1]);
    const char* arguments[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                               "540x960x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, xvfb->c_str(), &actions, nullptr,
                              const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
      ::close(pipeEnds[0]);
      whyNot = "cannot start Xvfb";
      return nullptr;
    }
    auto started = std::make_unique<VirtualDisplay>(pid);
    // Xvfb writes the display number once it accepts connections
    std::string number;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&ready, 1, 20000) > 0) {
      char buffer[16];
      ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
      if (count <= 0) break;
      number.append(buffer, static_cast<size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos) {
      whyNot = "Xvfb started but never reported a display";
      return nullptr;
    }
    number.pop_back();
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return started;
  }

  explicit VirtualDisplay(pid_t pid) : pid_(pid) {}
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    ::unsetenv("DISPLAY");
  }

 private:
  pid_t pid_;
};

}  // namespace test_support
