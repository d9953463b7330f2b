// crew-escape: the game's executable. SIGINT and SIGTERM quit the game the way closing the
// window does, so the player's progress is saved.
#include <signal.h>

#include <atomic>

#include "app/game_runner.h"
#include "app/level_check/check_level_command.h"
#include "app/options.h"

namespace {

std::atomic<bool> quitRequested{false};

void RequestQuit(int) {
  quitRequested = true;
}

// Without SA_RESTART: a write that waits on a pipe nobody reads returns, so the quit is seen
void OnQuitSignal(int signal) {
  struct sigaction action {};
  action.sa_handler = RequestQuit;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  if (!options->checkLevelFile.empty()) return app::RunLevelCheck(*options);
  OnQuitSignal(SIGINT);
  OnQuitSignal(SIGTERM);
  // An output whose reader went away is a write error the run reports, not the end of the game
  // before it saves
  signal(SIGPIPE, SIG_IGN);
  // An output whose reader went away is a write error the run reports, not the end of the game
  // before it saves
  app::GameRunner runner(std::move(*options), &quitRequested);
  if (!runner.Start()) return 1;
  return runner.Run();
}
