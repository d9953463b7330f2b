// The saved record survives the game being killed at any moment: a real game process wins a
// level, then skips level after level pausing after each (every pause saves), and is killed with
// SIGKILL at a random moment; after every kill the record reads back whole and is never older
// than the last record the game reported saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 200;
// How long after the start, or after the first save, a kill may come
constexpr int kLongestRunMs = 250;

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

TEST(SaveDurabilityTest, AKilledGameNeverLeavesADamagedOrOlderRecord) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-durability-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  const fs::path script = folder / "skip.script";
  std::ofstream(script) << SkippingScript();
  const fs::path events = folder / "events.jsonl";
  const fs::path database = folder / "data" / "prefs.db";

  std::mt19937 random(12);
  std::uniform_int_distribution<int> delay(0, kLongestRunMs);
  std::optional<Record> reported;
  int killedAfterASave = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    fs::remove(events);
    {
      test_support::ChildProcess game({CREW_ESCAPE_EXECUTABLE, "--headless", "--data-dir",
                                       (folder / "data").string(), "--events", events.string(),
                                       "--script", script.string()});
      ASSERT_TRUE(game.started());
      // Every other kill waits for the run's first save, so that kills land among the saves
      // however slow the machine is; the others may land anywhere, start-up included
      if (cycle % 2 == 1) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!LastReported(events)) {
          ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the game never saved";
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
      game.Kill();
      game.Wait();
    }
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
  fs::remove_all(folder);
}

}  // namespace
