// The analytics batch the game posts to /collect, {"events": [{"id", "source", "time", "record"}]},
// read and checked whole before any of it is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools::services {

// Arrays and objects nested deeper than this are refused: the game's batches nest five deep,
// and a value nested thousands deep overflows the stack of whatever walks it
constexpr int kMaxNesting = 64;

struct CollectedEvent {
  std::string uid;
  std::string source;
  // "kind" and "name" of the record when it has them as texts, empty otherwise
  std::string kind;
  std::string name;
  // Milliseconds since the epoch; 0 when the event has no "time"
  int64_t loggedAt = 0;
  // The whole record as JSON
  std::string record;
};

struct Batch {
  std::vector<CollectedEvent> events;
  // Why the body is refused, naming the field (`events[5].time: not an integer`); empty when read
  std::string error;
};

Batch ReadBatch(std::string_view body);

}  // namespace tools::services
