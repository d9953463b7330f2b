/*
 * Translates between keys and their names through one table, ignoring case when reading a name.
 */
#include "engine/base/input_event.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Both lookups search this table, so a new Key needs a row here; without one KeyName returns an
// empty view.
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"W", Key::W},         {"A", Key::A},       {"S", Key::S},       {"D", Key::D},
    {"Up", Key::Up},       {"Down", Key::Down}, {"Left", Key::Left}, {"Right", Key::Right},
    {"Space", Key::Space}, {"M", Key::M},       {"F1", Key::F1}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // std::tolower needs non-negative values, hence unsigned char. Names of different lengths never
  // match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [keyName, key] : kNames) {
    if (SameIgnoringCase(keyName, name)) return key;
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  for (const auto& [keyName, named] : kNames) {
    if (named == key) return keyName;
  }
  return {};
}

}  // namespace engine
