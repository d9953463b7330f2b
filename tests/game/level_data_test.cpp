/*
 * Checks how a level number is turned into a template: numbers past the end of the list wrap
 * round, and an empty list gives null and an error.
 */
#include "vocabulary/level_data.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/template.h"

namespace {

TEST(LevelDataTest, LevelNumbersRepeatTheTemplateListEndlessly) {
  // Owns the templates, as LevelData is handed only raw pointers to them.
  std::vector<std::unique_ptr<engine::Template>> templates;
  LevelData data;
  for (int i = 0; i < 10; ++i) {
    templates.push_back(
        std::make_unique<engine::Template>("level.json", nlohmann::json::array(), false));
    data.Levels.push_back(templates.back().get());
  }
  // Levels count from 1, so 12 gives (12 - 1) % 10 = 1; zero and negative numbers fall back to
  // index 0.
  const std::pair<int, int> cases[] = {{1, 0},  {2, 1}, {10, 9}, {11, 0},  {12, 1},
                                       {21, 0}, {0, 0}, {-5, 0}, {100, 9}, {2147483647, 6}};
  for (auto [level, index] : cases) {
    EXPECT_EQ(data.TemplateIndex(level), index) << "level " << level;
    EXPECT_EQ(data.LoadLevel(level), templates[index].get()) << "level " << level;
  }
}

TEST(LevelDataTest, NoTemplatesIsAnErrorNotAHang) {
  LevelData data;
  engine::LogCapture log;
  EXPECT_EQ(data.LoadLevel(3), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no level templates"));
}

}  // namespace
