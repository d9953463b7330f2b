/*
 * Checks the loading screen, first by setting its progress by hand and then by running the real
 * boot scene. The boot tests start the SDK, load the scene, step 120 frames and judge the order of
 * things by the times in the event lines. The chain under test is fetch, load, hold, then the game
 * scene; with the fetch event missing, nothing after it may happen.
 */
#include "ui/loading.h"

#include <gtest/gtest.h>

#include "services/remote_config/remote_config_manager.h"
#include "services/services_fixture.h"
#include "vocabulary/collision_tags.h"

namespace {

class LoadingTest : public ServicesTest {
 protected:
  // The frame's game time of the first line of that event; -1 when there is none
  double FirstTime(const std::string& event, const std::string& field = "",
                   const nlohmann::ordered_json& value = nullptr) const {
    for (const auto& line : Lines(event)) {
      // With no field given, the first line of the event counts whatever it holds.
      if (field.empty() || line[field] == value) return line["t"].get<double>();
    }
    return -1.0;
  }
};

TEST_F(LoadingTest, TheLabelShowsTheNearestPercentHalvesToEven) {
  auto& canvas = world_->CreateGameObject("Canvas");
  auto& text = world_->CreateGameObject("txLoad", &canvas.transform()).AddComponent<engine::Text>();
  auto& slider =
      world_->CreateGameObject("Slider", &canvas.transform()).AddComponent<engine::Slider>();
  auto& loading = canvas.AddComponent<Loading>();
  loading.txLoad = &text;
  loading.slider = &slider;
  // 0.125 is exactly 12.5 percent and goes to the even 12, where rounding halves up would give 13;
  // 0.135 goes to the even 14.
  const struct {
    float progress;
    const char* label;
  } cases[] = {{0.456f, "46%"}, {0.125f, "12%"}, {0.135f, "14%"}, {0.0f, "0%"}, {1.0f, "100%"}};
  for (const auto& c : cases) {
    loading.SetLoadProgress(c.progress);
    EXPECT_EQ(text.text, c.label) << c.progress;
    EXPECT_FLOAT_EQ(slider.value(), c.progress);
  }
}

// The boot scene waits for the remote configuration, shows 100% as soon as the game scene is
// loaded, holds one second and lets it in once
TEST_F(LoadingTest, TheBootSceneLoadsTheGameSceneAfterTheFetchAndAOneSecondHold) {
  StartSdk(Settings("", "crew-escape"));
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Loading));
  auto* loading = world_->FindObjectsOfType<Loading>().front();
  // Notices when the loader is destroyed, which the raw pointer cannot; that pointer is used only
  // before the steps.
  engine::Ref<Loading> loader(loading);
  auto* label = loading->txLoad.get();
  ASSERT_NE(label, nullptr);
  // Copied before stepping, since the label changes as loading goes on.
  const std::string authored = label->text;
  EXPECT_EQ(authored, "0%");
  Step(120);
  EXPECT_EQ(Lines("remote_config_fetched").size(), 1u);
  const double fetched = FirstTime("remote_config_fetched");
  const double loaded = FirstTime("boot_progress", "percent", 100);
  const double started = FirstTime("level_loaded");
  // FirstTime gives -1 for a missing event, so this check comes before the differences that would
  // hide it.
  ASSERT_GE(fetched, 0.0);
  EXPECT_LE(fetched, FirstTime("boot_progress", "percent", 0)) << "nothing loads before the fetch";
  ASSERT_GE(loaded, fetched);
  ASSERT_GT(started, 0.0);
  // The small tolerance covers rounding in the subtraction of two frame times.
  EXPECT_GE(started - loaded, 1.0 - 1e-6) << "the game scene waits one second at 100%";
  EXPECT_LT(started - loaded, 1.1);
  EXPECT_FALSE(loader) << "the loader removed itself";
  EXPECT_NE(world_->scenes().GetSceneByBuildIndex(SceneIndex::Loading), nullptr)
      << "the boot scene stays loaded under the game scene";
  EXPECT_EQ(Lines("level_loaded").size(), 1u) << "the game scene came in once";
  std::vector<int> percents;
  for (const auto& line : Lines("boot_progress")) percents.push_back(line["percent"]);
  // The exact list also shows that no percentage is reported twice.
  EXPECT_EQ(percents, (std::vector<int>{0, 90, 100}));
}

TEST_F(LoadingTest, WithoutTheEventTheBootSceneWaits) {
  StartSdk(Settings("", "crew-escape"));
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Loading));
  // The remote configuration manager goes before its event is raised
  for (auto* manager : world_->FindObjectsOfType<Orvane::RemoteConfig::RemoteConfigManager>()) {
    world_->DestroyImmediate(&manager->gameObject());
  }
  Step(120);
  EXPECT_TRUE(Lines("boot_progress").empty());
  // Neither progress nor the game scene after the same 120 steps that were enough in the test
  // above.
  EXPECT_EQ(world_->scenes().GetSceneByBuildIndex(SceneIndex::Main), nullptr);
}

}  // namespace
