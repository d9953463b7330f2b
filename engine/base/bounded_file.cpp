#include "engine/base/bounded_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                            std::string& text) {
  text.clear();
  // Non-blocking: opening a FIFO with no writer would otherwise wait for one for ever
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file (a pipe, socket or device)";
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    return fmt::format("it is {} bytes, more than the {} allowed", info.st_size, maxBytes);
  }
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // A file that grows while it is read is cut at the size it had when opened
  while (done < text.size()) {
    const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::strerror(errno);
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  text.resize(done);
  return {};
}

}  // namespace engine
