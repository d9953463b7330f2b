// Text and map tests of the remote-configuration module.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::RemoteConfig {

struct StringExtension {
  // Null stands for an absent text
  static bool IsNullOrWhitespace(const std::string* str) {
    if (!str) return true;
    for (unsigned char c : *str) {
      if (!std::isspace(c)) return false;
    }
    return true;
  }

  template <class Map>
  static bool IsNullOrEmpty(const Map* map) {
    return !map || map->empty();
  }
};

}  // namespace Orvane::RemoteConfig
