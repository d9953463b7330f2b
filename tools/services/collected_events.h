// The collector's SQLite file: one row per record the game sent, kept once even when a batch
// arrives twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/sqlite.h"
#include "tools/services/batch.h"

namespace tools::services {

struct StoreResult {
  // Rows added; an id already collected adds none
  int stored = 0;
  // Empty when the batch was stored; otherwise nothing of it was
  std::string error;
};

class CollectedEvents {
 public:
  explicit CollectedEvents(const std::filesystem::path& file);
  CollectedEvents(const CollectedEvents&) = delete;
  CollectedEvents& operator=(const CollectedEvents&) = delete;

  const std::string& error() const { return error_; }
  // All of the batch's events in one transaction, or none of them
  StoreResult Store(const std::vector<CollectedEvent>& events);
  // Rows collected so far
  int64_t Count();

 private:
  std::mutex mutex_;
  std::string error_;
  engine::sqlite::Database db_;
};

}  // namespace tools::services
