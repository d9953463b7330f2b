// Reads the event log (--events) that a game writes, also while it runs in another thread or
// process: each line is flushed as it happens.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // A line still being written is read on the next look
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded()) break;
    events.push_back(std::move(event));
  }
  return events;
}

// The first event of that name after `after` events that `match` accepts, once the game has
// written it; null when it has not within `patience` (the game stalled or went another way)
inline nlohmann::json AwaitEvent(const std::filesystem::path& file, const std::string& name,
                                 const std::function<bool(const nlohmann::json&)>& match = {},
                                 size_t after = 0,
                                 std::chrono::seconds patience = std::chrono::seconds(60)) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < giveUp) {
    const std::vector<nlohmann::json> events = ReadEvents(file);
    for (size_t i = after; i < events.size(); ++i) {
      if (events[i]["event"] == name && (!match || match(events[i]))) return events[i];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

// Names and frames in order: what must agree between two runs of the same input
inline std::vector<std::pair<std::string, long long>> Timeline(
    const std::vector<nlohmann::json>& events) {
  std::vector<std::pair<std::string, long long>> timeline;
  for (const nlohmann::json& event : events) {
    timeline.emplace_back(event["event"].get<std::string>(), event["frame"].get<long long>());
  }
  return timeline;
}

}  // namespace test_support
