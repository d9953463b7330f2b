// The collector's SQLite file: one row per record the game sent, kept once even when a batch
// arrives twice.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace tools::services {

class CollectedEvents {
 public:
  explicit CollectedEvents(const std::filesystem::path& file);
  ~CollectedEvents();
  CollectedEvents(const CollectedEvents&) = delete;
  CollectedEvents& operator=(const CollectedEvents&) = delete;

  const std::string& error() const { return error_; }
  // The "events" of one batch; -1 when the batch is not of that shape
  int Store(const nlohmann::json& batch);

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string error_;
};

}  // namespace tools::services
