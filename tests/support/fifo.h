// A named pipe with nothing at its other end, for tests of code that must not wait for one. If
// the code does wait, the far end opens after a while and lets it go on, so that such a test
// fails rather than hangs.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace test_support {

class Fifo {
 public:
  // Which end the rescue opens: the reader for code that writes, the writer for code that reads
  enum class Rescue { Reader, Writer };

  Fifo(std::filesystem::path path, Rescue rescue) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0600);
    thread_ = std::thread([this, rescue] { Watch(rescue); });
  }
  ~Fifo() {
    stop_ = true;
    thread_.join();
    std::filesystem::remove(path_);
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Whether the code waited for the far end and had to be let go on
  bool Rescued() const { return rescued_; }

 private:
  static constexpr auto kPatience = std::chrono::seconds(5);
  static constexpr auto kPoll = std::chrono::milliseconds(10);

  void Watch(Rescue rescue) {
    const auto due = std::chrono::steady_clock::now() + kPatience;
    while (!stop_ && std::chrono::steady_clock::now() < due) std::this_thread::sleep_for(kPoll);
    if (stop_) return;
    if (rescue == Rescue::Writer) {
      // Succeeds only once a reader waits in open(); closing at once gives it an empty file
      int fd = -1;
      while (!stop_ && (fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
        std::this_thread::sleep_for(kPoll);
      }
      rescued_ = fd >= 0;
      if (fd >= 0) ::close(fd);
      return;
    }
    // Kept open and drained until the test ends: a writer that outlives its reader gets SIGPIPE
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    char sink[4096];
    while (!stop_) {
      const ssize_t count = fd < 0 ? -1 : ::read(fd, sink, sizeof sink);
      rescued_ = rescued_ || count > 0;
      if (count <= 0) std::this_thread::sleep_for(kPoll);
    }
    if (fd >= 0) ::close(fd);
  }

  std::filesystem::path path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

}  // namespace test_support
