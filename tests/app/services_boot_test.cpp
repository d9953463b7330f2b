/*
 * Boots the whole game headless against a development service run by the test, against addresses
 * where nothing answers and against a content file, then checks which remote values it used and
 * which analytics it reported. A test takes its options from Run, sets the addresses, calls Play
 * and reads the run's log through Events. Collected then opens the queue file the game left, sends
 * its contents to the service and reads the service's database. StartService has to come before
 * the service's addresses are asked for and before Collected.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/services.h"
#include "services/tracking/analytics_consent.h"
#include "support/loopback_server.h"
#include "support/main_thread_queue.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game booting against the development service, or without one
class ServicesBootTest : public ::testing::Test {
 protected:
  ServicesBootTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-services-boot-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~ServicesBootTest() override {
    // The service keeps its database in the folder, so it is destroyed before the folder goes;
    // left to member destruction, it would go only after this body.
    service_.reset();
    fs::remove_all(folder_);
  }

  void StartService(const std::string& document) {
    // The temporary stream is closed at the end of this statement, so the document is complete
    // before the service starts.
    std::ofstream(folder_ / "remote.json") << document;
    tools::services::ServiceOptions options;
    options.configFile = folder_ / "remote.json";
    options.databaseFile = folder_ / "collected.db";
    // Port 0 lets the system pick a free port, so tests in parallel do not collide. The addresses
    // must therefore come from the service after it has started.
    options.port = 0;
    service_ = std::make_unique<tools::services::ServiceServer>(options);
    ASSERT_TRUE(service_->Start()) << service_->error();
  }

  // A headless run that quits once the game scene has played a moment; however long the fetch
  // takes, the script starts with the game scene
  app::Options Run() const {
    std::ofstream(folder_ / "quit.script") << "wait 0.1\nquit\n";
    app::Options options;
    options.headless = true;
    options.scriptFile = folder_ / "quit.script";
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    options.eventsFile = folder_ / "events.jsonl";
    return options;
  }

  // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well. The runner is destroyed on return, before the log and queue files are read.
  void Play(const app::Options& options) {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_EQ(runner.Run(), 0);
  }

  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> found;
    // A missing log gives an empty list, so tests that expect no events also check for one that
    // must be there.
    std::ifstream file(folder_ / "events.jsonl");
    for (std::string line; std::getline(file, line);) {
      auto event = nlohmann::json::parse(line);
      if (event["event"] == name) found.push_back(event);
    }
    return found;
  }

  // Sends what the run left in its queue and lists "kind name" of what the service collected
  std::vector<std::string> Collected() {
    {
      // The main thread queue is declared first so that it outlives the event queue that posts to
      // it.
      test_support::MainThreadQueue main;
      sdk::event_queue::EventQueueOptions options;
      options.file = folder_ / "data" / sdk::Services::kQueueFile;
      options.collectorUrl = service_->CollectUrl();
      sdk::event_queue::EventQueue queue(options, main.Post());
      // EXPECT is used because ASSERT cannot return from a function with a result.
      EXPECT_TRUE(queue.WaitUntilEmpty(5s));
    }
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open((folder_ / "collected.db").c_str(), &db);
    sqlite3_stmt* select = nullptr;
    // The source comes first, as in "analytics event interstitial_interval_45". An empty name
    // leaves a trailing space, as in "social activate_app ".
    sqlite3_prepare_v2(db, "SELECT source || ' ' || kind || ' ' || name FROM events", -1, &select,
                       nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
  }

  fs::path folder_;
  std::unique_ptr<tools::services::ServiceServer> service_;
};

TEST_F(ServicesBootTest, AValueChangedOnTheServiceIsFetchedAndTheRunsAnalyticsAreCollected) {
  // The value 45 differs from the in-app default of 30, so a report named with 45 can only come
  // from the fetched document.
  StartService(R"({"entries": {"interstitial_interval": "45"}})");
  app::Options options = Run();
  options.remoteConfigUrl = service_->ConfigUrl();
  options.analyticsUrl = service_->CollectUrl();
  ASSERT_NO_FATAL_FAILURE(Play(options));
  const auto fetched = Events("remote_config_fetched");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0]["success"], true);
  EXPECT_EQ(fetched[0]["source"], "remote");
  EXPECT_EQ(Events("level_loaded").size(), 1u);
  int reports = 0;
  for (const auto& event : Events("analytics")) {
    // The comparison adds one for each match. The four reports in the log are the two analytics
    // rows and two social rows expected from the service below.
    reports += event["name"] == "interstitial_interval_45";
  }
  EXPECT_EQ(reports, 4) << "twice through each of the two trackers";
  const auto rows = Collected();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "analytics user_property is_developer"),
            rows.end());
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "analytics event interstitial_interval_45"), 2);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "social app_event interstitial_interval_45"), 2);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "social activate_app "), 1);
}

TEST_F(ServicesBootTest, AServiceThatIsDownBootsTheGameWithTheDefaults) {
  app::Options options = Run();
  options.remoteConfigUrl = test_support::ClosedPortUrl("/config");
  options.analyticsUrl = test_support::ClosedPortUrl("/collect");
  ASSERT_NO_FATAL_FAILURE(Play(options));
  const auto fetched = Events("remote_config_fetched");
  // A failed fetch still logs its one event, with the defaults as its source.
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0]["source"], "defaults");
  EXPECT_EQ(Events("level_loaded").size(), 1u);
  int defaults = 0;
  for (const auto& event : Events("analytics"))
    defaults += event["name"] == "interstitial_interval_30";
  EXPECT_EQ(defaults, 4) << "the in-app default is read and reported";
  // The service starts only after the run, so whatever it collects must have waited in the queue
  // file on disk.
  StartService("{}");
  EXPECT_FALSE(Collected().empty()) << "the queue kept the run's events for the next run";
}

// The shipped ServicesConfig names its document so; the same address given on the command line
// must not depend on the folder the game is started from
TEST_F(ServicesBootTest, ARelativeFileAddressOnTheCommandLineIsAFileOfTheContentFolder) {
  const fs::path startedFrom = fs::current_path();
  // The working folder belongs to the whole process. It is put back before any ASSERT can leave
  // the test, and Play is called without the wrapper so that a failed run still reaches that line.
  fs::current_path(folder_);
  app::Options options = Run();
  // The test's folder holds no "remote" folder, so the fetch succeeds only if the address is
  // resolved against the content folder.
  options.remoteConfigUrl = "file://remote/RemoteConfigDocument.json";
  Play(options);
  fs::current_path(startedFrom);
  const auto fetched = Events("remote_config_fetched");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0]["success"], true);
  EXPECT_EQ(fetched[0]["source"], "remote");
}

// A timeout that cannot be counted in milliseconds, or none at all, is a content error and the
// default is used: the fetch from a service that answers at once goes through
TEST_F(ServicesBootTest, ATimeoutOutOfRangeIsAContentErrorAndTheDefaultIsUsed) {
  StartService(R"({"entries": {"interstitial_interval": "45"}})");
  const fs::path content = folder_ / "content";
  // The test rewrites ServicesConfig.json, so it works on a copy and leaves the shipped content
  // alone.
  fs::copy(CREW_ESCAPE_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path servicesConfig = content / "configs" / "ServicesConfig.json";
  // Parsed once before the first change, so each round starts from the shipped values.
  const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(servicesConfig));
  for (const double seconds : {1e30, 0.0}) {
    SCOPED_TRACE(seconds);
    nlohmann::json config = shipped;
    config["fields"]["timeoutSeconds"] = seconds;
    std::ofstream(servicesConfig) << config.dump(2);
    app::Options options = Run();
    options.contentDir = content;
    options.remoteConfigUrl = service_->ConfigUrl();
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Play(options));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, servicesConfig.string() + ": timeoutSeconds"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the default 3 s is used"));
    const auto fetched = Events("remote_config_fetched");
    // In the second round, a count of one relies on the run starting events.jsonl anew.
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0]["source"], "remote");
  }
}

// Refused in the preferences or for the run: nothing is reported, queued or sent
TEST_F(ServicesBootTest, WithAnalyticsRefusedNothingIsReportedOrQueued) {
  StartService(R"({"entries": {}})");
  for (const bool byPreference : {false, true}) {
    SCOPED_TRACE(byPreference ? "preference" : "--no-analytics");
    // Without this, the second round would start with the first one's preferences and queue; here
    // each round has only its own way of refusing.
    fs::remove_all(folder_ / "data");
    app::Options options = Run();
    options.analyticsUrl = service_->CollectUrl();
    if (byPreference) {
      fs::create_directories(folder_ / "data");
      engine::Preferences prefs(folder_ / "data" / "prefs.db");
      Orvane::Tracking::AnalyticsConsent::Write(prefs, false);
      // The refusal must be on disk before the game opens the same file; the block closes these
      // preferences before Play.
      ASSERT_TRUE(prefs.Save());
    } else {
      options.noAnalytics = true;
    }
    ASSERT_NO_FATAL_FAILURE(Play(options));
    // The loaded level proves that the game really played, so the empty lists below are not those
    // of a failed run.
    EXPECT_EQ(Events("level_loaded").size(), 1u);
    EXPECT_TRUE(Events("analytics").empty());
    // Both rounds share one service database, which must stay empty throughout.
    EXPECT_TRUE(Collected().empty());
  }
}

}  // namespace
