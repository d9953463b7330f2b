/*
 * Tests the path of a report from the static TrackingManager calls through the listed trackers to
 * the SDK, read back as "analytics" lines of the event log. The fixture starts the SDK, each test
 * that reports through the manager lists its own trackers with Tracking, and Lines or Reports show
 * what came out. The social SDK needs a frame to initialise, and sends made before that are
 * delayed, so tests that expect its lines at once call Step first. Tests that need other settings
 * reset services_ and start the SDK again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/log.h"
#include "services/services_fixture.h"
#include "services/tracking/facebook_manager.h"
#include "services/tracking/facebook_tracker.h"
#include "services/tracking/firebase_tracker.h"
#include "services/tracking/tracking_event.h"
#include "services/tracking/tracking_paramater.h"
#include "ui/panel_lose.h"

namespace {

using namespace Orvane::Tracking;
using nlohmann::ordered_json;

class TrackingTest : public ServicesTest {
 protected:
  // No remote config URL, but an app id, so that the social SDK can initialise. The base
  // constructor has already made the world that StartSdk needs.
  TrackingTest() { StartSdk(Settings("", "crew-escape")); }

  // "tracker name" of every analytics line
  std::vector<std::string> Reports() const {
    std::vector<std::string> seen;
    for (const auto& line : Lines("analytics")) {
      seen.push_back(line["tracker"].get<std::string>() + " " + line["name"].get<std::string>());
    }
    return seen;
  }
};

TEST_F(TrackingTest, EveryReportReachesTheTrackersInListOrder) {
  Tracking({TrackerType::Firebase, TrackerType::Facebook});
  Step();  // the social SDK finishes its initialisation
  ASSERT_TRUE(services_->social().IsInitialized());
  TrackingManager::TrackEvent("a");
  TrackingManager::TrackEvent("b", "p", 5);
  // The order is by report first and by tracker second: "a" reaches both trackers before "b"
  // reaches either.
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"Firebase a", "Facebook a", "Firebase b", "Facebook b"}));
}

TEST_F(TrackingTest, ATrackerListedTwiceGetsEveryReportTwice) {
  Tracking({TrackerType::Firebase, TrackerType::Firebase});
  TrackingManager::TrackEvent(TrackingEvent::Event_Reward_Completed, TrackingParamater::Ads_Place,
                              TrackingParamater::Lose);
  const auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_EQ(line["name"], "reward_completed");
    EXPECT_EQ(line["params"], (ordered_json{{"ad_position", "lose"}}));
  }
  EXPECT_EQ(services_->queue().StoredCount(), 2) << "both went into the analytics queue";
}

// The event log shows a report only once its record is committed to the queue's file, which a
// killed game keeps: at every analytics line the file holds that report and every one before
TEST_F(TrackingTest, EveryReportIsInTheQueueFileBeforeTheEventLogShowsIt) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("crew-escape-tracking-" + std::to_string(::getpid()));
  // A folder left by an earlier run with the same process id would add its rows to the counts.
  std::filesystem::remove_all(folder);
  services_.reset();
  sdk::ServicesSettings settings = Settings("", "crew-escape");
  settings.dataDir = folder;
  StartSdk(settings);
  // Opens its own read-only connection at each call, so it sees only rows that are already
  // committed. It gives -1 when the query yields no row, which no expected count matches. Records
  // of kind activate_app are left out so that the rows can be compared one to one with the
  // analytics lines.
  const auto committed = [file = folder / sdk::Services::kQueueFile] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT COUNT(*) FROM queued_events "
                       "WHERE json_extract(record, '$.kind') <> 'activate_app'",
                       -1, &count, nullptr);
    const int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
  };
  std::vector<int64_t> committedAtEachLine;
  // The listener holds the local vector and lambda by reference, so it has to be removed before
  // the test returns.
  world_->events().AddListener(this, [&](const engine::LoggedEvent& event) {
    if (event.name() == "analytics") committedAtEachLine.push_back(committed());
  });
  Tracking({TrackerType::Firebase, TrackerType::Facebook});
  TrackingManager::TrackEvent("before_the_social_sdk", "a", 1);  // the social send waits 3 s
  Step();
  TrackingManager::TrackEvent("a");
  TrackingManager::TrackEvent("b", "p", "q", "r", 2);
  TrackingManager::TrackUserProperty("is_developer", "false");
  TrackingManager::TrackScreen("Main");
  Step(200);
  world_->events().RemoveListener(this);
  // Three events go to both trackers, which makes 6, and the user property and the screen go to
  // Firebase only, which makes 8. Line n must find exactly n rows: fewer would mean a line shown
  // before its commit.
  EXPECT_EQ(committedAtEachLine, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The services go first, so that the queue's file is no longer in use when its folder is
  // removed.
  services_.reset();
  std::filesystem::remove_all(folder);
}

// Each overload hands the product-analytics tracker its parameters in argument order, integers
// as integers
TEST_F(TrackingTest, TheParametersOfEveryOverloadKeepTheirOrderAndTypes) {
  Tracking({TrackerType::Firebase});
  TrackingManager::TrackEvent("e1", "a", "x");
  TrackingManager::TrackEvent("e2", "a", "x", "b", "y");
  TrackingManager::TrackEvent("e3", "a", "x", "b", 2);
  TrackingManager::TrackEvent("e4", "a", 1, "b", 2);
  TrackingManager::TrackEvent("e5", "a", "x", "b", "y", "c", "z");
  TrackingManager::TrackEvent("e6", "a", "x", "b", "y", "c", 3);
  // Row i belongs to the event e(i + 1). An ordered_json object compares its members in order, so
  // swapped parameters fail, and so does the text "2" in place of the number 2.
  const ordered_json expected[] = {
      {{"a", "x"}},
      {{"a", "x"}, {"b", "y"}},
      {{"a", "x"}, {"b", 2}},
      {{"a", 1}, {"b", 2}},
      {{"a", "x"}, {"b", "y"}, {"c", "z"}},
      {{"a", "x"}, {"b", "y"}, {"c", 3}},
  };
  const auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["params"], expected[i]) << i;
}

TEST_F(TrackingTest, WithCollectionOffOnlyScreenNamesGoOut) {
  Tracking({TrackerType::Firebase, TrackerType::Facebook});
  Step();
  // The switch is static and outlasts this test; the base fixture's constructor turns it on again
  // for the next one.
  TrackingManager::SetEnableUserDataCollected(false);
  EXPECT_FALSE(TrackingManager::CanCollectUserData());
  TrackingManager::TrackEvent("dropped");
  TrackingManager::TrackEvent("dropped", "level", 3);
  TrackingManager::TrackUserProperty("is_developer", "false");
  TrackingManager::TrackScreen("Main");
  const auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 1u) << "the social tracker takes no screen names";
  EXPECT_EQ(lines[0]["kind"], "screen");
  EXPECT_EQ(lines[0]["params"]["class"], "screenview");
  for (const auto& tracker : *TrackingManager::trackers()) {
    if (auto* firebase = dynamic_cast<FirebaseTracker*>(tracker.get())) {
      EXPECT_FALSE(firebase->canCollectData);
    }
  }
}

TEST_F(TrackingTest, UserPropertiesReachOnlyTheProductAnalyticsTracker) {
  Tracking({TrackerType::Facebook, TrackerType::Firebase});
  Step();
  TrackingManager::TrackUserProperty("is_developer", "false");
  // Facebook is listed first and is ready after the Step, so its missing line is due to the kind
  // of report and not to timing.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Firebase is_developer"}));
  EXPECT_EQ(Lines("analytics")[0]["params"], (ordered_json{{"value", "false"}}));
}

TEST_F(TrackingTest, TheSocialTrackerSumsPlainEventsAndMapsParameterisedOnes) {
  Tracking({TrackerType::Facebook});
  Step();
  TrackingManager::TrackEvent("x");
  TrackingManager::TrackEvent("x", "a", 5);
  auto tracker = std::dynamic_pointer_cast<FacebookTracker>(TrackingManager::trackers()->front());
  ASSERT_TRUE(tracker);
  // The tracker keeps the parameters of its last event with parameters, here the one pair a = 5,
  // held as an int32_t.
  EXPECT_EQ(tracker->parameters.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(tracker->parameters.at("a")), 5);
  const auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"], ordered_json::object());
  EXPECT_EQ(lines[1]["params"], (ordered_json{{"a", 5}}));
}

// Before the social SDK is initialised each send waits three seconds on its own, keeping its
// own parameters
TEST_F(TrackingTest, SendsBeforeTheSocialSdkIsReadyGoOutThreeSecondsLater) {
  // The fixture's constructor has already started an SDK with an app id, so that one is ended
  // before another starts without.
  services_.reset();
  StartSdk(Settings("", ""));  // no app id: the SDK never becomes ready
  Tracking({TrackerType::Facebook});
  TrackingManager::TrackEvent("first", "a", 1);
  Step(60);
  TrackingManager::TrackEvent("second", "b", "two");
  EXPECT_TRUE(Lines("analytics").empty());
  world_->time().timeScale = 0.0f;  // the wait is unscaled
  // At this point the first send has waited 60 + 125 = 185 frames and the second only 125, so just
  // the first is out. The next 60 frames bring the second to 185 as well. A wait shared by both
  // would release them together.
  Step(125);
  auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "first");
  EXPECT_EQ(lines[0]["params"], (ordered_json{{"a", 1}}));
  Step(60);
  lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["params"], (ordered_json{{"b", "two"}}));
}

TEST_F(TrackingTest, AFailedSocialInitialisationIsLoggedAndItsScreensPauseTheGame) {
  services_.reset();
  StartSdk(Settings("", ""));  // no app id
  engine::LogCapture log;
  Tracking({TrackerType::Facebook});
  Step();
  // The failure shows only after a frame has run, and the capture was opened before the tracker
  // was set up so as not to miss it.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to Initialize the Facebook SDK"));
  services_->social().ShowOwnScreen(true);
  EXPECT_EQ(world_->time().timeScale, 0.0f);
  services_->social().ShowOwnScreen(false);
  EXPECT_EQ(world_->time().timeScale, 1.0f);
}

TEST_F(TrackingTest, TheFacebookManagerLiftsEveryDataProcessingRestriction) {
  // An option is set first, so that the empty list below can only come from adding the manager.
  services_->social().SetDataProcessingOptions({"LDU"});
  world_->CreateGameObject("FacebookManager").AddComponent<FacebookManager>();
  EXPECT_TRUE(services_->social().dataProcessingOptions().empty());
}

// The lose panel's skip reports its reward with where it was taken (the in-game skip reports
// once its video was watched: the result panel tests play that through the ad manager)
TEST_F(TrackingTest, TheLoseSkipReportsItsRewardWithItsPlace) {
  Tracking({TrackerType::Firebase});
  // No frame is run after the skip, so the report has to go out within OnSkip itself.
  world_->CreateGameObject("PanelLose").AddComponent<PanelLose>().OnSkip();
  const auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "reward_completed");
  EXPECT_EQ(lines[0]["params"], (ordered_json{{"ad_position", "lose"}}));
}

// Some texts do not follow from the names of their constants, as LuckySpin holds "lucky_pin" and
// GamePlay "game_Play". Reports carry these texts, so a changed letter would file them under
// another name. EXPECT_STREQ compares the characters and not the pointers.
TEST(TrackingNamesTest, TheNameTablesHoldTheirTextsAsWritten) {
  EXPECT_STREQ(TrackingEvent::Event_Reward_Completed, "reward_completed");
  EXPECT_STREQ(TrackingEvent::CLAIM_GOLD_DAILY_MISSION, "Claim_Gold_Daily_Mission");
  EXPECT_STREQ(TrackingEvent::CONSENT_DIALOG_SHOW, "show_consent");
  EXPECT_STREQ(TrackingParamater::Ads_Place, "ad_position");
  EXPECT_STREQ(TrackingParamater::GamePlay, "game_Play");
  EXPECT_STREQ(TrackingParamater::LuckySpin, "lucky_pin");
  EXPECT_STREQ(TrackingParamater::Weapon, "weapon_vault");
}

}  // namespace
