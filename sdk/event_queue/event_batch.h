// A batch as the collector takes it, made from the oldest stored records, and what the
// collector's answer to it means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/event_queue/event_store.h"

namespace sdk::event_queue {

struct Batch {
  // {"events": [{"id", "source", "time", "record"}, ...]} of the records that can be read
  std::string body;
  std::vector<int64_t> ids;
  // Records whose text is not JSON, or whose id or source is not text: sent, they would make
  // the whole batch unreadable
  std::vector<int64_t> unreadable;
};

Batch MakeBatch(const std::vector<StoredEvent>& rows);

enum class Answer {
  // 2xx: the records are the collector's
  Taken,
  // 400, 413 or 422: the collector will never take this batch as it is
  Refused,
  // No answer, another 4xx (a wrong address, a login), a 5xx or anything else: the same batch
  // may be taken later
  NotNow,
};

// `status` 0: no answer
Answer Judge(int status);

}  // namespace sdk::event_queue
