// Opens a file that a user named for the game to write (the event log, a recording, the state
// dump) without waiting for it: opening a pipe that no program reads would otherwise block for
// ever, before the game could even see a quit.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct OutputFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, OutputFileCloser>;

// Created or truncated, for writing; null with `error` set when it cannot be opened, as a phrase
// that completes "cannot open FILE: ...". A pipe must have a reader already; writes then wait
// for it as they would on any pipe.
OutputFile OpenOutputFile(const std::filesystem::path& file, std::string& error);

// Writes out what is buffered and closes the file; false, with `error` set, when that fails (a
// full disk often shows only here)
bool CloseOutputFile(OutputFile& file, std::string& error);

}  // namespace engine
