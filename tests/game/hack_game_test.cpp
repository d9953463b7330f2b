// The debug level panel: its level input's parsing, its controls in the shipped game scene,
// tapped by their script paths, and its key.
#include "ui/debug/hack_game.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object_path.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "game_world.h"

namespace {

TEST(LevelInputTest, DecimalThirtyTwoBitNumbersWithSpaceAndASignParseAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int32_t> parsed;
  };
  // The valid rows include both ends of the 32-bit range, and the rows just past them must give no
  // value instead of wrapping. Space is accepted around the number but not between the sign and
  // the digits or between digits.
  const Case cases[] = {
      {"5", 5},
      {"-10", -10},
      {"+7", 7},
      {"  12\t", 12},
      {"\n-3 ", -3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"5a", std::nullopt},
      {"a5", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
      {"5 5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLevelInput(c.text), c.parsed) << "'" << c.text << "'";
  }
}

// Runs the panel inside the real game scene and records the number of each level loaded, so a test
// can check the order of loads as well as the final level.
class HackGameTest : public GameWorldTest {
 protected:
  void SetUp() override {
    // The observer is set before the scene loads, so the start-up load lands in the list as well;
    // OpenAt clears it before a test acts.
    MakeWorld().events().SetObserver([this](const nlohmann::ordered_json& line) {
      if (line["event"] == "level_loaded") loads.push_back(line["level"]);
    });
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    Step();
    panel = engine::FindObjectByPath(*world_, "Canvas/HackGame");
    ASSERT_NE(panel, nullptr);
  }

  engine::TapResult Tap(std::string_view path) {
    // The path lookup is repeated for each tap, so no object pointer is kept across a level load.
    return engine::EventSystem(*world_).Tap(engine::FindObjectByPath(*world_, path));
  }
  ResourceProfile& Profile() { return GameManager::Instance()->PlayerProfile->ResourceProfile; }
  // Opens the panel at `level` and forgets the loads so far
  void OpenAt(int level) {
    Profile().Level = level;
    panel->SetActive(true);
    loads.clear();
  }
  void Type(const std::string& text) {
    auto* field =
        engine::FindObjectByPath(*world_, "HackGame/Level")->GetComponent<engine::InputField>();
    field->SetText(text);
  }

  engine::GameObject* panel = nullptr;
  std::vector<int> loads;
};

TEST_F(HackGameTest, HiddenInANormalRunAndToggledByF1) {
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Tap("HackGame/Next"), engine::TapResult::Inactive);
  world_->keyboard().SetKey(engine::Key::F1, true);
  Step();
  EXPECT_TRUE(panel->activeSelf());
  // The key is released for a frame so that the second SetKey counts as a new press and toggles
  // the panel back.
  world_->keyboard().SetKey(engine::Key::F1, false);
  Step();
  world_->keyboard().SetKey(engine::Key::F1, true);
  Step();
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HackGameTest, TheLevelControlsMoveThroughTheLevels) {
  OpenAt(3);
  ASSERT_EQ(Tap("HackGame/Retry"), engine::TapResult::Clicked);
  ASSERT_EQ(Tap("HackGame/Next"), engine::TapResult::Clicked);
  ASSERT_EQ(Tap("HackGame/Prev"), engine::TapResult::Clicked);
  ASSERT_EQ(Tap("HackGame/Prev"), engine::TapResult::Clicked);
  // From level 3, Retry loads 3 again, Next loads 4, and the two Prev taps load 3 and 2.
  EXPECT_EQ(loads, (std::vector<int>{3, 4, 3, 2}));
  OpenAt(1);
  Tap("HackGame/Prev");
  EXPECT_EQ(loads, std::vector<int>{1}) << "never below 1: level 1 again";
}

TEST_F(HackGameTest, TheTypedNumberIsAddedToTheLevelAndAnythingElseDoesNothing) {
  struct Case {
    const char* typed;
    // Loaded from level 3; 0 for no load
    int loads;
  };
  // The typed number is an offset, not a target: 3 + 5 = 8, while 3 - 10 = -7 is raised to 1. An
  // offset of 0 still reloads level 3, which sets it apart from rejected text, where nothing
  // loads.
  const Case cases[] = {{"5", 8}, {"-10", 1},         {" +2 ", 5},       {"0", 3}, {"letters", 0},
                        {"", 0},  {"99999999999", 0}, {"2147483648", 0}, {"3x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Reopening at 3 for each row undoes the level change of the row before.
    OpenAt(3);
    Type(c.typed);
    ASSERT_EQ(Tap("HackGame/Load"), engine::TapResult::Clicked);
    EXPECT_EQ(loads, c.loads ? std::vector<int>{c.loads} : std::vector<int>{});
    // Rejected input must leave the level number alone too, not merely skip the load.
    EXPECT_EQ(Profile().Level, c.loads ? c.loads : 3);
  }
}

TEST_F(HackGameTest, GoldAddsAThousandAndTheCounterFollows) {
  OpenAt(1);
  const int32_t before = Profile().Gold;
  ASSERT_EQ(Tap("HackGame/Gold"), engine::TapResult::Clicked);
  EXPECT_EQ(Profile().Gold, before + 1000);
  // The profile changes at once, but the label counts up over several frames; half a second lets
  // it finish.
  Step(30);
  EXPECT_EQ(engine::FindObjectByPath(*world_, "BarCoin/txCoin")->GetComponent<engine::Text>()->text,
            std::to_string(before + 1000));
}

}  // namespace
