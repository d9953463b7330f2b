// The --script language: one command a line that drives the game like a player would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand {
  enum class Kind { Wait, Pause, Resume, Quit } kind;
  double seconds = 0;
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when the script is good
};

// Stops at the first error, reported as "fileName:line: message", and then returns no commands
ScriptParseResult ParseScript(std::string_view text, std::string_view fileName);
ScriptParseResult LoadScript(const std::filesystem::path& file);

}  // namespace app
