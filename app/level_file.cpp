#include "app/level_file.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "actors/base_character.h"
#include "actors/level_controller.h"
#include "app/asleep_build.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace app {
namespace {

// Crewmates and imposters touching one another cost a frame and memory by the square of their
// number: 300 on one spot take 12 ms a frame and 210 MB; the largest level played for
// measurements has 240, the largest shipped one 18
constexpr size_t kMaxCharacters = 300;

}  // namespace

engine::Template* LoadLevelFile(engine::World& world, const std::filesystem::path& file) {
  const std::string path = file.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    engine::Log::Error(fmt::format(
        "Cannot read the level file '{}': {}", path,
        std::filesystem::exists(file, error) ? "it is not a file" : "there is no such file"));
    return nullptr;
  }
  if (file.extension() != ".json") {
    engine::Log::Error(fmt::format("{}: a level file must be a .json file", path));
    return nullptr;
  }
  // Otherwise the loader has said what is wrong with the file
  engine::Asset* asset = world.resources().LoadContentFile(file);
  if (!asset) return nullptr;
  auto* level = dynamic_cast<engine::Template*>(asset);
  if (!level || level->isScene()) {
    engine::Log::Error(fmt::format(
        "{}: a level file holds one {{\"template\": {{...}}}}, not a scene or an asset", path));
    return nullptr;
  }
  return level;
}

std::string LevelRefusal(const std::filesystem::path& file, const engine::GameObject* root) {
  const std::string path = file.string();
  if (!root || !root->GetComponent<LevelController>()) {
    return fmt::format("{}: the level has no LevelController on its root", path);
  }
  const size_t characters = root->GetComponentsInChildren<BaseCharacter>(true).size();
  if (characters > kMaxCharacters) {
    return fmt::format(
        "{}: the level has {} crewmates and imposters, more than the {} a level may have", path,
        characters, kMaxCharacters);
  }
  return {};
}

bool CheckLevelTemplate(engine::World& world, const engine::Template& level) {
  const std::string path = level.file().string();
  std::vector<engine::LogCapture::Entry> messages;
  int errors = 0;
  std::string refusal;
  {
    // The real build repeats the check's warnings, so they are held back while it passes
    engine::LogCapture capture;
    const AsleepBuild built(world, level);
    errors = built.errorCount();
    refusal = LevelRefusal(level.file(), built.root());
    messages = capture.Entries();
  }
  for (const auto& message : messages) {
    if (errors > 0 || message.level == engine::LogLevel::Error) {
      engine::Log::Write(message.level, message.message);
    }
  }
  if (errors > 0) {
    engine::Log::Error(fmt::format("{}: the level file has {} error{}; not playing it", path,
                                   errors, errors == 1 ? "" : "s"));
    return false;
  }
  if (!refusal.empty()) {
    engine::Log::Error(refusal);
    return false;
  }
  return true;
}

}  // namespace app
