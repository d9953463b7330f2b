// Reads a whole text file given by a user or a designer without trusting it: only a regular file
// (a pipe, a device or a folder could block or never end), opened without blocking, and no larger
// than the caller allows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Empty on success with the file's bytes in `text`; otherwise why it cannot be read, as a
// phrase that completes "cannot read FILE: ..."
std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                            std::string& text);

}  // namespace engine
