// libFuzzer target: a body posted to the development service's /collect, answered and stored in
// a database in memory. Whatever the body, nothing escapes, the answer is 200 or a 400 saying
// why, a refused batch stores nothing, and a taken one stores each of its ids, so that sending
// it again stores none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "tools/services/batch.h"
#include "tools/services/collect_request.h"
#include "tools/services/collected_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tools::services;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  CollectedEvents events(":memory:");
  if (!events.error().empty()) std::abort();
  const CollectAnswer answer = AnswerCollect(events, body);
  if (answer.status == 400) {
    if (answer.body.empty() || events.Count() != 0) std::abort();
    return 0;
  }
  if (answer.status != 200) std::abort();
  std::set<std::string> ids;
  for (const CollectedEvent& event : ReadBatch(body).events) ids.insert(event.uid);
  const std::string stored = "{\"stored\":" + std::to_string(ids.size()) + "}";
  if (answer.body != stored || events.Count() != static_cast<int64_t>(ids.size())) std::abort();
  if (AnswerCollect(events, body).body != "{\"stored\":0}") std::abort();
  return 0;
}
