// Tests for the check a --level-file gets before it is played: the bound on its characters, which
// cost a frame and memory by the square of their number when they stand together.
#include "app/level_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace {

// Crewmates and imposters all on one spot, the costliest way to place them
nlohmann::json Crowded(int crewmates, int imposters) {
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < crewmates + imposters; ++i) {
    children.push_back({{"instance", i < crewmates ? "Crewmate_Hong" : "Imposter"},
                        {"name", "Character" + std::to_string(i)}});
  }
  return {{"template",
           {{"name", "Crowded"},
            {"components", {{{"type", "LevelController"}}}},
            {"children", children}}}};
}

TEST(LevelFileTest, ALevelOfMoreCharactersThanTheLimitIsRefusedNamingTheFileAndTheCount) {
  struct Case {
    int crewmates;
    int imposters;
    bool plays;
  };
  const Case cases[] = {{250, 50, true}, {250, 51, false}, {301, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.crewmates) + " crewmates, " + std::to_string(c.imposters) +
                 " imposters");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("crew-escape-level-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Crowded.json";
    std::ofstream(file) << Crowded(c.crewmates, c.imposters).dump();
    engine::WorldSettings settings;
    settings.contentDir = CREW_ESCAPE_CONTENT_DIR;
    engine::World world(settings);
    RegisterGame(world);
    engine::LogCapture log;
    engine::Template* level = app::LoadLevelFile(world, file);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(app::CheckLevelTemplate(world, *level), c.plays);
    std::filesystem::remove_all(folder);
    if (c.plays) {
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                               file.string() + ": the level has " +
                                   std::to_string(c.crewmates + c.imposters) +
                                   " crewmates and imposters, more than the 300 a level may have"));
    }
  }
}

}  // namespace
