#include "engine/base/input_event.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

std::optional<Key> KeyFromName(std::string_view name) {
  static const std::pair<std::string_view, Key> kNames[] = {
      {"w", Key::W},       {"a", Key::A},         {"s", Key::S},
      {"d", Key::D},       {"up", Key::Up},       {"down", Key::Down},
      {"left", Key::Left}, {"right", Key::Right}, {"space", Key::Space}};
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [keyName, key] : kNames) {
    if (keyName == lower) return key;
  }
  return std::nullopt;
}

}  // namespace engine
