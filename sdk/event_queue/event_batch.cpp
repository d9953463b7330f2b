#include "sdk/event_queue/event_batch.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace sdk::event_queue {
namespace {

// JSON text that can stand inside the batch as it is; the parser skips a byte-order mark at
// the start, which inside the batch would break it
bool IsJson(const std::string& text) {
  return !text.starts_with("\xEF\xBB\xBF") && nlohmann::json::accept(text);
}

}  // namespace

Batch MakeBatch(const std::vector<StoredEvent>& rows) {
  Batch batch;
  batch.body = R"({"events":[)";
  for (const StoredEvent& row : rows) {
    // The record's own text goes in as it is: it was checked to be JSON, and reading it into a
    // tree to write it again would cost as much as the rest of the batch
    std::string event;
    try {
      event = fmt::format(R"({{"id":{},"source":{},"time":{},"record":)",
                          nlohmann::json(row.event.uid).dump(),
                          nlohmann::json(row.event.source).dump(), row.event.loggedAt);
    } catch (const nlohmann::json::type_error&) {
      // Not UTF-8 text: only a damaged row holds such bytes
      event.clear();
    }
    if (event.empty() || !IsJson(row.event.record)) {
      batch.unreadable.push_back(row.id);
      continue;
    }
    if (!batch.ids.empty()) batch.body += ',';
    batch.body += event + row.event.record + '}';
    batch.ids.push_back(row.id);
  }
  batch.body += "]}";
  return batch;
}

Answer Judge(int status) {
  if (status >= 200 && status < 300) return Answer::Taken;
  // Only these speak of the records themselves; a wrong address or a refused login (404, 401,
  // 403) would otherwise set aside every record the game ever sends
  if (status == 400 || status == 413 || status == 422) return Answer::Refused;
  return Answer::NotNow;
}

}  // namespace sdk::event_queue
