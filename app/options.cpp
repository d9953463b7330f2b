/*
 * Binds each command line option to a field of Options, lets the CLI library parse and validate
 * the arguments, and fills in the data folder afterwards. ParseOptions returns the options to run
 * with, or nothing together with an exit code when help was shown or an argument was bad.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace app {

// A variable that is set but empty counts as unset. With only HOME=/home/user the result is
// /home/user/.local/share/crew-escape; with neither variable it is a folder under the current
// directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "crew-escape";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "crew-escape";
  }
  return std::filesystem::current_path() / "crew-escape-data";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode) {
  Options options;
  // Set before the options are declared, because the help text below shows it as the default and
  // parsing overwrites it only when --content-dir is given.
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  CLI::App cli{"Crew Escape: steer the crowd, recruit crewmates, escape in the spaceship."};
  cli.add_flag("--headless", options.headless,
               "Run without a window, on a fixed time step, as fast as possible");
  // default_str only sets what the help shows. The field stays empty until the fallback after
  // parsing.
  cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress")
      ->default_str(DefaultDataDir().string());
  cli.add_option("--content-dir", options.contentDir, "Folder of the game's content")
      ->check(CLI::ExistingDirectory)
      ->default_str(options.contentDir.string());
  // The range applies to a value that is given, so 0, the field's default for no limit, cannot be
  // asked for.
  cli.add_option("--frames", options.frames, "Quit after this many frames")
      ->check(CLI::Range(1LL, kMaxFrames));
  // An empty string accepts the value; other text is the error. The whole argument must be used
  // up: "12" passes, "12a" stops at the a, "0" is below 1, and a number too big for int sets the
  // error code.
  const CLI::Validator levelNumber(
      [](std::string& text) -> std::string {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value >= 1) return {};
        return "the level is a whole number from 1 up, got '" + text + "'";
      },
      "N");
  cli.add_option("--level", options.level, "Play this level number")->check(levelNumber);
  cli.add_option("--events", options.eventsFile, "Write game events to FILE, one JSON line each");
  cli.add_option("--script", options.scriptFile, "Play the input script FILE")
      ->check(CLI::ExistingFile);
  cli.add_option("--record", options.recordFile,
                 "Write the player's inputs to FILE as a script that --script plays back");
  cli.add_option("--screenshot", options.screenshotFile,
                 "Save the last frame as a PNG image FILE (needs a window)");
  cli.add_option("--dump-state", options.dumpStateFile,
                 "Write the level's state to FILE as JSON when the game ends");
  // Kept so that --check-level can exclude it; giving both is a parse error.
  CLI::Option* levelFile =
      cli.add_option("--level-file", options.levelFile,
                     "Play the level template FILE in place of the game's levels");
  cli.add_option("--check-level", options.checkLevelFile,
                 "Report the problems of the level template FILE without playing it")
      ->excludes(levelFile);
  const std::map<std::string, engine::LogLevel> levels{{"info", engine::LogLevel::Info},
                                                       {"warning", engine::LogLevel::Warning},
                                                       {"error", engine::LogLevel::Error}};
  // Turns the word into the enum value, in any letter case, and rejects words that are not in the
  // map.
  cli.add_option("--log-level", options.logLevel, "Lowest level shown: info, warning or error")
      ->transform(CLI::CheckedTransformer(levels, CLI::ignore_case));
  cli.add_flag("--stats", options.stats, "Print frame statistics when the game ends");
  cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--remote-config", options.remoteConfigUrl,
                 "Fetch the remote configuration from URL (http://, https:// or file://)");
  cli.add_option("--analytics-url", options.analyticsUrl,
                 "Send analytics batches to the collector at URL");
  cli.add_flag("--no-analytics", options.noAnalytics, "Record and send no analytics this run");
  cli.add_flag("--debug", options.debug, "Open the debug level panel at start (F1 toggles it)");
  try {
    // The options hold references to the fields of `options`, so parsing writes straight into it.
    cli.parse(argc, argv);
  } catch (const CLI::Success& help) {
    // Help arrives as an exception too. Success derives from ParseError, so it has to be caught
    // first or --help would be reported as a bad command line. exit prints the help and gives code
    // 0.
    exitCode = cli.exit(help);
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    // One line and one exit code whatever the library's own would be
    std::string message = error.what();
    // Some of the library's messages span several lines; joining them keeps the report to one.
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::fprintf(stderr, "crew-escape: %s (see --help)\n", message.c_str());
    exitCode = kBadCommandLine;
    return std::nullopt;
  }
  // Also covers a --data-dir given as an empty string.
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  return options;
}

}  // namespace app
