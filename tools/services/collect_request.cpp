/*
 * Maps the outcome of reading and storing one batch to an HTTP answer; a body that cannot be read
 * is answered before the store is touched.
 */
#include "tools/services/collect_request.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "tools/services/batch.h"

namespace tools::services {

CollectAnswer AnswerCollect(CollectedEvents& events, std::string_view body) {
  const Batch batch = ReadBatch(body);
  if (!batch.error.empty()) return {400, batch.error};
  const StoreResult result = events.Store(batch.events);
  if (!result.error.empty()) return {500, "the batch was not stored: " + result.error};
  // Ids already collected are not counted, so a batch sent a second time still gets 200, with a
  // count of 0.
  return {200, nlohmann::json{{"stored", result.stored}}.dump(), "application/json"};
}

CollectAnswer BodyTooLarge() {
  return {413, fmt::format("the body is larger than the limit of {} bytes", kMaxBodyBytes)};
}

}  // namespace tools::services
