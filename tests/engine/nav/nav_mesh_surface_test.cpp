// Tests for a NavMeshSurface read from content: a value out of its range is reported with the
// file, the object and the field, and keeps its default.
#include "engine/nav/nav_mesh_surface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace engine {
namespace {

TEST(NavMeshSurfaceContentTest, FieldsOutOfRangeAreReportedAndKeepTheirDefaults) {
  // The process id in the name keeps test processes that run side by side from overwriting or
  // removing each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("BadSurface-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
  // the file closed before it is loaded.
  std::ofstream(file) << R"({"template": {"name": "BadSurface", "components": [
      {"type": "NavMeshSurface", "agentRadius": -1, "agentHeight": 50, "maxClimb": 1e30,
       "maxSlope": 90, "cellSize": 7, "cellHeight": 0.001, "groundSize": [-1, 10]}]}})";
  World world;
  LogCapture log;
  auto* level = dynamic_cast<Template*>(world.resources().LoadContentFile(file));
  // Removed ahead of the assertions, since a failing ASSERT returns from the test and would leave
  // the file behind.
  std::filesystem::remove(file);
  ASSERT_NE(level, nullptr);
  GameObject* root = world.Instantiate(*level);
  ASSERT_NE(root, nullptr);
  const std::string where = file.string() + ": BadSurface: NavMeshSurface.";
  for (const char* field :
       {"agentRadius: expected 0 to 5, got -1", "agentHeight: expected 0.1 to 5, got 50",
        "maxClimb: expected 0 to 5, got 1e+30", "maxSlope: expected 0 to 89, got 90",
        "cellSize: expected 0.05 to 5, got 7", "cellHeight: expected 0.02 to 5, got 0.001",
        "groundSize: expected each of 0 to 100000, got [-1, 10]"}) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + field)) << field;
  }
  // One error for each of the seven bad fields, so neither a repeated report nor an extra one
  // passes.
  EXPECT_EQ(log.Count(LogLevel::Error), 7);

  const auto* surface = root->GetComponent<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  const NavMeshSettings defaults;
  // The range table's member pointers drive the check, so a setting added to the table is covered
  // here too.
  for (const NavSettingRange& range : kNavSettingRanges) {
    EXPECT_EQ(surface->settings.*range.field, defaults.*range.field) << range.name;
  }
  // A single bad component, the -1, discards the whole pair, valid 10 included.
  EXPECT_EQ(surface->groundSize, glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine
