/*
 * Checks how the player's gold and level are read from preferences, written back and changed in
 * play. The first group fills a local preferences store, runs Load or Save on a profile and
 * compares the record, the stored text and the warnings. The second group changes a resource
 * record directly and collects the events it raises through the process-wide event manager, which
 * its fixture empties before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "vocabulary/game_events.h"
#include "vocabulary/player_profile.h"
#include "vocabulary/resource_profile.h"

namespace {

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

TEST(PlayerProfileTest, LoadReadsTheStoredRecordOrWhatCanBeReadOfIt) {
  struct Case {
    const char* stored;  // null: no record at all
    int gold;
    int level;
    // Part of the one warning line; null for none
    const char* warns;
    // Whether the text is kept under "r_p.damaged"
    bool kept;
  };
  // A damaged record is recovered field by field. In the text cut off after "Level": the gold of
  // 350 is still read, while the level falls back to 1. A quoted, fractional or too large number
  // counts as unreadable for its own field and leaves the other intact: 99999999999 does not fit
  // an int, so gold becomes 0 and level stays 7.
  const Case cases[] = {
      {nullptr, 0, 1, nullptr, false},
      {"", 0, 1, nullptr, false},
      {R"({"Gold":350,"Level":7})", 350, 7, nullptr, false},
      {R"({"Level":3,"Gold":12,"Extra":true})", 12, 3, nullptr, false},
      // The record's own rules: levels from 1, gold from 0
      {R"({"Gold":5})", 5, 1, "breaks the record's rules; playing on from level 1 with 5 gold",
       false},
      {R"({"Gold":-5,"Level":-2})", 0, 1, "breaks the record's rules", false},
      {"hello", 0, 1, "nothing could be read, starting at level 1 with 0 gold", true},
      {"[350,7]", 0, 1, "nothing could be read", true},
      {R"({"Gold":"350","Level":7})", 0, 7, "recovered level 7 with 0 gold", true},
      {R"({"Gold":1.5,"Level":7})", 0, 7, "recovered level 7 with 0 gold", true},
      {R"({"Gold":99999999999,"Level":7})", 0, 7, "recovered level 7 with 0 gold", true},
      {R"({"Gold":350,"Level":7)", 350, 7, "recovered level 7 with 350 gold", true},
      {R"({"Gold":350,"Level":)", 350, 1, "recovered level 1 with 350 gold", true},
      {R"({"Gold": 350 , "Level":99999999999)", 350, 1, "recovered level 1 with 350 gold", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // New preferences for each case, so a damaged copy kept by one case cannot be found by the
    // next.
    engine::Preferences preferences;
    if (c.stored) preferences.SetString("r_p", c.stored);
    PlayerProfile profile(preferences);
    engine::LogCapture log;
    profile.Load();
    EXPECT_EQ(profile.ResourceProfile.Gold, c.gold);
    EXPECT_EQ(profile.ResourceProfile.Level, c.level);
    // A case that expects no warning must log none, and one that does must log exactly one.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0);
    if (c.warns) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warns));
    }
    // The fallback "(none)" tells a missing key from one that holds an empty text, which the
    // second case stores.
    EXPECT_EQ(preferences.GetString("r_p.damaged", "(none)"), c.kept ? c.stored : "(none)");
    EXPECT_EQ(preferences.GetString("r_p", "(none)"), c.stored ? c.stored : "(none)")
        << "loading replaces nothing";
  }
}

TEST(PlayerProfileTest, AnotherDamagedTextIsKeptBesideTheFirstCopy) {
  engine::Preferences preferences;
  // The first slot is already taken, so the new text must go to the numbered key and leave the
  // older one as it was.
  preferences.SetString("r_p.damaged", "older damage");
  preferences.SetString("r_p", "new damage");
  PlayerProfile profile(preferences);
  engine::LogCapture log;
  profile.Load();
  EXPECT_EQ(preferences.GetString("r_p.damaged"), "older damage");
  EXPECT_EQ(preferences.GetString("r_p.damaged.2"), "new damage");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept under \"r_p.damaged.2\""));
}

TEST(PlayerProfileTest, SaveStoresTheRecordInItsSavedForm) {
  engine::Preferences preferences;
  PlayerProfile profile(preferences);
  profile.Load();
  EXPECT_FALSE(preferences.HasKey("r_p")) << "loading writes nothing";
  profile.ResourceProfile = ResourceProfile(350, 7);
  profile.Save();
  // The text is compared exactly, so the order of the keys and the absence of spaces are part of
  // the saved form.
  EXPECT_EQ(preferences.GetString("r_p"), R"({"Gold":350,"Level":7})");
  // With a key given, the same record is written there instead of under "r_p".
  profile.Save("backup");
  EXPECT_EQ(preferences.GetString("backup"), R"({"Gold":350,"Level":7})");
}

class ResourceProfileTest : public ::testing::Test {
 protected:
  // The event manager is shared by the whole process. It is emptied first so that listeners left
  // by other tests do not take part, and emptied again in the destructor because the delegates are
  // bound to this fixture object, which is about to go.
  ResourceProfileTest() {
    EventManager::Instance().Clear();
    EventManager::Instance().AddListener(
        EventDelegate<ChangeGold>(this, &ResourceProfileTest::OnGold));
    EventManager::Instance().AddListener(
        EventDelegate<ChangeLevel>(this, &ResourceProfileTest::OnLevel));
  }
  ~ResourceProfileTest() override { EventManager::Instance().Clear(); }

  void OnGold(ChangeGold& event) { golds.push_back(event.Gold); }
  void OnLevel(ChangeLevel& event) { levels.push_back(event.Level); }

  std::vector<int> golds;
  std::vector<int> levels;
};

TEST_F(ResourceProfileTest, ChangesClampAndAlwaysRaiseTheirEvent) {
  struct Case {
    int start;
    int delta;
    int expected;
  };
  // Gold stays between 0 and the largest int: 200 - 500 would be -300 and becomes 0, while
  // 2147483000 + 1000 would pass 2147483647 and stops there. The row with a change of 0 still
  // expects an event.
  const Case goldCases[] = {
      {200, 150, 350}, {200, -500, 0}, {0, 0, 0}, {2147483000, 1000, 2147483647}};
  for (const Case& c : goldCases) {
    ResourceProfile profile(c.start, 1);
    // Cleared after the profile is built, so the comparison below proves that this one call raised
    // exactly one event, carrying the clamped value and not the requested change.
    golds.clear();
    profile.ChangeGold(c.delta);
    EXPECT_EQ(profile.Gold, c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(golds, std::vector<int>{c.expected});
  }
  // The level has a floor of 1, not 0: 3 - 10 would be -7 and becomes 1.
  const Case levelCases[] = {{4, 3, 7}, {1, -1, 1}, {3, -10, 1}, {1, 0, 1}};
  for (const Case& c : levelCases) {
    ResourceProfile profile(0, c.start);
    levels.clear();
    profile.ChangeLevel(c.delta);
    EXPECT_EQ(profile.Level, c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(levels, std::vector<int>{c.expected});
  }
}

}  // namespace
