/*
 * Reads a configuration text as a string, integer or boolean. Typed reads try the fetched text,
 * then the default, then the type's zero value, and parse anew on each call, so one value can be
 * read as several types.
 */
#include "sdk/remote_config/config_value.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace sdk::remote_config {
namespace {

// The casts matter because std::isspace is undefined for a negative char.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// The whole trimmed text must be a number that fits 64 bits: " 42 " gives 42, while "4.5", "42x",
// an empty text and an overflowing number give nullopt.
std::optional<int64_t> ParseLong(const std::string& text) {
  std::string_view trimmed = Trim(text);
  // std::from_chars takes a minus sign but no plus sign.
  if (trimmed.starts_with('+')) trimmed.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ParseBoolean(const std::string& text) {
  std::string lower(Trim(text));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 6> kTrue{"true", "t", "yes", "y", "on", "1"};
  constexpr std::array<std::string_view, 6> kFalse{"false", "f", "no", "n", "off", "0"};
  if (std::find(kTrue.begin(), kTrue.end(), lower) != kTrue.end()) return true;
  if (std::find(kFalse.begin(), kFalse.end(), lower) != kFalse.end()) return false;
  return std::nullopt;
}

ConfigValue::ConfigValue(std::string key, std::optional<std::string> fetched,
                         std::optional<std::string> defaultText,
                         std::function<void(std::string_view problem)> reportInvalid)
    : key_(std::move(key)),
      fetched_(std::move(fetched)),
      default_(std::move(defaultText)),
      reportInvalid_(std::move(reportInvalid)) {}

// An empty fetched text still wins over the default; only a missing one falls through.
std::string ConfigValue::StringValue() const {
  if (fetched_) return *fetched_;
  return default_.value_or("");
}

// With "abc" fetched and a default of "7", an integer read reports the problem and returns 7. A
// default that does not parse is passed over without a report, leaving 0 or false.
template <class T>
T ConfigValue::Read(std::optional<T> (*parse)(const std::string&),
                    std::string_view typeName) const {
  if (fetched_) {
    if (auto value = parse(*fetched_)) return *value;
    if (reportInvalid_) {
      reportInvalid_(fmt::format("the fetched value of '{}' is not {}: '{}'; using its default",
                                 key_, typeName, *fetched_));
    }
  }
  if (default_) {
    if (auto value = parse(*default_)) return *value;
  }
  return T{};
}

int64_t ConfigValue::LongValue() const {
  return Read<int64_t>(&ParseLong, "an integer");
}

bool ConfigValue::BooleanValue() const {
  return Read<bool>(&ParseBoolean, "a boolean");
}

// Tells which text is present, not which one a typed read ended up using: a fetched "abc" counts
// as remote even where LongValue answers with the default.
ValueSource ConfigValue::Source() const {
  if (fetched_) return ValueSource::RemoteValue;
  return default_ ? ValueSource::DefaultValue : ValueSource::StaticValue;
}

}  // namespace sdk::remote_config
