// The saved record and the analytics survive the game being killed at any moment: a real game
// process wins a level, then skips level after level pausing after each (every pause saves),
// sending its analytics to the development service, and is killed with SIGKILL at a random
// moment; after every kill the record reads back whole and is never older than the last record
// the game reported saved, and once the queue is drained every analytics report of every run is
// at the collector exactly once, and nothing is left in the queue or set aside.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/services.h"
#include "support/child_process.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 200;
// How long after the start, or after the first save, a kill may come
constexpr int kLongestRunMs = 250;
// A start-up reports about this many analytics lines; some kills come right after one of them
constexpr int kStartUpReports = 13;

struct Record {
  int gold = 0;
  int level = 0;
};

// Null when the text is not a whole record
std::optional<Record> ParseRecord(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || json.size() != 2 || !json["Gold"].is_number_integer() ||
      !json["Level"].is_number_integer()) {
    return std::nullopt;
  }
  return Record{json["Gold"].get<int>(), json["Level"].get<int>()};
}

// The last record_saved of a run's event log; a run killed mid-line leaves a cut last line
std::optional<std::string> LastReported(const fs::path& events) {
  std::optional<std::string> last;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event["event"] == "record_saved") last = event["json"];
  }
  return last;
}

int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What identifies a report on both sides: "source kind name {parameters}"
std::string Report(std::string_view source, std::string_view kind, const nlohmann::json& name,
                   const nlohmann::json& params) {
  return fmt::format("{} {} {} {}", source, kind, name.dump(), params.dump());
}

// The analytics lines of a run's event log, in order; a run killed mid-line leaves a cut line,
// which it did not report
std::vector<std::string> ReportedAnalytics(const fs::path& events) {
  std::vector<std::string> reports;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || event["event"] != "analytics") continue;
    const char* source = event["tracker"] == "Facebook" ? "social" : "analytics";
    reports.push_back(
        Report(source, event["kind"].get<std::string>(), event["name"], event["params"]));
  }
  return reports;
}

// A record as the collector stored it, in the words of the event log's line; empty for the app
// activation, which the log does not show
std::string CollectedReport(const std::string& source, const nlohmann::json& record) {
  const std::string kind = record.value("kind", "");
  if (kind == "activate_app") return {};
  if (kind == "app_event" || kind == "event") {
    return Report(source, "event", record["name"], record["params"]);
  }
  if (kind == "user_property") {
    return Report(source, kind, record["name"], {{"value", record["value"]}});
  }
  return Report(source, kind, record["name"], {{"class", record["class"]}});
}

struct Collected {
  int64_t loggedAt = 0;
  std::string report;
};

// Every record the collector stored, in the order it stored them
std::vector<Collected> CollectedRecords(const fs::path& database) {
  std::vector<Collected> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT source, logged_at, record FROM events ORDER BY rowid", -1, &select,
                     nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    const std::string source = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const auto* record = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    std::string report = CollectedReport(source, nlohmann::json::parse(record));
    if (!report.empty()) rows.push_back({sqlite3_column_int64(select, 1), std::move(report)});
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

struct GameRun {
  int64_t startedAt = 0;
  std::vector<std::string> reported;
};

std::string SkippingScript() {
  std::ifstream winner(fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / "Level1.script");
  std::string script;
  for (std::string line; std::getline(winner, line);) {
    if (line != "quit") script += line + "\n";
  }
  script += "pause\nresume\n";
  for (int i = 0; i < 400; ++i) {
    script += "tap MainPanel/Play\nwait 0.05\ntap UIGamePlay/Skip\nwait 0.05\npause\nresume\n";
  }
  return script + "quit\n";
}

TEST(SaveDurabilityTest, AKilledGameNeverLeavesADamagedOrOlderRecordNorLosesAReport) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-durability-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  const fs::path script = folder / "skip.script";
  std::ofstream(script) << SkippingScript();
  const fs::path events = folder / "events.jsonl";
  const fs::path database = folder / "data" / "prefs.db";
  tools::services::ServiceOptions service;
  service.configFile = folder / "remote.json";
  service.databaseFile = folder / "collected.db";
  service.port = 0;
  tools::services::ServiceServer collector(service);
  ASSERT_TRUE(collector.Start()) << collector.error();

  std::mt19937 random(12);
  std::uniform_int_distribution<int> delay(0, kLongestRunMs);
  std::uniform_int_distribution<size_t> startUpReport(1, kStartUpReports);
  std::optional<Record> reported;
  int killedAfterASave = 0;
  std::vector<GameRun> runs;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    fs::remove(events);
    runs.push_back({NowMilliseconds(), {}});
    {
      test_support::ChildProcess game({CREW_ESCAPE_EXECUTABLE, "--headless", "--data-dir",
                                       (folder / "data").string(), "--events", events.string(),
                                       "--script", script.string(), "--analytics-url",
                                       collector.CollectUrl()});
      ASSERT_TRUE(game.started());
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Every other kill waits for the run's first save, so that kills land among the saves
      // however slow the machine is; every fourth comes as soon as the log shows one of the
      // start-up's analytics reports; the others may land anywhere, start-up included
      if (cycle % 2 == 1) {
        while (!LastReported(events)) {
          ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the game never saved";
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
      } else if (cycle % 4 == 2) {
        const size_t report = startUpReport(random);
        while (ReportedAnalytics(events).size() < report && !LastReported(events)) {
          ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the game never reported";
        }
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
      }
      game.Kill();
      game.Wait();
    }
    runs.back().reported = ReportedAnalytics(events);
    if (auto last = LastReported(events)) {
      reported = ParseRecord(*last);
      ASSERT_TRUE(reported) << *last;
      ++killedAfterASave;
    }
    if (!fs::exists(database)) {
      ASSERT_FALSE(reported) << "a record was reported saved but there is no database";
      continue;
    }
    engine::LogCapture log;
    engine::Preferences preferences(database);
    ASSERT_TRUE(preferences.IsPersistent()) << "the database is unusable after the kill";
    const std::string stored = preferences.GetString("r_p", "");
    if (!reported) continue;
    std::optional<Record> record = ParseRecord(stored);
    ASSERT_TRUE(record) << "the stored record is damaged: " << stored;
    // Either the last reported record or the one saved after it, before the report was written
    EXPECT_GE(record->level, reported->level) << stored;
    EXPECT_LE(record->level, reported->level + 1) << stored;
    EXPECT_GE(record->gold, reported->gold) << stored;
  }
  EXPECT_GE(killedAfterASave, kCycles / 2) << "every other kill comes after a save";

  {
    sdk::event_queue::EventQueueOptions queue;
    queue.file = folder / "data" / sdk::Services::kQueueFile;
    queue.collectorUrl = collector.CollectUrl();
    sdk::event_queue::EventQueue drained(queue, {});
    ASSERT_TRUE(drained.WaitUntilEmpty(std::chrono::seconds(60)));
    // Nothing is left to be sent again for ever: the collector took every record, and no kill
    // left a record or a file that had to be set aside
    EXPECT_EQ(drained.StoredCount(), 0);
    EXPECT_EQ(drained.SetAsideCount(), 0);
    const std::string damaged =
        queue.file.string() + std::string(sdk::event_queue::EventStore::kDamagedSuffix);
    EXPECT_FALSE(fs::exists(damaged)) << "a kill damaged the queue's file";
  }
  // A run's records are those logged while it ran, in the order it logged them: its reports,
  // and at most one more, pushed right before the kill and not yet shown in the log
  const std::vector<Collected> collected = CollectedRecords(service.databaseFile);
  size_t row = 0;
  size_t reports = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const int64_t end = i + 1 < runs.size() ? runs[i + 1].startedAt : INT64_MAX;
    std::vector<std::string> stored;
    for (; row < collected.size() && collected[row].loggedAt < end; ++row) {
      stored.push_back(collected[row].report);
    }
    const std::vector<std::string>& logged = runs[i].reported;
    reports += logged.size();
    ASSERT_GE(stored.size(), logged.size()) << "reports lost";
    ASSERT_LE(stored.size(), logged.size() + 1) << "reports stored more than once";
    EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + logged.size()), logged);
  }
  EXPECT_GE(reports, static_cast<size_t>(kCycles)) << "the runs reported analytics";
  collector.Stop();
  fs::remove_all(folder);
}

}  // namespace
