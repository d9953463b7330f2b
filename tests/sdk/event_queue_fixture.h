// What the event queue's tests share: a folder of the test's own for the queue's file, the
// development service as the collector, and looks at what it collected and what was logged.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "sdk/event_queue/event_queue.h"
#include "support/main_thread_queue.h"
#include "tools/services/service_server.h"

namespace sdk_tests {

class EventQueueFixture : public ::testing::Test {
 protected:
  EventQueueFixture()
      : folder_(std::filesystem::temp_directory_path() /
                ("crew-escape-queue-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~EventQueueFixture() override {
    collector_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path File() const { return folder_ / "queue.db"; }

  sdk::event_queue::EventQueueOptions Options(std::string collectorUrl) const {
    sdk::event_queue::EventQueueOptions options;
    options.file = File();
    options.collectorUrl = std::move(collectorUrl);
    options.timeout = std::chrono::milliseconds(300);
    options.firstRetry = std::chrono::milliseconds(20);
    options.longestRetry = std::chrono::milliseconds(100);
    return options;
  }

  // The development service on a free loopback port, collecting into the test's folder
  std::string StartCollector() {
    tools::services::ServiceOptions options;
    options.configFile = folder_ / "remote.json";
    options.databaseFile = folder_ / "collected.db";
    options.port = 0;
    collector_ = std::make_unique<tools::services::ServiceServer>(options);
    EXPECT_TRUE(collector_->Start()) << collector_->error();
    return collector_->CollectUrl();
  }

  // "source/kind/name" of every collected row, oldest first
  std::vector<std::string> Collected(const std::string& database = "collected.db") const {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open((folder_ / database).c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT source, kind, name FROM events ORDER BY logged_at, rowid", -1,
                       &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < 3; ++i) {
        const auto* text = sqlite3_column_text(select, i);
        row += (i ? "/" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
  }

  // Runs statements on the queue's file through a connection of its own, as another program
  // would; false with the error added to the test's failure when they fail
  static bool Run(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const bool ran = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    EXPECT_TRUE(ran) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    return ran;
  }
  void Run(const char* sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    Run(db, sql);
    sqlite3_close(db);
  }

  // How many warnings the log holds that say `text`
  static int Warnings(const engine::LogCapture& log, std::string_view text) {
    int count = 0;
    for (const engine::LogCapture::Entry& entry : log.Entries()) {
      count +=
          entry.level == engine::LogLevel::Warning && entry.message.find(text) != std::string::npos;
    }
    return count;
  }

  std::filesystem::path folder_;
  test_support::MainThreadQueue main_;
  std::unique_ptr<tools::services::ServiceServer> collector_;
};

}  // namespace sdk_tests
