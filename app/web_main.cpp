// crew-escape in a browser page: the page's address gives the command line (web/page), the
// browser's frame callback drives the runner's fixed steps, and the progress is kept in the
// browser's IndexedDB under /data, stored again whenever the game saved.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "app/options.h"
#include "engine/platform/web/web_page.h"

namespace {

constexpr const char* kDataDir = "/data";

std::vector<std::string> arguments;
std::unique_ptr<app::GameRunner> runner;

void End(int exitCode) {
  runner.reset();
  engine::web::PersistStorage();
  engine::web::ReportEnd(exitCode);
}

void Frame() {
  if (runner->Frame()) {
    engine::web::PersistStorageIfChanged();
    return;
  }
  emscripten_cancel_main_loop();
  End(runner->Finish());
}

void Start() {
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  int exitCode = 0;
  auto options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
  if (!options) return engine::web::ReportEnd(exitCode);
  runner = std::make_unique<app::GameRunner>(std::move(*options));
  runner->OnSaved([] { engine::web::PersistStorage(); });
  if (!runner->Start()) return End(1);
  runner->world().events().SetObserver(
      [](const nlohmann::ordered_json& line) { engine::web::ReportEvent(line.dump()); });
  if (!runner->OpenWindow()) return End(1);
  engine::web::OnPageLeft([] {
    if (runner) runner->Quit();
  });
  // At the display's rate; the runner steps as the clock says, whatever that rate is
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// The page's hook for a picture of what the game shows now (the browser test's), saved as
// /tmp/screenshot.png; 1 when saved
extern "C" EMSCRIPTEN_KEEPALIVE int CrewEscapeScreenshot() {
  return runner && runner->Screenshot("/tmp/screenshot.png") ? 1 : 0;
}

// The page's hook for the simulation's frame time: `steps` world steps without drawing, between
// two of the browser's frames; the mean in milliseconds
extern "C" EMSCRIPTEN_KEEPALIVE double CrewEscapeStepBench(int steps) {
  if (!runner || steps <= 0) return 0.0;
  const double start = emscripten_get_now();
  for (int i = 0; i < steps; ++i)
    runner->world().Step(static_cast<float>(app::GameRunner::kStep), false);
  return (emscripten_get_now() - start) / steps;
}

// The game time in seconds, for the page to wait on
extern "C" EMSCRIPTEN_KEEPALIVE double CrewEscapeGameSeconds() {
  return runner ? runner->world().time().time : 0.0;
}

int main(int argc, char** argv) {
  arguments.assign(argv, argv + argc);
  arguments.insert(arguments.begin() + 1, {"--data-dir", kDataDir});
  engine::web::MountStorage(kDataDir, Start);
  return 0;
}
