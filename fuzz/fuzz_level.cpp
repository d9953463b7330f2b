// libFuzzer target: a level file as --level-file reads it, loaded and built asleep against the
// game's content, as the game checks one before playing it, and checked as --check-level does;
// a level that passes is built awake and its nav meshes built, as its start builds them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/level_check/level_checker.h"
#include "app/level_file.h"
#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace {

const std::filesystem::path& LevelPath() {
  static const std::filesystem::path path = [] {
    auto folder = std::filesystem::temp_directory_path() /
                  ("crew-escape-fuzz-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / "FuzzLevel.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetConsoleEnabled(false);
  std::ofstream(LevelPath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::WorldSettings settings;
  settings.contentDir = CREW_ESCAPE_CONTENT_DIR;
  engine::World world(settings);
  RegisterGame(world);
  engine::Template* level = app::LoadLevelFile(world, LevelPath());
  if (!level) return 0;
  app::CheckLevel(world, *level);
  if (!app::CheckLevelTemplate(world, *level)) return 0;
  engine::GameObject* root = world.Instantiate(*level);
  for (engine::NavMeshSurface* surface : root->GetComponentsInChildren<engine::NavMeshSurface>()) {
    surface->Build();
  }
  world.DestroyImmediate(root);
  return 0;
}
