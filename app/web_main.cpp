// crew-escape in a browser page: the page's address gives the command line (web/page), the
// browser's frame callback drives the runner's fixed steps, and the progress is kept in the
// browser's IndexedDB under /data, stored again whenever the game saved.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "app/game_script_actions.h"
#include "app/options.h"
#include "engine/platform/input_router.h"
#include "engine/platform/web/web_page.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/virtual_joystick.h"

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

nlohmann::json Pair(glm::vec2 value) {
  return nlohmann::json::array({value.x, value.y});
}

nlohmann::json Locate(std::string_view what) {
  app::GameScriptActions actions(*runner);
  if (what == "crowd") {
    const auto crowd = actions.CrowdPosition();
    return crowd ? Pair(*crowd) : nlohmann::json();
  }
  if (what == "joystick") {
    const engine::VirtualJoystick* joystick =
        engine::VirtualJoystick::GetJoystick(engine::InputRouter::kJoystickName);
    if (!joystick) return {};
    return {{"held", joystick->IsHeld()},
            {"axes", Pair(joystick->Axes())},
            {"origin", Pair(joystick->Origin())},
            {"radius", joystick->ScreenRadius()}};
  }
  if (what.starts_with("object ")) {
    const auto ground = actions.ObjectPosition(what.substr(7));
    return ground ? Pair(*ground) : nlohmann::json();
  }
  if (!what.starts_with("screen ")) return {};
  const std::string_view path = what.substr(7);
  const engine::GameObject* object = engine::FindObjectByPath(runner->world(), path);
  if (!object || !object->activeInHierarchy()) return {};
  // A control's middle; a world object's collider as the camera shows it
  if (const engine::UiLayout layout = engine::RectTransform::LayoutOf(*object); layout.canvas) {
    const engine::Rect rect = layout.canvasRect();
    return Pair(
        layout.canvas->CanvasToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}));
  }
  glm::vec2 point(0.0f);
  return actions.ScreenPointOf(path, point).empty() ? Pair(point) : nlohmann::json();
}

}  // namespace

// The page's hook for where things are, for the browser tests that play with real touches:
// "crowd" and "object NAME" give ground positions (x, z) in the level, "screen PATH" the screen
// pixel where a finger presses a control or a world object, "joystick" the joystick's state; a
// JSON text, null for what is not there
extern "C" EMSCRIPTEN_KEEPALIVE const char* CrewEscapeLocate(const char* what) {
  static std::string answer;
  answer = runner ? Locate(what).dump() : "null";
  return answer.c_str();
}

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
