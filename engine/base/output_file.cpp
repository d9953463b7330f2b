#include "engine/base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile OpenOutputFile(const std::filesystem::path& file, std::string& error) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    const int cause = errno;
    struct stat info {};
    // Without O_NONBLOCK this is where open() would wait for a reader
    const bool readerlessPipe =
        cause == ENXIO && ::stat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    error = readerlessPipe ? "it is a pipe with no reader" : std::strerror(cause);
    return nullptr;
  }
  // Only the open must not wait: writes to a pipe wait for its reader as usual
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* stream = nullptr;
  if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) stream = ::fdopen(fd, "w");
  if (!stream) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return OutputFile(stream);
}

bool CloseOutputFile(OutputFile& file, std::string& error) {
  if (!file) return true;
  const bool flushed = std::fflush(file.get()) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (flushed && closed) return true;
  error = std::strerror(flushed ? errno : flushError);
  return false;
}

}  // namespace engine
