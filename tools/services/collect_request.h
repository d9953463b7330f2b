// POST /collect apart from the socket: the answer to one request body. The game removes from its
// queue what is answered 2xx, so nothing is answered so unless all of the batch is stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/services/collected_events.h"

namespace tools::services {

// The game's batches are at most 100 records of some 200 bytes each, about 20 KB
constexpr size_t kMaxBodyBytes = 1 << 20;

struct CollectAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

// 200 with {"stored": N}; 400 naming what is wrong with the batch; 500 when storing it failed
CollectAnswer AnswerCollect(CollectedEvents& events, std::string_view body);
// 413, saying the limit
CollectAnswer BodyTooLarge();

}  // namespace tools::services
