// The command line of the game's executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace app {

struct Options {
  bool headless = false;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  // 0: run until the player, the script or a signal quits
  long long frames = 0;
  std::optional<int> level;
  std::filesystem::path eventsFile;
  std::filesystem::path scriptFile;
  // The player's inputs written as a script that plays the run back; empty for none
  std::filesystem::path recordFile;
  // Saved as PNG after the last frame; empty for none
  std::filesystem::path screenshotFile;
  // Written as JSON when the game ends; empty for none
  std::filesystem::path dumpStateFile;
  // A level template played in place of every level; empty to play the game's own
  std::filesystem::path levelFile;
  // A level template to check and report on instead of playing; empty to play
  std::filesystem::path checkLevelFile;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  bool stats = false;
  unsigned seed = 1;
  // In place of the content's ServicesConfig addresses when set
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> analyticsUrl;
  // Neither analytics nor the social SDK record or send anything this run
  bool noAnalytics = false;
  // The debug level panel is open from the start
  bool debug = false;
};

// The exit code of a bad option or value
inline constexpr int kBadCommandLine = 2;
// The most frames --frames may ask for: over 46 hours of game time
inline constexpr long long kMaxFrames = 10'000'000;

// Where progress lives when no --data-dir is given: $XDG_DATA_HOME/crew-escape, else
// ~/.local/share/crew-escape
std::filesystem::path DefaultDataDir();

// Nullopt when the program should exit with `exitCode` (help shown or bad arguments)
std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode);

}  // namespace app
