// crew-escape: the game's executable. SIGINT and SIGTERM quit the game the way closing the
// window does, so the player's progress is saved.
#include <atomic>
#include <csignal>

#include "app/game_runner.h"
#include "app/options.h"

namespace {

std::atomic<bool> quitRequested{false};

void RequestQuit(int) {
  quitRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  std::signal(SIGINT, RequestQuit);
  std::signal(SIGTERM, RequestQuit);
  app::GameRunner runner(std::move(*options), &quitRequested);
  if (!runner.Start()) return 1;
  return runner.Run();
}
